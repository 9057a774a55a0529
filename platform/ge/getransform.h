#pragma once
// Helpers of the curves' transformBy. Internal.
#include <cmath>

namespace AcGeXform {

// Relative tolerance for "the map is a similarity on this plane": well above
// the rounding of rotation matrices, well below any drawn distortion.
constexpr double kSimilarTol = 1e-9;

template <class M>
bool isFinite(const M& m, int n)
{
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (!std::isfinite(m.entry[r][c]))
                return false;
    return true;
}

// Images a, b of two perpendicular unit vectors are perpendicular, of equal
// non-zero length: the plane they span is scaled uniformly.
template <class V>
bool isSimilar(const V& a, const V& b)
{
    double la = a.length(), lb = b.length(), l = std::fmax(la, lb);
    return l > 0.0 && std::isfinite(l) && std::fabs(la - lb) <= kSimilarTol * l &&
           std::fabs(a.dotProduct(b)) <= kSimilarTol * la * lb;
}

// The image u cos t + v sin t of an ellipse under an affine map is an ellipse
// with conjugate semi-diameters u, v. Writes its principal semi-axes, the
// longer as major, and the shift phi with major = P(phi): the parameter of a
// point becomes t - phi. Axes still perpendicular with the major no shorter
// keep phi = 0, so rotations and uniform scales keep the interval exactly.
template <class V>
double principalAxes(const V& u, const V& v, V& major, V& minor)
{
    double lu = u.length(), lv = v.length();
    if (std::fabs(u.dotProduct(v)) <= kSimilarTol * lu * lv && lu >= lv * (1.0 - kSimilarTol)) {
        major = u;
        minor = v;
        return 0.0;
    }
    double phi = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
    double c = std::cos(phi), s = std::sin(phi);
    major = u * c + v * s;
    minor = v * c - u * s;
    return phi;
}

// Stores the ellipse with conjugate semi-diameters u, v as principal unit
// axes, radii and the interval shifted with the parameter.
template <class V>
void setEllipse(const V& u, const V& v, V& majorDir, V& minorDir, double& a, double& b, double& lower, double& upper)
{
    V major, minor;
    double phi = principalAxes(u, v, major, minor);
    a = major.length();
    b = minor.length();
    majorDir = major.normal();
    minorDir = minor.normal();
    lower -= phi;
    upper -= phi;
}

}  // namespace AcGeXform
