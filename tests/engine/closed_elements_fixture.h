// Closed and open elements made from drawing entities into lists that own
// them, as the engine worker's lists do.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "entity_elements.h"
#include "engine/element/ElementListOps.h"
#include "frame/Globals.h"
#include "ge/acge.h"

// Offers makers that append an element to a list of the caller's choice and return it. The list
// keeps ownership, so the returned pointer is good until that list is cleared and must not be
// deleted by a test.
class ClosedListTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetTypicalTolerances();
    }
    void TearDown() override
    {
        // The flag is global; a test that raised it would otherwise cancel work in the tests after
        // it.
        g_AbortFlag = false;
        // Both lists are cleared before the base class tears down, as their elements may be linked
        // to entities made through Add.
        ClearElementList(m_List);
        ClearElementList(m_Closed);
        EngineTest::TearDown();
    }

public:
    CKlvElement* Entity(ElementList& to, AcRxObject* entity)
    {
        to.push_back(CKlvElement::FromEntity(Add(entity)));
        return to.back();
    }
    CKlvElement* Circle(ElementList& to, double cx, double cy, double radius)
    {
        return Entity(to, new AcDbCircle(AcGePoint3d(cx, cy, 0), AcGeVector3d::kZAxis, radius));
    }
    CKlvElement* Line(ElementList& to, double x1, double y1, double x2, double y2)
    {
        return Entity(to, new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
    }
    CKlvElement* Arc(ElementList& to, double cx, double cy, double radius, double start, double end)
    {
        return Entity(to, new AcDbArc(AcGePoint3d(cx, cy, 0), radius, start, end));
    }
    CKlvElement* Ellipse(ElementList& to, double cx, double cy, double major, double ratio)
    {
        // The major axis lies along X and the minor radius is ratio times major.
        return Entity(to, new AcDbEllipse(AcGePoint3d(cx, cy, 0), AcGeVector3d::kZAxis,
                                          AcGeVector3d(major, 0, 0), ratio));
    }
    // A closed spline of straight spans through the corners, its parameter
    // running 0, 1, 2, ... at them.
    CKlvElement* Polygon(ElementList& to, const std::vector<AcGePoint2d>& corners)
    {
        AcGePoint3dArray points;
        AcGeDoubleArray knots;
        knots.append(0.0);
        // Runs one past the last corner, and the remainder brings back the first, so the curve
        // ends where it starts. Three corners give four points and the knots 0, 0, 1, 2, 3, 3:
        // points plus degree plus one, as a spline of degree 1 needs.
        for (size_t i = 0; i <= corners.size(); ++i) {
            const AcGePoint2d& p = corners[i % corners.size()];
            points.append(AcGePoint3d(p.x, p.y, 0));
            knots.append(static_cast<double>(i));
        }
        knots.append(static_cast<double>(corners.size()));
        // The closed and periodic flags stay false; the spline is closed by its equal end points.
        return Entity(to, new AcDbSpline(1, false, false, false, points, knots, AcGeDoubleArray()));
    }
    // A full turn of an arc without an entity: closed by its curve alone.
    CKlvElement* CurveArc(ElementList& to, double radius, double sweep)
    {
        to.push_back(CKlvElement::FromCurve(
            new AcGeCircArc2d(AcGePoint2d(0, 0), radius, 0.0, sweep, AcGeVector2d::kXAxis, false), ELEMENT_ARC));
        return to.back();
    }
    // Copies the pointers, not the elements, so a test can compare which elements a list holds and
    // in what order. The copies dangle once the list is cleared.
    static std::vector<CKlvElement*> Contents(const ElementList& list)
    {
        return std::vector<CKlvElement*>(list.begin(), list.end());
    }

    ElementList m_List;
    ElementList m_Closed;
};
