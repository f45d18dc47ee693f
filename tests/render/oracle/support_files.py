#!/usr/bin/python3
"""Reads a hatch pattern file (.pat) or a linetype file (.lin) with ezdxf's
own parsers and prints what it understood, one canonical line per pattern
family or linetype element, for the support-file tests to compare with the
program's reading of the same file.

  support_files.py pat FILE   ->  *NAME / angle bx by ox oy | dashes
  support_files.py lin FILE   ->  *NAME / dash L | shape NUMBER FILE S R X Y |
                                  text TEXT STYLE S R X Y

Numbers are printed with six decimals; pattern offsets are turned by the
family angle, as ezdxf stores them.
"""
import sys

from ezdxf.tools import pattern
from ezdxf.tools.complex_ltype import lin_compiler


def num(v):
    s = "%.6f" % float(v)
    return "0.000000" if s == "-0.000000" else s


def read(path):
    with open(path, encoding="utf-8-sig") as f:
        return f.read()


def pat(path):
    for name, lines in pattern.parse(read(path)).items():
        print("*" + name.strip())
        for angle, base, offset, dashes in lines:
            print(" ".join(num(v) for v in [angle, base[0], base[1], offset[0], offset[1]]) + " |" +
                  "".join(" " + num(d) for d in dashes))


def lin(path):
    name = None
    for raw in read(path).splitlines():
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("*"):
            name = line[1:].split(",", 1)[0].strip()
            continue
        if name is None or line[0] not in "Aa":
            continue
        print("*" + name)
        for tag in lin_compiler(line):
            if hasattr(tag, "tags"):
                values = {t.code: t.value for t in tag.tags}
                print("%s %s %s %s" % ("text" if tag.type == "TEXT" else "shape", tag.value, tag.font,
                                       " ".join(num(values.get(c, 0)) for c in (46, 50, 44, 45))))
            else:
                print("dash " + num(tag.value))
        name = None


if __name__ == "__main__":
    {"pat": pat, "lin": lin}[sys.argv[1]](sys.argv[2])
