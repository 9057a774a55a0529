"""Compares a drawing the host saved with the one it opened, as ezdxf reads them.

compare.py IN OUT [--added] [--by-kind]: every entity of IN (by type and
handle, in every layout and block) is in OUT on the same layer, and so are
IN's layouts, blocks, layers, objects and extension data; OUT passes ezdxf's
audit, its paper-space entities say so (67), and its handles are unique and
below its $HANDSEED. Without --added, OUT holds nothing else; with it, what
OUT adds is printed as "added TYPE count". With --by-kind (a drawing saved
in a later version, with handles of its own), entities, vertices and
attributes are compared by their count per type, block and layer (extension
data by its application), layers with their linetype, text styles by name,
font and flags, linetypes by name and dashes, and objects and the version
are not compared; each kind OUT holds that 2000 does not define has a class
record in OUT, the one IN had where it had one, and the dimension style a
leader or tolerance names is there with the settings IN gave it, and the
references of OUT's entities (handles in extension data too, but not their
owners and application groups) name the kinds of record that IN's named
where IN held what they named, and nothing else (IN of 2000 or later; an
older one names frozen layers in extension data); where IN of R13 on had
handles, the entities of kinds the host does not read keep theirs; a handle
in extension data names in OUT what it named in IN (by kind, layer and
place); where nothing is lost, each block and space holds its entities in
IN's order (what OUT adds after them), with the linetype, linetype scale,
lineweight, thickness, text style, layout (a text's, a hatch's pattern, a point's
angle, a dimension's text) and extension data IN gave them; and for IN older than R13, its header variables of 2000 come back
with their values (OUT's header holds only variables of 2000), and so do
its views, coordinate systems, viewport configurations, applications and
dimension styles with their values. A drawing
of R13 or R14, which ezdxf brings to 2000 as it reads it, is compared by
what its file holds (the handles its records hold) and the version its file
declares; one of R13 may come back as R14 where the command added kinds R13
lacks, and neither holds kinds or codes of a later version. Exit status 1
with one line per difference."""
import sys
from collections import Counter
import ezdxf
import r14_form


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
            if e.dxf.get("paperspace", 0):
                where += ("paperspace",)
            seen[(e.dxftype(),) + where] += 1
            if e.dxftype() == "POLYLINE":
                seen[("VERTEX",) + where] += len(e.vertices)
            if e.dxftype() == "INSERT":
                seen[("ATTRIB",) + where] += len(e.attribs)
            if e.xdata:
                for app in e.xdata.data:
                    seen[("xdata " + app,) + where] += 1
    return seen


# Codes 2000 brought, by the records that hold them there; a file of R13 or
# R14 has none of them, nor layouts, and one of R13 none of the kinds R14 brought.
CODES_OF_2000 = {"LAYER": {370, 390, 420}, "BLOCK_RECORD": {340}, "DICTIONARY": {280, 281}}
ENTITY_CODES_OF_2000 = {370, 390, 420, 440}


KINDS_OF_R14 = {"LWPOLYLINE", "HATCH", "WIPEOUT", "IMAGE", "IMAGEDEF"}  # which R13 has not


def later_codes(path, version):
    pairs = file_pairs(path)
    found, section, kind = [], None, None
    for i, (code, value) in enumerate(pairs):
        if code == 0:
            kind = value
            if kind == "LAYOUT" or (version < "AC1014" and kind in KINDS_OF_R14):
                found.append(kind)
        elif code == 2 and pairs[i - 1] == (0, "SECTION"):
            section = value
        elif (code in CODES_OF_2000.get(kind, ()) or
              (section in ("ENTITIES", "BLOCKS") and code in ENTITY_CODES_OF_2000)):
            found.append("%s %d" % (kind, code))
    return sorted(set(found))


def file_pairs(path):
    """The pairs of a file, text or binary."""
    if open(path, "rb").read(18) == b"AutoCAD Binary DXF":
        return r14_form.read_binary(path)
    lines = open(path, encoding="latin-1").read().splitlines()
    return [(int(lines[i]), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]


def handles_after_header(pairs):
    end = pairs.index((0, "ENDSEC")) if (0, "ENDSEC") in pairs else 0
    return [value for code, value in pairs[end:] if code in (5, 105)]


def handle_problems(path):
    """Handles of the records after the header given twice, or not below the
    handle seed the header declares."""
    pairs = file_pairs(path)
    seeds = [int(pairs[i + 1][1], 16) for i in range(len(pairs) - 1) if pairs[i] == (9, "$HANDSEED")]
    held = handles_after_header(pairs)
    problems = ["handle %s twice" % h for h, n in sorted(Counter(held).items()) if n > 1]
    if not seeds:
        return problems + ["no $HANDSEED"]
    return problems + ["handle %s not below $HANDSEED %X" % (h, seeds[0]) for h in held if int(h, 16) >= seeds[0]]


def unmarked_paper_entities(path):
    """Entities of the ENTITIES section owned by the paper space's block
    record without "67 1", which readers that go by the flag put in model space."""
    lines = open(path, encoding="latin-1").read().splitlines()
    pairs = [(int(lines[i]), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    records, section = [], None
    for code, value in pairs:
        if code == 0:
            records.append([(code, value)])
        elif records:
            records[-1].append((code, value))
    paper, found = None, []
    for record in records:
        kind, values = record[0][1], dict(record[1:])
        if kind == "SECTION":
            section = values.get(2)
        elif section == "TABLES" and kind == "BLOCK_RECORD" and values.get(2, "").upper() == "*PAPER_SPACE":
            paper = values.get(5)
        elif section == "ENTITIES" and paper and values.get(330) == paper and values.get(67) != "1":
            found.append("%s %s" % (kind, values.get(5)))
    return found


def views(doc):
    """What a reader sees of the viewports of a drawing of 2000 or later."""
    seen = []
    for e in doc.query("VIEWPORT"):
        d = e.dxf
        seen.append(tuple(round(float(x), 9) for x in (
            *d.center, d.width, d.height, d.view_center_point[0], d.view_center_point[1], d.view_height,
            *d.view_direction_vector, *d.view_target_point, d.view_twist_angle, d.perspective_lens_length,
            d.circle_zoom)) + (tuple(sorted(name.upper() for name in e.frozen_layers)),))
    return sorted(seen)


def r12_views(path):
    """The same for a drawing of R12, read from its file: the view is the
    extension data "ACAD" / "MVIEW" (version, target, direction, twist,
    height, centre x and y, lens length, clip planes, view mode, circle zoom,
    ...)."""
    lines = open(path, encoding="latin-1").read().splitlines()
    pairs = [(int(lines[i]), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    seen, i = [], 0
    while i < len(pairs):
        if pairs[i] != (0, "VIEWPORT"):
            i += 1
            continue
        j = i + 1
        while j < len(pairs) and pairs[j][0] != 0:
            j += 1
        record = pairs[i + 1:j]
        own = {c: float(v) for c, v in record if c in (10, 20, 30, 40, 41)}
        values = [float(v) for c, v in record if c in (1010, 1020, 1030, 1040, 1070)]
        if len(values) > 16:
            target, direction = values[1:4], values[4:7]
            twist, height, cx, cy, lens = values[7:12]
            zoom = values[15]
            frozen = tuple(sorted(v.upper() for c, v in record if c == 1003))
            seen.append(tuple(round(x, 9) for x in (
                own.get(10, 0), own.get(20, 0), own.get(30, 0), own.get(40, 0), own.get(41, 0), cx, cy, height,
                *direction, *target, twist, lens, zoom)) + (frozen,))
        i = j
    return sorted(seen)


# The entity kinds of 2000, which need no class record.
KINDS_OF_2000 = {"3DFACE", "3DSOLID", "ARC", "ATTDEF", "ATTRIB", "BODY", "CIRCLE", "DIMENSION", "ELLIPSE",
                 "HATCH", "INSERT", "LEADER", "LINE", "LWPOLYLINE", "MLINE", "MTEXT", "OLEFRAME", "OLE2FRAME",
                 "POINT", "POLYLINE", "RAY", "REGION", "SEQEND", "SHAPE", "SOLID", "SPLINE", "TEXT", "TOLERANCE",
                 "TRACE", "VERTEX", "VIEWPORT", "XLINE"}


def class_records(path):
    """The class records of a file by the kind they declare: the class,
    application and flags."""
    pairs = file_pairs(path)
    found, section, record = {}, None, None
    for i, (code, value) in enumerate(pairs):
        if code == 2 and pairs[i - 1] == (0, "SECTION"):
            section = value
        elif code == 0:
            record = {} if section == "CLASSES" and value == "CLASS" else None
        elif record is not None and code in (1, 2, 3, 90):
            record[code] = value
            if code == 90:
                found[record.get(1)] = (record.get(2), record.get(3), value)
    return found


def class_problems(inp, out, doc):
    before, after = class_records(inp), class_records(out)
    held = {e.dxftype() for block in doc.blocks for e in block}
    problems = ["no class record for %s" % kind for kind in sorted(held - KINDS_OF_2000) if kind not in after]
    return problems + ["class record of %s: %s -> %s" % (kind, record, after.get(kind))
                       for kind, record in sorted((before or {}).items())
                       if kind in held and after.get(kind) != record]


def dimension_style(doc, name):
    """A dimension style's settings, without its handle, owner and the
    handles it holds (of arrow blocks and styles, which a save renumbers)."""
    if not doc.dimstyles.has_entry(name):
        return None
    attribs = doc.dimstyles.get(name).dxf.all_existing_dxf_attribs()
    return {key: value for key, value in attribs.items() if key not in ("handle", "owner", "name")
            and not key.endswith("_handle")}


REFERENCES = set(range(320, 370)) | set(range(390, 400)) | {480, 481, 1005}


def references(path):
    """The references of the entities of a file to records it holds,
    by the entity's kind, the code and the kind of record named, and those
    to handles it does not hold; owners and application groups aside."""
    pairs = file_pairs(path)
    kind_of, record = {}, None
    for code, value in pairs:
        if code == 0:
            record = value
        elif code in (5, 105) and record:
            kind_of.setdefault(value, record)
    named, dangling, section, kind, group = Counter(), Counter(), None, None, False
    for i, (code, value) in enumerate(pairs):
        if code == 2 and pairs[i - 1] == (0, "SECTION"):
            section = value
        elif code == 0:
            kind, group = value, False
        elif code == 102:
            group = not group and value.startswith("{")
        elif (section in ("ENTITIES", "BLOCKS") and not group and code in REFERENCES - {330, 360} and
              value.lstrip("0")):
            if value in kind_of:
                named[(kind, code, kind_of[value])] += 1
            else:
                dangling[(kind, code)] += 1
    return named, dangling


def reference_problems(inp, out):
    before, _ = references(inp)
    after, dangling = references(out)
    if declared(inp)[0] < "AC1015":
        return []
    problems = ["%s refers by %d to a handle that is not there: %d" % (key + (n,)) for key, n in dangling.items()]
    for key in sorted(set(before) | set(after)):
        if before[key] != after[key]:
            problems.append("%s refers by %d to %s: %d -> %d" % (key + (before[key], after[key])))
    return problems


# Entity kinds the host does not read, which a save keeps as they were.
UNREAD = {"3DFACE", "3DSOLID", "BODY", "REGION", "RAY", "XLINE", "LEADER", "TOLERANCE", "MESH", "MULTILEADER",
          "VIEWPORT", "SHAPE", "ATTDEF", "HELIX"}


def handle_kept_problems(a, b, inp):
    if declared(inp)[0] < "AC1012":
        return []
    held = {(e.dxftype(), e.dxf.handle) for e in b.entitydb.values()}
    return ["%s %s has another handle" % (e.dxftype(), e.dxf.handle) for e in a.entitydb.values()
            if e.dxftype() in UNREAD and e.dxf.handle in declared(inp)[1] and (e.dxftype(), e.dxf.handle) not in held]


def style_problems(a, b):
    problems = []
    for kind in ("LEADER", "TOLERANCE"):
        for e in b.query(kind):
            name = e.dxf.get("dimstyle", "Standard")
            before, after = dimension_style(a, name), dimension_style(b, name)
            if after is None:
                problems.append("%s %s names dimension style %s, which is not there" % (kind, e.dxf.handle, name))
            elif before is not None and before != after:
                problems.append("dimension style %s: %s -> %s" % (name, before, after))
    return problems


def compare_kinds(a, b, added, problems, inp):
    before = r12_views(inp) if a.dxfversion == "AC1009" else views(a)
    if before != views(b):
        problems.append("viewports differ: %s -> %s" % (before, views(b)))
    ka, kb = kinds(a), kinds(b)
    extra = {}
    for key in sorted(set(ka) | set(kb)):
        if kb[key] < ka[key]:
            problems.append("lost %s %s on %s: %d of %d" % (key[:3] + (ka[key] - kb[key], ka[key])))
        elif kb[key] > ka[key]:
            extra[key[0]] = extra.get(key[0], 0) + kb[key] - ka[key]
    if extra and not added:
        problems.append("extra " + " ".join("%s=%d" % kv for kv in sorted(extra.items())))
    return extra


# Header variables a save gives from its own state.
OWNED_VARIABLES = {"$ACADVER", "$DWGCODEPAGE", "$HANDSEED"}
# Variables naming a table record, which mean something only where it is there.
NAMING_VARIABLES = {"$TEXTSTYLE": "styles", "$CLAYER": "layers", "$CELTYPE": "linetypes",
                    "$DIMSTYLE": "dimstyles", "$UCSNAME": "ucs", "$PUCSNAME": "ucs"}


def header_names(path):
    pairs = file_pairs(path)
    return [value for code, value in pairs[:pairs.index((0, "ENDSEC"))] if code == 9]


# Variables ezdxf sets to the time of loading, whatever the file holds.
SET_ON_LOADING = {"$TDCREATE"}


def file_header_value(path, name):
    """The pairs after NAME in the header of the file at PATH."""
    pairs = file_pairs(path)
    pairs = pairs[:pairs.index((0, "ENDSEC"))]
    start = pairs.index((9, name)) + 1
    end = start
    while end < len(pairs) and pairs[end][0] != 9:
        end += 1
    return [(code, float(value) if 10 <= code < 60 else value) for code, value in pairs[start:end]]


def header_problems(a, b, inp, out):
    """Each header variable IN's file holds that 2000 has, as ezdxf knows
    them, comes back with its value (one naming a record IN lacks may not),
    and OUT's file holds none that 2000 lacks."""
    from ezdxf.sections.headervars import HEADER_VAR_MAP
    problems = ["header %s is not of 2000" % name for name in header_names(out)
                if name not in HEADER_VAR_MAP or not HEADER_VAR_MAP[name].mindxf <= "AC1015" <= HEADER_VAR_MAP[name].maxdxf]
    for name in header_names(inp):
        known = HEADER_VAR_MAP.get(name)
        if name in OWNED_VARIABLES or known is None or known.maxdxf < "AC1015":
            continue
        value = a.header[name]
        table = NAMING_VARIABLES.get(name)
        if table and value and not getattr(a, table).has_entry(value):
            continue
        if name in SET_ON_LOADING:
            if name not in header_names(out):
                problems.append("header %s lost" % name)
            elif file_header_value(inp, name) != file_header_value(out, name):
                problems.append("header %s: %r -> %r" % (name, file_header_value(inp, name),
                                                         file_header_value(out, name)))
        elif name not in b.header:
            problems.append("header %s lost" % name)
        elif b.header[name] != value:
            problems.append("header %s: %r -> %r" % (name, value, b.header[name]))
    return problems


def same_value(x, y):
    if isinstance(x, (int, float)) and isinstance(y, (int, float)):
        return abs(x - y) <= 1e-9 * max(1.0, abs(x))
    if isinstance(x, tuple) or hasattr(x, "__iter__") and not isinstance(x, str):
        x, y = tuple(x), tuple(y) if hasattr(y, "__iter__") and not isinstance(y, str) else (y,)
        return len(x) == len(y) and all(same_value(a, b) for a, b in zip(x, y))
    return x == y


def table_problems(a, b):
    """The views, coordinate systems, viewport configurations and
    applications of IN are in OUT by name, with the values IN gave them."""
    problems = []
    for what in ("views", "ucs", "viewports", "appids", "dimstyles"):
        after = {}
        for record in getattr(b, what):
            after.setdefault(record.dxf.name.upper(), []).append(record)
        for record in getattr(a, what):
            name = record.dxf.name.upper()
            if not after.get(name):
                problems.append("lost %s %s" % (what, record.dxf.name))
                continue
            other = after[name].pop(0)
            for key, value in record.dxf.all_existing_dxf_attribs().items():
                if key not in ("handle", "owner", "name", "flags") and not key.endswith("_handle") and not same_value(value, other.dxf.get(key)):
                    problems.append("%s %s: %s %r -> %r" % (what, record.dxf.name, key, value, other.dxf.get(key)))
    return problems


def where_of(e):
    """What tells an entity apart from others of its kind: kind, layer and place."""
    place = next((e.dxf.get(key) for key in ("center", "start", "insert", "location", "vtx0") if e.dxf.hasattr(key)),
                 None)
    return (e.dxftype(), e.dxf.get("layer", "0"), tuple(round(float(x), 9) for x in place) if place is not None else None)


def names_entity(doc, handle):
    target = doc.entitydb.get(handle)
    return target is not None and target.dxf.hasattr("layer")


def xdata_links(doc):
    """The handles in extension data, as the entity holding one and what it names."""
    found = Counter()
    for e in doc.entitydb.values():
        if not hasattr(e, "xdata") or not e.xdata or not e.dxf.hasattr("layer"):
            continue
        for app, tags in e.xdata.data.items():
            for code, value in tags:
                if code == 1005:
                    named = where_of(doc.entitydb[value]) if names_entity(doc, value) else None
                    found[(where_of(e), app, named)] += 1
    return found


def link_problems(a, b):
    before, after = xdata_links(a), xdata_links(b)
    for key in [key for key in before if key[2] is None]:
        del before[key]  # a handle naming nothing, which a save may drop
    return ["%s in %s names %s: %d -> %d" % (key + (before[key], after[key]))
            for key in sorted(set(before) | set(after), key=repr) if before[key] != after[key]]


TEXTS = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF"}


def plain(value):
    if isinstance(value, float):
        return round(value, 9)
    if hasattr(value, "__iter__") and not isinstance(value, str):
        return tuple(plain(x) for x in value)
    return value


def attributes(doc, e):
    """An entity's kind, layer and place, and what a reader sees of it
    besides: its linetype, linetype scale, lineweight, thickness, its layout as a text, a text's style (one
    the drawing does not define as the default) and its extension data (a handle in it as a mark, where it points being
    compared by what it names; one naming no entity, which a save may drop,
    left out)."""
    d = e.dxf
    xdata = ()
    if e.xdata:
        xdata = tuple((app, tuple((code, "*" if code == 1005 else plain(value)) for code, value in tags
                                  if code != 1005 or names_entity(doc, value)))
                      for app, tags in sorted(e.xdata.data.items()))
    linetype = d.get("linetype", "BYLAYER").upper()
    if linetype not in ("BYLAYER", "BYBLOCK") and not doc.linetypes.has_entry(linetype):
        linetype = "BYLAYER"  # as a reader takes one the drawing does not define
    style = d.get("style", "STANDARD").upper() if e.dxftype() in TEXTS else None
    if style and not doc.styles.has_entry(style):
        style = "STANDARD"
    thickness = plain(float(d.get("thickness", 0.0))) if d.is_supported("thickness") else 0.0
    return (where_of(e), linetype, plain(float(d.get("ltscale", 1.0))), d.get("lineweight", -1), style, thickness,
            layout(e), xdata)


def layout(e):
    """What places a text beyond its first point: a text's justification,
    its alignment point where one of them uses it, and its generation flags;
    a multiline text's width, attachment, direction and line spacing; how a
    polyline's linetype meets its vertices; a hatch's pattern as drawn (its
    angle, scale and lines) and its ellipse and spline edges; how a point's
    mark turns; a dimension's text rotation, attachment and line spacing."""
    d = e.dxf
    if e.dxftype() == "HATCH":
        lines = tuple(plain((l.angle, tuple(l.base_point), tuple(l.offset), tuple(l.dash_length_items)))
                      for l in e.pattern.lines) if e.pattern else ()
        curved = tuple(plain(tuple(value for key, value in sorted(vars(edge).items()) if not key.startswith("_")))
                       for path in e.paths for edge in getattr(path, "edges", ())
                       if type(edge).__name__ in ("EllipseEdge", "SplineEdge"))
        return (plain(float(d.get("pattern_angle", 0.0))), plain(float(d.get("pattern_scale", 1.0))), lines, curved)
    if e.dxftype() == "POINT":
        return plain(float(d.get("angle", 0.0)))
    if e.dxftype() == "DIMENSION":  # how its text is placed when drawn anew
        return (plain(float(d.get("text_rotation", 0.0))), d.get("attachment_point", 5), d.get("line_spacing_style", 1),
                plain(float(d.get("line_spacing_factor", 1.0))), plain(float(d.get("horizontal_direction", 0.0))))
    if e.dxftype() == "TEXT":
        across, upright = d.get("halign", 0), d.get("valign", 0)
        point = plain(tuple(d.get("align_point", (0, 0, 0)))) if across or upright else None
        return (across, upright, point, d.get("text_generation_flag", 0))
    if e.dxftype() in ("POLYLINE", "LWPOLYLINE"):
        return d.get("flags", 0) & 128  # the linetype runs on through the vertices
    if e.dxftype() == "MTEXT":
        return (plain(float(d.get("width", 0.0))), d.get("attachment_point", 1), d.get("flow_direction", 1),
                plain(float(d.get("line_spacing_factor", 1.0))), d.get("line_spacing_style", 1))
    return None


def order_problems(a, b, added):
    """Each block and space of IN holds its entities in OUT in IN's order
    with the same attributes, and what OUT adds comes after them."""
    problems = []
    after = {block.name.upper(): [attributes(b, e) for e in block] for block in b.blocks}
    for block in a.blocks:
        before = [attributes(a, e) for e in block]
        held = after.get(block.name.upper(), [])
        if added:
            held = held[:len(before)]
        for i, (x, y) in enumerate(zip(before, held)):
            if x != y:
                problems.append("%s entity %d: %s -> %s" % (block.name, i, x, y))
                break
        else:
            if len(before) != len(held):
                problems.append("%s holds %d entities -> %d" % (block.name, len(before), len(held)))
    return problems


def dashes(linetype):
    return tuple(value for code, value in linetype.pattern_tags.tags if code == 49)


def objects(doc):
    return {(o.dxftype(), o.dxf.handle) for o in doc.objects}


def declared(path):
    """The version the file's header declares and the handles its records hold."""
    pairs = file_pairs(path)
    version = next((pairs[i + 1][1] for i in range(len(pairs) - 1) if pairs[i] == (9, "$ACADVER")), "AC1009")
    return version, set(handles_after_header(pairs))


def from_file(keys, handles):
    """What ezdxf did not make as it read a drawing older than 2000."""
    return {key for key in keys if key[1] in handles}


def main(inp, out, added, by_kind=False):
    a, b = ezdxf.readfile(inp), ezdxf.readfile(out)
    problems = []
    auditor = b.audit()
    for error in auditor.errors:
        problems.append("audit error %s %s" % (error.code, error.message))
    for fix in auditor.fixes:
        problems.append("audit fix %s %s" % (fix.code, fix.message))
    problems += handle_problems(out)
    for entity in unmarked_paper_entities(out):
        problems.append("paper-space entity without its flag: " + entity)
    if by_kind:
        extra = compare_kinds(a, b, added, problems, inp)
        if not any(line.startswith("lost ") for line in problems):  # else the order cannot be the same
            problems += order_problems(a, b, added)
        problems += class_problems(inp, out, b) + style_problems(a, b) + reference_problems(inp, out)
        problems += handle_kept_problems(a, b, inp) + link_problems(a, b)
        if a.dxfversion < "AC1012":
            problems += header_problems(a, b, inp, out) + table_problems(a, b)
        for what, get in (("layout", lambda d: {l.name for l in d.layouts}),
                          ("block", lambda d: {bl.name.upper() for bl in d.blocks}),
                          ("layer", lambda d: {(l.dxf.name, l.dxf.linetype.upper()) for l in d.layers}),
                          ("text style", lambda d: {(s.dxf.name.upper(), s.dxf.font, s.dxf.flags) for s in d.styles}),
                          ("linetype", lambda d: {(t.dxf.name.upper(), dashes(t)) for t in d.linetypes})):
            lost = get(a) - get(b)
            if lost:
                problems.append("lost %s %s" % (what, sorted(lost)))
        report(problems, extra)
        return 1 if problems else 0
    ea, eb = entities(a), entities(b)
    version, held = declared(inp)
    if version < "AC1015":
        ea = {key: where for key, where in ea.items() if key in from_file(ea, held)}
        eb = {key: where for key, where in eb.items() if key in from_file(eb, declared(out)[1])}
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
                      ("object", lambda d: from_file(objects(d), held) if version < "AC1015" else objects(d))):
        lost = get(a) - get(b)
        if lost:
            problems.append("lost %s %s" % (what, sorted(lost)))
    saved = declared(out)[0]
    if saved < "AC1015":
        for what in later_codes(out, saved):
            problems.append("of a later version in %s: %s" % (saved, what))
    if a.dxfversion != b.dxfversion or (saved != version and not (added and (version, saved) == ("AC1012", "AC1014"))):
        problems.append("version %s -> %s" % (version, saved))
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
