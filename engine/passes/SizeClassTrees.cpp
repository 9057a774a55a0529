#include "engine/passes/SizeClassTrees.h"

#include <boost/iterator/counting_iterator.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <boost/iterator/transform_iterator.hpp>
#include <cstdint>
#include <iterator>

#include "frame/DebugTrace.h"
#include "engine/element/ElementBoxArea.h"
#include "engine/element/KlvElement.h"
#include "frame/Cancellation.h"
#include "frame/ErrorBox.h"
#include "frame/ResultCodes.h"

namespace bgi = boost::geometry::index;

namespace {

// A class grows while its boxes stay within this factor of its first one.
const double kClassGrowth = 1.2;

Box2d ElementBox(const CKlvElement& element)
{
    AcGePoint2d low, high;
    element.GetBox(low, high);
    return Box2d(low, high);
}

// A tree of segments that are not numbers would hold boxes that every query
// misses or every query meets: such an element stays unindexed.
void AddToClass(const ElementList::iterator& element, MainTreeList& trees, std::vector<ElementBoxEntry>& members,
                TraitsDeque& traits)
{
    CChordSet& chords = trees.m_Chords;
    const size_t range = chords.Size();
    if (chords.Add(**element, 6.0, 10.0) == 0 || !chords.LastIsFinite()) {
        chords.DropLast();
        return;
    }
    traits.emplace_back(element, boost::any());
    members.emplace_back(ElementBox(**element), range);
}

void PackClass(std::vector<ElementBoxEntry>& members, size_t endTrait, MainTreeList& trees)
{
    trees.m_Classes.emplace_back();
    SizeClass& added = trees.m_Classes.back();
    added.m_FirstTrait = members.front().second;
    added.m_EndTrait = endTrait;
    ElementBoxTree packed(members.begin(), members.end());
    added.m_Boxes.swap(packed);
    members.clear();
}

// The k-th entry of a class, its traits' segments taken in order; copyable,
// as the packing's iterators must be.
struct ClassEntryAt {
    const CChordSet* chords;
    // Where each trait's entries start, and the trait of each entry, from
    // the class's first: the packing reads every entry more than once.
    const std::vector<size_t>* starts;
    const std::vector<uint32_t>* owners;
    size_t firstTrait;

    SegmentEntry operator()(size_t k) const
    {
        const size_t at = (*owners)[k];
        return SegmentEntry(chords->Chord(firstTrait + at, k - (*starts)[at]), firstTrait + at);
    }
};

}  // namespace

void MainTreeList::Meeting(const SizeClass& sizeClass, const Box2d& window, std::vector<size_t>& traits) const
{
    const CChordSet& chords = m_Chords;
    sizeClass.m_Boxes.query(
        bgi::intersects(window) &&
            bgi::satisfies([&](const ElementBoxEntry& entry) { return chords.Meets(entry.second, window); }),
        boost::iterators::make_function_output_iterator(
            [&traits](const ElementBoxEntry& entry) { traits.push_back(entry.second); }));
}

void MainTreeList::Collect(size_t first, size_t end, const Box2d& window, const TraitsDeque& traits,
                           ElementGroup& elements) const
{
    std::vector<size_t> met;
    for (size_t c = first; c < end && c < m_Classes.size(); ++c)
        Meeting(m_Classes[c], window, met);
    for (size_t trait : met)
        elements.insert(traits[trait].first);
}

SegmentTree MainTreeList::SegmentsOf(const SizeClass& sizeClass) const
{
    // Where each trait's entries start, so that the entries are read from the
    // segments as the tree is packed instead of being copied out first.
    std::vector<size_t> starts;
    std::vector<uint32_t> owners;
    size_t count = 0;
    for (size_t trait = sizeClass.m_FirstTrait; trait < sizeClass.m_EndTrait; ++trait) {
        starts.push_back(count);
        count += m_Chords.Count(trait);
        owners.resize(count, static_cast<uint32_t>(trait - sizeClass.m_FirstTrait));
    }
    const ClassEntryAt entry{&m_Chords, &starts, &owners, sizeClass.m_FirstTrait};
    const auto first = boost::iterators::make_transform_iterator(boost::iterators::counting_iterator<size_t>(0), entry);
    const auto last = boost::iterators::make_transform_iterator(boost::iterators::counting_iterator<size_t>(count), entry);
    return SegmentTree(first, last);
}

bool CompareElementBoxArea(const CKlvElement* a, const CKlvElement* b) { return ElementBoxAreaLess()(a, b); }

int BuildSizeClassTrees(ElementList& list, MainTreeList& trees, TraitsDeque& traits)
{
    if (list.empty()) {
        ShowErrorBox(L"Error 35-76");
        return RESULT_FAIL;
    }
    const size_t classesBefore = trees.m_Classes.size();
    const size_t traitsBefore = traits.size();
    try {
        // The segments' ranges follow the traits: those before have none.
        while (trees.m_Chords.Size() < traits.size())
            trees.m_Chords.AddEmpty();
        SortByBoxArea(list);
        double threshold = list.front() ? kClassGrowth * list.front()->GetBoxArea() : 0.0;
        std::vector<ElementBoxEntry> members;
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
                        PackClass(members, traits.size(), trees);
                    threshold = kClassGrowth * area;
                }
                AddToClass(e, trees, members, traits);
            }
            PollAbort();
        }
        if (members.empty())
            DebugTrace(L"\nError-11577!");
        else
            PackClass(members, traits.size(), trees);
        trees.m_Chords.Compact();
    } catch (const int&) {
        trees.m_Classes.resize(classesBefore);
        traits.erase(std::next(traits.begin(), static_cast<long>(traitsBefore)), traits.end());
        while (trees.m_Chords.Size() > traits.size())
            trees.m_Chords.DropLast();
        throw;
    }
    return RESULT_OK;
}
