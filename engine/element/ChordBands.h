// The band that covers a curve between two of its samples: the chord, and the
// chord pushed towards the curve by 1.4 times the curve's bulge there.
#pragma once
#include "engine/common/Segment2d.h"

class CKlvElement;

// Two segments per pair of consecutive samples of a spline or elliptical arc;
// a spline's samples are first thinned where they lie within 0.7 x
// m_MainFuzz of their neighbours' chord. RESULT_OK.
int BuildChordSegments(const CKlvElement& element, Segment2dList& out);
