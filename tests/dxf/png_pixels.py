"""Reads an 8-bit RGB or RGBA PNG with the standard library alone.

Prints "size W H"; "ink X0 Y0 X1 Y1", the box of the pixels that differ from
the top left one (the background), or "ink none"; then "pixel X Y R G B" for
each "X,Y" argument."""
import struct
import sys
import zlib


def rows(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG file")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6) or body[12] != 0:
                raise SystemExit("only 8-bit RGB and RGBA without interlace")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if color == 2 else 4
    raw, stride, out, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, out


def main(path, points):
    width, height, image = rows(path)
    print("size", width, height)
    back = image[0][0]
    ink = [(x, y) for y in range(height) for x in range(width) if image[y][x] != back]
    if ink:
        xs, ys = [p[0] for p in ink], [p[1] for p in ink]
        print("ink", min(xs), min(ys), max(xs), max(ys))
    else:
        print("ink none")
    for point in points:
        x, y = (int(v) for v in point.split(","))
        print("pixel", x, y, *image[y][x])


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
