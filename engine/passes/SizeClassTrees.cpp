#include "engine/passes/SizeClassTrees.h"

#include <algorithm>
#include <iterator>

#include "frame/DebugTrace.h"
#include "engine/element/ElementBoxArea.h"
#include "engine/element/KlvElement.h"
#include "engine/common/NonFinite.h"
#include "frame/Cancellation.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace {

// A class grows while its boxes stay within this factor of its first one.
const double kClassGrowth = 1.2;

bool IsFiniteEntry(const SegmentEntry& entry)
{
    return !IsNonFiniteXY(entry.first.first) && !IsNonFiniteXY(entry.first.second);
}

// An R-tree packed from segments that are not numbers would hold boxes that
// every query misses or every query meets: such an element stays unindexed.
void AddToClass(const ElementList::iterator& element, SegmentEntryList& members, TraitsDeque& traits)
{
    SegmentEntryList entries;
    DividePointItem(element, entries, traits.size(), 6.0, 10.0);
    if (entries.empty() || !std::all_of(entries.begin(), entries.end(), IsFiniteEntry))
        return;
    traits.emplace_back(element, boost::any());
    members.insert(members.end(), entries.begin(), entries.end());
}

void PackClass(SegmentEntryList& members, MainTreeList& trees)
{
    trees.emplace_back(members.begin(), members.end());
    members.clear();
}

}  // namespace

bool CompareElementBoxArea(const CKlvElement* a, const CKlvElement* b) { return ElementBoxAreaLess()(a, b); }

int BuildSizeClassTrees(ElementList& list, MainTreeList& trees, TraitsDeque& traits)
{
    if (list.empty()) {
        ShowErrorBox(L"Error 35-76");
        return RESULT_FAIL;
    }
    const size_t treesBefore = trees.size();
    const size_t traitsBefore = traits.size();
    try {
        if (list.size() > 1)
            list.sort([](const CKlvElement* a, const CKlvElement* b) { return CompareElementBoxArea(a, b); });
        double threshold = list.front() ? kClassGrowth * list.front()->GetBoxArea() : 0.0;
        SegmentEntryList members;
        for (auto e = list.begin(); e != list.end(); ++e) {
            if (*e && !(*e)->IsPoint()) {
                const double area = (*e)->GetBoxArea();
                if (area > threshold) {
                    // An element too large for the class opens the next one;
                    // an empty class (a point element sorted first) is
                    // opened by it as well.
                    if (members.empty())
                        DebugTrace(L"\nError-11576!");
                    else
                        PackClass(members, trees);
                    threshold = kClassGrowth * area;
                }
                AddToClass(e, members, traits);
            }
            PollAbort();
        }
        if (members.empty())
            DebugTrace(L"\nError-11577!");
        else
            PackClass(members, trees);
    } catch (const int&) {
        trees.erase(std::next(trees.begin(), static_cast<long>(treesBefore)), trees.end());
        traits.erase(std::next(traits.begin(), static_cast<long>(traitsBefore)), traits.end());
        throw;
    }
    return RESULT_OK;
}
