#!/usr/bin/env python3
"""Works out, apart from rcfilter-cli, what `solve` should print: exact rational arithmetic on
the decimal texts, the series typed here once more (E24 and E192, the others taken from them)
and checked against 10^(i/n), and a brute-force pair search over every pair in range.

Prints the expected rows of SolveTest.sh's tables, whitespace collapsed as the test compares:
    python3 tests/cli/solve_expected.py
"""
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP
from fractions import Fraction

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


def row(label, r, c, target, show_r, show_c):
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
    return " ".join(parts + [ftext, etext, "%"])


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
    return below, above[0] if above else values[0] * scale * 10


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


def pairs(target, series):
    digits, values = SERIES[series]
    def values_between(low, high):
        out = [v * Fraction(10) ** (d - digits + 1) for d in range(low, high) for v in values]
        return out + [Fraction(10) ** high]
    f = Fraction(target)
    found = []
    for c in values_between(-11, -4):
        for r in values_between(1, 7):
            found.append((abs(frequency(r, c) - f) / f, c, r))
    found.sort()
    return [row(str(i + 1), r, c, f, True, True) for i, (_, c, r) in enumerate(found[:5])]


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
PAIR_CASES = [("1000", "E24"), ("50", "E6"), ("3183", "E96")]

if __name__ == "__main__":
    for target, kind, value, exp, series in SOLVE_CASES:
        print(f"# solve --f {target} --{kind} {value} 10^{exp} --series {series}")
        print("\n".join(solve(target, kind, value, exp, series)))
    for target, series in PAIR_CASES:
        print(f"# solve --f {target} --series {series}")
        print("\n".join(pairs(target, series)))
