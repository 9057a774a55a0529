#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: small drawings, settings files
and INI files, each extreme or damaged in one way that once went wrong.
Inputs the fuzzers find are added beside them by hand (named crash-*, slow-*).
Run from anywhere; it writes into drawings/, settings/ and ini/ beside itself."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    if isinstance(data, str):
        data = data.encode('utf-8')
    with open(os.path.join(HERE, folder, name), 'wb') as f:
        f.write(data)


# ---- drawings: an ENTITIES section is a whole drawing to the reader ----

def pairs(*items):
    return ''.join('%d\n%s\n' % (code, value) for code, value in items)


def drawing(entities, header=''):
    return header + pairs((0, 'SECTION'), (2, 'ENTITIES')) + entities + pairs((0, 'ENDSEC'), (0, 'EOF'))


def line(x0, y0, x1, y1, layer='0'):
    return pairs((0, 'LINE'), (8, layer), (10, x0), (20, y0), (11, x1), (21, y1))


def circle(x, y, r):
    return pairs((0, 'CIRCLE'), (8, '0'), (10, x), (20, y), (40, r))


def arc(start, end):
    return pairs((0, 'ARC'), (8, '0'), (10, 0), (20, 0), (40, 5), (50, start), (51, end)) + line(-5, 0, 5, 0)


def ellipse(end):
    return pairs((0, 'ELLIPSE'), (8, '0'), (10, 0), (20, 0), (11, 10), (21, 0), (40, 0.5), (41, 0),
                 (42, end)) + line(-10, 0, 10, 0)


def point_spline(n, spike=None):
    """A cubic spline of n control points at one place, but the one at index
    `spike`, which lies 3 units below the others."""
    s = pairs((0, 'SPLINE'), (8, '0'), (100, 'AcDbSpline'), (70, 8), (71, 3), (72, n + 4), (73, n), (74, 0))
    for i in range(n + 4):
        s += pairs((40, min(max(i - 3, 0), n - 3)))
    for i in range(n):
        s += pairs((10, 5), (20, 2 if i == spike else 5), (30, 0))
    return s + line(0, 0, 1, 1)


def fit_spline(points):
    s = pairs((0, 'SPLINE'), (8, '0'), (100, 'AcDbSpline'), (70, 8), (71, 3), (72, 0), (73, 0),
              (74, len(points)))
    for x, y in points:
        s += pairs((11, x), (21, y), (31, 0))
    return s


def square(size):
    return (line(0, 0, size, 0) + line(size, 0, size, size) + line(size, size, 0, size) + line(0, size, 0, 0))


MINSERT = (pairs((0, 'SECTION'), (2, 'BLOCKS'), (0, 'BLOCK'), (8, '0'), (2, 'B'), (70, 0), (10, 0), (20, 0),
                 (3, 'B')) + line(0, 0, 1, 1) + pairs((0, 'ENDBLK'), (8, '0'), (0, 'ENDSEC')) +
           drawing(pairs((0, 'INSERT'), (8, '0'), (2, 'B'), (10, 0), (20, 0), (70, 32767), (71, 32767),
                         (44, 2), (45, 2))))

EMOJI_LAYER = (pairs((0, 'SECTION'), (2, 'HEADER'), (9, '$ACADVER'), (1, 'AC1021'), (0, 'ENDSEC'),
                     (0, 'SECTION'), (2, 'TABLES'), (0, 'TABLE'), (2, 'LAYER'), (70, 1), (0, 'LAYER'),
                     (2, '\U0001F600'), (70, 0), (62, 7), (6, 'CONTINUOUS'), (0, 'ENDTAB'), (0, 'ENDSEC')) +
               drawing(square(10).replace('8\n0\n', '8\n\U0001F600\n')))

ROOM = drawing(square(10) + circle(5, 5, 2))

# 280 emoji in a drawing of 2000 in a code page, each written as two escapes.
EMOJI_MTEXT = (pairs((0, 'SECTION'), (2, 'HEADER'), (9, '$ACADVER'), (1, 'AC1015'), (9, '$DWGCODEPAGE'),
                     (3, 'ANSI_1252'), (0, 'ENDSEC')) +
               drawing(pairs((0, 'MTEXT'), (8, '0'), (10, 0), (20, 0), (40, 1),
                             *[(3, '\\U+D83D\\U+DE00' * 70)] * 3, (1, '\\U+D83D\\U+DE00' * 70))))

DRAWINGS = {
    'arc_start_1e17.dxf': drawing(arc('1e17', '90')),
    'arc_start_minus_1e20.dxf': drawing(arc('-1e20', '90')),
    'arc_start_1e300.dxf': drawing(arc('1e300', '90')),
    'ellipse_end_1e17.dxf': drawing(ellipse('1e17')),
    'minsert_32767x32767.dxf': MINSERT,
    'touching_circles_4_r5.dxf': drawing(''.join(circle(10 * i, 0, 5) for i in range(4))),
    'touching_circles_10_r1.dxf': drawing(''.join(circle(2 * i, 0, 1) for i in range(10))),
    'star_of_60_lines.dxf': drawing(''.join(
        line(-100 * math.cos(a), -100 * math.sin(a), 100 * math.cos(a), 100 * math.sin(a))
        for a in (math.pi * i / 60 for i in range(60)))),
    'spline_of_300_equal_points.dxf': drawing(point_spline(300)),
    'spline_of_300_equal_points_but_one.dxf': drawing(point_spline(300, spike=3)),
    'fit_spline_spanning_1e9.dxf': drawing(fit_spline([(0, 0), (3e8, 1), (6e8, -1), (1e9, 0)]) +
                                           line(0, 0, 1e9, 0)),
    'room.dxf': ROOM,
    'blank_line_after_eof.dxf': ROOM + '\n',
    'ctrl_z_after_eof.dxf': ROOM + '\x1a',
    'byte_order_mark.dxf': '\ufeff' + ROOM,
    'subnormal_radius.dxf': drawing(square(10) + circle(5, 5, '1e-308')),
    'nul_in_a_value.dxf': drawing(square(10) + circle(5, 5, '1\x002')),
    'emoji_layer_name.dxf': EMOJI_LAYER,
    'mtext_of_280_emoji_in_a_code_page.dxf': EMOJI_MTEXT,
    'truncated.dxf': ROOM[:len(ROOM) // 2],
    'line_of_length_3e12.dxf': drawing(line(0, 0, '3e12', 0)),
}

# ---- settings files: a binary archive of the record, class version 8 ----


def wide(text):
    units = text.encode('utf-16-le')
    return struct.pack('<Q', len(units) // 2) + units


def settings(version=8, fmt=1.3, tol=0.001, width=0.1, color_mode=1, layer_mode=1, color=255, tol_mode=10,
             island=0, combine=1, optimize=1, kind=2, reserved=('', ''), layer='Velmora', spline=0, wipeout=0,
             raw_layer=None):
    head = struct.pack('<Q', 22) + b'serialization::archive' + struct.pack('<H', 17) + bytes([4, 8, 4, 8])
    head += struct.pack('<i', 1) + b'\0' + struct.pack('<I', version)
    body = struct.pack('<fddBBIiiiii', fmt, tol, width, color_mode, layer_mode, color, tol_mode, island,
                       combine, optimize, kind)
    body += wide(reserved[0]) + wide(reserved[1])
    body += raw_layer if raw_layer is not None else wide(layer)
    body += struct.pack('<ii', spline, wipeout)
    return head + body


DEFAULT_SETTINGS = settings()
SETTINGS = {
    'default.settings': DEFAULT_SETTINGS,
    'changed.settings': settings(tol=0.25, width=2.5, color_mode=2, layer_mode=0, color=0xA0B0C0, tol_mode=1,
                                 island=1, combine=0, optimize=0, kind=11, layer='Контуры\U0001F600', spline=1,
                                 wipeout=1),
    'class_version_7.settings': settings(version=7),
    'truncated_in_layer_name.settings': DEFAULT_SETTINGS[:120],
    'empty.settings': b'',
    'signature_length_huge.settings': struct.pack('<Q', 1 << 62) + DEFAULT_SETTINGS[8:],
    'layer_length_huge.settings': settings(raw_layer=struct.pack('<Q', 1 << 40) + b'V\0'),
    'lone_surrogate_layer.settings': settings(raw_layer=struct.pack('<Q', 1) + b'\x00\xd8'),
    'nan_tolerance.settings': settings(tol=float('nan'), width=float('inf'), fmt=float('nan')),
    'subnormal_tolerance.settings': settings(tol=1e-308, width=-0.0),
    'unknown_modes.settings': settings(tol_mode=5, color_mode=9, layer_mode=7, kind=7, spline=-1,
                                       color=0xFFFFFFFF),
    'reserved_texts.settings': settings(reserved=('x' * 40, '\U0001F600')),
    'layer_name_forbidden.settings': settings(layer='a<b>|c'),
}

# ---- INI files of the configuration command ----

DEFAULT_INI = '\r\n'.join([
    '[tolerance_settings]', 'm_automatic_tol = 1', 'm_custom_tol = 0', 'm_custom_tol_value = 0.001', '',
    '[boundary_settings]', 'm_optimize_boundary = 1', 'm_genatate_solid_shape = 0', 'm_genetate_polyline = 1',
    'm_polyline_width = 0.1', 'm_generate_wipeout = 0', 'm_combine_wipeout = 1', '',
    '[spline_processing]', 'm_standard_mode = 1', 'm_accelerated_mode = 0', '',
    '[color_settings]', 'm_current_color = 0', 'm_random_color = 0', 'm_favorite_color = 1',
    'm_favorite_color_value = 255', '',
    '[layer_settings]', 'm_current_layer = 0', 'm_favorite_layer = 1', 'm_favorite_layer_name = Velmora'])

INI = {
    'default.ini': DEFAULT_INI,
    'custom_tol_only.ini': '[tolerance_settings]\r\nm_custom_tol = 1',
    'capitals.ini': '[TOLERANCE_SETTINGS]\r\nM_CUSTOM_TOL = 1\r\nM_CUSTOM_TOL_VALUE = 0.25',
    'width_abc.ini': '[boundary_settings]\r\nm_polyline_width = abc\r\nm_optimize_boundary = DeFault',
    'bad_numbers.ini': ('[tolerance_settings]\nm_custom_tol_value = nan\n[boundary_settings]\n'
                        'm_polyline_width = -inf\nm_island_detection = 99999999999\n[color_settings]\n'
                        'm_favorite_color_value = -1\nm_random_color = 0x10\n[spline_processing]\n'
                        'm_accelerated_mode = 1e3\n'),
    'colour_wraps.ini': '[color_settings]\nm_favorite_color_value = 4294967296\nm_favorite_color = 1\n',
    'emoji_layer_bom.ini': '\ufeff[layer_settings]\r\nm_favorite_layer_name = Контуры\U0001F600\r\n',
    'layer_name_forbidden.ini': '[layer_settings]\nm_favorite_layer_name = a<b>|c\n',
    'duplicate_keys.ini': DEFAULT_INI + '\r\n[tolerance_settings]\r\nm_custom_tol = 1\r\nm_custom_tol = 0\r\n',
    'unclosed_section.ini': '[tolerance_settings\nm_custom_tol = 1\n[',
    'nul_in_a_value.ini': '[layer_settings]\nm_favorite_layer_name = Vel\x00mora\n',
    'invalid_utf8.ini': b'[layer_settings]\nm_favorite_layer_name = \xff\xfe\xc3\n',
    'long_line.ini': '[layer_settings]\nm_favorite_layer_name = ' + 'L' * 4000 + '\n',
    'binary.ini': DEFAULT_SETTINGS,
    'empty.ini': b'',
}

for name, data in DRAWINGS.items():
    write('drawings', name, data)
for name, data in SETTINGS.items():
    write('settings', name, data)
for name, data in INI.items():
    write('ini', name, data)
