// Points, vectors, matrices and scales of space.
#include <cmath>

#include "ge/gegbl.h"
#include "ge/gemat3d.h"
#include "ge/geplane.h"

// Zero vector, the neutral element of addition.
const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);
const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);
const AcGeMatrix3d AcGeMatrix3d::kIdentity;
const AcGeScale3d AcGeScale3d::kIdentity;

double AcGeVector3d::length() const { return std::sqrt(x * x + y * y + z * z); }

// Returns an unchanged copy when the vector is too short or not finite; set in the plane class and
// setToRotation depend on that to detect bad input afterwards.
AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const
{
    AcGeVector3d v(*this);
    return v.normalize(tol);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol)
{
    double len = length();
    // The same guard as in 2D. A NaN length fails the first comparison, so the components stay as
    // they were.
    if (len > tol.equalVector() && std::isfinite(len)) {
        x /= len;
        y /= len;
        z /= len;
    }
    return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const
{
    // Cross with the axis least aligned with this vector keeps the result well conditioned.
    double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    // Ties go to x first, then y. For (0,0,1) the x axis is chosen and the result is (0,1,0); a
    // zero vector yields zero.
    AcGeVector3d axis = (ax <= ay && ax <= az) ? kXAxis : (ay <= az ? kYAxis : kZAxis);
    return crossProduct(axis).normal();
}

// Unsigned, in [0, pi]. The cross length is the sine and the dot the cosine, both times the same
// product of lengths, so no normalising is needed and small angles keep their precision.
double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

// Angle in [0, 2 pi) from this vector to v, counterclockwise when ref points at the viewer. Both
// are measured by their parts perpendicular to ref, so components along ref have no effect.
double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const
{
    AcGeVector3d n = ref.normal();
    // Without a usable reference there is no sense of turn, so the unsigned angle is returned.
    if (n.isZeroLength())
        return angleTo(v);
    // The first argument is the sine part along n; the second is the dot product with the
    // components along n removed. From x to y about +z this is atan2(1, 0) = pi/2; about -z it is
    // -pi/2, which becomes 3 pi/2.
    double a = std::atan2(n.dotProduct(crossProduct(v)), dotProduct(v) - dotProduct(n) * v.dotProduct(n));
    if (a < 0.0)
        a += AcGe::kTwoPi;
    // Adding 2 pi to a tiny negative angle can round to exactly 2 pi, which would break the
    // half-open range.
    return a >= AcGe::kTwoPi ? 0.0 : a;
}

Adesk::Boolean AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

Adesk::Boolean AcGeVector3d::isUnitLength(const AcGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

Adesk::Boolean AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // Unlike the parallel test below, opposite vectors fail here because their unit vectors differ
    // by 2.
    return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

Adesk::Boolean AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // Length of the cross product of unit vectors, the sine of the angle; it vanishes for both
    // equal and opposite directions.
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

Adesk::Boolean AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // Compares the cosine with the tolerance. Zero vectors were rejected above, since their dot
    // product of 0 would pass.
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

Adesk::Boolean AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) { return *this = m.apply(*this); }

// The axis may have any length, as setToRotation normalises it; an axis without direction leaves
// the vector as it is.
AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    return *this = AcGeMatrix3d::rotation(angle, axis).apply(*this);
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }

Adesk::Boolean AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) { return *this = m.apply(*this); }

// Turns about the line through center along axis, by way of a full matrix. For many points with
// the same rotation, build the matrix once instead.
AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    return *this = AcGeMatrix3d::rotation(angle, axis, center).apply(*this);
}

AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& center)
{
    return *this = center + (*this - center) * factor;
}

AcGePoint3d AcGePoint3d::project(const AcGePlane& plane, const AcGeVector3d& dir) const
{
    AcGeVector3d n = plane.normal();
    double den = n.dotProduct(dir);
    // den is measured against the length of dir, so the test depends on the angle and not on how
    // long dir is. The negated form also sends a zero or NaN dir down the early return, before the
    // division.
    if (!(std::fabs(den) > AcGeContext::gTol.equalVector() * dir.length()))
        return *this;
    // Solves n . (p + s dir - origin) = 0 for s. From (0,0,5) along (1,0,-1) onto the XY plane,
    // den is -1 and the numerator -5, so s = 5 and the result is (5,0,0).
    double s = n.dotProduct(plane.pointOnPlane() - *this) / den;
    return *this + dir * s;
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const { return plane.closestPointTo(*this); }

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) { return m.apply(p); }

Adesk::Boolean AcGeScale3d::isProportional(const AcGeTol& tol) const
{
    // Absolute values serve only to size the tolerance; the comparison keeps signs, so (1,1,-1) is
    // not proportional. Three zeros pass, since 0 <= 0.
    double m = std::fmax(std::fabs(sx), std::fmax(std::fabs(sy), std::fabs(sz)));
    double t = tol.equalVector() * m;
    return std::fabs(sx - sy) <= t && std::fabs(sx - sz) <= t;
}

Adesk::Boolean AcGeScale3d::isEqualTo(const AcGeScale3d& s, const AcGeTol& tol) const
{
    // An absolute limit per factor, whereas isProportional scales its limit with the largest
    // factor.
    double t = tol.equalVector();
    return std::fabs(sx - s.sx) <= t && std::fabs(sy - s.sy) <= t && std::fabs(sz - s.sz) <= t;
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() { return *this = AcGeMatrix3d(); }

// Touches only the last column, so a linear part set earlier survives; the setTo functions rely on
// this by calling it last.
AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& v)
{
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v)
{
    setToIdentity();
    return setTranslation(v);
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& c)
{
    setToIdentity();
    // The formula below holds only for a unit axis. An axis too short to normalise leaves the
    // identity that was just set.
    AcGeVector3d u = axis.normal();
    if (u.isZeroLength())
        return *this;
    double co = std::cos(angle), si = std::sin(angle), t = 1.0 - co;
    // Axis-angle rotation, right-handed about u. With u = +z and a quarter turn, co = 0 and si = t
    // = 1, so entry[0][1] is -1, entry[1][0] is 1 and x turns into y.
    entry[0][0] = t * u.x * u.x + co;
    entry[0][1] = t * u.x * u.y - si * u.z;
    entry[0][2] = t * u.x * u.z + si * u.y;
    entry[1][0] = t * u.x * u.y + si * u.z;
    entry[1][1] = t * u.y * u.y + co;
    entry[1][2] = t * u.y * u.z - si * u.x;
    entry[2][0] = t * u.x * u.z - si * u.y;
    entry[2][1] = t * u.y * u.z + si * u.x;
    entry[2][2] = t * u.z * u.z + co;
    // c - R c puts the centre back where it was, so points on the axis line through c do not move.
    return setTranslation(c.asVector() - apply(c.asVector()));
}

// Wrapping s in the scale type selects the per-axis overload, which does the work for both.
AcGeMatrix3d& AcGeMatrix3d::setToScaling(double s, const AcGePoint3d& c) { return setToScaling(AcGeScale3d(s), c); }

AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeScale3d& s, const AcGePoint3d& c)
{
    setToIdentity();
    entry[0][0] = s.sx;
    entry[1][1] = s.sy;
    entry[2][2] = s.sz;
    // Subtracting the scaled centre keeps c fixed for unequal factors too, where the 2D shortcut
    // with a single 1 - s would not fit.
    return setTranslation(c.asVector() - apply(c.asVector()));
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y,
                                           const AcGeVector3d& z)
{
    setToIdentity();
    // Pointers to the three axes let the loops write axis c into column c. The axes are not
    // normalised, so any scale in them ends up in the matrix.
    const AcGeVector3d* cols[3] = {&x, &y, &z};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            entry[r][c] = (*cols[c])[static_cast<unsigned>(r)];
    return setTranslation(o.asVector());
}

// Reads back what setCoordSystem stores. The vectors are the raw columns, with the scale still in
// them, which the ortho tests and scale() build on.
void AcGeMatrix3d::getCoordSystem(AcGePoint3d& o, AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) const
{
    o.set(entry[0][3], entry[1][3], entry[2][3]);
    x.set(entry[0][0], entry[1][0], entry[2][0]);
    y.set(entry[0][1], entry[1][1], entry[2][1]);
    z.set(entry[0][2], entry[1][2], entry[2][2]);
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fo, const AcGeVector3d& fx,
                                               const AcGeVector3d& fy, const AcGeVector3d& fz,
                                               const AcGePoint3d& to, const AcGeVector3d& tx, const AcGeVector3d& ty,
                                               const AcGeVector3d& tz)
{
    AcGeMatrix3d from, dest;
    from.setCoordSystem(fo, fx, fy, fz);
    dest.setCoordSystem(to, tx, ty, tz);
    // Dependent source axes cannot be inverted, and inverse() would hand them back unchanged, so
    // the alignment becomes the identity instead.
    if (from.isSingular())
        return setToIdentity();
    // Takes a point into source coordinates first and then out through the destination system.
    return *this = dest * from.inverse();
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }
AcGeMatrix3d AcGeMatrix3d::rotation(double a, const AcGeVector3d& axis, const AcGePoint3d& c)
{
    return AcGeMatrix3d().setToRotation(a, axis, c);
}
AcGeMatrix3d AcGeMatrix3d::scaling(double s, const AcGePoint3d& c) { return AcGeMatrix3d().setToScaling(s, c); }
AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fo, const AcGeVector3d& fx, const AcGeVector3d& fy,
                                         const AcGeVector3d& fz, const AcGePoint3d& to, const AcGeVector3d& tx,
                                         const AcGeVector3d& ty, const AcGeVector3d& tz)
{
    return AcGeMatrix3d().setToAlignCoordSys(fo, fx, fy, fz, to, tx, ty, tz);
}

// m acts first, this matrix second. All sixteen entries are summed, so the bottom row takes part
// as well, and the separate r makes a *= a work.
AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const
{
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m) { return *this = *this * m; }
// left is applied after the current map; operator*= and postMultBy put their argument before it.
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }
AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) { return *this = a * b; }

double AcGeMatrix3d::det() const
{
    // e points at the rows of entry to keep the expansion along the first row short. The result is
    // the signed volume factor of the 3x3 part, negative for a mirror.
    const double(*e)[4] = entry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

// Largest absolute entry of the 3x3 part. Translation is left out so that a far-off origin does
// not make a good matrix look singular.
double AcGeMatrix3d::norm() const
{
    double s = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s = std::fmax(s, std::fabs(entry[i][j]));
    return s;
}

Adesk::Boolean AcGeMatrix3d::isSingular(const AcGeTol& tol) const
{
    double n = norm(), d = det();
    // The determinant is cubic in the entries, hence n * n * n: a uniform scale by 0.001 has det
    // 1e-9 and n cubed 1e-9, well clear of the limit. Zero and NaN matrices count as singular.
    return !std::isfinite(d) || !(std::fabs(d) > tol.equalVector() * n * n * n);
}

AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    // Only affine matrices occur here: invert the 3x3 part by cofactors, then the translation.
    if (isSingular())
        return *this;
    const double(*e)[4] = entry;
    double d = det();
    AcGeMatrix3d r;
    // Each entry is the cofactor of the mirrored position over the determinant, so row and column
    // indices are swapped on purpose. The last row keeps the identity values that r starts with.
    r.entry[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / d;
    r.entry[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / d;
    r.entry[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / d;
    r.entry[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / d;
    r.entry[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / d;
    r.entry[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / d;
    r.entry[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / d;
    r.entry[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / d;
    r.entry[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / d;
    // The inverse translation is minus the inverted 3x3 part applied to the old one; it has to be
    // computed after those nine entries are filled in.
    AcGeVector3d t = r.apply(translation());
    return r.setTranslation(-t);
}

AcGeMatrix3d& AcGeMatrix3d::invert() { return *this = inverse(); }

// Swaps all four rows and columns, so a translation moves into the bottom row and the result is no
// longer affine. transformBy of the plane needs just its 3x3 part, for the normal.
AcGeMatrix3d AcGeMatrix3d::transpose() const
{
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.entry[i][j] = entry[j][i];
    return r;
}

// Compares every entry, translation included, by absolute difference against the vector tolerance.
Adesk::Boolean AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector())
                return false;
    return true;
}

// Needs all three pairs of columns at right angles; their lengths may differ and mirrored systems
// pass. A zero column makes it false.
Adesk::Boolean AcGeMatrix3d::isScaledOrtho(const AcGeTol& tol) const
{
    AcGePoint3d o;
    AcGeVector3d x, y, z;
    getCoordSystem(o, x, y, z);
    return x.isPerpendicularTo(y, tol) && y.isPerpendicularTo(z, tol) && x.isPerpendicularTo(z, tol);
}

Adesk::Boolean AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const
{
    AcGePoint3d o;
    AcGeVector3d x, y, z;
    getCoordSystem(o, x, y, z);
    double lx = x.length(), ly = y.length(), lz = z.length();
    // Relative to the longest column, so a drawing scaled by 1000 is judged like one at full size.
    double t = tol.equalVector() * std::fmax(lx, std::fmax(ly, lz));
    return isScaledOrtho(tol) && std::fabs(lx - ly) <= t && std::fabs(lx - lz) <= t;
}

double AcGeMatrix3d::scale() const
{
    AcGePoint3d o;
    AcGeVector3d x, y, z;
    getCoordSystem(o, x, y, z);
    // The longest column, which is the largest stretch when the columns are perpendicular; with
    // scales 2, 3 and -5 it returns 5.
    return std::fmax(x.length(), std::fmax(y.length(), z.length()));
}
