/*
 * Checks how a set of curves turns into the engine's tolerances. A test fills m_Entities and
 * m_Settings, then either asks GatherCurveLengthStats for the shortest, average and longest length
 * or constructs a CFuzzEstimate. The constructor does the whole calculation and leaves its results
 * in the globals g_RunParameters, gEngineTol and gClosureTol, so the expectations read those
 * afterwards. Curves and mode must therefore be in place before the estimate is constructed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "engine_fixture.h"
#include "engine/run/FuzzEstimate.h"
#include "frame/ResultCodes.h"

namespace {

class FuzzEstimateTest : public EngineTest {
protected:
    // Lines of the given lengths, in a shuffled order.
    void AddLines(std::vector<double> lengths)
    {
        // The fixed seed repeats the order from run to run. The expected shares assume ascending
        // lengths, so the tested code has to sort for itself.
        std::shuffle(lengths.begin(), lengths.end(), std::mt19937(7));
        // Each line starts at the origin and runs along x, so its end coordinate is its length.
        for (double length : lengths)
            AddLine(0, 0, length, 0);
    }
};

// Value i + 1 sits at index i, which makes the mean of an index range easy to work out by hand.
std::vector<double> OneTo(int n)
{
    std::vector<double> v(n);
    std::iota(v.begin(), v.end(), 1.0);
    return v;
}

struct StatsCase {
    const char* name;
    std::vector<double> lengths;
    double minLen, avrLen, maxLen;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StatsCase. Failures then show the case name instead of raw bytes.
void PrintTo(const StatsCase& c, std::ostream* os) { *os << c.name; }

class LengthStatsTest : public FuzzEstimateTest, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(LengthStatsTest, AveragesTheSharesOfTheSortedLengths)
{
    AddLines(GetParam().lengths);
    std::vector<double> stats;
    ASSERT_EQ(GatherCurveLengthStats(m_Entities, m_Settings, stats), RESULT_OK);
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_NEAR(stats[0], GetParam().minLen, 1e-9);
    EXPECT_NEAR(stats[1], GetParam().avrLen, 1e-9);
    EXPECT_NEAR(stats[2], GetParam().maxLen, 1e-9);
}

// Worked shares: 199 / 3 = 66 takes v[66]..v[131], the lengths 67..132 with mean 99.5. For 250 the
// low share is the mean of 1..5 = 3, the high share that of 245..249 = 247. For 1200 the low share
// is 1..24 = 12.5; the high share skips the 6 largest and averages 1171..1194 = 1182.5; the middle
// is 401..800 = 600.5.
INSTANTIATE_TEST_SUITE_P(Lengths, LengthStatsTest, ::testing::Values(
    StatsCase{"one", {4.5}, 4.5, 4.5, 4.5},
    StatsCase{"ten", OneTo(10), 1, 5.5, 10},
    // Up to 100 the plain mean; from 101 the middle third v[33]..v[65].
    StatsCase{"hundred", OneTo(100), 1, 50.5, 100},
    StatsCase{"hundred_one", OneTo(101), 1, 50, 101},
    StatsCase{"hundred_ninety_nine", OneTo(199), 1, 99.5, 199},
    // From 200: the 5 smallest; the largest left out and the next 5 averaged.
    StatsCase{"two_hundred_fifty", OneTo(250), 3, 125, 247},
    // From 1000 on the other sort: k = 24, q = 6, m = 400.
    StatsCase{"twelve_hundred", OneTo(1200), 12.5, 600.5, 1182.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FuzzEstimateTest, OnlyMeasurableCurvesCount)
{
    AddLines({2, 4});
    AddLine(1, 1, 1, 1);                            // length 0
    Add(new AcDbPoint(AcGePoint3d(5, 5, 0)));       // no curve
    // Both ends are finite, but the length of 2e308 exceeds the largest double, about 1.8e308.
    Add(new AcDbLine(AcGePoint3d(-1e308, 0, 0), AcGePoint3d(1e308, 0, 0)));  // infinite
    std::vector<double> stats;
    ASSERT_EQ(GatherCurveLengthStats(m_Entities, m_Settings, stats), RESULT_OK);
    EXPECT_DOUBLE_EQ(stats[0], 2);
    EXPECT_DOUBLE_EQ(stats[2], 4);
}

TEST_F(FuzzEstimateTest, NothingToMeasureFailsWithZeros)
{
    AddLine(3, 3, 3, 3);
    // The four stale values show that the vector is reset to exactly three entries on failure too.
    std::vector<double> stats{1, 2, 3, 4};
    EXPECT_EQ(GatherCurveLengthStats(m_Entities, m_Settings, stats), RESULT_FAIL);
    EXPECT_EQ(stats, (std::vector<double>{0, 0, 0}));
}

// A failed measurement yields 0 and a trace in the debug log, so a caller needs no separate error
// path; a null pointer yields 0 as well.
TEST_F(FuzzEstimateTest, ACurveThatCannotBeMeasuredCountsAsZero)
{
    Add(new AcDbSpline());  // no control data
    AddLine(0, 0, 3, 0);
    EXPECT_EQ(GetCurveLength(m_Entities.front()), 0.0);
    EXPECT_NE(cadhost::DebugLogText().find(L"\nError Length"), std::wstring::npos);
    EXPECT_EQ(GetCurveLength(m_Entities.back()), 3.0);
    EXPECT_EQ(GetCurveLength(nullptr), 0.0);
}

TEST_F(FuzzEstimateTest, CustomModeDropsLengthsUpToTheElementalFuzz)
{
    m_Settings.m_tolerance_mode = 1;
    AddLines({1e-5, 5e-6, 2, 8});
    // The limit itself is dropped too: 1e-5 and 5e-6 go, while 2 and 8 stay with mean 5.
    g_RunParameters.m_ElementalFuzz = 1e-5;
    std::vector<double> stats;
    ASSERT_EQ(GatherCurveLengthStats(m_Entities, m_Settings, stats), RESULT_OK);
    EXPECT_DOUBLE_EQ(stats[0], 2);
    EXPECT_DOUBLE_EQ(stats[1], 5);
    // Mode 10 does not apply the limit, so 5e-6 becomes the minimum.
    m_Settings.m_tolerance_mode = 10;
    ASSERT_EQ(GatherCurveLengthStats(m_Entities, m_Settings, stats), RESULT_OK);
    EXPECT_NEAR(stats[0], 5e-6, 1e-18);
}

TEST_F(FuzzEstimateTest, AutomaticModeFollowsTheLongestCurves)
{
    AddLines(OneTo(10));
    CFuzzEstimate estimate(m_Entities);
    const CRunParameters& run = g_RunParameters;
    EXPECT_EQ(estimate.GetStatus(), RESULT_OK);
    EXPECT_DOUBLE_EQ(estimate.m_AverageLength, 5.5);
    EXPECT_DOUBLE_EQ(estimate.m_MaxLength, 10);
    // The absolute fuzz is the longest length over 1800. The main fuzz equals it here, the sub
    // fuzz is a tenth of it, the polygon division 9 times (0.05), the curve division 7 times and
    // the grid margin 14 times.
    EXPECT_NEAR(run.m_AbsoluteFuzz, 10.0 / 1800, 1e-15);
    EXPECT_NEAR(run.m_MainFuzz, 10.0 / 1800, 1e-15);
    EXPECT_NEAR(run.m_SubFuzz, 1.0 / 1800, 1e-15);
    EXPECT_NEAR(run.m_DivPolygonLength, 0.05, 1e-15);
    EXPECT_NEAR(run.m_DivCurveLength, 70.0 / 1800, 1e-15);
    EXPECT_NEAR(run.m_CappedAbsoluteFuzz, 10.0 / 1800, 1e-15);
    EXPECT_NEAR(run.m_GridMargin, 140.0 / 1800, 1e-15);
    EXPECT_EQ(run.m_ElementalFuzz, 1e-5);
    EXPECT_EQ(gEngineTol.equalPoint(), 1e-5);
    EXPECT_EQ(gEngineTol.equalVector(), 1e-5);
    EXPECT_EQ(gClosureTol.equalPoint(), 1e-8);
    EXPECT_EQ(gClosureTol.equalVector(), 1e-8);
}

TEST_F(FuzzEstimateTest, OneCurveSetsTheTolerancesFromItsLength)
{
    // 360 / 1800 = 0.2, and 9 x 0.2 = 1.8 for the polygon division.
    AddLine(0, 0, 0, 360);
    CFuzzEstimate estimate(m_Entities);
    EXPECT_NEAR(g_RunParameters.m_MainFuzz, 0.2, 1e-12);
    EXPECT_NEAR(g_RunParameters.m_DivPolygonLength, 1.8, 1e-12);
    // 0.2 is above the cap of the polygon joints.
    EXPECT_EQ(g_RunParameters.m_CappedAbsoluteFuzz, 0.015);
}

TEST_F(FuzzEstimateTest, AutomaticModeWithoutCurvesFailsOnTheFallback)
{
    Add(new AcDbPoint(AcGePoint3d(1, 2, 0)));
    CFuzzEstimate estimate(m_Entities);
    const CRunParameters& run = g_RunParameters;
    // The status reports failure, yet the parameters are still filled in from a base of 0.01. The
    // polygon division is 6 times that base, not 9 times as with a measured length.
    EXPECT_EQ(estimate.GetStatus(), RESULT_FAIL);
    EXPECT_EQ(estimate.m_MaxLength, 0.0);
    EXPECT_DOUBLE_EQ(run.m_MainFuzz, 0.01);
    EXPECT_DOUBLE_EQ(run.m_SubFuzz, 0.001);
    EXPECT_DOUBLE_EQ(run.m_AbsoluteFuzz, 0.01);
    EXPECT_DOUBLE_EQ(run.m_DivPolygonLength, 0.06);
    EXPECT_DOUBLE_EQ(run.m_DivCurveLength, 0.07);
    EXPECT_DOUBLE_EQ(run.m_GridMargin, 0.14);
    EXPECT_DOUBLE_EQ(run.m_CappedAbsoluteFuzz, 0.01);
    EXPECT_EQ(run.m_ElementalFuzz, 1e-5);
}

struct CustomCase {
    const char* name;
    double custom;
    std::vector<double> lengths;
    int status;
    double elementalFuzz, divCurveLength;
};

void PrintTo(const CustomCase& c, std::ostream* os) { *os << c.name; }

class CustomToleranceTest : public FuzzEstimateTest, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(CustomToleranceTest, TakesTheMainFuzzFromTheSettings)
{
    m_Settings.m_tolerance_mode = 1;
    m_Settings.m_custom_tol_value = GetParam().custom;
    AddLines(GetParam().lengths);
    CFuzzEstimate estimate(m_Entities);
    const CRunParameters& run = g_RunParameters;
    EXPECT_EQ(estimate.GetStatus(), GetParam().status);
    EXPECT_EQ(run.m_MainFuzz, GetParam().custom);
    EXPECT_DOUBLE_EQ(run.m_SubFuzz, GetParam().custom / 10);
    EXPECT_NEAR(run.m_ElementalFuzz, GetParam().elementalFuzz, 1e-20);
    EXPECT_EQ(gEngineTol.equalPoint(), run.m_ElementalFuzz);
    EXPECT_NEAR(run.m_DivCurveLength, GetParam().divCurveLength, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Custom, CustomToleranceTest, ::testing::Values(
    // 1e-5 is not below the elemental fuzz; 5e-6 is.
    CustomCase{"sub_fuzz_at_the_elemental_fuzz", 0.0001, {0.18}, RESULT_OK, 1e-5, 0.0007},
    CustomCase{"sub_fuzz_below_the_elemental_fuzz", 0.00005, {0.09}, RESULT_OK, 5e-7, 0.00035},
    // An absolute fuzz eight times the custom one divides curves by itself.
    CustomCase{"absolute_fuzz_eight_times_custom", 0.001, {14.4}, RESULT_OK, 1e-5, 0.008},
    CustomCase{"absolute_fuzz_seven_times_custom", 0.001, {12.6}, RESULT_OK, 1e-5, 0.049},
    // No length above 1e-5: the custom value is the base of everything, and that is no failure.
    CustomCase{"only_tiny_curves", 0.002, {1e-5, 1e-6}, RESULT_OK, 1e-5, 0.014},
    CustomCase{"zero_tolerance", 0.0, {18}, RESULT_OK, 0.0, 0.01}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FuzzEstimateTest, AnUnknownModeKeepsThePreviousMainFuzz)
{
    AddLines({18});
    CFuzzEstimate first(m_Entities);
    ASSERT_NEAR(g_RunParameters.m_MainFuzz, 0.01, 1e-15);
    // The global parameters outlive the first estimate. Mode 5 leaves the main fuzz at 18 / 1800 =
    // 0.01, while the absolute fuzz still follows the new length, 1800 / 1800 = 1.
    m_Settings.m_tolerance_mode = 5;
    m_Entities.clear();
    AddLines({1800});
    CFuzzEstimate second(m_Entities);
    EXPECT_EQ(second.GetStatus(), RESULT_OK);
    EXPECT_NEAR(g_RunParameters.m_MainFuzz, 0.01, 1e-15);
    EXPECT_NEAR(g_RunParameters.m_AbsoluteFuzz, 1.0, 1e-12);
    // Without curves the absolute fuzz falls back to the kept main fuzz, and unlike in automatic
    // mode this is no failure.
    m_Entities.clear();
    CFuzzEstimate third(m_Entities);
    EXPECT_EQ(third.GetStatus(), RESULT_OK);
    EXPECT_NEAR(g_RunParameters.m_AbsoluteFuzz, 0.01, 1e-15);
    EXPECT_NEAR(g_RunParameters.m_DivCurveLength, 0.07, 1e-15);
}

TEST_F(FuzzEstimateTest, WithoutASettingsRecordTheDefaultsApply)
{
    // A null settings pointer gives the automatic result, 1800 / 1800 = 1.
    g_pSettings = nullptr;
    AddLines({1800});
    CFuzzEstimate estimate(m_Entities);
    EXPECT_EQ(estimate.GetStatus(), RESULT_OK);
    EXPECT_NEAR(g_RunParameters.m_MainFuzz, 1.0, 1e-12);
}

}  // namespace
