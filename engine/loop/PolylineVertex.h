// One corner of an outline written as a polyline.
#pragma once

struct PolylineVertex {
    double x = 0.0;
    double y = 0.0;
    // Of the segment from this vertex to the next.
    double bulge = 0.0;
};
