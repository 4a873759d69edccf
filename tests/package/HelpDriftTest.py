#!/usr/bin/env python3
"""Keeps rcfilter-cli's --help texts, its man page and its bash completion naming the same
commands and options. Prints every difference, each saying where it was found.

Usage: HelpDriftTest.py RCFILTER_CLI MAN_PAGE COMPLETION_SCRIPT
"""
import re
import subprocess
import sys

# An option token: "--" alone or "--name", not part of a longer word or rule of dashes.
OPTION = re.compile(r"(?<![\w-])--(?:[a-z][a-z0-9]*(?:-[a-z0-9]+)*)?(?![\w-])")
# Options every command has, documented once in the man page instead of in each synopsis.
COMMON = {"--help"}


def run_help(tool, *args):
    result = subprocess.run([tool, *args, "--help"], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"'{' '.join(['rcfilter-cli', *args, '--help'])}' exited with "
                 f"{result.returncode}: {result.stderr.strip()}")
    return result.stdout


def help_commands(text):
    """The first word of each indented line under 'Commands:'."""
    commands, inside = [], False
    for line in text.splitlines():
        if line.strip() == "Commands:":
            inside = True
        elif inside and not line.strip():
            break
        elif inside and line.startswith(" "):
            commands.append(line.split()[0])
    return commands


def roff_text(line):
    """A roff source line as the words a reader sees, macros and font changes removed."""
    line = re.sub(r"^\.[A-Za-z]+\s*", "", line)
    line = re.sub(r"\\f[BIRP]|\\%|\\&", "", line)
    line = line.replace("\\-", "-").replace('"', " ")
    return line


def man_sections(source):
    """{'SYNOPSIS': [lines], ...} and {'calc': [lines], ...} for .SH and .SS headings."""
    sections, subsections, current, sub = {}, {}, None, None
    for line in source.splitlines():
        if line.startswith(".SH "):
            current, sub = line[4:].strip().strip('"'), None
            sections[current] = []
        elif line.startswith(".SS "):
            sub = line[4:].strip()
            subsections[sub] = []
        elif current is not None and not line.startswith('.\\"'):
            sections[current].append(line)
            if sub is not None:
                subsections[sub].append(line)
    return sections, subsections


def synopsis_entries(lines):
    """One (command or None, set of option tokens) per synopsis line 'rcfilter-cli ...'."""
    entries = []
    for line in lines:
        words = roff_text(line).split()
        if words and words[0] == "rcfilter-cli":
            command = words[1] if len(words) > 1 and re.fullmatch(r"[a-z]+", words[1]) else None
            entries.append([command, set()])
        if entries:
            entries[-1][1].update(OPTION.findall(" ".join(words)))
    return entries


def option_tags(lines):
    """Option tokens in the tags (the line after .TP) of the OPTIONS section."""
    tags = set()
    for previous, line in zip(lines, lines[1:]):
        if previous.startswith(".TP"):
            tags.update(OPTION.findall(roff_text(line)))
    return tags


def completion_lists(script):
    """The completion's command list and, per command, its option list."""
    commands = re.search(r"^\s*local commands='([^']*)'", script, re.M)
    options = dict(re.findall(r"^\s*([a-z]+)\) options='([^']*)'", script, re.M))
    return (set(commands.group(1).split()) if commands else set(),
            {name: set(words.split()) for name, words in options.items()})


def main(tool, man_path, completion_path):
    problems = []
    overall = run_help(tool)
    commands = help_commands(overall)
    if not commands:
        sys.exit("'rcfilter-cli --help' lists no commands under 'Commands:'")
    command_help = {c: run_help(tool, c) for c in commands}

    with open(man_path, encoding="utf-8") as f:
        sections, subsections = man_sections(f.read())
    entries = synopsis_entries(sections.get("SYNOPSIS", []))
    man_commands = {c for c, _ in entries if c}
    man_general = set().union(*[o for c, o in entries if c is None])
    tags = option_tags(sections.get("OPTIONS", []))
    with open(completion_path, encoding="utf-8") as f:
        completion_commands, completion_options = completion_lists(f.read())

    for c in commands:
        if c not in man_commands:
            problems.append(f"man page: no synopsis line for command '{c}' "
                            f"(listed by 'rcfilter-cli --help')")
        if c not in subsections:
            problems.append(f"man page: no '.SS {c}' under COMMANDS")
        if c not in completion_commands:
            problems.append(f"completion: command '{c}' missing from its command list")
    for c in sorted(man_commands - set(commands)):
        problems.append(f"man page: synopsis names command '{c}', "
                        f"which 'rcfilter-cli --help' does not list")
    for c in sorted(completion_commands - set(commands)):
        problems.append(f"completion: completes command '{c}', "
                        f"which 'rcfilter-cli --help' does not list")

    for option in sorted(set(OPTION.findall(overall))):
        if option not in man_general:
            problems.append(f"man page: option '{option}' printed by 'rcfilter-cli --help' "
                            f"is not in the synopsis line 'rcfilter-cli {option} ...'")
        if option not in tags:
            problems.append(f"man page: option '{option}' printed by 'rcfilter-cli --help' "
                            f"has no entry under OPTIONS")
    for option in sorted(man_general - set(OPTION.findall(overall))):
        problems.append(f"man page: synopsis shows 'rcfilter-cli {option}', "
                        f"which 'rcfilter-cli --help' does not print")

    for c in commands:
        printed = set(OPTION.findall(command_help[c]))
        in_man = set().union(*[o for name, o in entries if name == c])
        where = f"'rcfilter-cli {c} --help'"
        for option in sorted(printed - in_man - COMMON):
            problems.append(f"man page: option '{option}' printed by {where} "
                            f"is missing from the synopsis of '{c}'")
        for option in sorted(in_man - printed):
            problems.append(f"man page: synopsis of '{c}' shows option '{option}', "
                            f"which {where} does not print")
        for option in sorted(printed - tags):
            problems.append(f"man page: option '{option}' printed by {where} "
                            f"has no entry under OPTIONS")
        completed = completion_options.get(c, set())
        for option in sorted(printed - completed):
            problems.append(f"completion: option '{option}' printed by {where} "
                            f"is not completed for '{c}'")
        for option in sorted(completed - printed - COMMON):
            problems.append(f"completion: completes option '{option}' for '{c}', "
                            f"which {where} does not print")

    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} difference(s) between the help texts, the man page "
              f"and the completion")
        return 1
    print(f"help, man page and completion agree on {len(commands)} commands")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
