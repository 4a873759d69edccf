#!/usr/bin/env python3
"""Whether a file is a whole PNG of the given size with a plot drawn in it: the signature, every
chunk's CRC, IHDR's size, the image data inflated and unfiltered to exactly its rows, IEND last,
and some but not most of the pixels dark. `decode` gives the rows to other tests.
Usage: png_check.py FILE WIDTH HEIGHT      prints what is wrong and exits 1, else prints the size."""
import struct
import sys
import zlib


def decode(path):
    """(width, height, rows of RGB tuples) of a whole 8-bit RGB or RGBA PNG; ValueError says what
    is wrong with any other file."""
    try:
        data = open(path, "rb").read()
    except OSError as error:
        raise ValueError(f"cannot be read: {error.strerror}")
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    chunks, at = [], 8
    while at + 12 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if at + 12 + length > len(data):
            raise ValueError(f"chunk {kind!r} at {at} is cut")
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"chunk {kind!r} at {at} has a wrong CRC")
        chunks.append((kind, body))
        at += 12 + length
    if at != len(data) or not chunks or chunks[-1][0] != b"IEND":
        raise ValueError("the file does not end with IEND")
    if chunks[0][0] != b"IHDR":
        raise ValueError("IHDR is not first")
    w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"not 8-bit RGB or RGBA without interlace (depth {depth}, colour {colour})")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = w * channels
    if len(raw) != h * (stride + 1):
        raise ValueError(f"the image data holds {len(raw)} bytes, not {h * (stride + 1)}")
    rows, previous = [], bytearray(stride)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError(f"row {y} has the unknown filter {kind}")
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(w)])
        previous = line
    return w, h, rows


def problems(path, width, height):
    try:
        w, h, rows = decode(path)
    except ValueError as error:
        return [str(error)]
    if (w, h) != (width, height):
        return [f"IHDR says {w} x {h}, not {width} x {height}"]
    dark = sum(1 for row in rows for pixel in row if sum(pixel) < 3 * 128)
    share = dark / (w * h)
    if not 0.01 < share < 0.5:
        return [f"{share:.3f} of the pixels are dark: no plot drawn"]
    return []


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    found = problems(path, width, height)
    for problem in found:
        print(f"{path}: {problem}")
    if not found:
        print(f"{path}: a whole PNG of {width} x {height}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
