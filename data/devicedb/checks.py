"""Plausibility checks of the catalogue: every device run through the
calculation of its module, and the results that make the generator refuse.
"""

import math

from catalogue import FAMILIES
from physics import (AIR, CHECK_FLUIDS, NO_VALUE, WATER, Checker, contraction_model_drop, fanno_static_drop,
                     reynolds)


# ---------------------------------------------------------------------------
# Checking the catalogue
# ---------------------------------------------------------------------------

def admits(device, fluid, qmax):
    """The core's filter for temperature, pressure and flow."""
    return (device["Temp_min"] <= fluid.t <= device["Temp_max"] and fluid.p <= device["Press_max"]
            and device["Flow_min"] <= qmax <= device["Flow_max"])


GAS_MODEL_MACHS = [0.02, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3]
GAS_MODEL_TOLERANCE = 0.05


def check_gas_model(device, checker):
    """The modules' gas pressure drop of a straight tube against Fanno flow for
    air at 10 bar, at inlet Mach numbers up to 0.3."""
    table = checker.table("CompressibilityCorrectionCoefficient")
    problems = []
    for mach in GAS_MODEL_MACHS:
        u = mach * AIR.speed_of_sound()
        k_total, _, _ = checker.straight_k(device, AIR, u)
        physics = fanno_static_drop(mach, k_total)
        if physics is None:
            continue  # chokes in the pipe: no drop to compare
        model = contraction_model_drop(mach, k_total, table.interpolate)
        if model is None or abs(model[0] / physics - 1) > GAS_MODEL_TOLERANCE:
            found = "choked" if model is None else f"{model[0] / physics - 1:+.1%}"
            problems.append(f"{device['TALVEN']}: air at Mach {mach} (K={k_total:.3f}) "
                            f"differs from Fanno flow: {found}")
    return problems


# Rating rules: water at the maximum flow must keep its dynamic pressure below
# 1 bar (above it any contraction would cavitate), and the nominal water flow
# must not fall where the friction law switches (Reynolds 2000 to 4000), where
# the curves jump.
MAX_DYNAMIC_PRESSURE = 1.0  # bar
RATING_REYNOLDS_GAP = (2000.0, 4000.0)


def water_velocity(device, flow):
    return device["family"].velocity(device["FlowPipeDiameter"] / 1000.0, flow / 3600.0, WATER.density(),
                                     device["row"])


def check_rating(device):
    problems = []
    label = f"{device['TALVEN']} ({device['family'].key})"
    u_max = water_velocity(device, device["Flow_max"])
    dynamic = 0.5 * WATER.density() * u_max * u_max / 100000.0
    if dynamic >= MAX_DYNAMIC_PRESSURE:
        problems.append(f"{label}: water at maximum flow runs {u_max:.1f} m/s, a dynamic pressure of "
                        f"{dynamic:.2f} bar")
    u_nominal = water_velocity(device, device["Flow_nom"])
    re = reynolds(WATER.density(), u_nominal, device["FlowPipeDiameter"] / 1000.0, WATER.eta / 1000.0)
    if RATING_REYNOLDS_GAP[0] <= re <= RATING_REYNOLDS_GAP[1]:
        problems.append(f"{label}: rated at Reynolds {re:.0f}, where the friction law switches")
    return problems


def check_catalogue(devices, tables, bends, report):
    checker = Checker(tables, bends)
    problems = []
    for table in tables.values():
        table.misses = 0  # count the lookups of the checks only
    for device in devices:
        label = f"{device['TALVEN']} ({device['family'].key})"
        if device["family"].key == "corvella" and checker.corvella_rest_length(device, device["row"]) < 0:
            problems.append(f"{label}: negative rest length")
        if device["family"].key == "nimbrel" and checker.nimbrel_middle_length(device["row"]) <= 0:
            problems.append(f"{label}: no middle length")
        problems += check_rating(device)
        if device["family"].key == "straight":
            problems += check_gas_model(device, checker)
        nominal = checker.drop_at(device, WATER, device["Flow_nom"])
        if report:
            print(f"{label:32} {device['PipeSize']:6} nominal {device['Flow_nom']:>10g} kg/h "
                  f"range {device['Flow_min']:g}..{device['Flow_max']:g}: {nominal:.3f} bar")
        if not 0.1 <= nominal <= 2.0:
            problems.append(f"{label}: {nominal:.3f} bar at nominal water flow")
        for fluid, qmax in CHECK_FLUIDS:
            if device["family"].key == "nimbrel" and not fluid.liquid:
                continue
            for q, drop, _ in checker.curve(device, fluid, qmax):
                if not (math.isfinite(drop) and drop >= 0) and drop != NO_VALUE:
                    problems.append(f"{label}, {fluid.name}: pressure drop {drop} at {q:g} kg/h")
                    break
    for table in tables.values():
        if table.misses:
            problems.append(f"{table.internal_name}: {table.misses} lookups fell off the table")

    for fluid, qmax, families in ((WATER, 1000.0, FAMILIES),
                                  (AIR, 100.0, [k for k in FAMILIES if k != "nimbrel"])):
        for key in families:
            suitable = [d for d in devices if d["family"].key == key and admits(d, fluid, qmax)
                        and not any(flagged for q, _, flagged in checker.curve(d, fluid, qmax) if q <= qmax)
                        and all(drop != NO_VALUE for q, drop, _ in checker.curve(d, fluid, qmax) if q <= qmax)]
            if report:
                print(f"{fluid.name}, {qmax:g} kg/h, {key}: " +
                      ", ".join(f"{d['TALVEN']} {checker.drop_at(d, fluid, qmax) or 0:.3f} bar"
                                for d in suitable))
            if not suitable:
                problems.append(f"no {key} device suits {fluid.name} at {qmax:g} kg/h")
    return problems
