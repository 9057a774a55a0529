"""Turns a text DXF drawing of 2000 (as ezdxf writes it) into another form.

r14_form.py PATH FORM: rewrites PATH in place. FORM R14 (or R13): R14
keeps the handles, owners, subclass markers, the block records (paper space
is the *Paper_Space one) and the objects section, but has no layouts, plot
settings, materials or other objects of 2000, no classes for them, and none
of the codes and header variables 2000 added: those are dropped, with the
dictionary entries that named what is gone and the viewports (whose view an
R14 file keeps in extension data); R13 is written the same, as the drawing
holds nothing R14 brought. R2000-no-handles: the drawing keeps its version
but loses every handle, owner and reference; R2000-no-objects: its objects
section. Both are forms some minimal writers produce. R14-binary: R14
written as binary DXF (two-byte codes, as from R13 on)."""
import struct
import sys

HEADER = {"$ACADVER", "$DWGCODEPAGE", "$INSBASE", "$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$ORTHOMODE",
          "$REGENMODE", "$FILLMODE", "$QTEXTMODE", "$MIRRTEXT", "$LTSCALE", "$ATTMODE", "$TEXTSIZE", "$TRACEWID",
          "$TEXTSTYLE", "$CLAYER", "$CELTYPE", "$CECOLOR", "$CELTSCALE", "$DIMSCALE", "$DIMASZ", "$DIMSTYLE",
          "$LUNITS", "$LUPREC", "$AUNITS", "$AUPREC", "$TDCREATE", "$TDUPDATE", "$HANDSEED", "$TILEMODE",
          "$MAXACTVP", "$PINSBASE", "$PEXTMIN", "$PEXTMAX", "$PLIMMIN", "$PLIMMAX", "$UNITMODE", "$PLINEGEN",
          "$PSLTSCALE", "$CMLSTYLE", "$CMLJUST", "$CMLSCALE"}


def codes(*spans):
    found = set()
    for span in spans:
        found.update(range(span[0], span[1] + 1) if isinstance(span, tuple) else (span,))
    return found


HEAD = codes(0, 5, 102, 330, 100)
TABLE_CODES = {
    "TABLE": HEAD | {2, 70},
    "VPORT": HEAD | codes(2, 70, (10, 17), (20, 27), 36, 37, (40, 44), 50, 51, (71, 78)),
    "LTYPE": HEAD | codes(2, 70, 3, 72, 73, 40, 49, 74, 75, 340, 46, 50, 44, 45, 9),
    "LAYER": HEAD | {2, 70, 62, 6},
    "STYLE": HEAD | {2, 70, 40, 41, 50, 71, 42, 3, 4},
    "VIEW": HEAD | codes(2, 70, 40, 10, 20, 11, 21, 31, 12, 22, 32, 41, 42, 43, 44, 50, 71),
    "UCS": HEAD | codes(2, 70, 10, 20, 30, 11, 21, 31, 12, 22, 32),
    "APPID": HEAD | {2, 70},
    "DIMSTYLE": codes(0, 105, 102, 330, 100, 2, 70, (3, 7), (40, 47), (140, 147), (71, 78), (170, 178),
                      (270, 275), (280, 288), 340),
    "BLOCK_RECORD": HEAD | {2},
}
# Codes 2000 added to the common part of an entity.
ENTITY_2000 = {370, 390, 347, 348, 420, 430, 440, 284, 160}
OBJECTS = {"DICTIONARY", "XRECORD", "GROUP", "MLINESTYLE"}
ROOT_ENTRIES = {"ACAD_GROUP", "ACAD_MLINESTYLE"}  # the named objects of R14 that 2000 did not bring
REFERENCES = codes((320, 369), (390, 399), 480, 481)


def read(path):
    lines = open(path, encoding="latin-1").read().splitlines()
    pairs = [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    records = []
    for pair in pairs:
        if pair[0] == 0 or not records:
            records.append([])
        records[-1].append(pair)
    return records


def header(record, keep):
    out, take = [], True
    for code, value in record:
        if code == 9:
            take = keep(value)
        if take:
            out.append((code, value))
    return out


def to_r14(records, version):
    out, section, dropped, root = [], None, set(), None
    for r in records:
        kind = r[0][1]
        if kind == "SECTION":
            section = r[1][1]
        elif section == "OBJECTS" and kind not in OBJECTS:
            dropped.update(v for c, v in r if c == 5)
        elif section == "OBJECTS" and root is None:
            root = r
            dropped.update(r[i + 1][1] for i, (c, v) in enumerate(r[:-1])
                           if c == 3 and v.startswith("ACAD_") and v not in ROOT_ENTRIES)
    for r in records:
        kind = r[0][1]
        if kind == "SECTION":
            section = r[1][1]
            if section == "HEADER":  # the variables are pairs of this record
                r = header(r, lambda name: name in HEADER)
                r = [(c, version if r[i - 1] == (9, "$ACADVER") else v) for i, (c, v) in enumerate(r)]
            out.append(r)
            continue
        if kind in ("ENDSEC", "EOF"):
            out.append(r)
            continue
        if section == "CLASSES":
            continue
        elif section == "TABLES":
            allowed = TABLE_CODES.get(kind, HEAD)
            r = [(c, v) for c, v in r if c in allowed and (c, v) != (100, "AcDbDimStyleTable")]
        elif section in ("BLOCKS", "ENTITIES"):
            if kind == "VIEWPORT":
                continue
            r = [(c, v) for c, v in r if c not in ENTITY_2000]
        elif section == "OBJECTS":
            if kind not in OBJECTS or any(c == 5 and v in dropped for c, v in r):
                continue
            kept = []
            for i, (c, v) in enumerate(r):
                if kind == "DICTIONARY" and c in (280, 281):
                    continue
                if kind == "DICTIONARY" and c == 3 and i + 1 < len(r) and r[i + 1][1] in dropped:
                    continue
                if kind == "DICTIONARY" and c in (350, 360) and v in dropped:
                    continue
                kept.append((c, v))
            r = kept
        out.append(r)
    return out


def without_handles(records):
    out = []
    for r in records:
        kept, group = [], False
        for c, v in r:
            if c == 102:
                group = not group and v.startswith("{")
                continue
            if group or c in (5, 105, 330, 360) or c in REFERENCES:
                continue
            kept.append((c, v))
        out.append(kept)
    return [header(r, lambda name: name != "$HANDSEED") for r in out]


def without_objects(records):
    out, section = [], None
    for r in records:
        if r[0][1] == "SECTION":
            section = r[1][1]
        if section != "OBJECTS":
            out.append(r)
        if r[0][1] == "ENDSEC":
            section = None
    return out


def write(path, records):
    with open(path, "w", encoding="latin-1", newline="\n") as f:
        for r in records:
            for code, value in r:
                f.write("%3d\n%s\n" % (code, value))


SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"


def binary_type(code):
    """How binary DXF stores a code's value: a struct format, "chunk" or "text"."""
    def within(*spans):
        return any(a <= code <= b for a, b in spans)
    if within((310, 319), (1004, 1004)):
        return "chunk"
    if within((10, 59), (110, 149), (210, 239), (460, 469), (1010, 1059)):
        return "<d"
    if within((60, 79), (170, 179), (270, 289), (370, 389), (400, 409), (1060, 1070)):
        return "<h"
    if within((90, 99), (420, 429), (440, 459), (1071, 1071)):
        return "<i"
    if within((160, 169)):
        return "<q"
    if within((290, 299)):
        return "<B"
    return "text"


def write_binary(path, records):
    with open(path, "wb") as f:
        f.write(SENTINEL)
        for r in records:
            for code, value in r:
                f.write(struct.pack("<h", code))
                kind = binary_type(code)
                if kind == "chunk":
                    data = bytes.fromhex(value)
                    f.write(bytes([len(data)]) + data)
                elif kind == "text":
                    f.write(value.encode("latin-1") + b"\x00")
                else:
                    number = float(value) if kind == "<d" else int(float(value))
                    f.write(struct.pack(kind, number))


def read_binary(path):
    """The pairs of a binary DXF file, values as text."""
    data = open(path, "rb").read()
    i, pairs = len(SENTINEL), []
    wide = len(data) > i + 1 and data[i + 1] == 0
    while i < len(data):
        if wide:
            code, i = struct.unpack_from("<h", data, i)[0], i + 2
        elif data[i] == 255:
            code, i = struct.unpack_from("<h", data, i + 1)[0], i + 3
        else:
            code, i = data[i], i + 1
        kind = binary_type(code)
        if kind == "chunk":
            n = data[i]
            value, i = data[i + 1:i + 1 + n].hex().upper(), i + 1 + n
        elif kind == "text":
            end = data.index(b"\x00", i)
            value, i = data[i:end].decode("latin-1"), end + 1
        else:
            number = struct.unpack_from(kind, data, i)[0]
            i += struct.calcsize(kind)
            value = repr(number) if kind == "<d" else str(number)
        pairs.append((code, value))
    return pairs


FORMS = {
    "R13": lambda records: to_r14(records, "AC1012"),
    "R14": lambda records: to_r14(records, "AC1014"),
    "R2000-no-handles": without_handles,
    "R2000-no-objects": without_objects,
}


def convert(path, form):
    if form == "R14-binary":
        write_binary(path, to_r14(read(path), "AC1014"))
    else:
        write(path, FORMS[form](read(path)))


if __name__ == "__main__":
    convert(sys.argv[1], sys.argv[2])
