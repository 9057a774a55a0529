#pragma once
#include "ge/gegbl.h"
#include "ge/gemat2d.h"

// Root of the planar geometric entities. Entities are values: copy() gives an
// independent heap object that the caller owns and deletes.
class AcGeEntity2d {
public:
    virtual ~AcGeEntity2d() = default;
    virtual AcGe::EntityId type() const = 0;
    virtual Adesk::Boolean isKindOf(AcGe::EntityId id) const { return id == AcGe::kEntity2d || id == type(); }
    virtual AcGeEntity2d* copy() const = 0;
    // False when the defining data cannot describe the entity (a non-finite
    // coordinate, a zero radius, a bad knot vector...). Queries on an invalid
    // entity still return defined values, documented with each class.
    virtual Adesk::Boolean isValid() const = 0;

protected:
    AcGeEntity2d() = default;
    AcGeEntity2d(const AcGeEntity2d&) = default;
    AcGeEntity2d& operator=(const AcGeEntity2d&) = default;
};
