/*
 * Runs the same batch of curve queries on one thread and then on eight at once, and requires
 * identical numbers. The work function only reads the const curves it is given and collects
 * intersection parameters, closest points and lengths in a fixed order, so two result vectors can
 * be compared element by element. The curves are built before the threads start and outlive them,
 * since the test joins the threads before it returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "ge/acge.h"

namespace {

// Everything one worker computes from the shared const curves.
std::vector<double> work(const std::vector<std::unique_ptr<AcGeCurve2d>>& planar, const AcGeNurbCurve3d& spatial)
{
    std::vector<double> out;
    for (size_t i = 0; i < planar.size(); ++i)
        for (size_t j = i; j < planar.size(); ++j) {
            // The inner loop starts at j = i, so each curve is also intersected with itself, which
            // puts two uses of one object inside a single call.
            AcGeCurveCurveInt2d x(*planar[i], *planar[j]);
            for (int k = 0; k < x.numIntPoints(); ++k) {
                double t1, t2;
                x.getIntParams(k, t1, t2);
                out.insert(out.end(), {t1, t2});
            }
        }
    for (int q = 0; q < 16; ++q) {
        AcGePoint2d p(-5.0 + 0.7 * q, 2.0 - 0.3 * q);
        for (const auto& c : planar) {
            AcGePoint2d r = c->closestPointTo(p);
            out.insert(out.end(), {r.x, r.y, c->length(c->lowerParam(), c->upperParam())});
        }
        AcGePoint3d s = spatial.closestPointTo(AcGePoint3d(p.x, p.y, 0.5 * q));
        out.insert(out.end(), {s.x, s.y, s.z, spatial.paramAtLength(0.0, 0.4 * q)});
    }
    return out;
}

TEST(GeThreads, ConcurrentQueriesOnSharedCurvesMatchASingleThread)
{
    std::vector<std::unique_ptr<AcGeCurve2d>> planar;
    planar.push_back(std::make_unique<AcGeLineSeg2d>(AcGePoint2d(-6, -1), AcGePoint2d(6, 1.5)));
    planar.push_back(std::make_unique<AcGeCircArc2d>(AcGePoint2d(0.5, 0), 3.0, 0.2, 5.8));
    planar.push_back(std::make_unique<AcGeEllipArc2d>(AcGePoint2d(0, 0.2), AcGeVector2d(1, 0.3),
                                                      AcGeVector2d(-0.3, 1), 4.0, 2.0));
    AcGePoint2dArray p2;
    AcGePoint3dArray p3;
    const double xs[] = {-6, -4, -2, 0, 2, 4, 6}, ys[] = {-3, 4, -4, 3, -4, 4, -2};
    for (int i = 0; i < 7; ++i) {
        p2.append(AcGePoint2d(xs[i], ys[i]));
        p3.append(AcGePoint3d(xs[i], ys[i], 0.5 * i * i));
    }
    double k[] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    planar.push_back(std::make_unique<AcGeNurbCurve2d>(3, AcGeKnotVector(11, k), p2));
    const AcGeNurbCurve3d spatial(3, AcGeKnotVector(11, k), p3);

    // The reference run finishes before any thread exists, so it cannot be disturbed by the runs
    // it is compared with.
    const std::vector<double> expected = work(planar, spatial);
    ASSERT_FALSE(expected.empty());
    constexpr int kThreads = 8;
    // Sized up front, so each thread assigns to its own element and the outer vector never
    // reallocates while they run.
    std::vector<std::vector<double>> got(kThreads);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while earlier threads may still
    // be reading theirs. Four rounds lengthen the overlap, and each overwrites the last, so the
    // final round is the one compared.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 4; ++round)
                got[static_cast<size_t>(i)] = work(planar, spatial);
        });
    for (std::thread& t : threads)
        t.join();
    // Re-entrant code gives bit-identical answers.
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(got[static_cast<size_t>(i)], expected) << "thread " << i;
}

}  // namespace
