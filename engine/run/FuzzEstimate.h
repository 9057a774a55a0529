// Estimating the run tolerances from the lengths of a run's input curves, or
// taking them from the user's custom tolerance.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

class AcRxObject;
class CSettingsData;

// The record of one estimate; the job keeps a copy and hands it on.
class CFuzzEstimate {
public:
    // Sets gClosureTol and estimates from the global settings record.
    explicit CFuzzEstimate(const std::list<AcRxObject*>& entities);
    // No estimate made yet: the job's record before its computation.
    CFuzzEstimate() = default;
    ~CFuzzEstimate() = default;

    int GetStatus() const { return m_Status; }

    double m_MaxLength = 0.0;
    double m_AverageLength = 0.0;
    int32_t m_Status = 0;
};

// RESULT_OK, or RESULT_FAIL when automatic mode found no length; writes every
// run parameter and gEngineTol.
int EstimateRunTolerances(CFuzzEstimate& estimate, const std::list<AcRxObject*>& entities,
                          const CSettingsData& settings);

// MinLen, AvrLen and MaxLen of the measurable lengths; RESULT_FAIL (and three
// zeros) when there is none.
int GatherCurveLengthStats(const std::list<AcRxObject*>& entities, const CSettingsData& settings,
                           std::vector<double>& statistics);

// The whole length of a curve entity; 0 for anything else or when it cannot
// be measured.
double GetCurveLength(const AcRxObject* entity);
