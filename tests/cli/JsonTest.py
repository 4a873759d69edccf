#!/usr/bin/env python3
"""rcfilter-cli --json on calc, batch and solve: every JSON printed is valid against the schema in
docs/, its texts are the plain output's texts, and its numbers are the doubles behind them.
Usage: JsonTest.py PATH-TO-rcfilter-cli PATH-TO-SCHEMA"""
import json
import os
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP
from fractions import Fraction

import jsonschema

CLI = sys.argv[1]
with open(sys.argv[2], encoding="utf-8") as f:
    SCHEMA = json.load(f)
jsonschema.Draft202012Validator.check_schema(SCHEMA)
VALIDATOR = jsonschema.Draft202012Validator(SCHEMA)
failures = []
validated = 0


def run(*args, stdin="", stdin_fd=None):
    """Runs the tool; whatever it prints with --json must be valid against the schema. Arguments
    may carry bytes that are no UTF-8 as surrogate escapes."""
    global validated
    if stdin_fd is None:
        p = subprocess.run([CLI, *args], input=stdin.encode(), capture_output=True)
    else:
        p = subprocess.run([CLI, *args], stdin=stdin_fd, capture_output=True)
    out = p.stdout.decode()
    if "--json" in args:
        try:
            errors = list(VALIDATOR.iter_errors(json.loads(out)))
        except json.JSONDecodeError as e:
            errors = [f"not JSON: {e}"]
        for e in errors[:3]:
            failures.append(f"{' '.join(args)}: schema: {getattr(e, 'message', e)}")
        validated += 1
    return p.returncode, out, p.stderr.decode()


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
    names = {"kohm": "кОм", "ohm": "Ом", "megohm": "МОм", "uf": "мкФ", "nf": "нФ", "pf": "пФ"}
    powers = {"Ом": 0, "кОм": 3, "МОм": 6, "мкФ": -6, "нФ": -9, "пФ": -12}
    for key, text, unit in (("r", args[0], names.get(args[1], args[1])),
                            ("c", args[2], names.get(args[3], args[3]))):
        # The number as the box reads it, scaled by its unit and rounded once more.
        value = float(Fraction(float(text)) * Fraction(10) ** powers[unit])
        check(j[key] == {"text": text, "unit": unit, "value": value}, f"{where}: {key} {j[key]}")
    tau, tau3, freq = plain.split("\n")[:3]
    check_results(j, tau, tau3, freq, where)
    if code == 1:
        # Standard error leads with the tool's own sentence; the JSON keeps the box's text.
        first, _, box = err.partition("\n")
        check(j["error"]["kind"] == "calculation" and j["error"]["message"] + "\n" == box and
              first.startswith("rcfilter-cli: ") and first.endswith("."),
              f"{where}: error {j['error']} != stderr {err!r}")
    else:
        check(j["error"] is None, f"{where}: error should be null")

# calc with the tolerance band and the loading: the plain lines' numbers, in full.
code, plain, _ = run("calc", "1.6", "kohm", "100", "nf", "--tol-r", "5", "--tol-c", "10",
                     "--source", "600", "ohm", "--load", "10", "kohm")
j = json.loads(run("calc", "--json", "1.6", "kohm", "100", "nf", "--tol-r", "5", "--tol-c", "10",
                   "--source", "600", "ohm", "--load", "10", "kohm")[1])
band_line, loaded_line = plain.split("\n")[3:5]
check(band_line == f"loaded, over the tolerances: {fixed3(j['band']['low']).strip()} … "
      f"{fixed3(j['band']['high']).strip()} Гц", f"calc band: {band_line} vs {j['band']}")
check(loaded_line.startswith(f"loaded: {fixed3(j['loaded']['frequency']).strip()} Гц"),
      f"calc loaded: {loaded_line} vs {j['loaded']}")
j = json.loads(run("calc", "--json", "0", "kohm", "1", "uf", "--tol-r", "5")[1])
check(j["band"] is None, "calc: no band where the window cannot compute")

# Failures print their JSON object too; the exit code is the one without --json.
for args, code, kind in ((["calc", "--json", "4,7", "kohm", "1", "uf"], 2, "input"),
                         (["calc", "--json", "1", "kohm"], 2, "input"),
                         (["calc", "--json", "1", "kohm", "1", "uf", "1"], 64, "usage"),
                         (["calc", "--json", "\udcff", "kohm", "1", "uf"], 2, "input"),
                         (["calc", "--json", "--source", "1e308", "ohm", "--load", "1e-308",
                           "ohm", "1k", "1u"], 2, "input"),
                         (["calc", "--json", "--load", "0.001", "ohm", "1e300", "ohm", "1e-300",
                           "pf"], 2, "input"),
                         (["calc", "--json", "1m", "1u"], 2, "input"),
                         (["solve", "--json", "--f", "1", "k", "--c", "1u"], 2, "input"),
                         (["solve", "--json", "--f", "1k", "--c", "\udcc0"], 2, "input"),
                         (["solve", "--json", "--f", "1k", "--r", "1m"], 2, "input"),
                         (["solve", "--json", "--f", "1k", "--c", "100n", "--load", "1k"], 2,
                          "input"),
                         (["solve", "--json"], 64, "usage"),
                         (["batch", "--json", "extra"], 64, "usage")):
    got, out, err = run(*args)
    check(got == code, f"{args}: exit {got}, expected {code}")
    failure = json.loads(out)["error"] if out else None
    check(failure is not None and failure["kind"] == kind and failure["message"] in err,
          f"{args}: failure {failure} against stderr {err!r}")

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
        check(e["error"]["kind"] == "input" and p == f"error: line {e['line']}: "
              f"{e['error']['message']}", f"batch line {e['line']}: error")
    else:
        check_results(e, *p.split("\t"), f"batch line {e['line']}")
check(run("batch", "--json")[1] == "[]\n", "batch: empty input is an empty array")
# A failed read ends the array with an element that says so; the text goes to standard error.
folder = os.open("/", os.O_RDONLY)
code, text, err = run("batch", "--json", stdin_fd=folder)
os.close(folder)
elements = json.loads(text) if text else []
check(code == 74 and elements and elements[-1]["error"]["kind"] == "io" and
      elements[-1]["error"]["message"] in err, f"batch --json < /: {code} {text!r} {err!r}")
# A line past the cap and a line of control characters are input errors like any other.
code, text, _ = run("batch", "--json", stdin="1" * 70000 + " kohm 1 uf\n\x1b[2J kohm 1 uf\n")
elements = json.loads(text)
check(code == 2 and [e["error"]["message"] for e in elements] ==
      ["longer than 65536 bytes", "resistance: not a number: '\\e[2J kohm'"],
      f"batch --json long and control lines: {text!r}")


def plain_rows(args):
    out = run("solve", *args)[1].split("\n")
    return [line.split() for line in out[2:] if line]


def percent(relative):
    text = format(Decimal(relative * 100).quantize(Decimal("0.001"), ROUND_HALF_EVEN), "+f")
    return "0.000" if text in ("+0.000", "-0.000") else text


def check_row(row, words, found, where):
    """A solve row in JSON against its plain row (label, component, the window's frequency text,
    the same in four digits, the deviation in percent)."""
    value, unit = words[-7], words[-6]
    component = row["r"] if found == "r" else row["c"]
    check([component["text"], component["unit"]] == [value, unit], f"{where}: component")
    check(row["frequency"]["text"].strip() == words[-5], f"{where}: frequency text")
    check(percent(row["deviation"]) == words[-2],
          f"{where}: deviation {row['deviation']} vs {words[-2]}")
    expected = (row["frequency"]["value"] - frequency) / frequency
    check(row["deviation"] == expected, f"{where}: deviation is not (f - FREQ) / FREQ")
    check(row["error"] is None, f"{where}: error should be null")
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

# Types, designs to a tolerance and combined parts: the plain table names what the JSON holds.
for args, key in ((["--f", "1000", "--r-type", "metal", "--c-type", "film"], "pairs"),
                  (["--f", "1000", "--c", "100n", "--r-combine"], "combination"),
                  (["--f", "50", "--r", "4k7", "--c-combine", "--tol-c", "5"], "combination"),
                  (["--f", "1000", "--r-combine", "--series", "E96"], "pairs"),
                  (["--f", "1000", "--within", "3"], "designs"),
                  (["--f", "1000", "--within", "3", "--load", "100k"], "designs"),
                  (["--f", "1000", "--within", "0.1"], "designs")):
    code, text, _ = run("solve", "--json", *args)
    j = json.loads(text)
    check(key in j and code == (1 if "0.1" in args else 0), f"solve {args}: {code}, no {key}")
    plain = run("solve", *args)[1]
    if key == "designs":
        for n, d in enumerate(j["designs"]):
            words = plain.split("\n")[2 + n].split()
            check(words[1:3] == [d["r_type"], d["c_type"]], f"solve {args} design {n + 1}: types")
    elif key == "combination":
        part = j["combination"]["r" if "--r-combine" in args else "c"]
        check((" ∥ " if part["join"] == "parallel" else " + ") in plain, f"solve {args}: join")
        check(part["text"] in plain, f"solve {args}: the window's value is not shown")

# Output that never arrives is a failure with its own exit code (74), on a full disk and on a
# pipe whose reader is gone; nothing is half-reported as success.
for args in (["calc", "1", "kohm", "1", "uf"], ["solve", "--json", "--f", "1k"], ["--help"]):
    with open("/dev/full", "wb") as full:
        p = subprocess.run([CLI, *args], stdout=full, stderr=subprocess.PIPE)
    check(p.returncode == 74 and p.stderr.decode().startswith(
        "rcfilter-cli: cannot write standard output"), f"{args} > /dev/full: {p.returncode}")
    reader, writer = os.pipe()
    os.close(reader)
    p = subprocess.run([CLI, *args], stdout=writer, stderr=subprocess.PIPE)
    os.close(writer)
    check(p.returncode == 74 and "cannot write standard output" in p.stderr.decode(),
          f"{args} into a closed pipe: {p.returncode} {p.stderr!r}")

check(validated > 20, f"only {validated} JSON outputs were validated")
for f in failures:
    print("FAIL:", f)
print(f"{'no' if not failures else len(failures)} failures")
sys.exit(1 if failures else 0)
