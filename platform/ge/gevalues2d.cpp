// Points, vectors and matrices of the plane.
#include <cmath>

#include "ge/gegbl.h"
#include "ge/gemat2d.h"

// The zero vector, the identity of addition; unlike the matrix constant of the same name it has no
// direction.
const AcGeVector2d AcGeVector2d::kIdentity(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);
const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);
const AcGeMatrix2d AcGeMatrix2d::kIdentity;

// hypot avoids the overflow and underflow that squaring very large or very small components would
// cause.
double AcGeVector2d::length() const { return std::hypot(x, y); }

// Works on a copy. A vector too short to normalise comes back as it was, not as a unit vector, so
// callers that need a direction must test the result.
AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const
{
    AcGeVector2d v(*this);
    return v.normalize(tol);
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol)
{
    double len = length();
    // Lengths at or below the tolerance, infinite or NaN skip the division, which would otherwise
    // produce infinities or magnify rounding noise.
    if (len > tol.equalVector() && std::isfinite(len)) {
        x /= len;
        y /= len;
    }
    return *this;
}

// Result lies in [0, 2 pi), counterclockwise from the x axis, and is 0 for the zero vector. For
// (0,-1) atan2 gives -pi/2, which becomes 3 pi/2.
double AcGeVector2d::angle() const
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += AcGe::kTwoPi;
    // atan2 of a tiny negative y rounds up to exactly 2 pi.
    return a >= AcGe::kTwoPi ? 0.0 : a;
}

// Unsigned angle in [0, pi]; fabs drops the sense of turn. Cross and dot both carry the product of
// the two lengths, so neither vector has to be normalised first.
double AcGeVector2d::angleTo(const AcGeVector2d& v) const
{
    // atan2 of cross and dot keeps full precision near 0 and pi, unlike acos.
    return std::fabs(std::atan2(crossProduct(v), dotProduct(v)));
}

Adesk::Boolean AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

Adesk::Boolean AcGeVector2d::isUnitLength(const AcGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

// Compares the unit vectors, so length plays no part: (2,0) and (5,0) agree, while (2,0) and
// (-1,0) differ by 2 and fail.
Adesk::Boolean AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    // A vector without a direction matches nothing. The same guard opens the parallel and
    // perpendicular tests, where a zero product would otherwise pass.
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

Adesk::Boolean AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // The cross product of unit vectors is the sine of the angle between them, so opposite
    // directions count as parallel too.
    return std::fabs(normal(tol).crossProduct(v.normal(tol))) <= tol.equalVector();
}

Adesk::Boolean AcGeVector2d::isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // The dot product of unit vectors is the cosine, which is near 0 at a right angle whatever the
    // lengths were.
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

Adesk::Boolean AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    // An absolute difference, not scaled by the vectors' size, so long vectors must agree to the
    // same tiny amount as short ones.
    return (*this - v).length() <= tol.equalVector();
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m) { return *this = m.apply(*this); }

AcGeVector2d& AcGeVector2d::rotateBy(double a)
{
    double c = std::cos(a), s = std::sin(a);
    // Both arguments are computed from the old x and y before set stores them; assigning one at a
    // time would feed the new x into y. Positive angles turn counterclockwise: (1,0) by pi/2 gives
    // (0,1).
    return set(c * x - s * y, s * x + c * y);
}

double AcGePoint2d::distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }

Adesk::Boolean AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m) { return *this = m.apply(*this); }

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& center)
{
    // The difference is a temporary vector that is rotated in place and then added back to center,
    // so only the offset turns.
    return *this = center + (*this - center).rotateBy(angle);
}

AcGePoint2d& AcGePoint2d::scaleBy(double factor, const AcGePoint2d& center)
{
    // Scales the offset from center: (3,0) by 2 about (1,0) gives (5,0).
    return *this = center + (*this - center) * factor;
}

AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p) { return m.apply(p); }

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() { return *this = AcGeMatrix2d(); }

// Discards whatever the matrix held, whereas setTranslation replaces only the last column and
// keeps the linear part.
AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& v)
{
    setToIdentity();
    return setTranslation(v);
}

AcGeMatrix2d& AcGeMatrix2d::setTranslation(const AcGeVector2d& v)
{
    entry[0][2] = v.x;
    entry[1][2] = v.y;
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& c)
{
    setToIdentity();
    double co = std::cos(angle), si = std::sin(angle);
    entry[0][0] = co;
    entry[0][1] = -si;
    entry[1][0] = si;
    entry[1][1] = co;
    // Adding c - R c keeps the centre fixed. For c = (1,0) and a quarter turn, R c is (0,1) and
    // the translation (1,-1), which brings (0,1) back to (1,0).
    return setTranslation(c.asVector() - apply(c.asVector()));
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double s, const AcGePoint2d& c)
{
    setToIdentity();
    entry[0][0] = s;
    entry[1][1] = s;
    // The same fixed-point rule in closed form: with s = 3 and c = (2,0) the translation is -4 in
    // x, and 2 * 3 - 4 = 2.
    return setTranslation(c.asVector() * (1.0 - s));
}

// The axes become the columns, so the matrix takes coordinates in this system to the outer one.
// They are stored as given, neither normalised nor checked for being perpendicular.
AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& o, const AcGeVector2d& e0, const AcGeVector2d& e1)
{
    setToIdentity();
    entry[0][0] = e0.x;
    entry[1][0] = e0.y;
    entry[0][1] = e1.x;
    entry[1][1] = e1.y;
    return setTranslation(o.asVector());
}

AcGeMatrix2d& AcGeMatrix2d::setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                               const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                               const AcGeVector2d& toE0, const AcGeVector2d& toE1)
{
    AcGeMatrix2d from, to;
    from.setCoordSystem(fromOrigin, fromE0, fromE1);
    to.setCoordSystem(toOrigin, toE0, toE1);
    // inverse() returns a singular matrix unchanged, so dependent source axes must be caught here;
    // the result is then the identity.
    if (from.isSingular())
        return setToIdentity();
    // Read from right to left: the inverse takes a point into source coordinates, then the target
    // system places those coordinates.
    return *this = to * from.inverse();
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& v) { return AcGeMatrix2d().setToTranslation(v); }
AcGeMatrix2d AcGeMatrix2d::rotation(double a, const AcGePoint2d& c) { return AcGeMatrix2d().setToRotation(a, c); }
AcGeMatrix2d AcGeMatrix2d::scaling(double s, const AcGePoint2d& c) { return AcGeMatrix2d().setToScaling(s, c); }
AcGeMatrix2d AcGeMatrix2d::alignCoordSys(const AcGePoint2d& fo, const AcGeVector2d& f0, const AcGeVector2d& f1,
                                         const AcGePoint2d& to, const AcGeVector2d& t0, const AcGeVector2d& t1)
{
    return AcGeMatrix2d().setToAlignCoordSys(fo, f0, f1, to, t0, t1);
}

// The product applies m first and this matrix second. It is built in a separate r, so the in-place
// forms may pass the same matrix on both sides.
AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& m) const
{
    AcGeMatrix2d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& m) { return *this = *this * m; }
// The left factor acts after the current transformation; postMultBy makes its argument act before
// it.
AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& left) { return *this = left * *this; }
AcGeMatrix2d& AcGeMatrix2d::postMultBy(const AcGeMatrix2d& right) { return *this = *this * right; }
AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b) { return *this = a * b; }

// Determinant of the linear part alone: the signed area factor, negative when the map mirrors.
double AcGeMatrix2d::det() const { return entry[0][0] * entry[1][1] - entry[0][1] * entry[1][0]; }

Adesk::Boolean AcGeMatrix2d::isSingular(const AcGeTol& tol) const
{
    double s = std::fabs(entry[0][0]) + std::fabs(entry[0][1]) + std::fabs(entry[1][0]) + std::fabs(entry[1][1]);
    // The determinant grows with the square of the entries, so the limit does too, and a uniform
    // scale by 1e-8 still counts as regular. The negated comparison also makes a NaN or an
    // all-zero linear part singular.
    return !(std::fabs(det()) > tol.equalVector() * s * s) || !std::isfinite(det());
}

AcGeMatrix2d AcGeMatrix2d::inverse() const
{
    // Failure is silent: the caller gets the input back and must call isSingular first if it has
    // to know.
    if (isSingular())
        return *this;
    double d = det();
    AcGeMatrix2d r;
    r.entry[0][0] = entry[1][1] / d;
    r.entry[0][1] = -entry[0][1] / d;
    r.entry[1][0] = -entry[1][0] / d;
    r.entry[1][1] = entry[0][0] / d;
    // Undoing y = A x + t gives x = A^-1 y - A^-1 t, so the new translation is the old one run
    // through the inverted linear part and negated. r has no translation yet at this point.
    AcGeVector2d t = r.apply(translation());
    return r.setTranslation(-t);
}

AcGeMatrix2d& AcGeMatrix2d::invert() { return *this = inverse(); }

Adesk::Boolean AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector())
                return false;
    return true;
}

// Only the columns' right angle matters, so unequal scales and mirrors pass. A column of zero
// length fails through the perpendicular test.
Adesk::Boolean AcGeMatrix2d::isScaledOrtho(const AcGeTol& tol) const
{
    AcGeVector2d c0(entry[0][0], entry[1][0]), c1(entry[0][1], entry[1][1]);
    return c0.isPerpendicularTo(c1, tol);
}

Adesk::Boolean AcGeMatrix2d::isUniScaledOrtho(const AcGeTol& tol) const
{
    AcGeVector2d c0(entry[0][0], entry[1][0]), c1(entry[0][1], entry[1][1]);
    double l0 = c0.length(), l1 = c1.length();
    // The allowed difference grows with the longer column, so the answer does not depend on the
    // overall scale.
    return isScaledOrtho(tol) && std::fabs(l0 - l1) <= tol.equalVector() * std::fmax(l0, l1);
}

// Length of the longer column, always non-negative. With a shear some other direction can stretch
// further: columns (1,0) and (1,1) give about 1.414.
double AcGeMatrix2d::scale() const
{
    return std::fmax(AcGeVector2d(entry[0][0], entry[1][0]).length(), AcGeVector2d(entry[0][1], entry[1][1]).length());
}
