// The samples a spline is followed by in standard spline mode, taken for many
// splines on helper threads ahead of the one that makes their elements.
#pragma once
#include <cstddef>
#include <exception>
#include <vector>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "gepnt2d.h"
#include "engine/loop/LineArcApprox.h"

class AcDbSpline;

struct CSplineSamples {
    // The spline's points at its division parameters, in order; a closed
    // spline's come back to its start.
    std::vector<AcGePoint2d> m_Points;
    // The step it was divided by (see GetCurveDivisionParams).
    double m_Step = 0.0;
    // The lines and arcs that follow the points within `tolerance`.
    std::vector<CArcPiece> m_Pieces;
};

void SampleSpline(const AcDbSpline& spline, double tolerance, CSplineSamples& samples);

// Samples the splines, in their order, at most `ahead` of them before the
// caller has taken them, and plans their pieces within `tolerance`. Each
// spline is sampled by one thread alone, so that its samples are those one
// thread takes. The splines stay unchanged while the sampler lives.
class CSplineSampler {
public:
    CSplineSampler(const std::vector<const AcDbSpline*>& splines, double tolerance, size_t ahead);
    // Stops the helpers and waits for them.
    ~CSplineSampler();
    CSplineSampler(const CSplineSampler&) = delete;
    CSplineSampler& operator=(const CSplineSampler&) = delete;

    // The samples of the next spline, once they are taken; no more calls
    // than splines. A failure of a helper, a cancel among them, is thrown
    // here, and again by every later call.
    void Next(CSplineSamples& samples);

private:
    void Help();
    void Stop();

    const std::vector<const AcDbSpline*>& m_Splines;
    const double m_Tolerance;
    // Slot i % size holds the samples of spline i while they wait.
    std::vector<CSplineSamples> m_Slots;
    std::vector<char> m_Ready;
    size_t m_Started = 0, m_Taken = 0;
    bool m_Stopping = false;
    std::exception_ptr m_Failure;
    boost::mutex m_Mutex;
    boost::condition_variable m_Changed;
    boost::thread_group m_Helpers;
};
