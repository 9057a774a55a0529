// One element end at a node of the boundary graph: the record of an element
// in the set of the node where one of its ends lies, and the questions asked
// of that end.
#pragma once
#include <boost/any.hpp>
#include <cstdint>
#include <utility>

#include "gepnt3d.h"
#include "gevec3d.h"
#include "engine/element/ElementList.h"

class CKlvElement;

class CKlvBoundaryNode {
public:
    // Empty payload, no other node (-1), no element, end flag 0.
    CKlvBoundaryNode() = default;
    // From an (other node id, element position, end flag) triple and a payload.
    // The payload is taken by value and moved in: a record made from a
    // position is stored with one copy of it.
    CKlvBoundaryNode(int32_t otherNodeId, const ElementList::iterator& element, int16_t endFlag, boost::any payload)
        : m_Payload(std::move(payload)), m_OtherNodeId(otherNodeId), m_Element(element), m_EndFlag(endFlag)
    {
    }
    // Copies clone the payload.
    CKlvBoundaryNode(const CKlvBoundaryNode& other) = default;
    CKlvBoundaryNode& operator=(const CKlvBoundaryNode& other) = default;
    ~CKlvBoundaryNode() = default;

    // The element behind the record's position; null without one.
    CKlvElement* GetElement() const { return m_Element == ElementList::iterator() ? nullptr : *m_Element; }
    int16_t GetEndFlag() const { return m_EndFlag; }

    boost::any m_Payload;
    int32_t m_OtherNodeId = -1;
    ElementList::iterator m_Element;
    // The element end that lies at the other node: 0 start, 1 end.
    int16_t m_EndFlag = 0;
};

// The element's point at end 0 (start) or 1 (end), z = 0, from its 2D curve;
// the origin for any other end.
AcGePoint3d GetElementEndPoint(const CKlvBoundaryNode& record, int16_t end);
// From that end into the element: to the other end of a line, to the point a
// quarter of the parameter range in for an arc, spline or elliptical arc; the
// zero vector for a circle, a point or an end other than 0 and 1.
AcGeVector3d GetEndDirection(const CKlvBoundaryNode& record, const int16_t& end);
// From that end into the element along its tangent there; for a line the
// same as GetEndDirection, the zero vector where that gives it or where the
// curve has no tangent at the end.
AcGeVector3d GetEndTangent(const CKlvBoundaryNode& record, const int16_t& end);

// Records by the id of the element behind them, ascending.
struct IterSetNodeComp {
    bool operator()(const CKlvBoundaryNode& a, const CKlvBoundaryNode& b) const;
};
typedef IterSetNodeComp IterSetNodeLess;
typedef IterSetNodeComp IterSetNodeLess2;
