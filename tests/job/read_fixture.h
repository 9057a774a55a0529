// Reading a selection into a job's object base, and what the drawing looked
// like before: reading must leave every block but the job's own as it was.
#pragma once
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "job_fixture.h"
#include "ed/selection.h"
#include "frame/Globals.h"
#include "frame/PlaneTolerance.h"
#include "job/DivData.h"
#include "job/read/ExplodeClassNames.h"
#include "job/read/ObjectBase.h"

// One object of the base: its source, kind and ends (curves only).
struct ReadPiece {
    // Many pieces can carry the same source, for instance the segments of one polyline.
    AcDbObjectId source;
    std::wstring kind;
    AcGePoint3d start, end;
    // Borrowed from the object base, so do not delete it, and use it before the job is replaced.
    AcRxObject* object = nullptr;
};

// Gives each test a fresh job and a way to read the drawing through it. A test adds entities,
// calls readAll() and compares the pieces; drawingSnapshot() before and after shows whether
// reading changed anything. The abort flag, the tolerance and the list of class names are globals,
// so they are set anew for each test.
class ReadTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        g_AbortFlag = false;
        g_PlaneTol = AcGeTol(0.001, 0.001);
        // Emptied before the job is made, because the test that counts the names relies on
        // starting from none.
        g_ExplodeClassNames.clear();
        job = std::make_unique<CDivData>();
    }
    void TearDown() override
    {
        // The job goes while its drawing is still there, since its destruction erases the
        // temporary block. Only then may the base class tear down.
        job.reset();
        g_AbortFlag = false;
        JobTest::TearDown();
    }

public:
    // Reads everything in model space, as the command would after "ALL".
    std::vector<ReadPiece> readAll()
    {
        // The result of the selection call is not checked, so the name starts out as zeros.
        ads_name set = {0, 0};
        acedSSGet(L"_X", nullptr, nullptr, nullptr, set);
        job->ReadSelectionSet(set, job->m_ObjectBase);
        // The pieces come from the object base and not from the set, so the set can be freed
        // first.
        acedSSFree(set);
        return Pieces(job->m_ObjectBase);
    }
    static std::vector<ReadPiece> Pieces(const ObjectBase& base)
    {
        std::vector<ReadPiece> pieces;
        // The left view runs in order of source id, so pieces of one source stand next to each
        // other.
        for (auto it = base.left.begin(); it != base.left.end(); ++it) {
            ReadPiece piece;
            piece.source = it->first;
            piece.object = it->second;
            piece.kind = it->second->isA()->name();
            // For an object that is not a curve the cast gives null and both ends stay at the
            // origin.
            if (const AcDbCurve* curve = AcDbCurve::cast(it->second)) {
                curve->getStartPoint(piece.start);
                curve->getEndPoint(piece.end);
            }
            pieces.push_back(piece);
        }
        return pieces;
    }
    static std::vector<std::wstring> Kinds(const std::vector<ReadPiece>& pieces)
    {
        std::vector<std::wstring> kinds;
        for (const ReadPiece& piece : pieces)
            kinds.push_back(piece.kind);
        return kinds;
    }
    static bool Near(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9)
    {
        return a.distanceTo(b) <= tol;
    }
    // True when some piece runs from a to b (either way round).
    static bool HasSegment(const std::vector<ReadPiece>& pieces, const AcGePoint3d& a, const AcGePoint3d& b)
    {
        // The direction is left open because a segment may come out reversed. The tolerance of
        // 1e-7 is wider than Near's default of 1e-9.
        for (const ReadPiece& p : pieces)
            if ((Near(p.start, a, 1e-7) && Near(p.end, b, 1e-7)) || (Near(p.start, b, 1e-7) && Near(p.end, a, 1e-7)))
                return true;
        return false;
    }

    // Every block but the job's own, entity by entity: kind, erased state,
    // visibility, extents and ends.
    std::wstring drawingSnapshot() const
    {
        std::wostringstream out;
        // The default of six digits would hide small moves: 1000.0001 would be written as 1000,
        // the same as before the move.
        out.precision(12);
        AcDbObjectPointer<AcDbBlockTable> table(db->blockTableId(), AcDb::kForRead);
        for (const AcDbObjectId& recordId : table->recordIds()) {
            // The job may fill and empty its own block while it reads, so that block is left out.
            if (recordId == g_TempBlockId)
                continue;
            // The last argument opens erased records as well, here and for the entities below. An
            // entity erased by reading therefore shows as a changed line.
            AcDbObjectPointer<AcDbBlockTableRecord> record(recordId, AcDb::kForRead, true);
            out << record->name() << L" erased=" << record->isErased() << L"\n";
            for (const AcDbObjectId& id : record->entityIds()) {
                AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead, true);
                out << L"  " << entity->isA()->name() << L" erased=" << entity->isErased()
                    << L" vis=" << entity->visibility();
                AcDbExtents extents;
                // Some entities have no extents. They are written without them, which is the same
                // in both snapshots and so does no harm to the comparison.
                if (entity->getGeomExtents(extents) == Acad::eOk)
                    out << L" ext=" << extents.minPoint().x << L"," << extents.minPoint().y << L","
                        << extents.minPoint().z << L"/" << extents.maxPoint().x << L"," << extents.maxPoint().y
                        << L"," << extents.maxPoint().z;
                if (const AcDbCurve* curve = AcDbCurve::cast(entity.object())) {
                    AcGePoint3d s, e;
                    curve->getStartPoint(s);
                    curve->getEndPoint(e);
                    out << L" s=" << s.x << L"," << s.y << L"," << s.z << L" e=" << e.x << L"," << e.y << L","
                        << e.z;
                }
                out << L"\n";
            }
        }
        return out.str();
    }
    static bool TempBlockHoldsNothing()
    {
        // Erased entities may still be listed in the block, so each id is asked whether it is
        // erased. A block with no entries passes too.
        AcDbObjectPointer<AcDbBlockTableRecord> record(g_TempBlockId, AcDb::kForRead);
        for (const AcDbObjectId& id : record->entityIds())
            if (!id.isErased())
                return false;
        return true;
    }

    static AcDbObjectId addEntity(AcDbEntity* entity, AcDbObjectId block = AcDbObjectId::kNull)
    {
        return cadhost::db::AddEntity(entity, block);
    }
    static AcDbLine* line(double x1, double y1, double x2, double y2)
    {
        return new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
    }
    AcDbObjectId addReference(AcDbObjectId block, const AcGePoint3d& at, double rotation = 0.0,
                              const AcGeScale3d& scale = AcGeScale3d(1.0), AcDbObjectId owner = AcDbObjectId::kNull)
    {
        auto* reference = new AcDbBlockReference(at, block);
        reference->setRotation(rotation);
        reference->setScaleFactors(scale);
        return addEntity(reference, owner);
    }

    // Tests may reset and remake this, for instance to start a second run in the same drawing.
    std::unique_ptr<CDivData> job;
};
