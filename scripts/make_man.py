#!/usr/bin/env python3
"""Writes the manual page of one program of the game from its own --help text and, when given,
its page under docs/ (Markdown), so that the manual says what the program and the docs say.

    scripts/make_man.py NAME SECTION VERSION "SUMMARY" HELP.txt [DOC.md] > NAME.SECTION
"""
import re
import sys


def escape(line):
    """Roff text: backslashes doubled, a leading dot or quote kept as text."""
    line = line.replace("\\", "\\e")
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def inline(text):
    """Markdown's inline marks (links, bold, code spans), dropped for plain roff text."""
    text = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r"\1 (\2)", text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    return escape(text.replace("`", ""))


def markdown(lines):
    """A Markdown page as roff: headings as sections, code blocks kept as they are, lists as
    indented paragraphs, the rest as filled paragraphs. Its first heading (the program's name)
    is left out: the manual's NAME says it."""
    out, code, seen_title = [], False, False
    for raw in lines:
        line = raw.rstrip("\n")
        if line.startswith("```"):
            out.append(".fi" if code else ".nf")
            if code:
                out.append(".PP")
            code = not code
            continue
        if code:
            out.append(escape(line))
            continue
        m = re.match(r"^(#+)\s+(.*)$", line)
        if m:
            if len(m.group(1)) == 1 and not seen_title:
                seen_title = True
                continue
            title = inline(m.group(2))
            out.append(".SH " + title.upper() if len(m.group(1)) <= 2 else ".SS " + title)
            continue
        if not line.strip():
            out.append(".PP")
            continue
        m = re.match(r"^\s*[-*]\s+(.*)$", line)
        if m:
            out.append(".IP \\(bu 2")
            out.append(inline(m.group(1)))
            continue
        if line.startswith("|"):
            # Tables are kept as lines of text.
            if re.match(r"^\|[-| :]+\|$", line):
                continue
            out.append(".br")
            out.append(inline(" ".join(c.strip() for c in line.strip("|").split("|"))))
            continue
        out.append(inline(line.strip()))
    if code:
        out.append(".fi")
    # Empty paragraphs in a row say nothing.
    cleaned = []
    for line in out:
        if line == ".PP" and cleaned and cleaned[-1] in (".PP", ".nf") or \
                line == ".PP" and cleaned and cleaned[-1].startswith(".S"):
            continue
        cleaned.append(line)
    return cleaned


def main():
    if len(sys.argv) not in (6, 7):
        sys.exit(__doc__)
    name, section, version, summary, help_file = sys.argv[1:6]
    help_lines = open(help_file, encoding="utf-8").read().rstrip("\n").split("\n")
    out = ['.TH %s %s "" "Kavo Bricks %s" "Kavo Bricks"' % (name.upper(), section, version),
           ".SH NAME", "%s \\- %s" % (name.replace("-", "\\-"), escape(summary)),
           ".SH SYNOPSIS", ".nf"]
    out += [escape(line) for line in help_lines]
    out += [".fi"]
    if len(sys.argv) == 7:
        out += [".SH DESCRIPTION"] + markdown(open(sys.argv[6], encoding="utf-8"))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
