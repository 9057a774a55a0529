"""Prints what the boundary command left in a saved drawing, one line per
output entity, group and layer, sorted so that tests can compare texts.
Run with Debian's Python: /usr/bin/python3 boundary_summary.py DRAWING.dxf"""
import math
import sys

import ezdxf


def area(vertices):
    """Exact area of a closed outline of (x, y, bulge) vertices."""
    pts = [(v[0], v[1], v[2] if len(v) > 2 else 0.0) for v in vertices]
    s = 0.0
    for (x1, y1, b), (x2, y2, _) in zip(pts, pts[1:] + pts[:1]):
        s += (x1 * y2 - x2 * y1) / 2.0
        if b:
            # The circular segment between the chord and the arc, signed like the bulge.
            theta = 4.0 * math.atan(abs(b))
            chord = math.hypot(x2 - x1, y2 - y1)
            r = chord / (2.0 * math.sin(theta / 2.0))
            s += math.copysign((theta - math.sin(theta)) * r * r / 2.0, b)
    return abs(s)


def colour(e):
    if e.dxf.hasattr("true_color"):
        return "rgb=%d,%d,%d" % e.rgb
    return "aci=%d" % e.dxf.color


def main(path):
    doc = ezdxf.readfile(path)
    lines = []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LWPOLYLINE" and e.dxf.layer.lower() != "0" or kind in ("HATCH", "WIPEOUT"):
            if kind == "LWPOLYLINE":
                extra = "closed=%d width=%g area=%.2f" % (e.closed, e.dxf.const_width, area(list(e.get_points("xyb"))))
            elif kind == "HATCH":
                extra = "pattern=%s solid=%d area=%.2f" % (
                    e.dxf.pattern_name, e.dxf.solid_fill, area(list(e.paths[0].vertices)))
            else:
                extra = "area=%.2f" % area([(v.x, v.y) for v in e.boundary_path_wcs()][:-1])
            lines.append("%s layer=%s %s %s" % (kind, e.dxf.layer, colour(e), extra))
    for group in doc.groups.groups():
        lines.append("GROUP %s" % " ".join(sorted(e.dxftype() for e in group)))
    for layer in doc.layers:
        lines.append("LAYER %s locked=%d" % (layer.dxf.name, layer.is_locked()))
    for block in doc.blocks:
        if not block.name.startswith("*"):
            lines.append("BLOCK %s" % block.name)
    auditor = doc.audit()
    lines.append("AUDIT errors=%d" % len(auditor.errors))
    print("\n".join(sorted(lines)))


if __name__ == "__main__":
    main(sys.argv[1])
