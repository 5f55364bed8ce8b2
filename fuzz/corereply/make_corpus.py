#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_corereply: the reply streams of a core
server to the calls the fuzz target makes, for runs whose result blocks come
whole or one result at a time, and for a server that ends, fails or sends
what no server sends."""
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from rpc_variants import VT_BSTR, VT_BYTES, VT_EMPTY, VT_I4, VT_R8, variant  # noqa: E402

NAMES = 12  # variables of a result block
E_FAIL, DISP_E_MEMBERNOTFOUND = -2147467259, -2147352573


def reply(result, *values):
    payload = struct.pack("<BiII", 5, result, 1, len(values)) + b"".join(values)
    return struct.pack("<I", len(payload)) + payload


def block(first, count):
    values = []
    for index in range(first, first + count):
        for name in range(NAMES):
            values.append(variant(VT_I4, 0))
            if name < 2:
                values.append(variant(VT_BSTR, "ZB %d" % (index + 1)))
            elif name < 6:
                values.append(variant(VT_R8, 100.0 * (index + 1) + name))
            else:
                values.append(variant(VT_BYTES, bytes(range(index, index + 24))))
    return reply(0, *values)


def small_methods():
    return b"".join(reply(0, variant(VT_EMPTY)) for _ in range(6)) + reply(0)


def run(results, per_block):
    stream = reply(0, variant(VT_EMPTY)) + reply(0, variant(VT_R8, 1000.0)) + reply(results, variant(VT_EMPTY))
    first = 0
    while first < results:
        count = min(per_block, results - first)
        stream += block(first, count)
        for index in range(first, first + count):
            stream += reply(0, variant(VT_R8, 0.05 * (index + 1)))  # ErrorAtMaxFlow, read one by one
        first += count
    return stream + small_methods()


def main():
    corpus = Path(__file__).with_name("corpus")
    corpus.mkdir(exist_ok=True)
    seeds = {
        "one-block": run(3, 3),
        "block-per-result": run(3, 1),
        "no-results": run(0, 1),
        "no-block-call": reply(0, variant(VT_EMPTY)) + reply(0, variant(VT_R8, 1.0)) + reply(2, variant(VT_EMPTY))
        + reply(DISP_E_MEMBERNOTFOUND) + b"".join(reply(0, variant(VT_I4, n)) for n in range(2 * (NAMES + 1)))
        + small_methods(),
        "failed-run": reply(0, variant(VT_EMPTY)) + reply(0, variant(VT_R8, 1.0)) + reply(E_FAIL, variant(VT_EMPTY))
        + small_methods(),
        "server-ends-in-a-block": run(2, 2)[:60],
        "block-of-wrong-form": reply(0, variant(VT_EMPTY)) + reply(0, variant(VT_R8, 1.0))
        + reply(1, variant(VT_EMPTY)) + reply(0, variant(VT_R8, 1.0), variant(VT_I4, 3)),
        "class-registered-and-unknown-kind": struct.pack("<IB", 17, 1) + bytes(16) + struct.pack("<IB", 1, 9),
    }
    for name, data in seeds.items():
        (corpus / name).write_bytes(data)


if __name__ == "__main__":
    main()
