"""Makes the project's sample drawings. Run with Debian's Python and ezdxf:
    /usr/bin/python3 samples/make_samples.py
and commit the drawings with this script."""
import math
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def new():
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 6  # metres
    return doc, doc.modelspace()


def floor_plan():
    """Two rooms and a hall of lines, a bay window arc, door swings, and two
    gaps in the walls (a missing wall piece and a short wall end)."""
    doc, msp = new()
    doc.layers.add("WALLS", color=7)
    doc.layers.add("DOORS", color=3)
    doc.layers.add("NOTES", color=2).off()
    walls = {"layer": "WALLS"}
    # Outer walls, 12 x 8, with a gap of 0.3 on the south wall.
    msp.add_line((0, 0), (5.0, 0), dxfattribs=walls)
    msp.add_line((5.3, 0), (12, 0), dxfattribs=walls)
    msp.add_line((12, 0), (12, 8), dxfattribs=walls)
    msp.add_line((12, 8), (0, 8), dxfattribs=walls)
    msp.add_line((0, 8), (0, 0), dxfattribs=walls)
    # Inner walls: a room on the west, one on the east, a hall between.
    msp.add_line((4, 0), (4, 6.5), dxfattribs=walls)
    msp.add_line((4, 7.4), (4, 8), dxfattribs=walls)
    msp.add_line((8, 0), (8, 6.5), dxfattribs=walls)
    msp.add_line((8, 7.4), (8, 8), dxfattribs=walls)
    # A wall that stops 0.05 short of the outer wall: the second gap.
    msp.add_line((8, 4), (11.95, 4), dxfattribs=walls)
    # A bay window bulging out of the west wall.
    msp.add_arc((0, 4), 1.5, 90, 270, dxfattribs=walls)
    # Door swings (quarter arcs with their leaves).
    doors = {"layer": "DOORS"}
    for x in (4, 8):
        msp.add_arc((x, 6.5), 0.9, 90, 180 if x == 4 else 90 + 90, dxfattribs=doors)
        msp.add_line((x, 6.5), (x, 7.4), dxfattribs=doors)
    msp.add_text("FLOOR PLAN", dxfattribs={"layer": "NOTES", "height": 0.4, "insert": (0.5, 8.5)})
    doc.saveas(os.path.join(HERE, "floor_plan.dxf"))


def circles():
    """Overlapping circles of different colours, and one ellipse."""
    doc, msp = new()
    for i, (x, y, r) in enumerate([(0, 0, 3), (3.5, 0, 3), (1.75, 3, 3), (1.75, 1, 0.8)]):
        msp.add_circle((x, y), r, dxfattribs={"color": i + 1})
    msp.add_ellipse((8, 1), major_axis=(2.5, 0.8), ratio=0.5, dxfattribs={"true_color": 0xFF8800})
    doc.saveas(os.path.join(HERE, "circles.dxf"))


def blocks():
    """A block (a square table with a round top) placed three times, rotated and scaled."""
    doc, msp = new()
    table = doc.blocks.new("TABLE", base_point=(0, 0))
    table.add_lwpolyline([(-1, -1), (1, -1), (1, 1), (-1, 1)], close=True)
    table.add_circle((0, 0), 0.6)
    table.add_line((-1, -1), (1, 1), dxfattribs={"color": 0})
    msp.add_blockref("TABLE", (0, 0))
    msp.add_blockref("TABLE", (5, 0), dxfattribs={"rotation": 30, "xscale": 1.5, "yscale": 1.5})
    msp.add_blockref("TABLE", (10, 1), dxfattribs={"rotation": 45, "xscale": 0.75, "yscale": 0.75, "color": 4})
    # A frame that touches all three.
    msp.add_lwpolyline([(-2, -2, 0.0), (12, -2, 0.4), (12, 3, 0.0), (-2, 3, 0.0)], format="xyb", close=True)
    doc.saveas(os.path.join(HERE, "blocks.dxf"))


def spline():
    """A closed spline loop crossed by two lines, and an open spline through fit points."""
    doc, msp = new()
    pts = [(math.cos(a) * 4, math.sin(a) * 2.5) for a in [i * math.pi / 4 for i in range(8)]]
    msp.add_spline(pts + [pts[0]], dxfattribs={"color": 6})
    msp.add_line((-5, -1), (5, -1))
    msp.add_line((-5, 1), (5, 1))
    msp.add_spline([(6, -2), (7, 0), (8, -1), (9, 2)])
    doc.saveas(os.path.join(HERE, "spline.dxf"))


if __name__ == "__main__":
    floor_plan()
    circles()
    blocks()
    spline()
