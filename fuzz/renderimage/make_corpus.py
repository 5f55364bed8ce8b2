#!/usr/bin/env python3
"""Writes the seed corpus of the render-image fuzz target: a graph picture at
the sizes and qualities worth checking, and sizes the renderer refuses."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")

PICTURE = (
    b"F|0|16|20|24|14~"
    b"L|49|552|49|36|13158600|1~L|49|552|772|552|13158600|1~L|49|36|772|36|13158600|1~"
    b"L|49|552|300|300|13107200|1~L|300|300|772|100|51200|2~L|500|552|500|36|6579450|1~"
    b"T|400|0|6|0|0|3|Velocity - ZB 25~T|0|36|2|90|0|2|Velocity [m/s]~"
    b"T|772|576|2|0|0|2|Flow [kg/h] (measuring range)~T|48|538|2|0|0|4|0.0~"
    b"T|51|552|6|0|0|4|0~T|500|520|2|0|0|1|max. velocity >~T|10|10|0|45|255|7|no font~"
)

TYPES = {"bmp": 0, "BMPlower": 1, "jpg": 2, "empty": 3, "png": 4}


def seed(width, height, kind, quality, picture=PICTURE):
    return struct.pack("<iiBb", width, height, TYPES[kind], quality) + picture


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        "bmp-300x200": seed(300, 200, "bmp", 75),
        "bmp-1x1": seed(1, 1, "BMPlower", 75),
        "jpg-14x14-q1": seed(14, 14, "jpg", 1),
        "jpg-17x9-q100": seed(17, 9, "jpg", 100),
        "jpg-300x200-q50": seed(300, 200, "empty", 50),
        "png-is-jpeg-q-1": seed(64, 48, "png", -1),
        "zero-width": seed(0, 200, "bmp", 75),
        "negative-height": seed(300, -200, "jpg", 75),
        "too-wide": seed(8193, 10, "bmp", 75),
        "too-many-pixels": seed(5000, 5000, "jpg", 75),
        "largest-ints": seed(2147483647, 2147483647, "bmp", 75),
        "hostile-picture": seed(40, 30, "jpg", 75, b"F|99999999999|-5|4096|0|1~L|-2147483648|2147483647|0|0|1|255~"
                                b"T|2147483647|-2147483648|2|90|0|3|x~T|0|0|6|-2147483648|0|4|y~"),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
