#!/usr/bin/env python3
"""Works out, apart from rcfilter-cli, what `solve` should print: exact rational arithmetic on
the decimal texts, the series typed here once more (E24 and E192, the others taken from them)
and checked against 10^(i/n), and a brute-force pair search over every pair in range.

Prints the expected rows of SolveTest.sh's tables, whitespace collapsed as the test compares:
    python3 tests/cli/solve_expected.py
"""
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP
from fractions import Fraction
import math

E24 = [10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75,
       82, 91]
E192 = [int(v) for v in """
100 101 102 104 105 106 107 109 110 111 113 114 115 117 118 120 121 123 124 126 127 129 130 132
133 135 137 138 140 142 143 145 147 149 150 152 154 156 158 160 162 164 165 167 169 172 174 176
178 180 182 184 187 189 191 193 196 198 200 203 205 208 210 213 215 218 221 223 226 229 232 234
237 240 243 246 249 252 255 258 261 264 267 271 274 277 280 284 287 291 294 298 301 305 309 312
316 320 324 328 332 336 340 344 348 352 357 361 365 370 374 379 383 388 392 397 402 407 412 417
422 427 432 437 442 448 453 459 464 470 475 481 487 493 499 505 511 517 523 530 536 542 549 556
562 569 576 583 590 597 604 612 619 626 634 642 649 657 665 673 681 690 698 706 715 723 732 741
750 759 768 777 787 796 806 816 825 835 845 856 866 876 887 898 909 920 931 942 953 965 976 988
""".split()]
SERIES = {"E6": (2, E24[::4]), "E12": (2, E24[::2]), "E24": (2, E24),
          "E48": (3, E192[::4]), "E96": (3, E192[::2]), "E192": (3, E192)}

# Where the published tables differ from 10^(i/n) rounded: a check on the typing above.
EXCEPTIONS = {"E6": {3: 33, 4: 47}, "E12": {5: 27, 6: 33, 7: 39, 8: 47, 11: 82},
              "E24": {10: 27, 11: 30, 12: 33, 13: 36, 14: 39, 15: 43, 16: 47, 22: 82},
              "E48": {}, "E96": {}, "E192": {185: 920}}
for name, (digits, values) in SERIES.items():
    n = len(values)
    assert n == int(name[1:]), name
    rounded = [round(10 ** (i / n) * 10 ** (digits - 1)) for i in range(n)]
    differ = {i: v for i, v in enumerate(values) if v != rounded[i]}
    assert differ == EXCEPTIONS[name], (name, differ)

R_UNITS = [("Ом", 0), ("кОм", 3), ("МОм", 6)]
C_UNITS = [("пФ", -12), ("нФ", -9), ("мкФ", -6)]


def plain(d):
    """A Decimal as plain text without exponent or trailing zeros."""
    text = format(d, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def in_unit(value, units):
    """(text, unit) of a positive Fraction in the largest unit where it is at least 1."""
    name, exp = units[0]
    for n, e in units:
        if value >= Fraction(10) ** e:
            name, exp = n, e
    return value / Fraction(10) ** exp, name


def fifteen_digits(q):
    """A Fraction rounded to 15 significant digits, as the window writes a real."""
    d = Decimal(q.numerator) / Decimal(q.denominator)  # 28 digits, plenty
    exp = d.adjusted() - 14
    return plain(d.quantize(Decimal(1).scaleb(exp), rounding=ROUND_HALF_EVEN))


def frequency(r, c):
    return 1 / (r * c * Fraction(314, 100) * 2)


PREFIXES = {-5: "ф", -4: "п", -3: "н", -2: "мк", -1: "м", 0: "", 1: "к", 2: "М", 3: "Г", 4: "Т"}


def engineering(value, unit):
    """Four significant digits and an SI prefix: "1.027 кГц", "995.2 Гц"."""
    group = 0
    while value >= Fraction(1000) ** (group + 1):
        group += 1
    while value < Fraction(1000) ** group:
        group -= 1
    m = value / Fraction(1000) ** group
    decimals = 3 if m < 10 else 2 if m < 100 else 1
    d = Decimal(m.numerator) / Decimal(m.denominator)
    text = format(d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_EVEN), "f")
    if Decimal(text) >= 1000:  # rounding carried into the next group
        return engineering(Fraction(1000) ** (group + 1), unit)
    return f"{text} {PREFIXES[group]}{unit}"


def row(label, r, c, target, show_r, show_c, mark=None):
    f = frequency(r, c)
    shown = Decimal(f.numerator) / Decimal(f.denominator)
    ftext = plain(shown.quantize(Decimal("0.001"), rounding=ROUND_HALF_UP))
    if "." not in ftext:
        ftext += ".000"
    ftext = ftext + "0" * (3 - len(ftext.split(".")[1]))
    err = (f - target) / target * 100
    e = Decimal(err.numerator) / Decimal(err.denominator)
    etext = format(e.quantize(Decimal("0.001"), rounding=ROUND_HALF_EVEN), "+f")
    if etext in ("+0.000", "-0.000"):
        etext = "0.000"
    parts = [label]
    for show, value, units in ((show_r, r, R_UNITS), (show_c, c, C_UNITS)):
        if show:
            number, unit = in_unit(value, units)
            parts.append(f"{plain(Decimal(number.numerator) / Decimal(number.denominator))} {unit}")
    parts += [ftext, engineering(f, "Гц"), etext, "%"]
    if mark:
        parts.append(mark)
    return " ".join(parts)


def neighbours(x, series):
    digits, values = SERIES[series]
    decade = 0
    while Fraction(10) ** decade > x:
        decade -= 1
    while Fraction(10) ** (decade + 1) <= x:
        decade += 1
    scale = Fraction(10) ** (decade - digits + 1)
    below = max(v for v in values if v * scale <= x) * scale
    above = [v * scale for v in values if v * scale >= x]
    above = above[0] if above else values[0] * scale * 10
    return (above if above == x else below), above


def solve(target, given_kind, given, unit_exp, series):
    """Rows for solve --f target --r/--c given; returns (header, rows)."""
    f = Fraction(target)
    g = Fraction(given) * Fraction(10) ** unit_exp
    exact = 1 / (f * g * Fraction(314, 100) * 2)
    units = C_UNITS if given_kind == "r" else R_UNITS
    number, unit = in_unit(exact, units)
    exact_value = Fraction(Decimal(fifteen_digits(number))) * Fraction(10) ** dict(units)[unit]
    below, above = neighbours(exact, series)
    rows = []
    for label, v in (("exact", exact_value), (f"{series} below", below), (f"{series} above", above)):
        r, c = (g, v) if given_kind == "r" else (v, g)
        rows.append(row(label, r, c, f, given_kind == "c", given_kind == "r"))
    return rows


def pairs(target, r_series, c_series, r_low=Fraction(1000), r_high=Fraction(100000)):
    """Every product of standard values with R from 1 ohm to 100 megohms and C from 1 pF to
    10 mF, grouped by product; the five nearest the target, each as the pair with R in the
    preferred range and C from 100 pF, R nearest the range's middle on a log scale."""
    f = Fraction(target)
    ideal = 1 / (f * Fraction(314, 100) * 2)

    def values(series, low, high):
        digits, mantissas = SERIES[series]
        out = []
        for d in range(-14, 12):
            for v in mantissas:
                x = v * Fraction(10) ** (d - digits + 1)
                if low <= x <= high:
                    out.append(x)
        return out

    rs = values(r_series, Fraction(1), Fraction(10) ** 8)
    cs = values(c_series, Fraction(1, 10 ** 12), Fraction(1, 100))
    products = {}
    for r in rs:
        for c in cs:
            p = r * c
            if ideal / 2 < p < ideal * 2:
                products.setdefault(p, []).append((r, c))
    ranked = sorted(products, key=lambda p: (abs(ideal / p - 1), p))[:5]
    lo, hi, c_low = math.log10(r_low), math.log10(r_high), -10

    def tier(pair):
        """0: preferred R and C from 100 pF up to 10 uF (not polar); 1: the same with R up to
        1 MOhm; 2: anything else."""
        r, c = pair
        usable = Fraction(1, 10 ** 10) <= c <= Fraction(1, 10 ** 5)
        if usable and r_low <= r <= r_high:
            return 0
        return 1 if usable and r_low <= r <= 10 ** 6 else 2

    def fit(pair):
        lr, lc = math.log10(pair[0]), math.log10(pair[1])
        outside = max(0, lo - lr) + max(0, lr - hi) + max(0, c_low - lc)
        # Sums equal in exact arithmetic (470 ohms with 33 pF, 330 ohms with 47 pF) tie.
        return (tier(pair), round(outside, 9), round(abs(lr - (lo + hi) / 2), 9), pair[0])

    out = []
    for i, p in enumerate(ranked):
        r, c = min(products[p], key=fit)
        marks = ["*"] if fit((r, c))[:2] != (0, 0) else []
        if c > Fraction(1, 10 ** 5):
            marks.append("e")
        out.append(row(str(i + 1), r, c, f, True, True, " ".join(marks) or None))
    return out


def fixed3(q):
    """Three decimals, halves away from zero, as the window's fixed-point text."""
    d = Decimal(q.numerator) / Decimal(q.denominator)
    return format(d.quantize(Decimal("0.001"), rounding=ROUND_HALF_UP), "f")


def band(r, c, tol_r, tol_c, source=0, load=None):
    """The cut-off's range over the corners of R and C, loaded or not."""
    corners = [cutoff(r * (1 + a), c * (1 + b), source, load)
               for a in (-tol_r, tol_r) for b in (-tol_c, tol_c)]
    return min(corners), max(corners)


def cutoff(r, c, source=0, load=None):
    seen = source + r if load is None else (source + r) * load / (source + r + load)
    return 1 / (seen * c * Fraction(314, 100) * 2)


def gain(r, source=0, load=None):
    return Fraction(1) if load is None else load / (source + r + load)


def loaded_rows(target, c, source, load, series):
    """solve --f target --c c --source --load: the R whose loaded cut-off is the target, and its
    neighbours: R, the window's f (unloaded), the loaded f, the DC gain, the deviation."""
    f = Fraction(target)
    seen = 1 / (f * c * Fraction(314, 100) * 2)
    exact = seen * load / (load - seen) - source
    number, unit = in_unit(exact, R_UNITS)
    exact_value = Fraction(Decimal(fifteen_digits(number))) * Fraction(10) ** dict(R_UNITS)[unit]
    below, above = neighbours(exact, series)
    out = []
    for label, r in (("exact", exact_value), (f"{series} below", below), (f"{series} above", above)):
        window = row(label, r, c, f, True, False).split()
        fl = cutoff(r, c, source, load)
        dev = (fl - f) / f * 100
        d = Decimal(dev.numerator) / Decimal(dev.denominator)
        dtext = format(d.quantize(Decimal("0.001"), rounding=ROUND_HALF_EVEN), "+f")
        dtext = "0.000" if dtext in ("+0.000", "-0.000") else dtext
        g = gain(r, source, load)
        gtext = format((Decimal(g.numerator) / Decimal(g.denominator)).quantize(
            Decimal("0.0001"), rounding=ROUND_HALF_EVEN), "f")
        out.append(" ".join(window[:-2] + [engineering(fl, "Гц"), gtext, dtext, "%"]))
    return out


SOLVE_CASES = [  # FREQ, --r or --c, value, power of ten of its unit, series
    ("1000", "c", "100", -9, "E24"),
    ("579", "c", "100", -9, "E24"),      # R near 2.75 kOhm: rounding would give 2.6 and 2.8
    ("3425", "c", "10", -9, "E24"),      # R near 4.65 kOhm: 4.3 / 4.7, rounding 4.6 / 4.8
    ("1940", "c", "10", -9, "E24"),      # R near 8.21 kOhm: 8.2 / 9.1, rounding 7.5 / 8.3
    ("17320", "r", "1", 3, "E192"),      # C near 9.195 nF: 9.09 / 9.20, rounding 9.19 / 9.31
    ("4900", "r", "10", 0, "E6"),        # C near 3.25 uF: 2.2 / 3.3, rounding 2.2 / 3.2
    ("162.5", "c", "1", -6, "E96"),      # R near 980 Ohm: 976 / 1.00 kOhm in the next decade
    ("50", "r", "4.7", 3, "E12"),
    ("0.001", "r", "1000", 6, "E48"),
]
PAIR_CASES = [  # FREQ, R series, C series
    ("1000", "E12", "E12"),
    ("10000", "E96", "E12"),
    ("50", "E24", "E12"),
    ("3183", "E96", "E96"),
    ("10000000", "E24", "E12"),   # no pair fits the preferred ranges
    ("0.001", "E24", "E12"),
    ("0.5", "E24", "E12"),        # R widened before an electrolytic capacitor
]

if __name__ == "__main__":
    for target, kind, value, exp, series in SOLVE_CASES:
        print(f"# solve --f {target} --{kind} {value} 10^{exp} --series {series}")
        print("\n".join(solve(target, kind, value, exp, series)))
    print("# calc 1.6 kohm 100 nf --tol-r 5 --tol-c 10")
    low, high = band(Fraction(1600), Fraction(1, 10 ** 7), Fraction(5, 100), Fraction(10, 100))
    print(f"over the tolerances: {fixed3(low)} … {fixed3(high)} Гц")
    print("# calc 1.6 kohm 100 nf --source 600 ohm --load 10 kohm")
    r, c, rs, rl = Fraction(1600), Fraction(1, 10 ** 7), Fraction(600), Fraction(10000)
    g = gain(r, rs, rl)
    gtext = format((Decimal(g.numerator) / Decimal(g.denominator)).quantize(Decimal("0.0001")), "f")
    print(f"loaded: {fixed3(cutoff(r, c, rs, rl))} Гц, DC gain {gtext}")
    print("# solve --f 1000 --c 100 nf --load 10 kohm")
    print("\n".join(loaded_rows("1000", Fraction(1, 10 ** 7), 0, Fraction(10000), "E24")))
    print("# solve --f 1000 --c 100 nf --source 50 ohm --load 47 kohm --series E96")
    print("\n".join(loaded_rows("1000", Fraction(1, 10 ** 7), Fraction(50), Fraction(47000), "E96")))
    for target, r_series, c_series in PAIR_CASES:
        print(f"# solve --f {target} --r-series {r_series} --c-series {c_series}")
        print("\n".join(pairs(target, r_series, c_series)))
