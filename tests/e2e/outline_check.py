"""Checks the outlines the boundary command wrote against the curves drawn.

outline_check.py IN OUT LAYER MAIN ELEMENTAL COUNT [AREA ...]: the closed
polylines on LAYER in OUT are the outlines; each must be a closed ring that
neither crosses nor touches itself, turns back on itself nowhere (no spike),
has no two consecutive vertices closer than ELEMENTAL, and stays everywhere
within MAIN of the curves of IN (seen from above, as the work plane is the XY
plane). There must be COUNT of them; with AREA values (largest first, "-" for
one not checked) their areas must match within MAIN times their perimeter.
Every entity of IN must be in OUT as keep_compare.py sees it; when COUNT is 0,
the layers must be as IN has them. Prints one line
per problem and exits with 1 when there is any."""
import math
import os
import sys

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import keep_compare  # noqa: E402
from boundary_summary import area  # noqa: E402


def drawn_points(doc, step):
    """Polylines of (x, y) along every curve of model space, blocks expanded."""
    runs = []

    def add(e):
        kind = e.dxftype()
        if kind == "INSERT":
            for v in e.virtual_entities():
                add(v)
        elif kind == "LINE":
            runs.append([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
        elif kind == "LWPOLYLINE":
            for v in e.virtual_entities():
                add(v)
        elif kind in ("ARC", "CIRCLE", "ELLIPSE", "SPLINE"):
            runs.append([(p.x, p.y) for p in e.flattening(step)])

    for e in doc.modelspace():
        add(e)
    return runs


class SegmentGrid:
    """Segments split into pieces no longer than a cell, bucketed by cell."""

    def __init__(self, cell):
        self.cell = cell
        self.cells = {}

    def key(self, x, y):
        return (math.floor(x / self.cell), math.floor(y / self.cell))

    def add(self, a, b, tag=None):
        n = max(1, int(math.ceil(math.dist(a, b) / self.cell)))
        for i in range(n):
            p = (a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n)
            q = (a[0] + (b[0] - a[0]) * (i + 1) / n, a[1] + (b[1] - a[1]) * (i + 1) / n)
            kx0, ky0 = self.key(min(p[0], q[0]), min(p[1], q[1]))
            kx1, ky1 = self.key(max(p[0], q[0]), max(p[1], q[1]))
            for kx in range(kx0, kx1 + 1):
                for ky in range(ky0, ky1 + 1):
                    self.cells.setdefault((kx, ky), []).append((p, q, tag))

    def near(self, x, y, reach):
        kx0, ky0 = self.key(x - reach, y - reach)
        kx1, ky1 = self.key(x + reach, y + reach)
        for kx in range(kx0, kx1 + 1):
            for ky in range(ky0, ky1 + 1):
                for s in self.cells.get((kx, ky), ()):
                    yield s


def point_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    d2 = dx * dx + dy * dy
    t = 0.0 if d2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / d2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def arc_of(p, q, bulge):
    """Centre, radius, start angle and signed sweep of a bulged segment."""
    theta = 4.0 * math.atan(bulge)
    chord = math.dist(p, q)
    r = chord / (2.0 * math.sin(abs(theta) / 2.0))
    mx, my = (p[0] + q[0]) / 2.0, (p[1] + q[1]) / 2.0
    # From the chord's middle towards the centre: left of the chord for a
    # counter-clockwise arc of less than half a turn.
    h = r * math.cos(theta / 2.0) * (1 if bulge > 0 else -1)
    nx, ny = -(q[1] - p[1]) / chord, (q[0] - p[0]) / chord
    c = (mx + nx * h, my + ny * h)
    return c, r, math.atan2(p[1] - c[1], p[0] - c[0]), theta


def along(p, q, bulge, step):
    """Points along one segment from p (included) to q (left out)."""
    length = math.dist(p, q)
    if abs(bulge) < 1e-12 or length == 0:
        n = max(1, min(400, int(math.ceil(length / step))))
        return [(p[0] + (q[0] - p[0]) * i / n, p[1] + (q[1] - p[1]) * i / n) for i in range(n)]
    c, r, a0, sweep = arc_of(p, q, bulge)
    n = max(4, min(2000, int(math.ceil(abs(sweep) * r / step))))
    return [(c[0] + r * math.cos(a0 + sweep * i / n), c[1] + r * math.sin(a0 + sweep * i / n)) for i in range(n)]


def tangents(p, q, bulge):
    """Unit directions of a segment at its start and at its end."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy) or 1.0
    dx, dy = dx / length, dy / length
    half = 2.0 * math.atan(bulge)

    def turn(a):
        return (dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a))

    return turn(-half), turn(half)


def segments_cross(a, b, c, d):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])

    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    if ((o1 > 0) != (o2 > 0)) and ((o3 > 0) != (o4 > 0)) and o1 and o2 and o3 and o4:
        return True
    # Touching: an end of one on the other.
    return min(point_segment(c, a, b), point_segment(d, a, b), point_segment(a, c, d), point_segment(b, c, d)) < 1e-9


def check_outline(name, vertices, grid, main, elemental, problems):
    n = len(vertices)
    pts = [(v[0], v[1]) for v in vertices]
    for i in range(n):
        if math.dist(pts[i], pts[(i + 1) % n]) < elemental:
            problems.append("%s: vertices %d and %d are %.3g apart" % (name, i, (i + 1) % n,
                                                                       math.dist(pts[i], pts[(i + 1) % n])))
    for i in range(n):
        _, arriving = tangents(pts[i - 1], pts[i], vertices[i - 1][2])
        leaving, _ = tangents(pts[i], pts[(i + 1) % n], vertices[i][2])
        if arriving[0] * leaving[0] + arriving[1] * leaving[1] < -math.cos(1e-3):
            problems.append("%s: spike at vertex %d (%.6g, %.6g)" % (name, i, pts[i][0], pts[i][1]))
    # Every point of it near the drawn curves.
    worst, where = 0.0, None
    flat = []
    for i in range(n):
        run = along(pts[i], pts[(i + 1) % n], vertices[i][2], main / 4.0)
        flat.extend(run)
        for p in run + [pts[(i + 1) % n]]:
            d = min((point_segment(p, a, b) for a, b, _ in grid.near(p[0], p[1], main)), default=math.inf)
            if d > worst:
                worst, where = d, p
    if worst > main * 1.001:
        problems.append("%s: %.4g off the drawn curves at (%.6g, %.6g), tolerance %.4g" % (
            name, worst, where[0], where[1], main))
    # Neither crossing nor touching itself.
    cell = max(main, 1e-6) * 4
    own = SegmentGrid(cell)
    m = len(flat)
    for i in range(m):
        own.add(flat[i], flat[(i + 1) % m], i)
    seen = set()
    for bucket in own.cells.values():
        for a, b, i in bucket:
            for c, d, j in bucket:
                if i >= j or (i, j) in seen or j - i <= 1 or (i == 0 and j == m - 1):
                    continue
                seen.add((i, j))
                if segments_cross(a, b, c, d):
                    problems.append("%s: touches itself near (%.6g, %.6g)" % (name, a[0], a[1]))
                    return
    return sum(math.dist(flat[i], flat[(i + 1) % m]) for i in range(m))


def main(argv):
    inp, out, layer = argv[1], argv[2], argv[3]
    main_tol, elemental, count = float(argv[4]), float(argv[5]), int(argv[6])
    areas = argv[7:]
    problems = []
    source, result = ezdxf.readfile(inp), ezdxf.readfile(out)
    grid = SegmentGrid(max(main_tol, 1e-6) * 2)
    for run in drawn_points(source, main_tol / 50.0):
        for a, b in zip(run, run[1:]):
            grid.add(a, b)
    outlines = [e for e in result.modelspace().query("LWPOLYLINE") if e.dxf.layer == layer]
    if len(outlines) != count:
        problems.append("%d outlines, %d expected" % (len(outlines), count))
    measured = []
    for k, e in enumerate(outlines):
        name = "outline %d" % k
        if not e.closed:
            problems.append("%s: not closed" % name)
        vertices = [tuple(v) for v in e.get_points("xyb")]
        perimeter = check_outline(name, vertices, grid, main_tol, elemental, problems) or 0.0
        measured.append((area(vertices), perimeter))
    measured.sort(reverse=True)
    for k, (want, (got, perimeter)) in enumerate(zip(areas, measured)):
        if want != "-" and abs(got - float(want)) > main_tol * perimeter + 1e-9:
            problems.append("outline %d: area %.6g, %s expected" % (k, got, want))
    if count == 0:
        # A run that writes nothing leaves the layers as they were.
        def layers(doc):
            return {(l.dxf.name, l.is_on(), l.is_frozen(), l.is_locked()) for l in doc.layers}

        for name, on, frozen, locked in sorted(layers(result) - layers(source)):
            problems.append("layer %s changed or added (on=%d frozen=%d locked=%d)" % (name, on, frozen, locked))
    print("areas " + " ".join("%.6g" % a for a, _ in measured))
    for line in problems:
        print(line)
    kept = keep_compare.main(inp, out, True)
    return 1 if problems or kept else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
