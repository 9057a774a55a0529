// The steps of PostProcessHulls, each on the hull groups of one call.
#pragma once
#include <boost/any.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstddef>
#include <deque>
#include <list>
#include <utility>

#include "engine/hull/ConvexHull.h"
#include "engine/element/ElementList.h"
#include "engine/hull/HullPostProcess.h"
#include "engine/common/Segment2d.h"

// A hull's envelope and the index of its reference in CHullGroups::m_Refs.
typedef std::pair<Box2d, size_t> HullGroupEntry;
typedef boost::geometry::index::rtree<HullGroupEntry, boost::geometry::index::quadratic<16, 4>> HullGroupTree;
// Classes of growing envelope area.
typedef std::list<HullGroupTree> HullGroupList;

struct CHullGroups {
    // Each a HullRegistryPos; a deque, so that indexes stay valid.
    std::deque<boost::any> m_Refs;
    HullGroupList m_Groups;

    CKlvConvexHull& HullOf(const HullGroupEntry& entry) const;
    void Clear();
};

// Sorts the hulls by envelope area and packs one tree per class: a class
// holds the hulls whose area is at most 1.3 times that of its first one.
// Hulls without a finite envelope (no points) are left out.
void BuildHullGroups(std::list<CKlvConvexHull*>& hulls, CHullGroups& groups);

// The crossings of the area groups with the elements whose segments meet
// their envelopes. Point elements and full circles take no part and come
// back at the end of the list.
void CollectHullCuts(const CHullGroups& groups, ElementList& elements, HullSplitMap& splits);

// Every pair of hulls whose widened envelopes meet, met once: a link from the
// second to the first where they do not touch and their nearest points are
// closer than m_MainFuzz + m_ElementalFuzz. Empties the groups.
void LinkNearbyHulls(CHullGroups& groups, ElementList& links);

// Of the links that leave one point (within m_ElementalFuzz) in one
// direction, those longer than the shortest are destroyed.
void RemoveDuplicateLinks(ElementList& links);
