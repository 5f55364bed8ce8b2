#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_corereply: the reply streams a core server
sends to the calls the fuzz target makes (the held inputs and the run in one
batch whose reply brings the first block of results, the later blocks, one
read on its own, the small methods, the IDispatch half and the release), and
streams of a server that fails, ends or sends what no server sends."""
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from rpc_variants import VT_BSTR, VT_BYTES, VT_EMPTY, VT_I4, VT_INT, VT_R8, variant  # noqa: E402

S_OK, E_FAIL, E_INVALIDARG = 0, -2147467259, -2147024809
DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT, DISP_E_BADINDEX = -2147352573, -2147352562, -2147352565
CORE_INTERFACE = "{B6190B9A-82A8-42C3-A142-ACCB5EBBA8D3}"
OBJECT = 1  # the object id the fuzz target's channel calls
EMPTY = variant(VT_EMPTY)
HELD = [(S_OK, EMPTY), (S_OK, variant(VT_R8, 1000.0))]  # ClearResults, SetInputVariable("Qmax", 1000.0)


def reply(result, *values):
    payload = struct.pack("<BiII", 5, result, OBJECT, len(values)) + b"".join(values)
    return struct.pack("<I", len(payload)) + payload


def answers(*calls):
    """A block's values: each read's HRESULT (VT_I4) and VARIANT."""
    return [value for result, var in calls for value in (variant(VT_I4, result), var)]


def batch_answers(*calls):
    """A batch's values: each call's HRESULT (VT_I4), then the last one's VARIANT."""
    return [variant(VT_I4, result) for result, _ in calls] + [calls[-1][1]]


def result_values(index, failing=()):
    """What GetResultVariable answers for the names of a block, in their order."""
    values = [
        variant(VT_BSTR, "ZBS%03d" % (25 * (index + 1))),  # DeviceId
        variant(VT_INT, 700 + index),  # DeviceDbId
        variant(VT_R8, 10.0 * (index + 1)),  # MinValidFlow
        variant(VT_R8, 5000.0 * (index + 1)),  # MaxValidFlow
        variant(VT_R8, 1.7976931348623157e308),  # ChokedFlowLimitValue: no limit
        variant(VT_R8, 7500.0),  # MaxVelocityLimitValue
    ]
    values += [variant(VT_BSTR, "graph %d %s" % (index, kind)) for kind in ("error", "velocity", "pressure")]
    values += [variant(VT_BYTES, bytes(range(index, index + 24))) for _ in range(3)]  # the three tables
    calls = []
    for position, value in enumerate(values):
        calls.append((E_INVALIDARG, EMPTY) if position in failing else (S_OK, value))
    return calls


def block(first, count, failing=()):
    return [value for index in range(first, first + count) for value in answers(*result_values(index, failing))]


def run_reply(results, first_block):
    """The batch reply of ClearResults, SetInputVariable and a run with `results` results."""
    return reply(S_OK, *batch_answers(*HELD, (results, EMPTY)), *block(0, first_block))


def after_the_reads(results=True):
    """Replies to the read on its own, the small methods, IDispatch and the release."""
    single = reply(S_OK, variant(VT_R8, 0.05)) if results else reply(E_INVALIDARG, EMPTY)
    return (single  # ErrorAtMaxFlow of the first result
            + reply(E_FAIL, EMPTY)  # ConvertToCustom
            + reply(E_FAIL, EMPTY)  # RoundResults
            + reply(S_OK, variant(VT_INT, 0))  # GetActiveCalculationsCount
            + reply(S_OK, variant(VT_INT, 1))  # GetDatabaseStatus
            + reply(S_OK, EMPTY)  # UpdateDatabase
            + reply(E_FAIL, EMPTY)  # TransformResults
            + reply(S_OK, variant(VT_I4, 1))  # GetTypeInfoCount
            + reply(S_OK, variant(VT_BSTR, CORE_INTERFACE))  # GetTypeInfo(0)
            + reply(DISP_E_BADINDEX, EMPTY)  # GetTypeInfo(1)
            + reply(S_OK))  # release of the object


def run(results, per_block):
    """A run whose blocks hold `per_block` results each (a server's blocks end
    at their byte budget); each later block is asked for while the one before
    is read."""
    stream = run_reply(results, min(per_block, results))
    for first in range(per_block, results, per_block):
        stream += reply(S_OK, *block(first, min(per_block, results - first)))
    return stream + after_the_reads(results > 0)


def main():
    corpus = Path(__file__).with_name("corpus")
    corpus.mkdir(exist_ok=True)
    for old in corpus.iterdir():
        old.unlink()
    whole = run(3, 3)
    failing_block = block(0, 1, failing={0, 9})  # DeviceId and ErrorTable
    seeds = {
        "one-block": whole,
        "later-blocks": run(5, 2),
        "block-per-result": run(3, 1),
        "no-results": run(0, 1),
        # A read that failed in the block is made again on its own; its failure
        # drops the block, which the next read asks for again.
        "failed-reads-in-a-block": reply(S_OK, *batch_answers(*HELD, (1, EMPTY)), *failing_block)
        + reply(E_INVALIDARG, EMPTY) + reply(S_OK, *failing_block)
        + reply(E_INVALIDARG, EMPTY) + reply(S_OK, *failing_block) + after_the_reads(),
        "failed-run": reply(S_OK, *batch_answers(*HELD, (E_FAIL, EMPTY))) + after_the_reads(False),
        # A server that cannot make a batch's calls answers the batch alone.
        "batch-refused": reply(DISP_E_BADPARAMCOUNT) + after_the_reads(False),
        # A server without blocks: each read goes on its own.
        "blocks-not-served": reply(S_OK, *batch_answers(*HELD, (1, EMPTY))) + reply(DISP_E_MEMBERNOTFOUND)
        + b"".join(reply(result, var) for result, var in result_values(0)) + after_the_reads(),
        "server-ends-in-the-run-reply": run_reply(2, 2)[:90],
        "server-ends-in-a-later-block": run(4, 2)[:len(run_reply(4, 2)) + 70],
        # A server older than batches: the held calls and the run go one by one.
        "batch-not-served": reply(DISP_E_MEMBERNOTFOUND) + reply(S_OK, EMPTY) + reply(S_OK, variant(VT_R8, 1000.0))
        + reply(1, EMPTY) + reply(S_OK, *block(0, 1)) + after_the_reads(),
        "too-few-answers": reply(S_OK, *batch_answers(*HELD)) + after_the_reads(),
        "answer-of-wrong-type": reply(S_OK, variant(VT_INT, 0), *batch_answers(HELD[1], (1, EMPTY)), *block(0, 1))
        + after_the_reads(),
        # A block cut inside a result is not used: the block is asked for again.
        "block-of-wrong-form": reply(S_OK, *batch_answers(*HELD, (1, EMPTY)), *block(0, 1)[:-2])
        + reply(S_OK, *block(0, 1)) + after_the_reads(),
        "more-results-in-the-block-than-the-run": reply(S_OK, *batch_answers(*HELD, (1, EMPTY)), *block(0, 2))
        + reply(S_OK, *block(0, 1)) + after_the_reads(),
        "wrong-type-information": whole.replace(CORE_INTERFACE.encode(), b"{00020400-0000-0000-C000-000000000046}"),
        "class-registered-and-unknown-kind": struct.pack("<IB", 17, 1) + bytes(16) + struct.pack("<IB", 1, 9),
    }
    for name, data in seeds.items():
        (corpus / name).write_bytes(data)


if __name__ == "__main__":
    main()
