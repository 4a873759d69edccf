#!/usr/bin/env python3
"""rcfilter-cli plot: the files parse (SVG as XML, PNG by its header and size); the -3 dB point,
the phase at the cut-off and the tau marks sit where the axes put them, for the low-pass and the
high-pass; the texts are real text and none is cut off at the smallest size; a failed write
leaves the old file as it was. The marks are found by their colours; the axes' ranges are the
ones the command's help states. Usage: PlotTest.py PATH-TO-rcfilter-cli [svg-only]"""
import math
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import png_check  # noqa: E402

CLI = sys.argv[1]
PNG = len(sys.argv) < 3 or sys.argv[2] != "svg-only"
work = tempfile.mkdtemp()
failures = []
SVG = "{http://www.w3.org/2000/svg}"

RED, GREEN, PURPLE = "#ff0000", "#009900", "#800099"
GAIN_CURVE, PHASE_CURVE, FRAME = "#004dcc", "#cc6600", "#000000"


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args, limit=None):
    def limited():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    p = subprocess.run([CLI, "plot", *args], capture_output=True, preexec_fn=limited)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def svg_root(file):
    root = ET.parse(file).getroot()  # fails unless the file is well-formed XML
    check(root.tag == SVG + "svg", f"{file}: not an SVG document")
    return root


def frames(root):
    """The plot frames: black rectangles without fill, top to bottom, as (x, y, w, h)."""
    out = [tuple(float(r.get(k)) for k in ("x", "y", "width", "height"))
           for r in root.iter(SVG + "rect") if r.get("stroke") == FRAME and r.get("fill") == "none"]
    return sorted(out, key=lambda f: f[1])


def dot(root, colour):
    """The centre of the one filled mark of that colour."""
    found = [c for c in root.iter(SVG + "circle") if c.get("fill") == colour]
    check(len(found) == 1, f"expected one mark of colour {colour}, found {len(found)}")
    return (float(found[0].get("cx")), float(found[0].get("cy"))) if found else (0, 0)


def curve_at(root, colour, x):
    """The y of the polyline of that colour at x, by linear interpolation."""
    line = next(p for p in root.iter(SVG + "polyline") if p.get("stroke") == colour)
    pts = [tuple(map(float, xy.split(","))) for xy in line.get("points").split()]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0) if x1 > x0 else y0
    return None


def texts(root):
    return [t for t in root.iter(SVG + "text")]


def near(a, b, tolerance, what):
    check(abs(a - b) <= tolerance, f"{what}: {a} where {b} was expected")


def read_png(file):
    """(width, height, rows of RGB tuples) of an 8-bit RGBA or RGB PNG."""
    try:
        return png_check.decode(file)
    except ValueError as error:
        check(False, f"{file}: {error}")
        return 0, 0, []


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
    for high in (False, True):
        kind = "high-pass" if high else "low-pass"
        flt = ["--filter", "high"] if high else []
        # Bode: the -3 dB point at the middle of the log axis (the cut-off, three decades either
        # side) and at -3.01 dB on the +5..-65 dB axis; the gain curve passes through it.
        svg = os.path.join(work, "bode.svg")
        code, out, err = run("1", "kohm", "1", "uf", "--out", svg, *extra, *flt)
        check(code == 0 and out == "" and err == "", f"bode {kind} {size}: exit {code} {err}")
        root = svg_root(svg)
        check(root.get("viewBox") == f"0 0 {width} {height}", f"bode {size}: viewBox")
        gain, phase = frames(root)
        x, y = dot(root, RED)
        near(x, gain[0] + gain[2] / 2, 0.01, f"bode {kind} {size}: -3 dB point x")
        near(y, gain[1] + gain[3] * (5 - MINUS_3_DB) / 70, 0.01, f"bode {kind} {size}: -3 dB y")
        near(curve_at(root, GAIN_CURVE, x), y, 0.5, f"bode {kind} {size}: gain at the cut-off")
        # A decade on the far side of the cut-off the gain is -20.04 dB; there the phase is
        # -84.29 degrees on the low-pass's 0..-90 axis, +5.71 on the high-pass's +90..0.
        far = gain[0] + gain[2] * (2 / 6 if high else 4 / 6)
        near(curve_at(root, GAIN_CURVE, far), gain[1] + gain[3] * (5 + 10 * math.log10(101)) / 70,
             0.5, f"bode {kind} {size}: gain a decade beyond the cut-off")
        beyond = 90 - math.degrees(math.atan(10)) if high else math.degrees(math.atan(10))
        near(curve_at(root, PHASE_CURVE, gain[0] + gain[2] * 4 / 6),
             phase[1] + phase[3] * (90 - beyond if high else beyond) / 90, 0.5,
             f"bode {kind} {size}: phase a decade above")
        near(curve_at(root, PHASE_CURVE, x), phase[1] + phase[3] / 2, 0.5,
             f"bode {kind} {size}: 45 degrees at the cut-off")
        # The texts are text: the title names the filter and the window's frequency text.
        words = " ".join(t.text or "" for t in texts(root))
        check(("RC-ФВЧ" if high else "RC-ФНЧ") in words and "159.236 Гц" in words,
              f"bode {kind} {size}: texts {words[:80]!r}")
        check("f = 1/(2·3.14·R·C), на 0.05 % выше 1/(2πRC)" in words, "bode: the formula")

    if PNG:
        # Bode, PNG: the same picture in pixels; its red mark where the SVG's is.
        png = os.path.join(work, "bode.png")
        check(run("1", "kohm", "1", "uf", "--out", png, *extra)[0] == 0, f"bode png {size}")
        run("1", "kohm", "1", "uf", "--out", svg, *extra)
        x, y = dot(svg_root(svg), RED)
        w, h, rows = read_png(png)
        check((w, h) == (width, height), f"bode png {size}: size {w}x{h}")
        px, py = png_dot(rows, (255, 0, 0))
        near(px, x, 1, f"bode png {size}: -3 dB point x")
        near(py, y, 1, f"bode png {size}: -3 dB point y")

    # Step: tau at 1/5 of the time axis, 3 tau at 3/5 and 5 tau at the end, at 63.2 %, 95.0 %
    # and 99.3 % of the charge, or 36.8 %, 5.0 % and 0.7 % of the voltage across R.
    for high in (False, True):
        svg = os.path.join(work, "step.svg")
        check(run("4.7", "kohm", "10", "uf", "--kind", "step", "--out", svg, *extra,
                  *(["--filter", "high"] if high else []))[0] == 0, "step")
        root = svg_root(svg)
        (frame,) = frames(root)
        for colour, k in ((RED, 1), (GREEN, 3), (PURPLE, 5)):
            x, y = dot(root, colour)
            level = math.exp(-k) if not high else 1 - math.exp(-k)
            near(x, frame[0] + frame[2] * k / 5, 0.01, f"step {size} high={high}: {k} tau x")
            near(y, frame[1] + frame[3] * level, 0.01, f"step {size} high={high}: {k} tau y")
            near(curve_at(root, GAIN_CURVE, x), y, 0.5, f"step {size}: curve at {k} tau")
    if PNG:
        png = os.path.join(work, "step.PNG")
        run("4.7", "kohm", "10", "uf", "--kind", "step", "--out", svg, *extra)
        check(run("4.7", "kohm", "10", "uf", "--kind", "step", "--out", png, *extra)[0] == 0,
              "step")
        w, h, rows = read_png(png)
        check((w, h) == (width, height), f"step png {size}: size")
        x, y = dot(svg_root(svg), RED)
        near(png_dot(rows, (255, 0, 0))[0], x, 1, f"step png {size}: tau x")
        near(png_dot(rows, (255, 0, 0))[1], y, 1, f"step png {size}: tau y")

# The time axis reads in engineering units (1 kOhm with 1 pF: tau is 1 ns), and at the smallest
# size no text runs off the picture (widths estimated generously from the characters).
svg = os.path.join(work, "small.svg")
check(run("1k", "1p", "--kind", "step", "--size", "300x200", "--out", svg)[0] == 0, "small")
root = svg_root(svg)
words = [t.text for t in texts(root)]
for tick in ("0", "1 нс", "2 нс", "3 нс", "4 нс", "5 нс"):
    check(tick in words, f"small step: no tick {tick!r} in {words}")
check(any(w.startswith("5τ = 5 нс") for w in words), f"small step: no 5 tau label in {words}")
for kind in ("step", "bode"):
    run("1k", "1p", "--kind", kind, "--size", "300x200", "--out", svg)
    for t in texts(svg_root(svg)):
        if t.get("transform"):
            continue
        size, x, y = float(t.get("font-size")), float(t.get("x")), float(t.get("y"))
        w = len(t.text) * size * 0.62
        left = {"start": x, "middle": x - w / 2, "end": x - w}[t.get("text-anchor")]
        check(left >= 0 and left + w <= 300 and y - size >= 0 and y <= 200,
              f"{kind} 300x200: {t.text!r} at {left:.1f}..{left + w:.1f}, {y:.1f} is cut off")

# Engineering notation and the window's form give the same picture.
a, b = os.path.join(work, "a.svg"), os.path.join(work, "b.svg")
run("4k7", "100n", "--out", a)
run("4.7", "kohm", "100", "nf", "--out", b)
check(open(a, "rb").read() == open(b, "rb").read(), "4k7 100n differs from 4.7 kohm 100 nf")

# A failed write leaves the old file as it was and nothing beside it: over the file size limit
# (the PNG or SVG is larger than 8 KiB), and into a folder that does not exist.
for name in ("old.png", "old.svg"):
    if name.endswith(".png") and not PNG:
        continue
    target = os.path.join(work, "keep-" + name[-3:], name)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(b"the old picture")
    got = run("1", "kohm", "1", "uf", "--out", target, limit=8192)
    check(got[0] == 2 and got[2].startswith(f"rcfilter-cli: cannot write '{target}'"),
          f"{name} over the size limit: {got}")
    check(open(target, "rb").read() == b"the old picture", f"{name}: the old file was changed")
    check(os.listdir(os.path.dirname(target)) == [name], f"{name}: left {os.listdir(os.path.dirname(target))}")
    check(run("1", "kohm", "1", "uf", "--out", target)[0] == 0, f"{name}: no write without limit")
    check(open(target, "rb").read() != b"the old picture", f"{name}: not replaced")

# Failures: the window's error text for a zero time constant; bad input; wrong usage.
out_file = os.path.join(work, "x.svg")
for args, code, first in (
        (["0", "kohm", "1", "uf"], 1, "Ошибка вычисления в элементе MathParser"),
        (["1e300", "megohm", "1e300", "uf"], 1, "Ошибка вычисления в элементе MathParser"),
        (["-1", "kohm", "1", "uf"], 2,
         "rcfilter-cli: a negative time constant (-0.001 сек) has no response to draw"),
        (["1", "kohm", "1", "ohm"], 2,
         "rcfilter-cli: capacitance: no unit: '1 ohm' (its last word is no unit of capacitance)"),
        (["1", "kohm"], 2, "rcfilter-cli: resistance: no unit: '1' (write 4.7 kohm, 4k7 or 4.7 kΩ)"),
        (["1m", "1u"], 2, "rcfilter-cli: resistance: ambiguous: '1m' (a lone 'm' is milli or "
                          "mega: write M or meg for megohms)"),
        (["1e4932", "kohm", "1", "uf"], 2,
         "rcfilter-cli: resistance: out of range: '1e4932 kohm' (beyond the doubles)"),
        (["\x1b]0;t\x07", "1u"], 2, "rcfilter-cli: resistance: not a number: '\\e]0;t\\a'"),
        (["1"], 64, "rcfilter-cli: expected R [RUNIT] C [CUNIT]"),
        (["--out"], 64, "rcfilter-cli: --out needs FILE"),
        (["1", "kohm", "1", "uf", "--kind", "nyquist"], 64,
         "rcfilter-cli: --kind is bode or step, not 'nyquist'"),
        (["1", "kohm", "1", "uf", "--filter", "band"], 64,
         "rcfilter-cli: --filter is low or high, not 'band'"),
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
    wanted = "rcfilter-cli: cannot write" if PNG or name.endswith(".svg") else "rcfilter-cli: cannot draw"
    check(got[0] == 2 and got[2].startswith(wanted), f"{name}: {got}")

# A replaced file keeps its permission bits, whatever the umask; a new one gets the usual ones.
for mode in (0o600, 0o640, 0o604):
    target = os.path.join(work, f"mode-{mode:o}.svg")
    with open(target, "wb") as f:
        f.write(b"old")
    os.chmod(target, mode)
    check(run("1", "kohm", "1", "uf", "--out", target)[0] == 0, f"mode {mode:o}: not written")
    got = os.stat(target).st_mode & 0o7777
    check(got == mode and open(target, "rb").read() != b"old", f"mode {mode:o}: became {got:o}")
fresh = os.path.join(work, "fresh.svg")
old_umask = os.umask(0o027)
try:
    run("1", "kohm", "1", "uf", "--out", fresh)
finally:
    os.umask(old_umask)
check(os.stat(fresh).st_mode & 0o777 == 0o640, f"a new file under umask 027: {os.stat(fresh).st_mode:o}")

# The new file reaches the disk before it replaces the old one, and the folder's entry after
# (seen through strace where it is installed and allowed to trace).
strace = shutil.which("strace")
traced = os.path.join(work, "trace.txt")
target = os.path.join(work, "synced.svg")
if strace and subprocess.run([strace, "-o", traced, "-e", "trace=openat,fsync,fdatasync,rename",
                              CLI, "plot", "1", "kohm", "1", "uf", "--out", target],
                             capture_output=True).returncode == 0:
    calls, fds = [], {}
    for line in open(traced):
        m = re.match(r'(\w+)\((.*)\)\s+= (-?\d+)', line)
        if not m:
            continue
        name, args, result = m.group(1), m.group(2), int(m.group(3))
        if name == "openat" and result >= 0:
            fds[result] = args.split('"')[1]
        elif name in ("fsync", "fdatasync"):
            calls.append(("sync", fds.get(int(args), "?")))
        elif name == "rename":
            calls.append(("rename", args.split('"')[1], args.split('"')[3]))
    renames = [i for i, c in enumerate(calls) if c[0] == "rename" and c[2] == target]
    check(len(renames) == 1, f"synced: renames {calls}")
    if renames:
        i, temporary = renames[0], calls[renames[0]][1]
        check(("sync", temporary) in calls[:i], f"synced: the new file is not synced first: {calls}")
        check(("sync", work) in calls[i + 1:], f"synced: the folder is not synced after: {calls}")
else:
    print("strace is missing or may not trace here: the sync order is not checked")

# Only a PNG loads cairo and what it needs: calc and an SVG plot start without them.
def loaded(*args):
    env = dict(os.environ, LD_DEBUG="files")
    p = subprocess.run([CLI, *args], capture_output=True, env=env)
    return p.returncode, re.findall(r"file=(\S+) \[0\];\s+needed by|file=(\S+) \[0\];\s+dynamically loaded",
                                    p.stderr.decode(errors="replace"))

heavy = ("libcairo", "libfontconfig", "libfreetype", "libpng", "libpixman", "libz.")
for args, wanted in ((["calc", "1", "kohm", "1", "uf"], False),
                     (["plot", "1", "kohm", "1", "uf", "--out", os.path.join(work, "l.svg")], False),
                     (["plot", "1", "kohm", "1", "uf", "--out", os.path.join(work, "l.png")], PNG)):
    code, found = loaded(*args)
    names = [a or b for a, b in found]
    some = [n for n in names if any(os.path.basename(n).startswith(h) for h in heavy)]
    check(code == 0 and names, f"{args[0]}: no loader report ({code})")
    check(bool(some) == wanted, f"{' '.join(args[:1] + args[-1:])}: loads {some or 'none of them'}")

# Under a source and a load: the loaded cut-off (worked out in exact fractions, with 3.14) at the
# middle of the axis, the curve standing the divider's gain lower, which the subtitle gives in dB;
# the step plot's tau mark is the loaded time constant.
for high, cutoff, gain, tau in ((False, "883.034", 0.819672131147541, "180.3 мкс"),
                                (True, "804.501", 0.6968641114982579, "197.9 мкс")):
    flt = ["--filter", "high"] if high else []
    svg = os.path.join(work, "loaded.svg")
    code, _, err = run("1.6k", "100n", "--source", "600R", "--load", "10k", "--out", svg, *flt)
    check(code == 0 and err == "", f"loaded bode high={high}: exit {code} {err}")
    root = svg_root(svg)
    gain_frame, _ = frames(root)
    words = " ".join(t.text or "" for t in texts(root))
    pass_db = 20 * math.log10(gain)
    shown = f"{pass_db:.2f}".replace("-", "−")
    band = "усиление в полосе" if high else "усиление на постоянном токе"
    check(f"частота среза {cutoff} Гц" in words and f"с нагрузкой, {band} {shown} дБ" in words,
          f"loaded bode high={high}: texts {words[:200]!r}")
    x, y = dot(root, RED)
    near(x, gain_frame[0] + gain_frame[2] / 2, 0.01, f"loaded bode high={high}: -3 dB x")
    near(y, gain_frame[1] + gain_frame[3] * (5 - pass_db - MINUS_3_DB) / 70, 0.01,
         f"loaded bode high={high}: -3 dB below the pass gain")
    # Three decades into the pass band the curve is at the pass gain to within 0.0001 dB.
    edge = gain_frame[0] + (gain_frame[2] - 0.01 if high else 0.01)
    near(curve_at(root, GAIN_CURVE, edge), gain_frame[1] + gain_frame[3] * (5 - pass_db) / 70,
         0.05, f"loaded bode high={high}: the pass band")
    code, _, _ = run("1.6k", "100n", "--source", "600R", "--load", "10k", "--kind", "step",
                     "--out", svg, *flt)
    words = " ".join(t.text or "" for t in texts(svg_root(svg)))
    check(code == 0 and f"τ = {tau}" in words, f"loaded step high={high}: {words[:300]!r}")
code, _, err = run("1k", "1u", "--load", "10", "--out", os.path.join(work, "x.svg"))
check(code == 2 and err.startswith("rcfilter-cli: load resistance: no unit"), f"--load 10: {err}")

# With tolerances: the region between the corners' responses is shaded and holds the nominal
# curve; the cut-off's range (exact fractions: 861.665 to 1164.003 Hz for 1.6 kOhm, 100 nF, 5 %
# and 10 %) is a strip at the foot of both panels and a text.
SHADE, BAND_MARK = "#ccddff", "#336699"


def polygons(root, colour):
    return [[tuple(map(float, xy.split(","))) for xy in p.get("points").split()]
            for p in root.iter(SVG + "polygon") if p.get("fill") == colour]


def inside(polygon, x, y):
    """Whether (x, y) lies inside the polygon (even-odd crossings)."""
    crossings = 0
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            crossings += 1
    return crossings % 2 == 1


for high in (False, True):
    flt = ["--filter", "high"] if high else []
    svg = os.path.join(work, "band.svg")
    code, _, err = run("1.6k", "100n", "--tol-r", "5", "--tol-c", "10", "--out", svg, *flt)
    check(code == 0 and err == "", f"band high={high}: exit {code} {err}")
    root = svg_root(svg)
    gain_frame, phase_frame = frames(root)
    shades = polygons(root, SHADE)
    check(len(shades) == 2, f"band high={high}: {len(shades)} shaded regions")
    for shade, colour, name in zip(shades, (GAIN_CURVE, PHASE_CURVE), ("gain", "phase")):
        for share in (0.3, 0.5, 0.55, 0.7):
            x = gain_frame[0] + gain_frame[2] * share
            y = curve_at(root, colour, x)
            check(inside(shade, x, y), f"band high={high}: {name} curve outside the band at {share}")
            # The corners are at most 10 % from the cut-off: the band is narrow, 2 dB or 10
            # degrees around the curve at most.
            reach = 2 / 70 * gain_frame[3] if name == "gain" else 10 / 90 * phase_frame[3]
            check(not inside(shade, x, y - reach) and not inside(shade, x, y + reach),
                  f"band high={high}: {name} band too wide at {share}")
    strips = polygons(root, BAND_MARK)
    check(len(strips) == 2, f"band high={high}: {len(strips)} range strips")
    fc = 1 / (2 * 3.14 * 1600 * 100e-9)
    for strip, frame in zip(strips, (gain_frame, phase_frame)):
        xs = sorted(x for x, _ in strip)
        near(xs[0], frame[0] + frame[2] * (3 + math.log10(861.664874403728 / fc)) / 6, 0.01,
             f"band high={high}: the range's low end")
        near(xs[-1], frame[0] + frame[2] * (3 + math.log10(1164.00342682609 / fc)) / 6, 0.01,
             f"band high={high}: the range's high end")
        near(max(y for _, y in strip), frame[1] + frame[3], 0.01, f"band high={high}: strip foot")
    words = " ".join(t.text or "" for t in texts(root))
    check("частота среза: 861.7 Гц … 1.164 кГц" in words, f"band high={high}: range text")
    # The step response: the shade holds the curve between 0 and 5 tau.
    code, _, _ = run("1.6k", "100n", "--tol-r", "5", "--tol-c", "10", "--kind", "step", "--out",
                     svg, *flt)
    root = svg_root(svg)
    (frame,) = frames(root)
    (shade,) = polygons(root, SHADE) or [[]]
    for share in (0.1, 0.2, 0.5):
        x = frame[0] + frame[2] * share
        check(shade and inside(shade, x, curve_at(root, GAIN_CURVE, x)),
              f"step band high={high}: the curve outside the band at {share}")
code, _, err = run("1k", "1u", "--tol-r", "60", "--out", os.path.join(work, "x.svg"))
check(code == 2 and "--tol-r: not a percentage" in err, f"--tol-r 60: {err}")
# Without tolerances nothing is shaded.
run("1k", "1u", "--out", os.path.join(work, "plain.svg"))
check(not polygons(svg_root(os.path.join(work, "plain.svg")), SHADE), "a band without tolerances")

for f in failures:
    print("FAIL:", f)
print(f"{'no' if not failures else len(failures)} failures")
sys.exit(1 if failures else 0)
