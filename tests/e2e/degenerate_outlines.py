"""Prints one line per outline the boundary command wrote into a saved drawing:
its vertex count, exact area, and how many of its segments are degenerate (of
no length, or with a bulge that is not a number or beyond any real arc),
sorted by area. Run with Debian's Python: /usr/bin/python3 degenerate_outlines.py DRAWING.dxf"""
import math
import os
import sys

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from boundary_summary import area  # noqa: E402

# A bulge is tan(sweep / 4): a sweep a hair short of a full turn gives about
# 4 r / chord; beyond this the chord is no real segment.
MAX_BULGE = 1e3


def degenerate_segments(vertices):
    count = 0
    for i, (x, y, bulge) in enumerate(vertices):
        nx, ny, _ = vertices[(i + 1) % len(vertices)]
        if math.hypot(nx - x, ny - y) < 1e-9 or not math.isfinite(bulge) or abs(bulge) > MAX_BULGE:
            count += 1
    return count


doc = ezdxf.readfile(sys.argv[1])
outlines = []
for e in doc.modelspace():
    if e.dxftype() == "LWPOLYLINE" and e.dxf.layer.lower() != "0":
        vertices = list(e.get_points("xyb"))
        outlines.append((area(vertices), len(vertices), degenerate_segments(vertices)))
for a, n, bad in sorted(outlines):
    print("OUTLINE vertices=%d area=%.2f degenerate=%d" % (n, a, bad))
