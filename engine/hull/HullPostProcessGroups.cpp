/*
 * Sorts hulls into classes of similar envelope area and bulk-loads one R-tree per class for later
 * window searches. A tree entry holds only a box and an index into m_Refs; HullOf follows that
 * index to the registry position and on to the hull. Trees and references therefore belong
 * together and are cleared together.
 */
#include <boost/any.hpp>
#include <cmath>
#include <vector>

#include "engine/hull/HullOperations.h"
#include "engine/hull/HullPostProcessSteps.h"
#include "engine/hull/HullRegistry.h"

namespace {

// A hull without points has the inverted box, which an R-tree can neither
// find by window nor remove again.
bool IsUsableBox(const Box2d& box)
{
    const AcGePoint2d& low = box.min_corner();
    const AcGePoint2d& high = box.max_corner();
    return std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y) &&
           low.x <= high.x && low.y <= high.y;
}

}  // namespace

CKlvConvexHull& CHullGroups::HullOf(const HullGroupEntry& entry) const
{
    return *boost::any_cast<const HullRegistryPos&>(m_Refs.at(entry.second))->second;
}

void CHullGroups::Clear()
{
    m_Groups.clear();
    m_Refs.clear();
}

void BuildHullGroups(std::list<CKlvConvexHull*>& hulls, CHullGroups& groups)
{
    hulls.sort([](const CKlvConvexHull* a, const CKlvConvexHull* b) { return HullEnvelopeLess(a, b); });
    std::vector<HullGroupEntry> entries;
    double limit = 0.0;
    const auto pack = [&] {
        if (!entries.empty())
            groups.m_Groups.emplace_back(entries.begin(), entries.end());
        entries.clear();
    };
    for (CKlvConvexHull* hull : hulls) {
        const Box2d box = GetHullEnvelope(*hull);
        if (!IsUsableBox(box))
            continue;
        const double area = GetHullEnvelopeArea(*hull);
        // With areas 10, 13 and 14 the first sets the limit to 13, 13 still joins, and 14 closes
        // that class and opens one with limit 18.2.
        if (entries.empty() || area > limit) {
            pack();
            limit = 1.3 * area;
        }
        groups.m_Refs.push_back(hull->m_RegistryPos);
        entries.emplace_back(box, groups.m_Refs.size() - 1);
    }
    // No larger hull follows to close the last class.
    pack();
}
