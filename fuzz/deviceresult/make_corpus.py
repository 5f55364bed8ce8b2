#!/usr/bin/env python3
"""Writes the seed corpus: device results in their byte form, whole and cut."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
DBL_MAX = 1.7976931348623157e308


def table(name, rows, columns, base):
    cells = [base + r * 1000.0 + c for r in range(rows) for c in range(columns)]
    return (name.encode().ljust(64, b"\0") + struct.pack("<ii", columns, rows)
            + struct.pack("<%dd" % len(cells), *cells))


def result(idx, limits, flows, shapes):
    head = struct.pack("<iddddd", idx, limits[0], limits[1], flows[0], flows[1], 0.0)
    names = ("PressureDrop", "Velocity", "Error")
    return head + b"".join(table(n, r, c, i) for i, (n, (r, c)) in enumerate(zip(names, shapes)))


def main():
    os.makedirs(HERE, exist_ok=True)
    fresh = result(-1, (DBL_MAX, DBL_MAX), (0.0, 0.0), ((0, 0), (0, 0), (0, 0)))
    small = result(3, (120.0, 95.5), (90.0, 1.0), ((2, 4), (2, 4), (3, 4)))
    seeds = {
        "new-result": fresh,
        "small-result": small,
        "head-only": small[:44],
        "short-head": small[:43],
        "cut-in-velocity-table": small[:44 + 72 + 64 + 10],
        "cut-last-cell": small[:-1],
        "trailing-byte": small + b"\0",
        "rows-without-columns": result(0, (1.0, 2.0), (3.0, 4.0), ((2, 0), (0, 5), (3, 1))),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
