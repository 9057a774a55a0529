// Figures of drawing entities turned into the element list of one work item,
// and the checks every boundary node graph must pass.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "entity_elements.h"
#include "engine/graph/NodeGraph.h"
#include "frame/Globals.h"

class NodeGraphTest : public ElementTest {
public:
    void TearDown() override
    {
        g_AbortFlag = false;
        ElementTest::TearDown();
    }
    CKlvElement* Append(CKlvElement* element)
    {
        m_List.push_back(element);
        return element;
    }
    CKlvElement* Line(double x1, double y1, double x2, double y2)
    {
        return Append(FromEntity(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0))));
    }
    // Counter-clockwise from start to end angle, as the drawing's arcs run.
    CKlvElement* Arc(double cx, double cy, double radius, double start, double end)
    {
        return Append(FromEntity(new AcDbArc(AcGePoint3d(cx, cy, 0), radius, start, end)));
    }
    CKlvElement* Circle(double cx, double cy, double radius)
    {
        return Append(FromEntity(new AcDbCircle(AcGePoint3d(cx, cy, 0), AcGeVector3d::kZAxis, radius)));
    }
    CKlvElement* Point(double x, double y) { return Append(Make(CKlvElement::FromPoint(AcGePoint2d(x, y)))); }
    void Square(double x, double y, double side)
    {
        Line(x, y, x + side, y);
        Line(x + side, y, x + side, y + side);
        Line(x + side, y + side, x, y + side);
        Line(x, y + side, x, y);
    }
    ElementList::iterator PositionOf(const CKlvElement* element)
    {
        for (ElementList::iterator it = m_List.begin(); it != m_List.end(); ++it)
            if (*it == element)
                return it;
        return m_List.end();
    }
    size_t DebugLines(const std::wstring& line) const
    {
        const std::wstring log = cadhost::DebugLogText();
        size_t count = 0;
        for (size_t at = log.find(line); at != std::wstring::npos; at = log.find(line, at + line.size()))
            ++count;
        return count;
    }

    ElementList m_List;
};

// The point of the node that holds a record: the element's end opposite the flag.
inline AcGePoint2d NodePoint(const CKlvBoundaryNode& record)
{
    const AcGePoint3d p = GetElementEndPoint(record, static_cast<int16_t>(1 - record.m_EndFlag));
    return AcGePoint2d(p.x, p.y);
}

// Twins at both ends, payloads at their own node, no self-loop, no node of
// fewer than two edges.
inline void ExpectSoundGraph(BoundaryNodeMap& graph)
{
    for (BoundaryNodeMap::iterator node = graph.begin(); node != graph.end(); ++node) {
        EXPECT_GE(node->second.size(), 2u) << "node " << node->first;
        for (const CKlvBoundaryNode& record : node->second) {
            const BoundaryNodeMap::iterator* own = NodeOfRecord(record);
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(*own, node);
            EXPECT_NE(record.m_OtherNodeId, node->first);
            const BoundaryNodeMap::iterator far = graph.find(record.m_OtherNodeId);
            ASSERT_NE(far, graph.end()) << "node " << node->first;
            const NodeRecordSet::iterator twin = far->second.find(record);
            ASSERT_NE(twin, far->second.end());
            EXPECT_EQ(twin->m_OtherNodeId, node->first);
            EXPECT_EQ(twin->m_EndFlag, 1 - record.m_EndFlag);
        }
    }
}
