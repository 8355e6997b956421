"""Checks the table of simulated colours in tst_colour_vision.cpp against colorspacious.

colorspacious (Debian's python3-colorspacious) simulates colour-vision deficiencies
with the same published matrices; its answers are independent of the program's code.
For each row of the table (a colour, then its relative luminance as a protan, a deutan
and a tritan reader sees it) this recomputes the three luminances: the colour decoded to
linear light, the matrix for the full deficiency (severity 100) applied, the result
clipped to 0..1 and weighed with 0.2126, 0.7152 and 0.0722.

    colour_vision_oracle.py <tst_colour_vision.cpp>          checks the table
    colour_vision_oracle.py --rows R,G,B [R,G,B ...]         prints rows for the table

Exit status 77 (skipped) where colorspacious is missing.
"""

import re
import sys

try:
    import numpy
    from colorspacious import cspace_convert
except ImportError:
    print("SKIP: python3-colorspacious is missing (scripts/install-deps.sh test installs it)")
    sys.exit(77)

KINDS = ("protanomaly", "deuteranomaly", "tritanomaly")
WEIGHTS = numpy.array([0.2126, 0.7152, 0.0722])
ROW = re.compile(r"\{\{(\d+), (\d+), (\d+)\}, ([-+0-9.e]+), ([-+0-9.e]+), ([-+0-9.e]+)\}")


def luminances(colour):
    rgb = numpy.array(colour, dtype=float) / 255.0
    result = []
    for kind in KINDS:
        space = {"name": "sRGB1+CVD", "cvd_type": kind, "severity": 100}
        linear = numpy.clip(cspace_convert(rgb, space, "sRGB1-linear"), 0.0, 1.0)
        result.append(float(numpy.dot(WEIGHTS, linear)))
    return result


def main(arguments):
    if len(arguments) >= 2 and arguments[0] == "--rows":
        for text in arguments[1:]:
            colour = [int(part) for part in text.split(",")]
            values = ", ".join(f"{value:.12g}" for value in luminances(colour))
            print(f"    {{{{{colour[0]}, {colour[1]}, {colour[2]}}}, {values}}},")
        return 0
    if len(arguments) != 1:
        print(__doc__)
        return 2
    with open(arguments[0], encoding="utf-8") as source:
        rows = ROW.findall(source.read())
    if len(rows) < 10:
        print(f"FAIL: only {len(rows)} rows found in {arguments[0]}")
        return 1
    failures = 0
    for row in rows:
        colour = [int(value) for value in row[:3]]
        written = [float(value) for value in row[3:]]
        for kind, expected, actual in zip(KINDS, written, luminances(colour)):
            if abs(expected - actual) > 1e-9:
                failures += 1
                print(f"FAIL: {colour} {kind}: the table says {expected!r}, colorspacious {actual!r}")
    print(f"{len(rows)} colours checked, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
