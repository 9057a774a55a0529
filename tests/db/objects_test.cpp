// Ids, open modes, erase and the audit of misuse.
#include "db_fixture.h"

#include <thread>

using Objects = DbTest;

TEST_F(Objects, IdsFollowCreationOrderAndHandlesFindThem)
{
    AcDbObjectId a = addLine(0, 0, 1, 0), b = addLine(0, 0, 2, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(a.handle(), b.handle());
    AcDbObjectId found;
    ASSERT_EQ(db->getAcDbObjectId(found, false, b.handle()), Acad::eOk);
    EXPECT_EQ(found, b);
    // A handle that no object has is an error of its own, not a null id with eOk.
    EXPECT_EQ(db->getAcDbObjectId(found, false, AcDbHandle(0xFFFFFu)), Acad::eUnknownHandle);
    // Handle text is hexadecimal and lower case is accepted: 1a reads as 26.
    EXPECT_EQ(AcDbHandle(L"1a").value(), 0x1Au);
    EXPECT_EQ(cadhost::db::HandleText(AcDbObjectId::fromSerial(0)), L"0");
}

TEST_F(Objects, BadOpensAnswerTheHostStatus)
{
    AcDbObjectId line = addLine(0, 0, 1, 0);
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenObject(obj, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
    // A serial far beyond any id given out answers as permanently erased, which differs from the
    // answer for a null id.
    EXPECT_EQ(acdbOpenObject(obj, AcDbObjectId::fromSerial(1u << 30), AcDb::kForRead), Acad::ePermanentlyErased);
    AcDbLayerTableRecord* layer = nullptr;
    // The object exists but is a line, so the typed open refuses it and leaves the pointer null.
    EXPECT_EQ(acdbOpenObject(layer, line, AcDb::kForRead), Acad::eNotThatKindOfClass);
    EXPECT_EQ(layer, nullptr);
    // The failed typed open leaves nothing open (the fixture checks) and the
    // line still opens for write.
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(l->erase(), Acad::eOk);
    l->close();
    EXPECT_EQ(acdbOpenObject(l, line, AcDb::kForRead), Acad::eWasErased);
    // The last argument asks for erased objects too; without it the same open gave eWasErased just
    // above.
    ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForRead, true), Acad::eOk);
    EXPECT_TRUE(l->isErased());
    EXPECT_TRUE(line.isErased());
    // Erasing does not make the id invalid, so isValid cannot be used to tell whether an object is
    // still live.
    EXPECT_TRUE(line.isValid());
    l->close();
}

TEST_F(Objects, ReadersShareAndWritersExclude)
{
    AcDbObjectId id = addLine(0, 0, 1, 0);
    AcDbObject *r1 = nullptr, *r2 = nullptr, *w = nullptr;
    ASSERT_EQ(acdbOpenObject(r1, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(r2, id, AcDb::kForRead), Acad::eOk);
    // Both opens hand out the same object; what differs is the count of readers, so each open
    // needs its own close.
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eWasOpenedForRead);
    // An upgrade needs the caller to be the only reader. It fails here because of r2 and succeeds
    // once r2 is closed.
    EXPECT_EQ(r1->upgradeOpen(), Acad::eHadMultipleReaders);
    r2->close();
    ASSERT_EQ(r1->upgradeOpen(), Acad::eOk);
    EXPECT_TRUE(r1->isWriteEnabled());
    // A writer shuts out readers as well, and even the holder cannot upgrade a second time.
    EXPECT_EQ(acdbOpenObject(w, id, AcDb::kForRead), Acad::eWasOpenedForWrite);
    EXPECT_EQ(r1->upgradeOpen(), Acad::eWasOpenedForWrite);
    ASSERT_EQ(r1->downgradeOpen(), Acad::eOk);
    EXPECT_FALSE(r1->isWriteEnabled());
    EXPECT_EQ(r1->downgradeOpen(), Acad::eNotOpenForWrite);
    // After the downgrade the object is shared again, so a second reader gets in beside r1.
    ASSERT_EQ(acdbOpenObject(r2, id, AcDb::kForRead), Acad::eOk);
    r2->close();
    r1->close();
}

TEST_F(Objects, AuditReportsLeftOpenObjectsAndMisuse)
{
    AcDbObjectId id = addLine(0, 0, 1, 0);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    auto open = cadhost::db::OpenObjects();
    // The list covers the whole database, so the count of one also shows that addLine closed the
    // line it made.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].id, id);
    EXPECT_EQ(open[0].className, L"AcDbLine");
    EXPECT_EQ(open[0].readers, 1);
    line->setStartPoint(AcGePoint3d(5, 5, 0));  // written while open for read only
    line->close();
    // The pointer still works after the first close because the database, not the opener, owns the
    // line.
    EXPECT_EQ(line->close(), Acad::eNotOpenForRead);  // closed twice
    // The two are the write under a read open and the second close. Neither stops the program;
    // both are recorded.
    EXPECT_EQ(cadhost::db::TakeMisuses().size(), 2u);
    EXPECT_TRUE(cadhost::db::OpenObjects().empty());
}

TEST_F(Objects, NewObjectsBelongToTheirMakerUntilAppended)
{
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    EXPECT_TRUE(line.isNewObject());
    EXPECT_TRUE(line.isWriteEnabled());
    // Closing an object outside the database succeeds and leaves it usable, as the calls below
    // rely on; erasing it is refused.
    EXPECT_EQ(line.close(), Acad::eOk);
    EXPECT_EQ(line.erase(), Acad::eNotInDatabase);
    auto* copy = static_cast<AcDbLine*>(line.clone());
    EXPECT_EQ(copy->endPoint(), line.endPoint());
    // A clone has the geometry but no id, so the caller owns it and must delete it.
    EXPECT_TRUE(copy->objectId().isNull());
    delete copy;
}

TEST_F(Objects, EntitiesOnLockedLayersDoNotOpenForWrite)
{
    AcDbObjectId layer = cadhost::db::AddLayer(L"Locked");
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    // Layer names match without regard to case: the layer was added as Locked.
    ASSERT_EQ(line->setLayer(L"locked"), Acad::eOk);
    AcDbObjectId id = cadhost::db::AddEntity(line);
    {
        // The inner block closes the layer record before the line is opened. The line joined the
        // database before the lock was set, so the lock must be looked up on the layer at each
        // open, not remembered from when the line was added.
        AcDbObjectPointer<AcDbLayerTableRecord> rec(layer, AcDb::kForWrite);
        rec->setIsLocked(true);
    }
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOnLockedLayer);
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    // Upgrading checks the layer too; otherwise opening for read first would be a way round the
    // lock.
    EXPECT_EQ(e->upgradeOpen(), Acad::eOnLockedLayer);
    e->close();
}

TEST_F(Objects, OpenAndCloseFromManyThreadsKeepCountsExact)
{
    AcDbObjectId id = addLine(0, 0, 1, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([id] {
            // Eight threads make 16000 open and close pairs on one object, so the reader count is
            // changed from several threads at once.
            for (int i = 0; i < 2000; ++i) {
                AcDbLine* l = nullptr;
                if (acdbOpenObject(l, id, AcDb::kForRead) == Acad::eOk)
                    l->close();
            }
        });
    for (auto& t : threads)
        t.join();
    AcDbLine* l = nullptr;
    // A write open succeeds only when no reader is left. One lost decrement would leave the count
    // above zero and answer eWasOpenedForRead.
    EXPECT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
    l->close();
}

TEST_F(Objects, ClassesKnowTheirNamesAndParents)
{
    AcRxClass* cls = acrxFindClass(L"AcDbLine");
    ASSERT_NE(cls, nullptr);
    // There is one descriptor per class, so classes can be compared by pointer.
    EXPECT_EQ(cls, AcDbLine::desc());
    EXPECT_TRUE(cls->isDerivedFrom(AcDbCurve::desc()));
    EXPECT_TRUE(cls->isDerivedFrom(AcDbEntity::desc()));
    EXPECT_FALSE(AcDbEntity::desc()->isDerivedFrom(AcDbCurve::desc()));
    EXPECT_EQ(acrxFindClass(L"AcDbNoSuchClass"), nullptr);
    // Creates an instance from the descriptor alone; the caller owns it and deletes it through the
    // base class.
    AcRxObject* made = cls->create();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf(AcDbCurve::desc()));
    delete made;
}
