"""Makes the module's PNG images: the ten frames of the status box's
animation (130-139, 103 x 56) and the two button skin strips of the settings
dialog (140 and 141, 850 x 54, five frames of 170 x 54: normal, hot, unused,
disabled, pressed). Standard library only:
    python3 resources/images/make_images.py
and commit the images with this script."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 8-bit, straight alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(round(v))))


def frame(index, width=103, height=56, dots=10):
    """A ring of dots whose bright head moves one place per frame, the tail fading behind it."""
    cx, cy, ring, radius = width / 2.0, height / 2.0, 19.0, 4.2
    centres = []
    for k in range(dots):
        a = 2.0 * math.pi * k / dots - math.pi / 2.0
        age = (index - k) % dots
        centres.append((cx + ring * math.cos(a), cy + ring * math.sin(a), 1.0 - age / float(dots)))
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            best = (0, 0, 0, 0)
            for dx, dy, light in centres:
                d = math.hypot(x + 0.5 - dx, y + 0.5 - dy)
                cover = max(0.0, min(1.0, radius + 0.5 - d))
                if cover <= 0.0:
                    continue
                alpha = cover * (0.25 + 0.75 * light)
                colour = (clamp(120 + 135 * light), clamp(200 + 55 * light), 255, clamp(255 * alpha))
                if colour[3] > best[3]:
                    best = colour
            row.append(best)
        rows.append(row)
    return rows


def skin(top, bottom, border, width=850, height=54, frames=5):
    """Five rounded buttons side by side, each with a vertical gradient and a one-pixel border."""
    fw = width // frames
    shades = [1.0, 1.25, 1.0, None, 0.8]  # normal, hot, unused, disabled, pressed
    corner = 6.0
    rows = []
    for y in range(height):
        row = []
        t = y / float(height - 1)
        for x in range(width):
            i, lx = divmod(x, fw)
            shade = shades[min(i, frames - 1)]
            # Distance outside the rounded rectangle, for the corners' alpha.
            qx = max(corner - lx - 0.5, lx + 0.5 - (fw - corner), 0.0)
            qy = max(corner - y - 0.5, y + 0.5 - (height - corner), 0.0)
            outside = math.hypot(qx, qy) - corner
            alpha = max(0.0, min(1.0, 0.5 - outside))
            if shade is None:
                grey = 150 - 30 * t
                colour = [grey, grey, grey]
                edge = [110, 110, 110]
            else:
                colour = [(top[c] * (1 - t) + bottom[c] * t) * shade for c in range(3)]
                edge = [border[c] * shade for c in range(3)]
            if outside > -1.5:
                colour = edge
            row.append((clamp(colour[0]), clamp(colour[1]), clamp(colour[2]), clamp(255 * alpha)))
        rows.append(row)
    return rows


def main():
    for i in range(10):
        write_png(os.path.join(HERE, "frame%d.png" % (130 + i)), 103, 56, frame(i))
    write_png(os.path.join(HERE, "skin140.png"), 850, 54, skin((70, 150, 160), (20, 95, 110), (10, 60, 70)))
    write_png(os.path.join(HERE, "skin141.png"), 850, 54, skin((90, 185, 120), (30, 120, 70), (15, 75, 40)))


if __name__ == "__main__":
    main()
