// Splines sampled on helper threads ahead of their elements, as standard
// spline mode takes them: the samples, and the elements made of them, are
// those of each spline taken alone, in the order of the entities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compute_fixture.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"
#include "job/compute/SplineSamples.h"

namespace {

struct SplineKind {
    std::string name;
    int points;
    double stride, height;
    bool closed;
};

const SplineKind kKinds[] = {
    {"open, few spans", 5, 1.5, 1.0, false},
    {"closed loop", 6, 1.5, 2.0, true},
    {"many spans", 40, 1.5, 3.0, false},
    {"shorter than the division step", 3, 0.001, 0.0005, false},
};

AcDbSpline* WavySpline(double x, const SplineKind& kind)
{
    AcGePoint3dArray fit;
    for (int i = 0; i < kind.points; ++i)
        fit.append(AcGePoint3d(x + i * kind.stride, kind.height * std::sin(i * 1.3), 0.0));
    if (kind.closed) {
        fit.append(AcGePoint3d(x + (kind.points - 1) * kind.stride, -4.0, 0.0));
        fit.append(fit[0]);
    }
    return new AcDbSpline(fit);
}

// Splines of every kind, side by side, `count` of them.
std::vector<std::unique_ptr<AcDbSpline>> MixedSplines(size_t count)
{
    std::vector<std::unique_ptr<AcDbSpline>> splines;
    for (size_t i = 0; i < count; ++i) {
        splines.emplace_back(WavySpline(i * 70.0, kKinds[i % (sizeof kKinds / sizeof kKinds[0])]));
    }
    return splines;
}

// Splines of every kind, as entities and as splines, with the run's
// tolerances as their drawing sets them.
constexpr double kTolerance = 0.01;

class SplineSamplesTest : public ComputeTest {
protected:
    void Draw(size_t count)
    {
        m_Splines = MixedSplines(count);
        for (const auto& spline : m_Splines) {
            m_Entities.push_back(spline.get());
            m_All.push_back(spline.get());
        }
        Estimate(m_Entities);
    }
    void Estimate(const std::list<AcRxObject*>& entities) { job->m_Fuzz = CFuzzEstimate(entities); }

    std::vector<std::unique_ptr<AcDbSpline>> m_Splines;
    std::list<AcRxObject*> m_Entities;
    std::vector<const AcDbSpline*> m_All;
};

TEST_F(SplineSamplesTest, SamplesTakenAheadAreThoseOfEachSplineAlone)
{
    Draw(64);
    // Fewer slots than splines: the helpers wait for the slots to be taken.
    for (size_t ahead : {1, 5, 64}) {
        SCOPED_TRACE("ahead " + std::to_string(ahead));
        CSplineSampler sampler(m_All, kTolerance, ahead);
        for (size_t i = 0; i < m_All.size(); ++i) {
            SCOPED_TRACE(kKinds[i % (sizeof kKinds / sizeof kKinds[0])].name + " #" + std::to_string(i));
            CSplineSamples taken;
            sampler.Next(taken);
            // A copy that was never measured, sampled on this thread alone.
            std::unique_ptr<AcDbSpline> fresh(static_cast<AcDbSpline*>(m_All[i]->clone()));
            CSplineSamples alone;
            SampleSpline(*fresh, kTolerance, alone);
            EXPECT_EQ(taken.m_Step, alone.m_Step);
            ASSERT_EQ(taken.m_Points.size(), alone.m_Points.size());
            EXPECT_GE(alone.m_Points.size(), 2u);
            for (size_t k = 0; k < alone.m_Points.size(); ++k) {
                EXPECT_EQ(taken.m_Points[k].x, alone.m_Points[k].x) << k;
                EXPECT_EQ(taken.m_Points[k].y, alone.m_Points[k].y) << k;
            }
            ASSERT_EQ(taken.m_Pieces.size(), alone.m_Pieces.size());
            EXPECT_FALSE(alone.m_Pieces.empty());
            for (size_t k = 0; k < alone.m_Pieces.size(); ++k) {
                ASSERT_EQ(taken.m_Pieces[k].m_Count, alone.m_Pieces[k].m_Count) << k;
                for (int n = 0; n < alone.m_Pieces[k].m_Count; ++n)
                    EXPECT_EQ(taken.m_Pieces[k].m_Points[n].x, alone.m_Pieces[k].m_Points[n].x) << k;
            }
            if (m_All[i]->isClosed()) {
                EXPECT_EQ(alone.m_Points.back().x, alone.m_Points.front().x);
            }
        }
    }
    // A sampler left with splines not taken stops its helpers.
    { CSplineSampler unfinished(m_All, kTolerance, 4); }
    CSplineSampler none({}, kTolerance, 8);
}

// More splines than are sampled ahead, lines among them: the elements come in
// the order of the entities, each entity's as it gives them alone.
TEST_F(SplineSamplesTest, ElementsFollowTheEntities)
{
    const std::vector<std::unique_ptr<AcDbSpline>> splines = MixedSplines(1100);
    std::vector<std::unique_ptr<AcDbLine>> lines;
    std::list<AcRxObject*> entities;
    for (size_t i = 0; i < splines.size(); ++i) {
        entities.push_back(splines[i].get());
        if (i % 97 == 0) {
            lines.emplace_back(new AcDbLine(AcGePoint3d(i * 70.0, -9, 0), AcGePoint3d(i * 70.0 + 5, -9, 0)));
            entities.push_back(lines.back().get());
        }
    }
    Estimate(entities);
    ElementList together;
    ASSERT_EQ(job->BuildElements(entities, together), RESULT_OK);
    ElementList alone;
    // Elements keep the position of their entity: the lists stay.
    std::list<std::list<AcRxObject*>> ones;
    for (AcRxObject* entity : entities) {
        ones.emplace_back(1, entity);
        ElementList own;
        job->BuildElements(ones.back(), own);
        for (CKlvElement* element : own)
            alone.push_back(element);
    }
    ASSERT_EQ(together.size(), alone.size());
    size_t fromLines = 0;
    for (auto a = together.begin(), b = alone.begin(); a != together.end(); ++a, ++b) {
        EXPECT_EQ((*a)->GetKind(), (*b)->GetKind());
        EXPECT_EQ((*a)->GetStartPoint().x, (*b)->GetStartPoint().x);
        EXPECT_EQ((*a)->GetEndPoint().y, (*b)->GetEndPoint().y);
        EXPECT_EQ((*a)->m_ChordStep, (*b)->m_ChordStep);
        fromLines += (*a)->GetStartPoint().y == -9.0 ? 1 : 0;
    }
    EXPECT_EQ(fromLines, lines.size());
    ClearElementList(together);
    ClearElementList(alone);
}

TEST_F(SplineSamplesTest, CancelEndsTheSamplingOnEveryThread)
{
    Draw(64);
    g_AbortFlag = true;
    CSplineSampler sampler(m_All, kTolerance, 8);
    CSplineSamples samples;
    // Every call after the failure throws it again.
    for (int call = 0; call < 2; ++call) {
        int code = 0;
        try {
            sampler.Next(samples);
        } catch (int& thrown) {
            code = thrown;
        }
        EXPECT_EQ(code, ABORT_CODE);
    }
    int code = 0;
    ElementList elements;
    try {
        job->BuildElements(m_Entities, elements);
    } catch (int& thrown) {
        code = thrown;
    }
    EXPECT_EQ(code, ABORT_CODE);
    EXPECT_TRUE(elements.empty());
    g_AbortFlag = false;
}

}  // namespace
