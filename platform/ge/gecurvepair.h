#pragma once
// Numerical algorithms on pairs of planar curves: intersection by subdivision
// with box culling per span and Newton refinement, self-intersection, and the
// closest pair of points. Internal to the library.
#include <vector>

class AcGeCurve2d;

namespace AcGeCurvePair {

struct Hit {
    double t1;
    double t2;
};

// Every crossing or touch of a and b within tol, merged within tol, ordered
// by t1; stretches where the curves overlap are removed.
void intersect(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<Hit>& hits);
// Points where the curve crosses itself, each once with t1 < t2; loops
// shorter than 1000 tolerances (cusps) do not count.
void selfIntersect(const AcGeCurve2d& c, double tol, std::vector<Hit>& hits);
// Parameters of the closest pair of points.
void closestPair(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, double& t1, double& t2);
// Adds the ends of either curve that lie within tol of the other.
void addEndTouches(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<Hit>& hits);
// Removes consecutive hits (by t1) between which the curves coincide.
void removeOverlaps(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<Hit>& hits);
// Drops hits closer than tol to an earlier one (point on a), then sorts by t1.
void mergeHits(const AcGeCurve2d& a, double tol, std::vector<Hit>& hits);

}  // namespace AcGeCurvePair
