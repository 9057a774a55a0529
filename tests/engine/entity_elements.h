// Elements made from drawing entities, owned by the test.
#pragma once
#include <memory>

#include "engine_fixture.h"
#include "engine/element/KlvElement.h"

// m_Elements is destroyed before the base fixture's m_Owned, so the elements go before their
// entities.
class ElementTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Must run first: it resets the run parameters and tolerances that the next call fills.
        EngineTest::SetUp();
        SetTypicalTolerances();
    }
    CKlvElement* Make(CKlvElement* element)
    {
        m_Elements.emplace_back(element);
        return element;
    }
    CKlvElement* FromEntity(AcRxObject* entity) { return Make(CKlvElement::FromEntity(Add(entity))); }

    std::vector<std::unique_ptr<CKlvElement>> m_Elements;
};

// The cubic through the fit points (z = 0).
inline AcDbSpline* SplineThrough(std::initializer_list<AcGePoint2d> points)
{
    AcGePoint3dArray fit;
    for (const AcGePoint2d& p : points)
        fit.append(AcGePoint3d(p.x, p.y, 0));
    return new AcDbSpline(fit);
}

// An open arch from (0, 0) over (5, 5) to (10, 0) that never crosses itself.
inline AcDbSpline* CurvedSpline() { return SplineThrough({{0, 0}, {5, 5}, {10, 0}}); }
