#!/usr/bin/env python3
"""rcfilter-cli solve with part types, --within and combined parts, checked against a brute force
of its own: every pair or combination of the series (the part types typed here once more) is
tried, screened in floating point and the best ones ranked in exact fractions, and the tool's
answer must be as good as the best. Every JSON printed is valid against the schema.
Usage: DesignTest.py PATH-TO-rcfilter-cli PATH-TO-SCHEMA"""
import json
import os
import subprocess
import sys
from fractions import Fraction

import jsonschema

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from solve_expected import SERIES  # noqa: E402  (the series typed apart from the tool)

CLI = sys.argv[1]
with open(sys.argv[2], encoding="utf-8") as f:
    VALIDATOR = jsonschema.Draft202012Validator(json.load(f))
failures = []
PI = Fraction(314, 100)

# name: (series, tolerance, lowest, highest, cost rank)
R_TYPES = {"thick": ("E24", Fraction(5, 100), Fraction(1), Fraction(10 ** 7), 1),
           "metal": ("E96", Fraction(1, 100), Fraction(10), Fraction(10 ** 6), 2),
           "precision": ("E192", Fraction(1, 1000), Fraction(10), Fraction(10 ** 6), 3)}
C_TYPES = {"x7r": ("E6", Fraction(10, 100), Fraction(1, 10 ** 10), Fraction(1, 10 ** 5), 1),
           "c0g": ("E12", Fraction(5, 100), Fraction(1, 10 ** 12), Fraction(1, 10 ** 7), 2),
           "film": ("E12", Fraction(5, 100), Fraction(1, 10 ** 9), Fraction(1, 10 ** 5), 2),
           "c0g1": ("E24", Fraction(1, 100), Fraction(1, 10 ** 11), Fraction(1, 10 ** 8), 3),
           "pp1": ("E24", Fraction(1, 100), Fraction(1, 10 ** 9), Fraction(1, 10 ** 6), 4),
           "electrolytic": ("E6", Fraction(20, 100), Fraction(1, 10 ** 6), Fraction(1, 100), 1)}


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    p = subprocess.run([CLI, "solve", "--json", *args], capture_output=True)
    j = json.loads(p.stdout.decode())
    for e in list(VALIDATOR.iter_errors(j))[:3]:
        failures.append(f"solve {' '.join(args)}: schema: {e.message}")
    return p.returncode, j


def values(series, low, high):
    """Every standard value of the series from low to high, exactly."""
    digits, mantissas = SERIES[series]
    out = []
    for d in range(-13, 12):
        for v in mantissas:
            x = v * Fraction(10) ** (d - digits + 1)
            if low <= x <= high:
                out.append(x)
    return out


def cutoff(r, c):
    return 1 / (2 * PI * r * c)


def value(component):
    return Fraction(component["value"])


def exact_of(component, kind):
    """A component's exact value from its text and unit, as the window reads it."""
    exps = {"Ом": 0, "кОм": 3, "МОм": 6, "пФ": -12, "нФ": -9, "мкФ": -6}
    return Fraction(component["text"]) * Fraction(10) ** exps[component["unit"]]


def worst(r, c, tr, tc, f):
    corners = [cutoff(r * (1 + a), c * (1 + b)) for a in (-tr, tr) for b in (-tc, tc)]
    return max(abs(x / f - 1) for x in corners), min(corners), max(corners)


# Designs to a tolerance ------------------------------------------------------------------------
def best_design(f, p, rt, ct, r_given=None, c_given=None, tol_r=0, tol_c=0):
    """The pair with the smallest worst case for a pair of types, R in 1k..100k preferred:
    (misses, outside the preferred R, worst, r, c), or None. Every pair is tried; the corners'
    cut-offs fall as R * C grows, so the worst case is the larger of the outer two."""
    rs, tr = ([r_given], tol_r) if rt is None else (values(R_TYPES[rt][0], *R_TYPES[rt][2:4]),
                                                      R_TYPES[rt][1])
    cs, tc = ([c_given], tol_c) if ct is None else (values(C_TYPES[ct][0], *C_TYPES[ct][2:4]),
                                                      C_TYPES[ct][1])
    k = 1 / (2 * 3.14 * float(f))
    high, low = k / ((1 - float(tr)) * (1 - float(tc))), k / ((1 + float(tr)) * (1 + float(tc)))
    limit = float(p) * (1 + 1e-9)
    csf = [float(c) for c in cs]
    screened = []
    for i, r in enumerate(rs):
        rf, notpref = float(r), not 1000 <= r <= 100000
        for j, cf in enumerate(csf):
            w = max(high / (rf * cf) - 1, 1 - low / (rf * cf))
            screened.append((w > limit, notpref, w, i, j))
    if not screened:
        return None
    top = min(screened)
    near = [s for s in screened if s[:2] == top[:2] and s[2] <= top[2] * (1 + 1e-6) + 1e-12]
    ranked = []
    for _, _, _, i, j in near:
        r, c = rs[i], cs[j]
        w = worst(r, c, tr, tc, f)[0]
        ranked.append((w > p, not (1000 <= r <= 100000), w, r, c))
    return min(ranked)


def check_within(args, f, p, r_given=None, c_given=None, tol_r=0, tol_c=0):
    f, p = Fraction(f), Fraction(p) / 100
    rc, j = run("--f", str(float(f)), "--within", str(float(p * 100)), *args)
    what = f"solve --f {float(f)} --within {float(p * 100)} {' '.join(args)}"
    rts = [None] if r_given is not None else list(R_TYPES)
    cts = [None] if c_given is not None else list(C_TYPES)
    best = {}
    for rt in rts:
        for ct in cts:
            b = best_design(f, p, rt, ct, r_given, c_given, tol_r, tol_c)
            if b:
                best[(rt, ct)] = b
    fitting = {k: b for k, b in best.items() if not b[0]}
    designs = j.get("designs", [])
    cost = lambda k: (R_TYPES[k[0]][4] if k[0] else 0) + (C_TYPES[k[1]][4] if k[1] else 0)
    if fitting:
        check(rc == 0, f"{what}: exit {rc}")
        want = sorted(fitting, key=lambda k: (cost(k), fitting[k][2]))
        got = [(d["r_type"], d["c_type"]) for d in designs]
        check(sorted(got) == sorted(want), f"{what}: types {got}, want {want}")
        costs = [cost(k) for k in got]
        check(costs == sorted(costs), f"{what}: not cheapest first: {costs}")
    else:
        check(rc == 1 and len(designs) == 1, f"{what}: exit {rc}, {len(designs)} designs")
        closest = min(best.values(), key=lambda b: b[2])
        check(not designs or abs(Fraction(designs[0]["worst_deviation"]) - closest[2]) <=
              closest[2] * Fraction(1, 10 ** 9), f"{what}: not the closest")
    for d in designs:
        k = (d["r_type"], d["c_type"])
        r, c = exact_of(d["pair"]["r"], "r"), exact_of(d["pair"]["c"], "c")
        tr = R_TYPES[k[0]][1] if k[0] else tol_r
        tc = C_TYPES[k[1]][1] if k[1] else tol_c
        w, low, high = worst(r, c, tr, tc, f)
        tag = f"{what} {k}"
        # The reported worst case is the pair's, and no pair of those types does better.
        check(abs(Fraction(d["worst_deviation"]) - w) <= w * Fraction(1, 10 ** 9), f"{tag}: worst")
        check(abs(Fraction(d["worst"]["low"]) / low - 1) < Fraction(1, 10 ** 12) and
              abs(Fraction(d["worst"]["high"]) / high - 1) < Fraction(1, 10 ** 12), f"{tag}: band")
        check(d["fits"] == (w <= p), f"{tag}: fits")
        if d["fits"]:
            check(f * (1 - p) <= low and high <= f * (1 + p), f"{tag}: a corner leaves ±{p}")
        b = best.get(k)
        check(b is not None and (b[0], b[1]) == (not d["fits"], not d["pair"]["preferred"]) and
              w <= b[2] * (1 + Fraction(1, 10 ** 9)), f"{tag}: {r} {c} worse than {b}")
        if k[0]:
            check(R_TYPES[k[0]][2] <= r <= R_TYPES[k[0]][3], f"{tag}: R outside its type")
        if k[1]:
            check(C_TYPES[k[1]][2] <= c <= C_TYPES[k[1]][3], f"{tag}: C outside its type")
        check(d["pair"].get("electrolytic", False) == (k[1] == "electrolytic"),
              f"{tag}: electrolytic mark")


check_within([], "1000", "3")
check_within([], "1000", "12")
check_within([], "0.5", "25")      # electrolytics are the cheapest at 0.5 Hz, and marked
check_within([], "1000", "0.1")    # nothing fits: the closest design, exit 1
check_within(["--r", "10k", "--tol-r", "1"], "1000", "4", r_given=Fraction(10000),
             tol_r=Fraction(1, 100))
check_within(["--c", "10n"], "2500", "6", c_given=Fraction(1, 10 ** 8))


# Combined parts ----------------------------------------------------------------------------------
def joined(a, b, join):
    return a + b if join == "series" else a * b / (a + b)


def best_combination(series, x, error, low, high, series_allowed):
    """The smallest error of a part of one or two standard values near x (parts from x / 10^5 to
    x * 10^5 within low..high): every one screened in floating point, the best 20 exactly."""
    vs = values(series, max(low, x / 10 ** 5), min(high, x * 10 ** 5))
    vf = [float(v) for v in vs]
    xf = float(x)
    cands = [(abs(xf / v - 1), (vs[i],), None) for i, v in enumerate(vf)]
    for i, a in enumerate(vf):
        for k, b in enumerate(vf[:i + 1]):
            if series_allowed:
                cands.append((abs(xf / (a + b) - 1), (vs[i], vs[k]), "series"))
            cands.append((abs(xf * (a + b) / (a * b) - 1), (vs[i], vs[k]), "parallel"))
    cands.sort(key=lambda t: t[0])
    return min(error(t[1][0] if t[2] is None else joined(*t[1], t[2])) for t in cands[:20])


def check_parts(component, kind, what):
    """A combined component: its parts are standard values and its value what they make."""
    if "parts" not in component:
        return exact_of(component, kind)
    a, b = (exact_of(p, kind) for p in component["parts"])
    v = joined(a, b, component["join"])
    check(abs(Fraction(component["value"]) / v - 1) < Fraction(1, 10 ** 14), f"{what}: value")
    check(a >= b, f"{what}: the larger part first")
    return v


def check_one_part(f, given_option, given, kind, series, extra=()):
    f = Fraction(f)
    rc, j = run("--f", str(float(f)), given_option, *given, f"--{kind}-combine", "--series", series, *extra)
    what = f"solve --f {f} {given_option} {' '.join(given)} --{kind}-combine --series {series}"
    check(rc == 0 and "combination" in j, f"{what}: exit {rc}")
    if "combination" not in j:
        return
    g = exact_of(j["given"], "c" if kind == "r" else "r")
    row = j["combination"]
    v = check_parts(row[kind], kind, what)
    err = lambda x: abs(cutoff(x, g) / f - 1)
    limits = (Fraction(1, 1000), Fraction(10 ** 9)) if kind == "r" else (
        Fraction(1, 10 ** 15), Fraction(1))
    best = best_combination(series, 1 / (2 * PI * f * g), err, *limits, kind == "r")
    check(err(v) <= best * (1 + Fraction(1, 10 ** 9)) + Fraction(1, 10 ** 15),
          f"{what}: {float(err(v))} against the best {float(best)}")
    # One value more only helps: never worse than the nearest single value.
    singles = [abs(Fraction(j[k]["deviation"])) for k in ("below", "above")]
    check(err(v) <= min(singles) + Fraction(1, 10 ** 12), f"{what}: worse than a single value")
    if "band" in row:
        t = Fraction(extra[1]) / 100
        lo, hi = cutoff(v * (1 + t), g), cutoff(v * (1 - t), g)
        check(abs(Fraction(row["band"]["low"]) / lo - 1) < Fraction(1, 10 ** 12) and
              abs(Fraction(row["band"]["high"]) / hi - 1) < Fraction(1, 10 ** 12),
              f"{what}: band with each part at its worst")


check_one_part("1000", "--c", ["100n"], "r", "E24")
check_one_part("1000", "--c", ["100n"], "r", "E96", ("--tol-r", "1"))
check_one_part("50", "--r", ["4k7"], "c", "E12")
check_one_part("12345", "--r", ["1k"], "c", "E6", ("--tol-c", "10"))
check_one_part("0.7", "--c", ["1u"], "r", "E12")


def check_pairs(f, kind, series, count=5):
    """The pair search with a combined part: its best pair is as good as the best of every
    standard value of the other part in the preferred ranges with every combination."""
    f = Fraction(f)
    rc, j = run("--f", str(float(f)), f"--{kind}-combine", "--series", series)
    what = f"solve --f {f} --{kind}-combine --series {series}"
    pairs = j.get("pairs", [])
    check(rc == 0 and len(pairs) == count, f"{what}: exit {rc}, {len(pairs)} pairs")
    if not pairs:
        return
    tau = 1 / (2 * PI * f)
    best = None
    if kind == "r":
        for c in values(series, max(Fraction(1, 10 ** 10), tau / 100000),
                        min(Fraction(1, 10 ** 5), tau / 1000)):
            e = best_combination(series, tau / c, lambda x: abs(cutoff(x, c) / f - 1),
                                 Fraction(1), Fraction(10 ** 8), True)
            best = e if best is None else min(best, e)
    else:
        for r in values(series, max(Fraction(1000), tau * 10 ** 5), min(Fraction(100000),
                                                                           tau * 10 ** 10)):
            e = best_combination(series, tau / r, lambda x: abs(cutoff(r, x) / f - 1),
                                 Fraction(1, 10 ** 10), Fraction(1, 10 ** 5), False)
            best = e if best is None else min(best, e)
    errors = []
    for n, p in enumerate(pairs):
        r = check_parts(p["r"], "r", f"{what} pair {n + 1}")
        c = check_parts(p["c"], "c", f"{what} pair {n + 1}")
        errors.append(abs(cutoff(r, c) / f - 1))
        check(p["preferred"] and 1000 <= r <= 100000 and Fraction(1, 10 ** 10) <= c <=
              Fraction(1, 10 ** 5), f"{what} pair {n + 1}: outside the preferred ranges")
    check(errors[0] <= best * (1 + Fraction(1, 10 ** 9)) + Fraction(1, 10 ** 15),
          f"{what}: best {float(errors[0])} against {float(best)}")
    check(errors == sorted(errors) or max(errors) < Fraction(1, 10 ** 6), f"{what}: order")


check_pairs("1000", "r", "E12")
check_pairs("3183", "r", "E6")
check_pairs("50", "c", "E12")



def check_typed(f, rt, ct):
    """The pair search with part types: every pair inside both types' values, tolerance bands of
    the types' tolerances, and the best as near as the best product of all such pairs."""
    rc, j = run("--f", f, "--r-type", rt, "--c-type", ct)
    what = f"solve --f {f} --r-type {rt} --c-type {ct}"
    f = Fraction(f)
    (rs, tr, rlo, rhi, _), (cs, tc, clo, chi, _) = R_TYPES[rt], C_TYPES[ct]
    check(rc == 0 and j["types"] == {"r": rt, "c": ct} and j["tolerance"] == {
        "r": float(tr), "c": float(tc)}, f"{what}: exit {rc}, types, tolerance")
    pairs = j.get("pairs", [])
    check(len(pairs) == 5, f"{what}: {len(pairs)} pairs")
    tau = float(1 / (2 * PI * f))
    cvals = values(cs, clo, chi)
    near = sorted((abs(tau / (float(r) * float(c)) - 1), r, c)
                  for r in values(rs, rlo, rhi) for c in cvals)[:20]
    best = min(abs(cutoff(r, c) / f - 1) for _, r, c in near)
    for n, p in enumerate(pairs):
        r, c = exact_of(p["r"], "r"), exact_of(p["c"], "c")
        check(rlo <= r <= rhi and clo <= c <= chi, f"{what} pair {n + 1}: outside its type")
        low, high = worst(r, c, tr, tc, f)[1:]
        check(abs(Fraction(p["band"]["low"]) / low - 1) < Fraction(1, 10 ** 12) and
              abs(Fraction(p["band"]["high"]) / high - 1) < Fraction(1, 10 ** 12),
              f"{what} pair {n + 1}: band")
        if n == 0:
            check(abs(cutoff(r, c) / f - 1) <= best * (1 + Fraction(1, 10 ** 9)),
                  f"{what}: best {r} {c} against {best}")


check_typed("1000", "metal", "c0g1")
check_typed("20000", "thick", "c0g")
check_typed("3", "precision", "film")
check_typed("0.01", "thick", "electrolytic")

for f in failures:
    print("FAIL:", f)
print(f"{'no' if not failures else len(failures)} failures")
sys.exit(1 if failures else 0)
