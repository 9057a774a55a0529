// Splines, old-style polylines, a dimension and a group written by ezdxf are
// read, written, pass ezdxf's audit and read back with the same curves.
#include "base/text.h"
#include "db/acdb.h"
#include "db/dbdim.h"
#include "db/dbhost.h"
#include "dxf/dxfio.h"
#include "dxf_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// The order of the statements matters. The tests pick the splines by index: 0 is the plain cubic,
// 1 the rational one, 2 the closed one and 3 the one with fit points only. The group takes the
// first two entities of model space, which are splines 0 and 1. A new entity placed among these
// shifts the indexes.
const char* kMake = R"(import sys, ezdxf
doc = ezdxf.new('R2013')
msp = doc.modelspace()
msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3)
msp.add_rational_spline([(0, 5), (2, 8), (4, 5)], weights=[1, 3, 1], degree=2)
c = msp.add_spline()
c.set_closed([(10, 0, 0), (12, 1, 0), (12, 3, 0), (10, 4, 0), (8, 2, 0)], degree=3)
msp.add_spline([(20, 0), (21, 1), (23, 0), (24, 2)])
p = msp.add_polyline2d([(0, 10), (4, 10), (4, 14)],
                       dxfattribs={'default_start_width': 0.2, 'default_end_width': 0.2})
p.vertices[0].dxf.bulge = 0.5
p.vertices[1].dxf.start_width = 0.5
p.vertices[1].dxf.end_width = 0.1
q = msp.add_polyline2d([(1, 1), (3, 1), (3, 3)], close=True,
                       dxfattribs={'extrusion': (0, 0, -1), 'elevation': (0, 0, 2)})
q.vertices[1].dxf.bulge = -1
msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 3)])
f = msp.add_polyface()
f.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
doc.dimstyles.new('ARCH')
msp.add_linear_dim(base=(0, -3), p1=(0, 0), p2=(4, 0), dimstyle='ARCH').render()
g = doc.groups.new('PAIR')
g.extend([msp[0], msp[1]])
doc.saveas(sys.argv[1])
)";

// Returns the ids in the order model space holds them, which the other helpers and the indexes in
// the tests rely on. The block record is closed again on return; the ids outlive it.
std::vector<AcDbObjectId> ModelIds(AcDbDatabase* db)
{
    AcDbObjectPointer<AcDbBlockTableRecord> model(cadhost::db::ModelSpaceId(db));
    return model->entityIds();
}

// Counts the entities by the name of their exact class, so two drawings can be compared with one
// map comparison.
std::map<std::string, int> Kinds(AcDbDatabase* db)
{
    std::map<std::string, int> kinds;
    for (AcDbObjectId id : ModelIds(db)) {
        AcDbObjectPointer<AcDbEntity> e(id);
        kinds[cadhost::ToUtf8(e->isA()->name())]++;
    }
    return kinds;
}

// Points along every curve of model space, in order.
std::vector<AcGePoint3d> Samples(AcDbDatabase* db)
{
    std::vector<AcGePoint3d> pts;
    for (AcDbObjectId id : ModelIds(db)) {
        AcDbObjectPointer<AcDbEntity> e(id);
        // The cast gives null for what is not a curve, such as the dimension, and those entities
        // add no points.
        const AcDbCurve* c = AcDbCurve::cast(e.object());
        if (!c)
            continue;
        double t0 = 0, t1 = 0;
        c->getStartParam(t0);
        c->getEndParam(t1);
        // Seventeen points spread evenly over the parameter range, both ends included. Working
        // from the curve's own start and end lets splines and polylines share the loop, whatever
        // ranges they use.
        for (int i = 0; i <= 16; ++i) {
            AcGePoint3d p;
            EXPECT_EQ(c->getPointAtParam(t0 + (t1 - t0) * i / 16, p), Acad::eOk) << c->isA()->name();
            pts.push_back(p);
        }
    }
    return pts;
}

// Compares the exact class, so an entity of a class derived from T is left out. The ids keep their
// drawing order, which makes an index into the result match the order of creation in the script.
template <class T>
std::vector<AcDbObjectId> Of(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> ids;
    for (AcDbObjectId id : ModelIds(db)) {
        AcDbObjectPointer<AcDbEntity> e(id);
        if (e->isA() == T::desc())
            ids.push_back(id);
    }
    return ids;
}

// Each test gets a fresh drawing made by ezdxf and already read into `first`, with the reader's
// report beside it. Tests that need a second generation call saveAndReload().
class EzdxfCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the bodies may take `first` as
        // set.
        if (!HaveEzdxf())
            GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";
        // Named after the running test, so tests do not overwrite each other's files.
        dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteAll(dir / "make.py", kMake);
        PyRun make = RunPython("'" + (dir / "make.py").string() + "' '" + (dir / "in.dxf").string() + "'");
        // A fatal failure here stops the test before its body, where `first` would still be null.
        ASSERT_EQ(make.status, 0) << make.output;
        first = read((dir / "in.dxf").string(), firstReport);
    }

    // A failed read is recorded as a test failure but does not stop the caller, which still gets a
    // database, perhaps an incomplete one.
    std::unique_ptr<AcDbDatabase> read(const std::string& path, cadhost::ReadReport& report)
    {
        auto db = std::make_unique<AcDbDatabase>(true, true);
        std::wstring error;
        EXPECT_TRUE(cadhost::ReadDxf(path, db.get(), error, report)) << cadhost::ToUtf8(error);
        return db;
    }

    // Writes `first`, not a copy of it, and leaves the path in `out`. The audit needs that path,
    // so this call has to come before it.
    std::unique_ptr<AcDbDatabase> saveAndReload()
    {
        std::wstring error;
        out = (dir / "out.dxf").string();
        EXPECT_TRUE(cadhost::WriteDxf(out, first.get(), error)) << cadhost::ToUtf8(error);
        cadhost::ReadReport report;
        auto back = read(out, report);
        // Nothing may be left out this time: the mesh was already dropped by the first read, so
        // our own file holds only kinds the reader takes.
        EXPECT_EQ(report.notReadTotal(), 0) << cadhost::ToUtf8(report.summary());
        return back;
    }

    std::filesystem::path dir;
    std::string out;
    std::unique_ptr<AcDbDatabase> first;
    cadhost::ReadReport firstReport;
};

TEST_F(EzdxfCurves, ReadsEveryCurveAndCountsTheMeshAsNotRead)
{
    std::map<std::string, int> kinds = Kinds(first.get());
    EXPECT_EQ(kinds["AcDbSpline"], 4);
    EXPECT_EQ(kinds["AcDb2dPolyline"], 2);
    EXPECT_EQ(kinds["AcDb3dPolyline"], 1);
    EXPECT_EQ(kinds["AcDbRotatedDimension"], 1);
    // DXF stores a polyface mesh as a POLYLINE too, so it is counted under that name although the
    // other three polylines were read.
    EXPECT_EQ(firstReport.notRead["POLYLINE"], 1) << cadhost::ToUtf8(firstReport.summary());

    auto splines = Of<AcDbSpline>(first.get());
    AcDbObjectPointer<AcDbSpline> bezier(splines[0]), rational(splines[1]), closed(splines[2]), fitted(splines[3]);
    AcGePoint3d p;
    ASSERT_EQ(bezier->getPointAtParam(0.5, p), Acad::eOk);
    // At the middle of a cubic Bezier curve the points weigh 1/8, 3/8, 3/8 and 1/8: x = (3 + 9 +
    // 4) / 8 = 2 and y = (6 + 6) / 8 = 1.5.
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(2, 1.5, 0))) << p.x << " " << p.y;
    EXPECT_TRUE(rational->isRational());
    ASSERT_EQ(rational->getPointAtParam(0.5, p), Acad::eOk);
    // The weights turn the shares 1/4, 1/2, 1/4 into 0.25, 1.5, 0.25 with sum 2, so y = (1.25 + 12
    // + 1.25) / 2 = 7.25. Without the weights it would be 6.5.
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(2, 7.25, 0))) << p.x << " " << p.y;
    EXPECT_TRUE(closed->isClosed());
    EXPECT_TRUE(closed->isPeriodic());
    // Fit points only: the curve runs through each of them.
    ASSERT_FALSE(fitted->isNull());
    for (int i = 0; i < fitted->numFitPoints(); ++i) {
        AcGePoint3d fit, on;
        fitted->getFitPointAt(i, fit);
        // The parameter at which the curve meets a fit point is not known here, so the nearest
        // point on the curve is measured instead.
        ASSERT_EQ(fitted->getClosestPointTo(fit, on), Acad::eOk);
        EXPECT_LT(fit.distanceTo(on), 1e-9) << i;
    }

    auto polylines = Of<AcDb2dPolyline>(first.get());
    AcDbObjectPointer<AcDb2dPolyline> wide(polylines[0]), flipped(polylines[1]);
    EXPECT_EQ(wide->defaultStartWidth(), 0.2);
    EXPECT_EQ(wide->vertexAt(0)->bulge(), 0.5);
    EXPECT_EQ(wide->vertexAt(1)->startWidth(), 0.5);
    EXPECT_EQ(wide->vertexAt(1)->endWidth(), 0.1);
    // Vertex 2 was given no width of its own and must show the polyline's default, while vertex 1
    // keeps its own taper from 0.5 to 0.1.
    EXPECT_EQ(wide->vertexAt(2)->startWidth(), 0.2);
    EXPECT_TRUE(flipped->isClosed());
    EXPECT_EQ(flipped->vertexAt(1)->bulge(), -1.0);
    // OCS (1, 1) at elevation 2 under -Z is world (-1, 1, -2).
    ASSERT_EQ(flipped->getPointAt(0, p), Acad::eOk);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(-1, 1, -2))) << p.x << " " << p.y << " " << p.z;

    AcDbObjectPointer<AcDb3dPolyline> spatial(Of<AcDb3dPolyline>(first.get())[0]);
    ASSERT_EQ(spatial->numVerts(), 3u);
    EXPECT_EQ(spatial->vertexAt(2)->position(), AcGePoint3d(2, 0, 3));
}

TEST_F(EzdxfCurves, GroupIsReadWithItsEntities)
{
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(first->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(groups->getAt(L"PAIR", id), Acad::eOk);
    // The dictionary is closed as soon as the id is known; the id stays good for opening the
    // group.
    groups->close();
    AcDbObjectPointer<AcDbGroup> group(id);
    ASSERT_EQ(group.openStatus(), Acad::eOk);
    AcDbObjectIdArray members;
    group->allEntityIds(members);
    auto splines = Of<AcDbSpline>(first.get());
    ASSERT_EQ(members.length(), 2);
    // The members must come in the order the script added them, not merely be the same two.
    EXPECT_EQ(members[0], splines[0]);
    EXPECT_EQ(members[1], splines[1]);
}

TEST_F(EzdxfCurves, SurviveWritingAndPassTheAudit)
{
    auto back = saveAndReload();
    EXPECT_EQ(Kinds(back.get()), Kinds(first.get()));
    std::vector<AcGePoint3d> before = Samples(first.get()), after = Samples(back.get());
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i].isEqualTo(after[i], AcGeTol(1e-12, 1e-12))) << i;

    // Equal sample points do not prove that the fit points were saved, since the curve could have
    // come back from control points alone. They are therefore read separately.
    AcDbObjectPointer<AcDbSpline> fitted(Of<AcDbSpline>(back.get())[3]);
    AcGePoint3dArray fit;
    int degree = 0;
    double tolerance = 0;
    Adesk::Boolean tangents = false;
    AcGeVector3d start, end;
    ASSERT_EQ(fitted->getFitData(fit, degree, tolerance, tangents, start, end), Acad::eOk);
    EXPECT_EQ(fit.length(), 4);
    EXPECT_FALSE(tangents);  // ezdxf writes none for these points

    // The dimension keeps its points, style and block of graphics.
    AcDbObjectPointer<AcDbRotatedDimension> dim(Of<AcDbRotatedDimension>(back.get())[0]);
    EXPECT_EQ(dim->point(cadhost::db::DimensionData::kFirst), AcGePoint3d(0, 0, 0));
    EXPECT_EQ(dim->point(cadhost::db::DimensionData::kSecond), AcGePoint3d(4, 0, 0));
    EXPECT_EQ(dim->point(cadhost::db::DimensionData::kDefinition).y, -3.0);
    EXPECT_STREQ(dim->dimensionStyleName(), L"ARCH");
    // The id is followed to the block itself, so a dimension that points at a lost block fails
    // here. The block must also still hold the drawn lines and text.
    AcDbObjectPointer<AcDbBlockTableRecord> graphics(dim->dimBlockId());
    ASSERT_EQ(graphics.openStatus(), Acad::eOk);
    EXPECT_TRUE(graphics->isAnonymous());
    EXPECT_FALSE(graphics->entityIds().empty());

    AcDbDictionary* groups = nullptr;
    back->getGroupDictionary(groups, AcDb::kForRead);
    EXPECT_TRUE(groups->has(L"PAIR"));
    groups->close();

    PyRun run = RunPython(SourceDir() + "/tests/dxf/audit.py '" + out + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // The output is searched as well as the exit status, so an error that is only printed also
    // fails the test.
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    // Two 2D polylines and one 3D one. The mesh was not read, so it cannot be in the file we
    // wrote.
    EXPECT_NE(run.output.find("POLYLINE=3"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SPLINE=4"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("DIMENSION=1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("groups 1"), std::string::npos) << run.output;
}

}  // namespace
