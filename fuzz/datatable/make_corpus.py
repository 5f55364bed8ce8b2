#!/usr/bin/env python3
"""Writes the seed corpus of the data-table fuzz target: valid forms and some
short or forged ones."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def form(name, columns, rows, cells=None, name_tail=b""):
    field = name.encode() + b"\0" + name_tail
    field = field.ljust(64, b"\0")[:64]
    if cells is None:
        cells = [float(i) for i in range(max(columns, 0) * max(rows, 0))]
    return field + struct.pack("<ii", columns, rows) + struct.pack("<%dd" % len(cells), *cells)


def lookup():
    xs, ys = [1.0, 2.0, 3.0], [10.0, 20.0]
    cells = [0.0] + xs
    for y in ys:
        cells += [y] + [x * y for x in xs]
    return form("MoodyChart", 4, 3, cells)


def main():
    os.makedirs(HERE, exist_ok=True)
    result = form("PressureDrop", 4, 3, [100, 200, 300, 400, 0.1, 0.4, 0.9, 1.6, -1.7976931348623157e308, 1, 2, 3])
    seeds = {
        "empty": form("", 0, 0),
        "result-table": result,
        "lookup-table": lookup(),
        "lookup-table-with-tail": lookup() + struct.pack("<4d", 1.5, 15.0, 0.5, 25.0),
        "columns-without-rows": form("Hollow", 5, 0),
        "name-tail-kept": form("Error", 1, 2, [1.0, 2.0], name_tail=b"\x7f\x01junk"),
        "short-header": form("", 0, 0)[:71],
        "short-cells": result[:-1],
        "negative-counts": form("T", -2, -3, [0.0] * 6),
        "wrapping-counts": form("T", 65536, 65536, []),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
