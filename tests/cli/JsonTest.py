#!/usr/bin/env python3
"""rcfilter-cli --json on calc, batch and solve: the JSON parses, its texts are the plain output's
texts, and its numbers are the doubles behind them. Usage: JsonTest.py PATH-TO-rcfilter-cli"""
import json
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP

CLI = sys.argv[1]
failures = []


def run(*args, stdin=""):
    p = subprocess.run([CLI, *args], input=stdin.encode(), capture_output=True)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def check(condition, what):
    if not condition:
        failures.append(what)


def fifteen_digits(x):
    """A double as the window writes it: 15 significant digits, no exponent, no trailing zeros."""
    if x == 0:
        return "0"
    d = Decimal(x)
    text = format(d.quantize(Decimal(1).scaleb(d.adjusted() - 14), rounding=ROUND_HALF_EVEN), "f")
    return text.rstrip("0").rstrip(".") if "." in text else text


def fixed3(x):
    return format(Decimal(x).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP), "f").rjust(10)


def check_results(j, tau, tau3, freq, where):
    """The results of one pair in JSON against the plain texts."""
    for key, text in (("tau", tau), ("tau3", tau3), ("frequency", freq)):
        if text == "":
            check(j[key] is None, f"{where}: {key} should be null")
            continue
        check(j[key]["text"] == text, f"{where}: {key} text {j[key]['text']!r} != {text!r}")
        check(isinstance(j[key]["value"], float), f"{where}: {key} value is not a number")
    if j["tau"] is not None:
        check(fifteen_digits(j["tau"]["value"]) == tau, f"{where}: tau value vs text")
        check(fifteen_digits(j["tau3"]["value"]) == tau3, f"{where}: tau3 value vs text")
        # 3 * tau rounds once, in the window's multiplier as in a double multiply: the same bits.
        check(j["tau3"]["value"] == j["tau"]["value"] * 3.0, f"{where}: tau3 is not 3 * tau")
    if j["frequency"] is not None:
        check(fixed3(j["frequency"]["value"]) == freq.rjust(10), f"{where}: frequency value")


# calc: the window's worked values, a failure, and the ASCII unit aliases.
for args in (["1", "кОм", "1", "мкФ"], ["4.7", "kohm", "10", "uf"], ["100", "kohm", "47", "nf"],
             ["1", "ohm", "1", "uf"], ["1", "kohm", "1", "pf"], ["-4.7", "kohm", "10", "uf"],
             ["0", "kohm", "1", "uf"], ["1e300", "megohm", "1e300", "uf"]):
    code, plain, err = run("calc", *args)
    jcode, text, jerr = run("calc", "--json", *args)
    where = "calc " + " ".join(args)
    check(code == jcode and err == jerr, f"{where}: exit code or stderr differ with --json")
    j = json.loads(text)
    check(j["r"] == {"text": args[0], "unit": {"kohm": "кОм", "ohm": "Ом", "megohm": "МОм"}.get(
        args[1], args[1])}, f"{where}: r")
    check(j["c"]["text"] == args[2], f"{where}: c")
    tau, tau3, freq = plain.split("\n")[:3]
    check_results(j, tau, tau3, freq, where)
    check("".join(e + "\n" for e in j["errors"]) == err, f"{where}: errors != stderr")
    check((code == 1) == bool(j["errors"]), f"{where}: errors and exit code")

# batch: one element a line, in the order of the plain lines.
lines = "1 кОм 1 мкФ\n\n4.7 kohm 10 uf\n4,7 kohm 1 uf\n1 ohm\n0 kohm 1 uf\n100 kohm 47 nf\n"
code, plain, err = run("batch", stdin=lines)
jcode, text, jerr = run("batch", "--json", stdin=lines)
check(code == jcode == 2 and err == jerr, "batch: exit code or stderr differ with --json")
elements = json.loads(text)
plain_lines = plain.rstrip("\n").split("\n")
check(len(elements) == len(plain_lines) == 6, "batch: one element per line that is not blank")
check([e["line"] for e in elements] == [1, 3, 4, 5, 6, 7], "batch: line numbers")
for e, p in zip(elements, plain_lines):
    if p.startswith("error: "):
        check(p == f"error: line {e['line']}: {e['error']}", f"batch line {e['line']}: error")
    else:
        check_results(e, *p.split("\t"), f"batch line {e['line']}")
check(run("batch", "--json")[1] == "[]\n", "batch: empty input is an empty array")


def plain_rows(args):
    out = run("solve", *args)[1].split("\n")
    return [line.split() for line in out[2:] if line]


def percent(relative):
    text = format(Decimal(relative * 100).quantize(Decimal("0.001"), ROUND_HALF_EVEN), "+f")
    return "0.000" if text in ("+0.000", "-0.000") else text


def check_row(row, words, found, where):
    """A solve row in JSON against its plain row: component text and unit, frequency, error."""
    value, unit = words[-5], words[-4]
    component = row["r"] if found == "r" else row["c"]
    check([component["text"], component["unit"]] == [value, unit], f"{where}: component")
    check(row["frequency"]["text"].strip() == words[-3], f"{where}: frequency text")
    check(percent(row["error"]) == words[-2], f"{where}: error {row['error']} vs {words[-2]}")
    expected = (row["frequency"]["value"] - frequency) / frequency
    check(row["error"] == expected, f"{where}: error is not (f - FREQ) / FREQ")
    check_results(row, row["tau"]["text"], row["tau3"]["text"], row["frequency"]["text"], where)


for args, found in ((["--f", "1000", "--c", "100", "nf"], "r"),
                    (["--f", "17320", "--r", "1", "kohm", "--series", "E192"], "c")):
    j = json.loads(run("solve", "--json", *args)[1])
    frequency = float(args[1])
    check(j["frequency"] == frequency, "solve: frequency")
    rows = plain_rows(args)
    for key, words in zip(("exact", "below", "above"), rows):
        check_row(j[key], words, found, f"solve {' '.join(args)} {key}")
    given = j["given"]
    check(given["text"] == args[3] and given["value"] == float(
        args[3] + ("e-9" if found == "r" else "e3")), f"solve {args}: given")

for args in (["--f", "1000"], ["--f", "50", "--series", "E6"]):
    j = json.loads(run("solve", "--json", *args)[1])
    frequency = float(args[1])
    rows = plain_rows(args)
    check(len(j["pairs"]) == len(rows) == 5, f"solve {args}: five pairs")
    for n, (row, words) in enumerate(zip(j["pairs"], rows)):
        check_row(row, words, "c", f"solve {args} pair {n + 1}")
        check([row["r"]["text"], row["r"]["unit"]] == words[1:3], f"solve {args} pair {n + 1}: r")
        # Standard values carry the double nearest their decimal value.
        scale = {"Ом": 1, "кОм": 1e3, "МОм": 1e6, "пФ": "e-12", "нФ": "e-9", "мкФ": "e-6"}
        check(row["c"]["value"] == float(row["c"]["text"] + scale[row["c"]["unit"]]),
              f"solve {args} pair {n + 1}: c value")

for f in failures:
    print("FAIL:", f)
print(f"{'no' if not failures else len(failures)} failures")
sys.exit(1 if failures else 0)
