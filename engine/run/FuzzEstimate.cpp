/*
 * Turns the lengths of the input curves into the global run tolerances. The constructor passes the
 * entities and settings to EstimateRunTolerances, which has GatherCurveLengthStats measure and
 * sort the lengths and then scales the tolerances from the largest one. Custom mode takes
 * m_MainFuzz from the settings instead, and without usable lengths the values hang on one base
 * tolerance. The results go to g_RunParameters and gEngineTol, so an estimate overwrites the one
 * before it.
 */
#include "engine/run/FuzzEstimate.h"

#include <boost/sort/pdqsort/pdqsort.hpp>
#include <boost/sort/spreadsort/spreadsort.hpp>
#include <cmath>
#include <deque>
#include <numeric>

#include <windows.h>
#include "acadstrc.h"
#include "dbcurve.h"
#include "dbmain.h"
#include "rxobject.h"
#include "engine/run/RunParameters.h"
#include "frame/DebugTrace.h"
#include "frame/ResultCodes.h"
#include "frame/SettingsData.h"

namespace {

const int32_t kCustomMode = 1;
const int32_t kAutomaticMode = 10;
const double kInitialElementalFuzz = 1e-5;

// Mean of v[from] .. v[to - 1].
double MeanOf(const std::deque<double>& v, size_t from, size_t to)
{
    // Needs to > from, or it divides by zero; the callers' ranges hold at least 4 lengths from n =
    // 200 on and 33 from n = 101 on.
    return std::accumulate(v.begin() + from, v.begin() + to, 0.0) / static_cast<double>(to - from);
}

// Ascending order is what lets the caller trim short lengths from the front and pick the extremes
// by index.
void SortLengths(std::deque<double>& lengths)
{
    if (lengths.size() < 1000)
        boost::sort::pdqsort(lengths.begin(), lengths.end());
    else
        boost::sort::spreadsort::spreadsort(lengths.begin(), lengths.end());
}

}  // namespace

CFuzzEstimate::CFuzzEstimate(const std::list<AcRxObject*>& entities)
{
    gClosureTol = AcGeTol(1e-8, 1e-8);
    // Without a settings record the defaults apply (automatic mode).
    const CSettingsData defaults;
    m_Status = EstimateRunTolerances(*this, entities, g_pSettings ? *g_pSettings : defaults);
}

double GetCurveLength(const AcRxObject* entity)
{
    const AcDbCurve* curve = AcDbCurve::cast(entity);
    if (!curve)
        return 0.0;
    double endParam = 0.0;
    double length = 0.0;
    if (curve->getEndParam(endParam) != Acad::eOk || curve->getDistAtParam(endParam, length) != Acad::eOk) {
        DebugTrace(L"\nError Length");
        return 0.0;
    }
    return length;
}

int GatherCurveLengthStats(const std::list<AcRxObject*>& entities, const CSettingsData& settings,
                           std::vector<double>& statistics)
{
    statistics.assign(3, 0.0);
    std::deque<double> lengths;
    for (const AcRxObject* entity : entities) {
        if (!AcDbEntity::cast(entity))
            continue;
        // The 0 returned for a curve that can't be measured is dropped by the test below, and so
        // is a NaN, which fails any comparison.
        const double length = GetCurveLength(entity);
        // An infinite length would make every tolerance infinite.
        if (length > 0.0 && std::isfinite(length))
            lengths.push_back(length);
    }
    SortLengths(lengths);
    if (settings.m_tolerance_mode == kCustomMode) {
        while (!lengths.empty() && !(lengths.front() > g_RunParameters.m_ElementalFuzz))
            lengths.pop_front();
    }
    if (lengths.empty())
        return RESULT_FAIL;

    const size_t n = lengths.size();
    if (n < 200) {
        statistics[0] = lengths.front();
        statistics[2] = lengths.back();
    } else {
        // A share of the extremes is averaged so that a few odd curves do not
        // set the tolerances.
        const size_t k = n / 50;
        // With n = 1000, k is 20 and q is 5: the minimum averages indices 0 to 19, the maximum 975
        // to 994, leaving out the top 5.
        const size_t q = n / 200;
        statistics[0] = MeanOf(lengths, 0, k);
        statistics[2] = MeanOf(lengths, n - q - k, n - q);
    }
    if (n <= 100) {
        statistics[1] = MeanOf(lengths, 0, n);
    } else {
        // The middle third alone, so n = 300 averages indices 100 to 199 and outliers at either
        // end have no weight.
        const size_t m = n / 3;
        statistics[1] = MeanOf(lengths, m, 2 * m);
    }
    return RESULT_OK;
}

int EstimateRunTolerances(CFuzzEstimate& estimate, const std::list<AcRxObject*>& entities,
                          const CSettingsData& settings)
{
    CRunParameters& run = g_RunParameters;
    const int32_t mode = settings.m_tolerance_mode;
    const double custom = settings.m_custom_tol_value;
    // Must precede the gathering, which in custom mode drops lengths up to this value; it also
    // undoes a reduction made at the end of an earlier estimate.
    run.m_ElementalFuzz = kInitialElementalFuzz;
    int result = RESULT_OK;

    std::vector<double> statistics;
    if (GatherCurveLengthStats(entities, settings, statistics) == RESULT_OK) {
        const double averageLength = statistics[1];
        const double maxLength = statistics[2];
        estimate.m_AverageLength = averageLength;
        estimate.m_MaxLength = maxLength;
        // The average cancels out, leaving maxLength / 1800: a longest curve of 1800 gives 1.0,
        // and m_DivCurveLength 7.0.
        run.m_AbsoluteFuzz = averageLength * (maxLength / averageLength) / 120.0 / 15.0;
        run.m_DivPolygonLength = maxLength / 200.0;
        run.m_DivCurveLength = 7.0 * run.m_AbsoluteFuzz;
        if (mode == kCustomMode) {
            run.m_MainFuzz = custom;
            // For that 1.0 and a custom tolerance of 0.1 the ratio is 10, so m_DivCurveLength
            // falls from 7.0 to 1.0.
            if (run.m_AbsoluteFuzz / custom > 7.0)
                run.m_DivCurveLength = run.m_AbsoluteFuzz;
        } else if (mode == kAutomaticMode) {
            run.m_MainFuzz = run.m_AbsoluteFuzz;
        }
    } else {
        // In a mode that is neither custom nor automatic, the m_MainFuzz already set stays the
        // base.
        double base = run.m_MainFuzz;
        if (mode == kCustomMode) {
            base = custom;
        } else if (mode == kAutomaticMode) {
            base = 0.01;
            result = RESULT_FAIL;
        }
        run.m_MainFuzz = base;
        run.m_AbsoluteFuzz = base;
        run.m_DivPolygonLength = 6.0 * base;
        run.m_DivCurveLength = 7.0 * base;
    }

    run.m_CappedAbsoluteFuzz = run.m_AbsoluteFuzz > 0.015 ? 0.015 : run.m_AbsoluteFuzz;
    run.m_SubFuzz = run.m_MainFuzz / 10.0;
    run.m_GridMargin = 2.0 * run.m_DivCurveLength;
    // Keeps the elemental tolerance below m_SubFuzz: an m_MainFuzz of 5e-5 gives 5e-6, under 1e-5,
    // so it becomes 5e-7. gEngineTol is set afterwards to get the final value.
    if (run.m_SubFuzz < run.m_ElementalFuzz)
        run.m_ElementalFuzz = 0.1 * run.m_SubFuzz;
    gEngineTol.setEqualPoint(run.m_ElementalFuzz);
    gEngineTol.setEqualVector(run.m_ElementalFuzz);
    return result;
}
