#pragma once
#include "ge/gegbl.h"
#include "ge/gemat3d.h"

// Root of the spatial geometric entities; copy() gives a heap object the caller owns.
class AcGeEntity3d {
public:
    virtual ~AcGeEntity3d() = default;
    virtual AcGe::EntityId type() const = 0;
    virtual Adesk::Boolean isKindOf(AcGe::EntityId id) const { return id == AcGe::kEntity3d || id == type(); }
    virtual AcGeEntity3d* copy() const = 0;
    // False when the defining data is degenerate or not finite.
    virtual Adesk::Boolean isValid() const = 0;

protected:
    AcGeEntity3d() = default;
    AcGeEntity3d(const AcGeEntity3d&) = default;
    AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
