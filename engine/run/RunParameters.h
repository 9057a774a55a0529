// The program-wide tolerances of one boundary run. EstimateRunTolerances
// writes them on the computation stage's thread before any element exists;
// the worker threads start after that and only read them, so they need no lock.
#pragma once
#include "getol.h"

struct CRunParameters {
    // Two points closer than this are one point.
    double m_ElementalFuzz = 0.0;
    // The gaps bridged and the snapping of ends onto curves.
    double m_MainFuzz = 0.0;
    // A tenth of m_MainFuzz: the shortest curve that is still a curve.
    double m_SubFuzz = 0.0;
    // The base tolerance from the length statistics.
    double m_AbsoluteFuzz = 0.0;
    // Step for dividing curves into samples.
    double m_DivCurveLength = 0.0;
    // Step for dividing curved elements into the points of a loop's ring.
    double m_DivPolygonLength = 0.0;
    // m_AbsoluteFuzz, at most 0.015: the joint tolerance of loop polygons.
    double m_CappedAbsoluteFuzz = 0.0;
    // Twice m_DivCurveLength: the margin of the point grid's base point.
    double m_GridMargin = 0.0;
};

extern CRunParameters g_RunParameters;

// How far the lines and arcs that follow a curve may stray from its samples.
inline double ChainTolerance() { return 0.7 * g_RunParameters.m_MainFuzz; }

// Point and vector tolerance m_ElementalFuzz: lengths, paramOf and isOn of elements.
extern AcGeTol gEngineTol;
// Point and vector tolerance 1e-8: whether an element is closed.
extern AcGeTol gClosureTol;
