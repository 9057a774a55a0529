// A work item's element list, made from drawing entities and points, that the
// test owns; the cancel flag is cleared after every test.
#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "entity_elements.h"
#include "engine/element/ElementListOps.h"
#include "frame/Globals.h"
#include "ge/acge.h"

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Appends elements to a list; tables of cases build their lists through it.
struct ListBuilder {
    CKlvElement* Append(CKlvElement* element)
    {
        list.push_back(element);
        return element;
    }
    CKlvElement* Line(double x1, double y1, double x2, double y2)
    {
        return Append(CKlvElement::FromPoints({AcGePoint2d(x1, y1), AcGePoint2d(x2, y2)}));
    }
    CKlvElement* ArcThrough(AcGePoint2d a, AcGePoint2d b, AcGePoint2d c)
    {
        return Append(CKlvElement::FromPoints({a, b, c}));
    }
    CKlvElement* Point(double x, double y) { return Append(CKlvElement::FromPoint(AcGePoint2d(x, y))); }
    CKlvElement* Entity(AcRxObject* entity) { return Append(CKlvElement::FromEntity(add(entity))); }
    // An arc of the drawing about (cx, cy), counter-clockwise between the angles.
    CKlvElement* Arc(double cx, double cy, double r, double start, double end)
    {
        return Entity(new AcDbArc(AcGePoint3d(cx, cy, 0), r, start, end));
    }
    CKlvElement* Circle(double cx, double cy, double r)
    {
        return Entity(new AcDbCircle(AcGePoint3d(cx, cy, 0), AcGeVector3d::kZAxis, r));
    }

    ElementList& list;
    std::function<SourceList::iterator(AcRxObject*)> add;
};

class FirstPassTest : public ElementTest {
protected:
    void TearDown() override
    {
        g_AbortFlag = false;
        ClearElementList(m_List);
        ElementTest::TearDown();
    }
    ListBuilder Builder()
    {
        return ListBuilder{m_List, [this](AcRxObject* entity) { return Add(entity); }};
    }
    std::vector<CKlvElement*> Contents() const { return std::vector<CKlvElement*>(m_List.begin(), m_List.end()); }

    ElementList m_List;
};

// The integer that `run` throws; -1 when it throws none.
inline int ThrownCode(const std::function<void()>& run)
{
    try {
        run();
    } catch (const int& code) {
        return code;
    }
    return -1;
}

inline void ExpectNear(const AcGePoint2d& actual, const AcGePoint2d& expected, double tol = 1e-9)
{
    EXPECT_LT(actual.distanceTo(expected), tol) << "(" << actual.x << ", " << actual.y << ") instead of ("
                                                << expected.x << ", " << expected.y << ")";
}
