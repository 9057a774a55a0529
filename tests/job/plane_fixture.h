// Curves held in an object base, handed to the plane functions as entries.
#pragma once
#include <string>
#include <vector>

#include "job_fixture.h"
#include "frame/PlaneTolerance.h"
#include "job/read/ObjectBase.h"

class PlaneTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        g_PlaneTol = AcGeTol(0.001, 0.001);
    }
    void TearDown() override
    {
        DeleteObjects(base);
        JobTest::TearDown();
    }
    // The entries of the objects, in the order given.
    ObjectEntryList entries(const std::vector<AcDbEntity*>& objects)
    {
        ObjectEntryList list;
        for (AcDbEntity* object : objects) {
            InsertObject(base, AcDbObjectId(), object);
            list.push_back(base.left.find(AcDbObjectId()));
            for (ObjectEntry it = base.left.begin(); it != base.left.end(); ++it)
                if (it->second == object)
                    list.back() = it;
        }
        return list;
    }
    static std::vector<AcRxObject*> Objects(const ObjectEntryList& list)
    {
        std::vector<AcRxObject*> out;
        for (const ObjectEntry& entry : list)
            out.push_back(EntryObject(entry));
        return out;
    }
    static AcGePoint3dArray Points(std::initializer_list<AcGePoint3d> points)
    {
        AcGePoint3dArray out;
        for (const AcGePoint3d& p : points)
            out.append(p);
        return out;
    }
    static AcDbLine* Line(const AcGePoint3d& a, const AcGePoint3d& b) { return new AcDbLine(a, b); }

    ObjectBase base;
};
