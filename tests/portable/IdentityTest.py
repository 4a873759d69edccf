#!/usr/bin/env python3
"""rcfilter-cli of another machine against the x86-64 build: the mixed batch input, a table of
calc cases, the design tools' runs of design_cases.txt and every formula of the formula tests'
tables must give the same standard output, standard error and exit code, byte for byte, and
plot the same SVG file. Only the library's functions (sin, exp, ln, a power with a fractional
exponent, ...) may differ in the last place of a result.

Usage: IdentityTest.py [--text-arguments] X86-CLI OTHER-CLI SOURCE-DIR
--text-arguments: the other program receives its arguments as text (node), so formulas that are
no valid UTF-8 are left out."""
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile

args = sys.argv[1:]
text_arguments = args[:1] == ["--text-arguments"]
if text_arguments:
    args = args[1:]
x86, other, source = args[0], args[1], pathlib.Path(args[2])
if not pathlib.Path(x86).is_file():
    sys.exit(f"no x86-64 rcfilter-cli at {x86}: build the default preset first")

# Names whose value comes from the machine's mathematical library.
LIBRARY = re.compile(r"(?i)\b(cos|sin|tg|ctg|arccos|arcsin|arctg|arcctg|ch|sh|th|cth|arcch|"
                     r"arcsh|arcth|arccth|lg|ln|exp|log|atan)\b|\^")


def run(cli, args, stdin=b""):
    done = subprocess.run([cli, *args], input=stdin, capture_output=True, timeout=120)
    return done.returncode, done.stdout, done.stderr


def close(a, b):
    """Two outputs that differ only in the last places of their numbers."""
    pattern = rb"-?\d+(?:\.\d+)?(?:E[-+]\d+)?"
    if re.sub(pattern, b"#", a) != re.sub(pattern, b"#", b):
        return False
    for x, y in zip(re.findall(pattern, a), re.findall(pattern, b)):
        x, y = float(x), float(y)
        if abs(x - y) > 1e-13 * max(abs(x), abs(y), 1e-300):
            return False
    return True


def formulas():
    """(formula, arguments) of every table row that starts with a formula text."""
    row = re.compile(r'^\s*\{"((?:[^"\\]|\\.)*)",\s*(\{[^}]*\})?')
    for name in ("EvaluatorTest.cpp", "BuiltinsTest.cpp", "FormulaTest.cpp"):
        for line in (source / "tests/formula" / name).read_text(encoding="utf-8").splitlines():
            m = row.match(line)
            if not m:
                continue
            text = m.group(1).encode("utf-8").decode("unicode_escape").encode("latin-1")
            args = []
            if m.group(2):
                args = [a.strip() for a in m.group(2)[1:-1].split(",") if a.strip()]
                if not all(re.fullmatch(r"-?[\d.]+(e-?\d+)?", a) for a in args):
                    args = []
            yield text, args


failures = []
checked = 0


def compare(name, args, stdin=b"", loose=False):
    global checked
    checked += 1
    a, b = run(x86, args, stdin), run(other, args, stdin)
    if a == b:
        return
    if loose and a[0] == b[0] and close(a[1], b[1]) and close(a[2], b[2]):
        return
    failures.append(f"{name}: x86 {a!r:.300}\n  other {b!r:.300}")


batch = subprocess.run(["bash", str(source / "tests/cli/MixedBatch.sh")], capture_output=True,
                       check=True).stdout
compare("batch", ["batch"], batch)
for args in ["1 кОм 1 мкФ", "4.7 kohm 10 uf", "0 ohm 1 uf", "1e300 megohm 1e300 uf",
             "1e-300 ohm 1e-10 pf", "33 МОм 2.2 пФ", "-5 ohm 3 nf", "4,7 kohm 1 uf",
             "1e308 ohm 1e308 uf", "1e400 ohm 1 uf"]:
    compare(f"calc {args}", ["calc", *args.split()])

# The emulators start slowly: the runs go side by side.
WORKERS = min(8, os.cpu_count() or 2)


def design_cases():
    """The argument lists of design_cases.txt, the table the Windows parity test reads too."""
    for line in (source / "tests/portable/design_cases.txt").read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            yield line.split()


def first_difference(a, b):
    """Where two runs' results part: the stream and the first line that differs in it."""
    if a[0] != b[0]:
        return f"exit code {a[0]} on x86-64, {b[0]} here"
    for stream, x, y in (("stdout", a[1], b[1]), ("stderr", a[2], b[2]), ("SVG", a[3], b[3])):
        if x == y:
            continue
        if x is None or y is None:
            return f"the SVG was written by {'x86-64 only' if y is None else 'this build only'}"
        lines_x, lines_y = x.split(b"\n"), y.split(b"\n")
        for n, (p, q) in enumerate(zip(lines_x, lines_y), 1):
            if p != q:
                p, q = p.decode("utf-8", "replace"), q.decode("utf-8", "replace")
                return f"{stream} line {n}: x86-64 {p[:160]!r}, here {q[:160]!r}"
        return f"{stream}: {len(lines_x)} lines on x86-64, {len(lines_y)} here"
    return None


def compare_design(number, args, scratch):
    """One design run on both builds; a plot writes its file, and the files must be the same."""
    results = []
    for build, cli in (("x86", x86), ("other", other)):
        path = scratch / f"{number}-{build}.svg" if args[0] == "plot" else None
        rc, out, err = run(cli, [*args, "--out", str(path)] if path else args)
        svg = path.read_bytes() if path and path.exists() else None
        results.append((rc, out, err, svg))
    difference = first_difference(*results)
    if difference:
        failures.append(f"{' '.join(args)}: {difference}")


with tempfile.TemporaryDirectory(prefix="rcf-identity-") as scratch:
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        runs = [pool.submit(compare_design, i, args, pathlib.Path(scratch))
                for i, args in enumerate(design_cases())]
        for done in runs:
            done.result()
design_runs = len(runs)
checked += design_runs

jobs = []
seen = set()
for text, args in formulas():
    if (text, tuple(args)) in seen:
        continue
    seen.add((text, tuple(args)))
    # A formula that is no valid UTF-8 is refused alike; the arguments go as texts.
    formula = text.decode("utf-8", errors="surrogateescape")
    if text_arguments and formula.encode("utf-8", errors="replace") != text:
        continue
    loose = LIBRARY.search(formula) is not None
    jobs.append((formula, ["eval", "--", formula, *args], loose))
with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
    list(pool.map(lambda job: compare(f"eval {job[0]!r}", job[1], loose=job[2]), jobs))

for failure in failures:
    print("FAIL", failure)
print(f"{checked} runs compared ({design_runs} of the design tools), {len(failures)} differ")
sys.exit(1 if failures else 0)
