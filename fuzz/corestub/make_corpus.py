#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_corestub: call frames as the main program
sends them for a water and an air sizing, then reads of every result name."""
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from rpc_variants import VT_BOOL, VT_BSTR, VT_EMPTY, VT_I4, VT_R8, variant  # noqa: E402

SET, GET, CALCULATE, CLEAR, STATUS, ACTIVE, TRANSFORM = 1, 2, 4, 8, 9, 7, 10


def call(dispid, *values):
    payload = struct.pack("<BIiI", 3, 1, dispid, len(values)) + b"".join(values)
    return struct.pack("<I", len(payload)) + payload


def set_input(name, value):
    return call(SET, variant(VT_BSTR, name), value)


def request(liquid, qmax, rho, eta, p, kappa, weight):
    frames = [call(CLEAR, variant(VT_EMPTY))]
    frames += [set_input("Language", variant(VT_BSTR, "en")),
               set_input("PrivateLabel", variant(VT_BSTR, "TALVEN")),
               set_input("DeviceFamily", variant(VT_BSTR, "*")),
               set_input("Materials", variant(VT_BSTR, "Stainless steel 316L;Hastelloy C-22;Titanium Grade 9")),
               set_input("IsVolumeFlow", variant(VT_BOOL, 0)),
               set_input("IsStandardVolumeFlow", variant(VT_BOOL, 0)),
               set_input("IsLiquid", variant(VT_BOOL, -1 if liquid else 0)),
               set_input("Qmax", variant(VT_R8, qmax)),
               set_input("QmaxTransformed", variant(VT_R8, qmax)),
               set_input("rho", variant(VT_R8, rho)),
               set_input("IsRhoStandard", variant(VT_BOOL, 0 if liquid else -1)),
               set_input("eta", variant(VT_R8, eta)),
               set_input("QFactor", variant(VT_R8, 1.0)),
               set_input("QUnitString", variant(VT_BSTR, "kg/h")),
               set_input("p", variant(VT_R8, p)),
               set_input("T", variant(VT_R8, 20.0)),
               set_input("RoSh", variant(VT_R8, kappa)),
               set_input("kappa", variant(VT_R8, 1.0)),
               set_input("MolecularWeight", variant(VT_R8, weight)),
               set_input("MeterType", variant(VT_I4, 0)),
               call(CALCULATE, variant(VT_EMPTY))]
    for name in ("DeviceId", "DeviceDbId", "MinValidFlow", "MaxValidFlow", "ChokedFlowLimitValue",
                 "MaxVelocityLimitValue", "ErrorTable", "VelocityTable", "PressureDropTable",
                 "ErrorAtMaxFlow", "Version", "DbVersion"):
        frames.append(call(GET, variant(VT_I4, 0), variant(VT_BSTR, name), variant(VT_EMPTY)))
    return b"".join(frames)


def main():
    folder = Path(__file__).resolve().parent / "corpus"
    folder.mkdir(exist_ok=True)
    seeds = {
        "water-sizing": request(True, 1000.0, 0.998, 1.002, 1.0, 1.0, 18.015),
        "air-sizing": request(False, 100.0, 0.001293, 0.018, 10.0, 1.4, 28.96),
        "volume-flow-zero-density": request(True, 1000.0, 0.0, 1.0, 1.0, 1.0, 18.0)
        + set_input("IsVolumeFlow", variant(VT_BOOL, -1)) + call(CALCULATE, variant(VT_EMPTY)),
        "small-methods": b"".join(call(d, variant(VT_EMPTY)) for d in (STATUS, ACTIVE, 5, 6))
        + call(TRANSFORM, variant(VT_I4, 0), variant(VT_EMPTY)),
        "wrong-types": call(SET, variant(VT_I4, 5), variant(VT_R8, 1.0))
        + set_input("Qmax", variant(VT_BSTR, "nan")) + set_input("Sizes", variant(VT_BSTR, ";" * 50)),
    }
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
