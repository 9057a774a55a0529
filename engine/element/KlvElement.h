// The engine's unit of geometry: one planar piece of a boundary in the XY
// frame of the work plane, a 2D curve or a point, with the data every stage
// reads. Elements live on the heap and are owned through an ElementList.
#pragma once
#include <boost/any.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstdint>
#include <deque>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include "gepnt2d.h"
#include "gepnt3d.h"
#include "engine/element/ElementKind.h"
#include "engine/element/EndPoints.h"
#include "engine/element/ElementList.h"
#include "engine/common/Segment2d.h"

class AcGeCircArc2d;
class AcGeCurve2d;
class AcGeEllipArc2d;
class AcGeLineSeg2d;
class AcGeNurbCurve2d;
class AcRxObject;
class AcDbArc;
class AcDbCircle;
class AcDbCurve;
class AcDbEllipse;
class AcDbLine;
class AcDbPoint;
class AcDbSpline;
class AcGeInterval;

typedef boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian> SamplePoint;
// One sample of the parameter index: its parameter and the position of its
// point in the sample tree.
typedef std::pair<double, boost::any> ParamEntry;
// A vector: most elements have no samples, and an empty vector allocates
// nothing (a deque allocates its map and a block up front). The tree holds
// iterators into it, which stay valid since the list is filled once before
// they are taken and never grows after.
typedef std::vector<ParamEntry> ParamEntryList;
typedef std::pair<SamplePoint, ParamEntryList::iterator> SampleValue;
typedef boost::geometry::index::rtree<SampleValue, boost::geometry::index::rstar<16, 4, 4, 32>> SampleTree;

typedef std::list<AcRxObject*> SourceList;

class CKlvElement {
public:
    // The ways an element is made; each returns a new element owned by the caller.
    // From a drawing entity in the XY frame; the list must outlive the element.
    static CKlvElement* FromEntity(const SourceList::iterator& source);
    // Takes ownership of the curve; kind is a curve kind (not ELEMENT_POINT).
    static CKlvElement* FromCurve(AcGeCurve2d* curve, int16_t kind);
    // Two points make a line, three the arc through them.
    static CKlvElement* FromPoints(const std::vector<AcGePoint2d>& points);
    static CKlvElement* FromPoints3d(const std::vector<AcGePoint3d>& points);
    static CKlvElement* FromPoint(const AcGePoint2d& point);
    // A copy with a new id, no split parameters and no source.
    static CKlvElement* Clone(const CKlvElement& other) { return new CKlvElement(other); }

    // Element positions by element id, ascending.
    struct ElementComparator2 {
        bool operator()(const ElementList::iterator& a, const ElementList::iterator& b) const
        {
            return (*a)->m_Id < (*b)->m_Id;
        }
    };

    CKlvElement(const CKlvElement& other);
    CKlvElement& operator=(const CKlvElement&) = delete;
    ~CKlvElement();

    // Used only on an element without a curve yet.
    void SetGeometryFromPoints(const std::vector<AcGePoint2d>& points);
    static void ComputeLength(const AcGeCurve2d* curve, double& length, double& paramTol);
    void ComputeBoundingBox();
    // The sample index of a spline or elliptical arc at the given parameters.
    void BuildParamIndex(const std::set<double>& params);

    ElementKind GetKind() const { return m_Kind; }
    int32_t GetId() const { return m_Id; }
    double GetLength() const { return m_Length; }
    bool IsLine() const { return m_Kind == ELEMENT_LINE; }
    bool IsArc() const { return m_Kind == ELEMENT_ARC; }
    bool IsCircle() const { return m_Kind == ELEMENT_CIRCLE; }
    bool IsPoint() const { return m_Kind == ELEMENT_POINT; }
    bool IsSpline() const { return m_Kind == ELEMENT_SPLINE; }
    bool IsEllipticalArc() const { return m_Kind == ELEMENT_ELLIPTICAL_ARC; }
    AcGeLineSeg2d* AsLine() const;
    AcGeCircArc2d* AsArc() const;
    AcGeCircArc2d* AsCircle() const;
    AcGeNurbCurve2d* AsSpline() const;
    AcGeEllipArc2d* AsEllipticalArc() const;
    AcGeCurve2d* GetCurve() const { return m_pCurve; }
    AcGePoint2d* GetPointPtr() const { return m_pPoint; }
    void GetBox(AcGePoint2d& boxMin, AcGePoint2d& boxMax) const
    {
        boxMin = m_BoxMin;
        boxMax = m_BoxMax;
    }
    // Finite input and the geometry of its kind: an element that could not be
    // made is no more usable than a non-finite one.
    bool IsValid() const
    {
        return !m_bNonFinite && m_Kind != ELEMENT_NONE &&
               (m_Kind == ELEMENT_POINT ? m_pPoint != nullptr : m_pCurve != nullptr);
    }
    bool HasSource() const { return !m_Source.empty(); }
    AcRxObject* GetSourceEntity() const;

    // Queries. Elements with a source answer several of them from the entity,
    // whose parameters are the element's.
    AcGePoint2d GetPointAtParam(double param) const;
    bool GetParamAtPoint(const AcGePoint2d& point, double& param) const;
    AcGePoint2d GetStartPoint() const;
    AcGePoint2d GetEndPoint() const;
    // RESULT_OK with the start and end point; a point element gives its point
    // and RESULT_FAIL.
    int GetEndPoints(CEndPoints& out) const;
    int GetEndPoints(std::deque<AcGePoint2d>& out) const;
    AcGePoint2d GetCenter() const;
    // The polyline bulge of an arc; 0 for every other kind.
    double GetBulge() const;
    bool IsClosed() const;
    // Whether a cut at t leaves no piece within m_ParamTol of an end; every
    // parameter of a closed element is.
    bool IsInteriorParam(const double& t) const;
    // The same for a caller that knows already whether the element is closed.
    bool IsInteriorParam(const double& t, bool closed) const;
    // An arc becomes the full circle it lies on, without its entity; length,
    // parameter tolerance and box stay (they are asked of closed arcs only).
    // Other kinds stay as they are.
    void ArcToCircle();
    // The area of the box, and of the box widened by m_ElementalFuzz on
    // every side; never negative.
    double GetBoxArea() const;
    double GetWidenedBoxArea() const;
    // The box becomes the envelope of the segments' end points; no segment
    // leaves it as it is.
    void SetBoxFromSegments(const Segment2dList& segments);

    std::set<double> m_SplitParams;
    ParamEntryList m_ParamEntries;
    ElementKind m_Kind = ELEMENT_NONE;
    int32_t m_Id = 0;
    AcGeCurve2d* m_pCurve = nullptr;
    AcGePoint2d* m_pPoint = nullptr;
    bool m_bNonFinite = false;
    AcGePoint2d m_BoxMin;
    AcGePoint2d m_BoxMax;
    double m_Length = 0.0;
    double m_ParamTol = 0.0;
    // The length step of the curve the element is a piece of, where that curve
    // was divided by a step longer than the run's (a long spline held to its
    // own bend); 0 otherwise. Its arcs are chorded no finer.
    double m_ChordStep = 0.0;
    SampleTree m_SampleTree;
    boost::any m_Source;

private:
    CKlvElement() = default;
    void MakeFromEntity(const SourceList::iterator& source);
    // MakeFromEntity's readers, one per entity class: each gives the element
    // its kind and geometry, or none when a value read is not finite.
    void ReadCurveEntity(const AcDbCurve& curve);
    void ReadLineEntity(const AcDbLine& line);
    void ReadArcEntity(const AcDbArc& arc, const AcGeInterval& interval);
    void ReadCircleEntity(const AcDbCircle& circle);
    // `start` and `end` are the spline's end points, read by ReadCurveEntity.
    void ReadSplineEntity(const AcDbSpline& spline, const AcGePoint3d& start, const AcGePoint3d& end,
                          const AcGeInterval& interval);
    void ReadEllipseEntity(const AcDbEllipse& ellipse, const AcGeInterval& interval);
    void ReadPointEntity(const AcDbPoint& point);
    void MakeFromCurve(AcGeCurve2d* curve, int16_t kind);
    void MakeFromPoints(const std::vector<AcGePoint2d>& points);
    void MakeFromPoint(const AcGePoint2d& point);
    // Length, parameter index and box of a finished geometry.
    void CompleteGeometry();
    void SetPoint(const AcGePoint2d& point);
    void IndexParams(const std::set<double>& params);
    // The curve when the element is of the kind and the curve of the
    // geometry-library type; null otherwise.
    AcGeCurve2d* CurveOf(ElementKind kind, int type) const;
};

// The point (x, y) of every point, z dropped; RESULT_OK.
int CopyItemPoints(const std::vector<AcGePoint3d>& points, std::vector<AcGePoint2d>& out);
inline AcGePoint3d ToPoint3d(double x, double y) { return AcGePoint3d(x, y, 0.0); }
inline double GetTwoPi() { return 6.283185307179586; }
inline double GetHalfPi() { return 1.5707963267948966; }
