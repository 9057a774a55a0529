#pragma once
// Dimension-independent NURBS numerics: validation, span search, rational
// de Boor evaluation with derivatives, knot insertion and splitting. Control
// points are stored homogeneous (w x, w y[, w z], w), relative to an anchor
// chosen by the owning curve class.
#include <cstddef>
#include <vector>

namespace AcGeNurbs {

constexpr int kMaxDegree = 25;

struct Data {
    int degree = 1;
    int dim = 2;
    std::vector<double> knots;
    std::vector<double> cw;  // (dim + 1) numbers per control point
    bool rational = false;
    bool periodic = false;
    bool valid = false;

    int stride() const { return dim + 1; }
    int numCtrl() const { return static_cast<int>(cw.size()) / stride(); }
    int numWeights() const { return rational ? numCtrl() : 0; }
    double lower() const { return valid ? knots[static_cast<std::size_t>(degree)] : 0.0; }
    double upper() const { return valid ? knots[static_cast<std::size_t>(numCtrl())] : 0.0; }
};

// Sets d.valid: degree 1..kMaxDegree, at least degree + 1 control points,
// numCtrl + degree + 1 non-decreasing finite knots spanning a non-empty
// domain, finite coordinates and positive finite weights.
bool validate(Data& d);
// A periodic curve given with numCtrl + 1 knots is rewritten in the unwrapped
// form (the first degree control points repeated at the end).
void unwrapPeriodic(Data& d);
// Index k with knots[k] <= t < knots[k+1], clamped to the non-empty end spans.
int findSpan(const Data& d, double t);
// Cartesian point and derivatives 1..nd (nd <= 2): out[k][0..dim-1].
// An invalid curve gives zeros.
void eval(const Data& d, double t, int nd, double out[3][3]);
// Inserts t r times; false (unchanged) when that would exceed multiplicity degree.
bool insertKnot(Data& d, double t, int r, double knotTol);
// Pieces over [lower, t] and [t, upper], each keeping the knot values.
bool split(const Data& d, double t, double knotTol, Data& left, Data& right);
// The part over [a, b] (lower <= a < b <= upper), keeping the knot values;
// out = d where an end coincides with the domain's.
void restrict(const Data& d, double a, double b, double knotTol, Data& out);
// Knots repeated degree + 1 times at both ends of the domain.
bool isClamped(const Data& d);
// Appends a straight span from the last to the first control point over
// [upper, upper + span] (weight 1); the caller checks isClamped and span > 0.
void appendLineSpan(Data& d, double span);
// Distinct knot values strictly inside (from, to), plus from and to.
void breakParams(const Data& d, double from, double to, double knotTol, std::vector<double>& out);

}  // namespace AcGeNurbs
