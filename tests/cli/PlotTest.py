#!/usr/bin/env python3
"""rcfilter-cli plot: the files parse (SVG as XML, PNG by its header and size), and the -3 dB
point and the tau marks sit where the axes put them. The marks are found by their colours; the
axes' ranges are the ones the command's help states. Usage: PlotTest.py PATH-TO-rcfilter-cli"""
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

CLI = sys.argv[1]
work = tempfile.mkdtemp()
failures = []

RED, GREEN = "rgb(100%,0%,0%)", "rgb(0%,60%,0%)"
GAIN_CURVE, PHASE_CURVE, FRAME = "rgb(0%,30%,80%)", "rgb(80%,40%,0%)", "rgb(0%,0%,0%)"


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    p = subprocess.run([CLI, "plot", *args], capture_output=True)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def style(path, key):
    m = re.search(key + r":([^;]*)", path.get("style", "").replace(" ", ""))
    return m.group(1) if m else None


def points(path):
    numbers = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?", path.get("d"))]
    return list(zip(numbers[0::2], numbers[1::2]))


def svg_paths(file):
    root = ET.parse(file).getroot()  # fails unless the file is well-formed XML
    check(root.tag == "{http://www.w3.org/2000/svg}svg", f"{file}: not an SVG document")
    return root, [p for p in root.iter("{http://www.w3.org/2000/svg}path") if p.get("style")]


def frames(paths):
    """The plot frames: black rectangles without fill, top to bottom, as (x, y, w, h)."""
    out = []
    for p in paths:
        if style(p, "stroke") == FRAME and style(p, "fill") == "none":
            pts = points(p)
            xs, ys = [x for x, _ in pts], [y for _, y in pts]
            out.append((min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))
    return sorted(out, key=lambda f: f[1])


def dot(paths, colour):
    """The centre of the one filled mark of that colour."""
    found = [p for p in paths if style(p, "fill") == colour]
    check(len(found) == 1, f"expected one mark of colour {colour}, found {len(found)}")
    pts = points(found[0])
    xs, ys = [x for x, _ in pts], [y for _, y in pts]
    return (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2


def curve_at(paths, colour, x):
    """The y of the polyline of that colour at x, by linear interpolation."""
    pts = points(next(p for p in paths if style(p, "stroke") == colour))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0) if x1 > x0 else y0
    return None


def near(a, b, tolerance, what):
    check(abs(a - b) <= tolerance, f"{what}: {a} where {b} was expected")


def read_png(file):
    """(width, height, rows of RGBA tuples) of an 8-bit RGBA or RGB PNG."""
    data = open(file, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{file}: no PNG signature")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        check(zlib.crc32(kind + body) == struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0],
              f"{file}: bad CRC in {kind}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    check(depth == 8 and colour in (2, 6), f"{file}: unexpected pixel format")
    channels = 4 if colour == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def png_dot(rows, rgb):
    """The centre of the pixels of exactly that colour."""
    found = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p == rgb]
    check(len(found) > 10, f"too few pixels of colour {rgb}")
    if not found:
        return (0, 0)
    return (sum(x for x, _ in found) / len(found) + 0.5, sum(y for _, y in found) / len(found) + 0.5)


MINUS_3_DB = -10 * math.log10(2)

for size in (None, "1000x400"):
    extra = ["--size", size] if size else []
    width, height = (800, 600) if size is None else (1000, 400)
    # Bode, SVG: the -3 dB point at the middle of the log axis (the cut-off, three decades either
    # side) and at -3.01 dB on the +5..-65 dB axis; the gain curve passes through it.
    svg = os.path.join(work, "bode.svg")
    code, out, err = run("1", "kohm", "1", "uf", "--out", svg, *extra)
    check(code == 0 and out == "" and err == "", f"bode {size}: exit {code} {err}")
    root, paths = svg_paths(svg)
    check(root.get("viewBox") == f"0 0 {width} {height}", f"bode {size}: viewBox")
    gain, phase = frames(paths)
    x, y = dot(paths, RED)
    near(x, gain[0] + gain[2] / 2, 0.01, f"bode {size}: -3 dB point x")
    near(y, gain[1] + gain[3] * (5 - MINUS_3_DB) / 70, 0.01, f"bode {size}: -3 dB point y")
    near(curve_at(paths, GAIN_CURVE, x), y, 0.5, f"bode {size}: gain curve at the cut-off")
    # A decade above the cut-off the gain is -20.04 dB; on the phase axis (0..-90) -84.29 degrees.
    x10 = gain[0] + gain[2] * 4 / 6
    near(curve_at(paths, GAIN_CURVE, x10), gain[1] + gain[3] * (5 + 10 * math.log10(101)) / 70,
         0.5, f"bode {size}: gain a decade above")
    near(curve_at(paths, PHASE_CURVE, x10), phase[1] + phase[3] * math.degrees(math.atan(10)) / 90,
         0.5, f"bode {size}: phase a decade above")
    near(curve_at(paths, PHASE_CURVE, x), phase[1] + phase[3] / 2, 0.5, f"bode {size}: -45 degrees")

    # Bode, PNG: the same picture in pixels; its red mark where the SVG's is.
    png = os.path.join(work, "bode.png")
    check(run("1", "kohm", "1", "uf", "--out", png, *extra)[0] == 0, f"bode png {size}")
    w, h, rows = read_png(png)
    check((w, h) == (width, height), f"bode png {size}: size {w}x{h}")
    px, py = png_dot(rows, (255, 0, 0))
    near(px, x, 1, f"bode png {size}: -3 dB point x")
    near(py, y, 1, f"bode png {size}: -3 dB point y")

    # Step: tau at 1/5 of the time axis and 63.2 % of the charge, 3 tau at 3/5 and 95.0 %.
    svg = os.path.join(work, "step.svg")
    check(run("4.7", "kohm", "10", "uf", "--kind", "step", "--out", svg, *extra)[0] == 0, "step")
    _, paths = svg_paths(svg)
    (frame,) = frames(paths)
    for colour, k in ((RED, 1), (GREEN, 3)):
        x, y = dot(paths, colour)
        near(x, frame[0] + frame[2] * k / 5, 0.01, f"step {size}: {k} tau x")
        near(y, frame[1] + frame[3] * math.exp(-k), 0.01, f"step {size}: {k} tau y")
        near(curve_at(paths, GAIN_CURVE, x), y, 0.5, f"step {size}: curve at {k} tau")
    png = os.path.join(work, "step.PNG")
    check(run("4.7", "kohm", "10", "uf", "--kind", "step", "--out", png, *extra)[0] == 0, "step")
    w, h, rows = read_png(png)
    check((w, h) == (width, height), f"step png {size}: size")
    x, y = dot(paths, RED)
    near(png_dot(rows, (255, 0, 0))[0], x, 1, f"step png {size}: tau x")
    near(png_dot(rows, (255, 0, 0))[1], y, 1, f"step png {size}: tau y")

# Failures: the window's error text for a zero time constant; bad input; wrong usage.
out_file = os.path.join(work, "x.svg")
for args, code, first in (
        (["0", "kohm", "1", "uf"], 1, "Ошибка вычисления в элементе MathParser"),
        (["1e300", "megohm", "1e300", "uf"], 1, "Ошибка вычисления в элементе MathParser"),
        (["-1", "kohm", "1", "uf"], 2,
         "rcfilter-cli: a negative time constant (-0.001 сек) has no response to draw"),
        (["1", "kohm", "1", "F"], 2, "rcfilter-cli: unknown capacitance unit: 'F'"),
        (["1", "kohm", "1"], 64, "rcfilter-cli: expected R RUNIT C CUNIT"),
        (["--out"], 64, "rcfilter-cli: --out needs FILE"),
        (["1", "kohm", "1", "uf", "--kind", "nyquist"], 64,
         "rcfilter-cli: --kind is bode or step, not 'nyquist'"),
        (["1", "kohm", "1", "uf", "--size", "100x600"], 64,
         "rcfilter-cli: --size is WxH, each from 200 to 4000"),
        (["1", "kohm", "1", "uf", "--size", "800"], 64,
         "rcfilter-cli: --size is WxH, each from 200 to 4000")):
    got = run(*args, *([] if "--out" in args else ["--out", out_file]))
    check(got[0] == code and got[2].split("\n")[0] == first, f"plot {args}: {got}")
    check(not os.path.exists(out_file), f"plot {args}: wrote a file")
got = run("1", "kohm", "1", "uf")
check(got[0] == 64 and got[2].startswith("rcfilter-cli: missing --out FILE"), f"no --out: {got}")
got = run("1", "kohm", "1", "uf", "--out", os.path.join(work, "x.pdf"))
check(got[0] == 64 and "must end in .svg or .png" in got[2], f"pdf: {got}")
for name in ("no/such/dir/x.svg", "no/such/dir/x.png"):
    got = run("1", "kohm", "1", "uf", "--out", os.path.join(work, name))
    check(got[0] == 2 and got[2].startswith("rcfilter-cli: cannot write"), f"{name}: {got}")

for f in failures:
    print("FAIL:", f)
print(f"{'no' if not failures else len(failures)} failures")
sys.exit(1 if failures else 0)
