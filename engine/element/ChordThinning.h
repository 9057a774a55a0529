// Thinning a sequence of points: an item whose point lies within the
// tolerance of the chord of its neighbours goes, in passes, never two
// neighbours in one pass.
#pragma once
#include <iterator>

#include "gelnsg2d.h"
#include "gepnt2d.h"
#include "getol.h"
#include "frame/Cancellation.h"
#include "frame/ResultCodes.h"

// `pointOf(item)` gives an item's point; `erase(items, position)` removes one
// and returns the position after it. RESULT_FAIL for fewer than three items.
// A cancel between passes leaves the items thinned so far.
template <class Items, class PointOf, class Erase>
int ThinByChords(Items& items, double tolerance, PointOf pointOf, Erase erase)
{
    if (items.size() < 3)
        return RESULT_FAIL;
    bool removed = true;
    while (removed && items.size() >= 3) {
        PollAbort();
        removed = false;
        auto a = items.begin();
        auto b = std::next(a);
        auto c = std::next(b);
        while (c != items.end()) {
            const AcGePoint2d middle = pointOf(*b);
            const AcGeLineSeg2d chord(pointOf(*a), pointOf(*c));
            const double d = middle.distanceTo(chord.closestPointTo(middle, AcGeContext::gTol));
            if (d >= tolerance) {
                a = b;
                b = c;
                ++c;
                continue;
            }
            erase(items, b);
            removed = true;
            // The next triple starts at the old c.
            a = c;
            b = std::next(a);
            if (b == items.end())
                break;
            c = std::next(b);
        }
    }
    return RESULT_OK;
}
