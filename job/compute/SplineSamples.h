// The samples a spline is followed by in standard spline mode, taken for many
// splines at once on several threads.
#pragma once
#include <vector>

#include "gepnt2d.h"

class AcDbSpline;

struct CSplineSamples {
    // The spline's points at its division parameters, in order; a closed
    // spline's come back to its start.
    std::vector<AcGePoint2d> m_Points;
    // The step it was divided by (see GetCurveDivisionParams).
    double m_Step = 0.0;
};

void SampleSpline(const AcDbSpline& spline, CSplineSamples& samples);

// samples[i] of splines[i], for all of them: each spline is sampled by one
// thread alone, so that the samples are those one thread takes. A failure on
// any thread, a cancel among them, stops the others and is thrown here once
// every thread has ended.
void SampleSplines(const std::vector<const AcDbSpline*>& splines, std::vector<CSplineSamples>& samples);
