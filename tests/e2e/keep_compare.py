"""Compares a drawing the host saved with the one it opened, as ezdxf reads them.

compare.py IN OUT [--added] [--by-kind]: every entity of IN (by type and
handle, in every layout and block) is in OUT on the same layer, and so are
IN's layouts, blocks, layers, objects and extension data; OUT passes ezdxf's
audit. Without --added, OUT holds nothing else; with it, what OUT adds is
printed as "added TYPE count". With --by-kind (a drawing saved in a later
version, with handles of its own), entities, vertices and attributes are
compared by their count per type, block and layer, and objects, extension
data and the version are not compared. Exit status 1 with one line per
difference."""
import sys
from collections import Counter
import ezdxf


def entities(doc):
    seen = {}
    for block in doc.blocks:
        for e in block:
            seen[(e.dxftype(), e.dxf.handle)] = (block.name.upper(), e.dxf.get("layer", "0"))
    return seen


def kinds(doc):
    seen = Counter()
    for block in doc.blocks:
        for e in block:
            where = (block.name.upper(), e.dxf.get("layer", "0"))
            seen[(e.dxftype(),) + where] += 1
            if e.dxftype() == "POLYLINE":
                seen[("VERTEX",) + where] += len(e.vertices)
            if e.dxftype() == "INSERT":
                seen[("ATTRIB",) + where] += len(e.attribs)
    return seen


def compare_kinds(a, b, added, problems):
    ka, kb = kinds(a), kinds(b)
    extra = {}
    for key in sorted(set(ka) | set(kb)):
        if kb[key] < ka[key]:
            problems.append("lost %s %s on %s: %d of %d" % (key + (ka[key] - kb[key], ka[key])))
        elif kb[key] > ka[key]:
            extra[key[0]] = extra.get(key[0], 0) + kb[key] - ka[key]
    if extra and not added:
        problems.append("extra " + " ".join("%s=%d" % kv for kv in sorted(extra.items())))
    return extra


def objects(doc):
    return {(o.dxftype(), o.dxf.handle) for o in doc.objects}


def main(inp, out, added, by_kind):
    a, b = ezdxf.readfile(inp), ezdxf.readfile(out)
    problems = []
    auditor = b.audit()
    for error in auditor.errors:
        problems.append("audit error %s %s" % (error.code, error.message))
    for fix in auditor.fixes:
        problems.append("audit fix %s %s" % (fix.code, fix.message))
    if by_kind:
        extra = compare_kinds(a, b, added, problems)
        for what, get in (("layout", lambda d: {l.name for l in d.layouts}),
                          ("block", lambda d: {bl.name.upper() for bl in d.blocks}),
                          ("layer", lambda d: {l.dxf.name for l in d.layers})):
            lost = get(a) - get(b)
            if lost:
                problems.append("lost %s %s" % (what, sorted(lost)))
        report(problems, extra)
        return 1 if problems else 0
    ea, eb = entities(a), entities(b)
    for key, where in sorted(ea.items()):
        if key not in eb:
            problems.append("lost %s %s" % key)
        elif eb[key] != where:
            problems.append("moved %s %s: %s -> %s" % (key + (where, eb[key])))
    extra = {}
    for key in eb:
        if key not in ea:
            extra[key[0]] = extra.get(key[0], 0) + 1
    if extra and not added:
        problems.append("extra " + " ".join("%s=%d" % kv for kv in sorted(extra.items())))
    for what, get in (("layout", lambda d: {l.name for l in d.layouts}),
                      ("block", lambda d: {bl.name.upper() for bl in d.blocks}),
                      ("layer", lambda d: {l.dxf.name for l in d.layers}),
                      ("object", objects)):
        lost = get(a) - get(b)
        if lost:
            problems.append("lost %s %s" % (what, sorted(lost)))
    if a.dxfversion != b.dxfversion:
        problems.append("version %s -> %s" % (a.dxfversion, b.dxfversion))
    for e in a.entitydb.values():
        if e.dxf.hasattr("handle") and e.xdata:
            other = b.entitydb.get(e.dxf.handle)
            if other is None or not other.xdata or set(other.xdata.data) != set(e.xdata.data):
                problems.append("xdata lost on %s %s" % (e.dxftype(), e.dxf.handle))
    report(problems, extra)
    return 1 if problems else 0


def report(problems, extra):
    for line in problems:
        print(line)
    for kind, count in sorted(extra.items()):
        print("added %s %d" % (kind, count))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], "--added" in sys.argv[3:], "--by-kind" in sys.argv[3:]))
