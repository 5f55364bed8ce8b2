#!/usr/bin/env python3
"""Writes zbtdb.sql, the SQL source of the sample device database ZBTDB.mdb.

The catalogue (meter types, materials, calculation modules, devices with their
family rows and bends), the localized texts and the named 2-D lookup tables are
built here; the lookup tables come from smooth engineering formulas. Before
writing, every device is run through the same formulas the calculation modules
use, and the script refuses to write a catalogue that gives implausible results:
a water pressure drop at nominal flow outside 0.1..2 bar, water at maximum flow
with a dynamic pressure of 1 bar or more, a nominal water flow rated between
Reynolds 2000 and 4000, a straight-tube gas pressure drop more than 5 % away
from Fanno flow up to Mach 0.3, a lookup that falls off a named table, a
non-finite curve value, or a family without a device for water at 20 degC,
1 bar, 1000 kg/h (and, except Nimbrel, air at 10 bar, 100 kg/h).

Usage:
    python3 generate.py            # writes zbtdb.sql beside this script
    python3 generate.py --report   # also prints the nominal pressure drops
    python3 generate.py --check    # fails when zbtdb.sql is not what it would write

Standard library only, so the build never needs anything beyond Python 3.
"""

import argparse
import math
import sys
from pathlib import Path

PI = 3.141592653589793
DBL_MAX = sys.float_info.max
NO_VALUE = -DBL_MAX
CURVE_POINTS = 100
GAS_CONSTANT = 8314.0


def round_sig(value, digits):
    """Rounds to a number of significant digits, as a catalogue would print it."""
    if value == 0:
        return 0.0
    exponent = math.floor(math.log10(abs(value)))
    return round(value, digits - 1 - exponent)


def log_axis(first, last, per_decade, digits=4):
    """Log-spaced axis values from first to last inclusive, rounded."""
    count = int(round(math.log10(last / first) * per_decade))
    return [round_sig(first * 10 ** (i / per_decade), digits) for i in range(count + 1)]


# ---------------------------------------------------------------------------
# Named 2-D tables (row 0: x axis from column 1; column 0: y axis from row 1)
# ---------------------------------------------------------------------------

class LookupTable:
    """A named table in the lookup layout with the interpolation rules of the
    modules: below the first x the first column is used, anything else outside
    the axes answers 0.0. Lookups that fall off are counted."""

    def __init__(self, internal_name, table_name, xs, ys, cell):
        self.internal_name = internal_name
        self.table_name = table_name
        self.xs = list(xs)
        self.ys = list(ys)
        self.cells = [[float(cell(x, y)) for x in self.xs] for y in self.ys]
        self.misses = 0
        for axis in (self.xs, self.ys):
            if any(b <= a for a, b in zip(axis, axis[1:])):
                raise ValueError(f"{internal_name}: axis not strictly ascending")
        if self.ys[0] <= 0:
            raise ValueError(f"{internal_name}: the axis row (y = 0) must sort first")

    @staticmethod
    def _bracket(t, axis, first_below_ok):
        for k, value in enumerate(axis):
            if t <= value:
                if t == value:
                    return k, k
                if k > 0:
                    return k - 1, k
                return (0, 0) if first_below_ok else None
        return None

    def _miss(self):
        self.misses += 1
        return 0.0

    def interpolate(self, x, y):
        cols = self._bracket(x, self.xs, True)
        rows = self._bracket(y, self.ys, False)
        if cols is None or rows is None:
            return self._miss()
        (cl, ch), (rl, rh) = cols, rows

        def at(c):
            if rl == rh:
                return self.cells[rl][c]
            v_l, v_h = self.cells[rl][c], self.cells[rh][c]
            return v_l + (y - self.ys[rl]) * ((v_l - v_h) / (self.ys[rl] - self.ys[rh]))

        a = at(cl)
        b = a if cl == ch else at(ch)
        if a == b:
            return a
        return a + (x - self.xs[cl]) * ((a - b) / (self.xs[cl] - self.xs[ch]))

    def reverse_interpolate(self, x, value):
        cols = self._bracket(x, self.xs, True)
        if cols is None:
            return self._miss()
        cl, ch = cols
        column = []
        for row in self.cells:
            if cl == ch:
                column.append(row[cl])
            else:
                column.append(row[cl] + (x - self.xs[cl]) *
                              ((row[cl] - row[ch]) / (self.xs[cl] - self.xs[ch])))
        rows = self._bracket(value, column, False)
        if rows is None:
            return self._miss()
        rl, rh = rows
        if rl == rh:
            return self.ys[rl]
        return self.ys[rl] + (value - column[rl]) * (
            (self.ys[rl] - self.ys[rh]) / (column[rl] - column[rh]))


def colebrook(re, roughness):
    """Darcy friction factor of the Colebrook-White equation."""
    f = 0.25 / math.log10(roughness / 3.7 + 5.74 / re ** 0.9) ** 2  # Swamee-Jain start
    for _ in range(50):
        g = -2.0 * math.log10(roughness / 3.7 + 2.51 / (re * math.sqrt(f)))
        f_new = 1.0 / (g * g)
        if abs(f_new - f) < 1e-14:
            return f_new
        f = f_new
    return f


def moody_chart():
    # Reynolds numbers along x from the end of the laminar range (the modules
    # use 64/Re up to 4000), relative roughness down y, Darcy factor in the cells.
    res = log_axis(4000.0, 1.0e9, 40)
    roughness = [5.0e-7] + log_axis(1.0e-6, 1.0e-2, 8, 3)
    return LookupTable("MoodyChart", "ZBT_DT_MOODY_CHART", res, roughness,
                       lambda re, k: round_sig(colebrook(re, k), 6))


# Compressible flow of an ideal gas (kappa of air) -------------------------

GAS_KAPPA = 1.4


def solve_mach(start, mass_flow, area, p, tk, r, kappa):
    """The modules' fixed-point solution for the Mach number at which an area
    carries the mass flow at static pressure p and temperature tk."""
    exponent = kappa / (kappa - 1)
    m = start
    for _ in range(100):
        x = 1 + (kappa - 1) / 2 * m * m
        p0 = p * x ** exponent
        mn = x ** ((kappa + 1) / (2 * (kappa - 1))) * math.sqrt(r * x * tk / kappa) * mass_flow / (area * p0)
        if abs(mn - m) <= mn * 15 / 10000:
            return mn
        m = mn
    return mn


def contraction_model_drop(mach, k_total, cc_of, kappa=GAS_KAPPA):
    """The modules' gas pressure drop as a fraction of the static inlet
    pressure, for inlet Mach number and loss coefficient, with the correction
    cc_of(mach at the narrowest section, discharge coefficient). Also answers
    the two Mach numbers at the contraction (None when choked by the Fanno
    test of the modules)."""
    m2 = mach * mach
    fanno = (1 - m2) / (kappa * m2) + (kappa + 1) / (2 * kappa) * math.log(
        (kappa + 1) * m2 / (2 * (1 + (kappa - 1) * m2 / 2)))
    if fanno - k_total < 0:
        return None
    # Units cancel: unit area, pressure, temperature and gas constant.
    mass_flow = mach * math.sqrt(kappa)
    ratio = 1.0 / (math.sqrt(k_total) + 1.0)
    cd = max(ratio, 0.6)
    exponent = kappa / (kappa - 1)
    p_in = (1 + (kappa - 1) / 2 * m2) ** exponent
    mach_min = solve_mach(mach, mass_flow, ratio, 1.0, 1.0, 1.0, kappa)
    cc = cc_of(mach_min, cd)
    if cc <= 0:
        return None
    mach_corr = solve_mach(mach_min, mass_flow, ratio * cc, 1.0, 1.0, 1.0, kappa)
    ks = (1 - ratio * cc) ** 2
    p_out = (1 - (1 - 1 / (1 + (kappa - 1) / 2 * mach_corr ** 2) ** exponent) * ks) * p_in
    return p_in - p_out, mach_min, mach_corr


def fanno_parameter(mach, kappa=GAS_KAPPA):
    """4fL*/D of adiabatic flow with friction (Fanno flow) from Mach to sonic."""
    m2 = mach * mach
    return (1 - m2) / (kappa * m2) + (kappa + 1) / (2 * kappa) * math.log((kappa + 1) * m2 / (2 + (kappa - 1) * m2))


def fanno_static_drop(mach, k_total, kappa=GAS_KAPPA):
    """Static pressure drop over a pipe of loss coefficient fL/D = k_total as a
    fraction of the inlet pressure, by Fanno flow; None when it chokes."""
    rest = fanno_parameter(mach, kappa) - k_total
    if rest <= 0:
        return None
    low, high = mach, 1.0
    for _ in range(200):
        middle = (low + high) / 2
        if fanno_parameter(middle, kappa) > rest:
            low = middle
        else:
            high = middle
    outlet = (low + high) / 2

    def p_over_sonic(m):
        return 1 / m * math.sqrt((kappa + 1) / (2 + (kappa - 1) * m * m))

    return 1 - p_over_sonic(outlet) / p_over_sonic(mach)


def contraction_for_fanno(mach_min, k_total):
    """The correction that makes the modules' drop equal to Fanno flow for a
    pipe of loss coefficient k_total whose narrowest-section Mach number is
    mach_min; None where no subsonic, unchoked inlet gives that Mach number."""
    ratio = 1.0 / (math.sqrt(k_total) + 1.0)
    low, high = 1e-6, 0.99
    if solve_mach(high, high * math.sqrt(GAS_KAPPA), ratio, 1.0, 1.0, 1.0, GAS_KAPPA) < mach_min:
        return None
    for _ in range(100):  # the inlet Mach number that gives mach_min
        middle = (low + high) / 2
        if solve_mach(middle, middle * math.sqrt(GAS_KAPPA), ratio, 1.0, 1.0, 1.0, GAS_KAPPA) < mach_min:
            low = middle
        else:
            high = middle
    mach = (low + high) / 2
    target = fanno_static_drop(mach, k_total)
    if target is None:
        return None
    low, high = 0.2, 1.0 / ratio  # a smaller correction contracts the jet more: a larger drop
    for _ in range(100):
        middle = (low + high) / 2
        model = contraction_model_drop(mach, k_total, lambda m, c: middle)
        if model is not None and model[0] > target:
            low = middle
        else:
            high = middle
    return (low + high) / 2


# Loss coefficients of straight tubes (fL/D) for the row of the smallest
# discharge coefficient, which every tube with K above 0.44 shares.
STRAIGHT_TUBE_LOSSES = [0.5, 0.75, 1.0, 1.5, 2.0, 3.0]


def compressibility_correction():
    # Mach number at the narrowest section along x, discharge coefficient down
    # y. The correction makes the contraction model reproduce Fanno flow (the
    # static pressure drop of adiabatic flow with friction): 1 at low Mach,
    # where both give K times the dynamic pressure, falling as the gas
    # accelerates. A discharge coefficient above 0.6 names one loss
    # coefficient; 0.6 and below stand for every larger one, and take the
    # median over the straight-tube range. Beyond the last Mach number that a
    # subsonic inlet reaches, the last value holds.
    machs = [round(0.05 * i, 2) for i in range(21)] + [1.5, 2.0, 5.0, 10.0, 100.0, 1000.0]
    coefficients = [round(0.5 + 0.05 * i, 2) for i in range(11)]
    cells = {}
    for cd in coefficients:
        losses = STRAIGHT_TUBE_LOSSES if cd <= 0.6 else [((1 - cd) / cd) ** 2]
        last = 1.0
        for mach in machs:
            if mach == 0:
                value = 1.0
            else:
                found = sorted(c for c in (contraction_for_fanno(mach, k) for k in losses) if c is not None)
                value = found[len(found) // 2] if found else last
            last = round(value, 6)
            cells[mach, cd] = last

    return LookupTable("CompressibilityCorrectionCoefficient",
                       "ZBT_DT_COMPRESSIBILITY_CORRECTION", machs, coefficients, lambda m, c: cells[m, c])


BEND_ANGLE_EXPONENT = 0.75


def basic_loss_90(r_over_d):
    """Basic loss coefficient of a 90 degree bend over its relative radius."""
    return 0.085 + 0.125 / r_over_d ** 0.9


BEND_RATIO_AXIS = [0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0, 15.0, 20.0]
OUTLET_LENGTH_AXIS = [0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0, 12.0, 15.0, 20.0, 25.0,
                      30.0, 40.0, 50.0, 100.0, 1000.0, 1.0e6]


def basic_bend_loss():
    # Relative bend radius r/D along x, basic loss coefficient down y, and in
    # the cells the deflection angle (degrees) that gives that coefficient, so
    # that the modules read the coefficient back by reverse interpolation.
    coefficients = [0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.10, 0.12, 0.14, 0.16, 0.18,
                    0.20, 0.22, 0.25, 0.28, 0.32, 0.36, 0.40, 0.45, 0.50, 0.60, 0.70, 0.80,
                    0.90, 1.00]

    def angle(r_over_d, coefficient):
        return round(90.0 * (coefficient / basic_loss_90(r_over_d)) ** (1.0 / BEND_ANGLE_EXPONENT), 4)

    return LookupTable("BasicBendLossCoefficent", "ZBT_DT_BASIC_BEND_LOSS",
                       BEND_RATIO_AXIS, coefficients, angle)


def reynolds_exponent(r_over_d):
    # r/D of 1 and below follow the steeper curve, r/D of 2 and above share one.
    if r_over_d <= 1.0:
        return 0.171
    if r_over_d >= 2.0:
        return 0.102
    return 0.171 + (r_over_d - 1.0) * (0.102 - 0.171)


def reynolds_number_correction():
    # Reynolds number along x, r/D down y (the modules look bends above r/D 2
    # up at 2.0001, the curve shared by all larger radii). The correction is 1
    # at Re 1e6 and above and grows towards low Reynolds numbers.
    res = log_axis(500.0, 1.0e9, 10)
    ratios = [0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.0001, 10.0]

    def correction(re, r_over_d):
        return round(max(1.0, (1.0e6 / re) ** reynolds_exponent(r_over_d)), 5)

    return LookupTable("ReynoldsNumberCorrection", "ZBT_DT_REYNOLDS_CORRECTION",
                       res, ratios, correction)


def outlet_pipe_length_correction():
    # Outlet length / D along x, basic loss coefficient down y. A short outlet
    # lets the bend's loss settle downstream and lowers its share; from about
    # 30 diameters on the correction is 1.
    coefficients = [0.005, 0.01, 0.02, 0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.7, 1.0, 1.5, 2.0]

    def correction(length_over_d, coefficient):
        short_outlet = 1.0 / (1.0 + 1.2 * coefficient)
        return round(1.0 - (1.0 - short_outlet) * math.exp(-length_over_d / 6.0), 5)

    return LookupTable("OutletPipeLengthCorrection", "ZBT_DT_OUTLET_LENGTH_CORRECTION",
                       OUTLET_LENGTH_AXIS, coefficients, correction)


def bend_combination():
    # Spacer length / D along x, r/D down y (the modules cap r/D at 3). Bends
    # close together lose less than the sum of two single bends.
    ratios = [0.5, 0.75, 1.0, 1.5, 2.0, 2.5, 3.0]

    def factor(length_over_d, r_over_d):
        depth = 0.4 / (1.0 + 0.3 * (r_over_d - 0.5))
        return round(1.0 - depth * math.exp(-length_over_d / 10.0), 5)

    return LookupTable("BendCombination", "ZBT_DT_BEND_COMBINATION",
                       OUTLET_LENGTH_AXIS, ratios, factor)


# ---------------------------------------------------------------------------
# Catalogue
# ---------------------------------------------------------------------------

LANGUAGES = [("en", "English"), ("de", "Deutsch")]

REVISIONS = [
    ("1.0", "2022-03-14", "First release of the catalogue"),
    ("1.1", "2022-11-02", "Tessaline and Nimbrel families added"),
    ("1.2", "2023-06-19", "Titanium straight-tube meters, DN200 and DN250 Corvella"),
    ("1.3", "2024-02-05", "Bend tables revised; low-flow DN8 and DN10 added"),
]

# MaterialId -> (code in device names, English, German, Temp_min, Temp_max)
MATERIALS = {
    1: ("316L", "Stainless steel 316L", "Edelstahl 316L", -50.0, 200.0),
    2: ("C22", "Hastelloy C-22", "Hastelloy C-22", -50.0, 350.0),
    3: ("Ti9", "Titanium Grade 9", "Titan Grade 9", -50.0, 150.0),
}

# Id -> (TALVEN, Harbinova, Quillamonte, Sortorder)
METER_TYPES = {
    1: ("Process meters", "HB Process", "QM Process", 1),
    2: ("Low-flow meters", "HB Micro", "QM Micro", 2),
    3: ("Straight-tube meters", "HB Straight", "n.a.", 3),
}

# The order is the order in which the core tries the modules.
MODULES = [
    (1, "{3AEAE65F-CCD5-4252-90A9-091E9CDB6F8B}", "Zentrobalt_SplitTube"),
    (2, "{8D0A9599-E719-40b2-BDD9-7E3182B8F12B}", "Zentrobalt_Corvella"),
    (3, "{D8733753-7EA2-4291-93AC-3017134ACF51}", "Zentrobalt_DualBentTube"),
    (4, "{5E7DCDE8-CBC7-45b8-A3D7-BAC3720C6937}", "Zentrobalt_LowFlow"),
    (5, "{5C3B27AA-EF1F-4e26-897A-FA0B0ED540B8}", "Zentrobalt_Tessaline"),
    (6, "{E82A36D9-7D6F-4d70-BA44-2A68DCB1953A}", "Zentrobalt_Nimbrel"),
    (7, "{4B280186-9BEB-4636-BA77-3B96D301E5CD}", "Zentrobalt_StraightTube"),
]

# Texts of the graphs (ids 1 to 9 and 12 to 15) and of the e-mail (10, 11).
# Graph texts are printf formats with at most one %s; "\n" is stored as the
# two characters backslash and n, which the text lookup turns into a line feed.
STRINGS = [
    (1, "Velocity - %s", "Geschwindigkeit - %s"),
    (2, "Velocity [%s]", "Geschwindigkeit [%s]"),
    (3, "Flow [%s]", "Durchfluss [%s]"),
    (4, "Pressure drop - %s", "Druckverlust - %s"),
    (5, "Pressure drop [%s]", "Druckverlust [%s]"),
    (6, "max. velocity", "max. Geschwindigkeit"),
    (7, "choked flow", "kritischer Durchfluss"),
    (8, "Measuring error - %s", "Messabweichung - %s"),
    (9, "Measuring error [%%]", "Messabweichung [%%]"),
    (10, "Sizing of a Coriolis mass flowmeter", "Auslegung eines Coriolis-Massedurchflussmessers"),
    (11, "Dear Sir or Madam,\\n\\nplease find attached the sizing of the Coriolis mass "
         "flowmeter with these process data:\\n\\n<ZBT_DATA>\\n\\nKind regards",
     "Sehr geehrte Damen und Herren,\\n\\nanbei erhalten Sie die Auslegung des "
     "Coriolis-Massedurchflussmessers mit diesen Prozessdaten:\\n\\n<ZBT_DATA>\\n\\n"
     "Mit freundlichen Grüßen"),
    (12, "laminar/turbulent transition", "Übergang laminar/turbulent"),
    (13, "operating point", "Betriebspunkt"),
    (14, "measuring range", "Messbereich"),
    (15, "up to operating flow", "bis Betriebsdurchfluss"),
]


class Family:
    """One meter family: its module, its meter type, its device names and the
    settings that every one of its devices shares."""

    def __init__(self, key, module_id, meter_type, series, harbinova, quillamonte,
                 base_error_liquid, base_error_gas, nominal_error, max_velocity, tubes,
                 target_drop=None):
        self.key = key
        self.module_id = module_id
        self.meter_type = meter_type
        self.series = series
        self.harbinova = harbinova
        self.quillamonte = quillamonte
        self.base_error_liquid = base_error_liquid
        self.base_error_gas = base_error_gas
        self.nominal_error = nominal_error
        self.max_velocity = max_velocity
        self.tubes = tubes
        self.target_drop = target_drop  # bar at nominal flow, when found by search

    def velocity(self, diameter, mass_flow, density, row):
        tubes = row["NumTubes"] if self.key == "corvella" else self.tubes
        return mass_flow / tubes / (density * PI * diameter * diameter / 4.0)

    def mass_flow(self, diameter, velocity, density, row):
        tubes = row["NumTubes"] if self.key == "corvella" else self.tubes
        return velocity * density * PI * diameter * diameter / 4.0 * tubes


FAMILIES = {
    "split": Family("split", 1, 1, "TM Split", "HCM-S", "Q-Mass S", 0.1, 0.5, 0.01, 150.0, 2, 1.0),
    "corvella": Family("corvella", 2, 1, "Corvella", "HCM-C", "Q-Mass C", 0.1, 0.35, 0.0, 150.0, 2),
    "dual": Family("dual", 3, 1, "TM Dual", "HCM-D", "Q-Mass D", 0.1, 0.5, 0.01, 100.0, 2),
    "lowflow": Family("lowflow", 4, 2, "TM Micro", "HCM-M", "Q-Mass M", 0.2, 0.5, 0.02, 100.0, 1, 1.0),
    "tessaline": Family("tessaline", 5, 1, "Tessaline", "HCM-T", "n.a.", 0.05, 0.35, 0.005, 100.0, 2),
    "nimbrel": Family("nimbrel", 6, 1, "Nimbrel", "n.a.", "Q-Mass N", 0.1, 0.5, 0.01, 100.0, 2, 1.0),
    "straight": Family("straight", 7, 3, "TM Straight", "HCM-G", "n.a.", 0.15, 0.5, 0.015, 100.0, 1, 0.5),
}

# Sizes: (size, inner tube diameter mm, tube length mm, materials, extra settings)
SPLIT_SIZES = [
    ("DN8", 6.0, 450.0, [1], {"SplitterKs": 0.9}),
    ("DN15", 10.0, 600.0, [1, 2], {"SplitterKs": 0.85}),
    ("DN25", 16.0, 850.0, [1, 2], {"SplitterKs": 0.8}),
    ("DN40", 25.0, 1100.0, [1], {"SplitterKs": 0.75}),
    ("DN50", 32.0, 1300.0, [1, 2], {"SplitterKs": 0.7}),
    ("DN80", 50.0, 1700.0, [1], {"SplitterKs": 0.65}),
    ("DN100", 65.0, 2000.0, [1], {"SplitterKs": 0.6}),
]

# Corvella: nominal water flow per tube at about 6 m/s decides the calibration.
CORVELLA_SIZES = [
    ("DN15", 10.0, 520.0, [1], {"NumTubes": 2, "Velocity": 6.0, "CorrectionFactor": 1.0}),
    ("DN25", 16.0, 700.0, [1], {"NumTubes": 2, "Velocity": 6.0, "CorrectionFactor": 0.98}),
    ("DN40", 25.0, 950.0, [1], {"NumTubes": 2, "Velocity": 6.0, "CorrectionFactor": 1.0}),
    ("DN50", 32.0, 1150.0, [1], {"NumTubes": 2, "Velocity": 6.0, "CorrectionFactor": 1.02}),
    ("DN80", 50.0, 1500.0, [1, 2], {"NumTubes": 2, "Velocity": 6.0, "CorrectionFactor": 1.0}),
    ("DN100", 65.0, 1800.0, [1], {"NumTubes": 2, "Velocity": 6.0, "CorrectionFactor": 0.97}),
    ("DN150", 68.0, 2100.0, [1, 2], {"NumTubes": 4, "Velocity": 6.0, "CorrectionFactor": 1.0}),
    ("DN200", 85.0, 2500.0, [1], {"NumTubes": 4, "Velocity": 6.0, "CorrectionFactor": 1.0}),
    ("DN250", 105.0, 2900.0, [1], {"NumTubes": 4, "Velocity": 6.0, "CorrectionFactor": 1.01}),
]

# Dual bent tube: nominal water velocity per tube decides the loss coefficient.
# 6.5 m/s keeps water at twice that flow below 1 bar of dynamic pressure.
DUAL_SIZES = [
    ("DN8", 5.5, 420.0, [1], {"Velocity": 6.5, "MultiplyKWater": False}),
    ("DN15", 9.0, 560.0, [1], {"Velocity": 6.5, "MultiplyKWater": False}),
    ("DN25", 15.0, 760.0, [1, 2, 3], {"Velocity": 6.5, "MultiplyKWater": True}),
    ("DN40", 24.0, 1000.0, [1], {"Velocity": 6.5, "MultiplyKWater": False}),
    ("DN50", 30.0, 1200.0, [1, 2], {"Velocity": 6.5, "MultiplyKWater": True}),
    ("DN80", 48.0, 1600.0, [1], {"Velocity": 6.5, "MultiplyKWater": False}),
    ("DN100", 62.0, 1900.0, [1], {"Velocity": 6.5, "MultiplyKWater": False}),
    ("DN150", 90.0, 2400.0, [1], {"Velocity": 6.5, "MultiplyKWater": True}),
]

# Low flow: a tube wound through bends, each (angle in degrees, r/D, outlet length / D).
BENDS_U = [(180.0, 1.5, 20.0), (180.0, 1.5, 8.0)]
BENDS_OMEGA = [(90.0, 5.0, 15.0), (180.0, 8.0, 25.0), (90.0, 5.0, 10.0)]
BENDS_LOOP = [(45.0, 2.5, 10.0), (180.0, 10.0, 30.0), (45.0, 2.5, 10.0), (90.0, 1.25, 5.0)]
LOWFLOW_SIZES = [
    ("DN1", 0.6, 350.0, [1], {"Bends": BENDS_U}),
    ("DN1.5", 0.9, 1300.0, [1], {"Bends": BENDS_U}),
    ("DN2", 1.3, 350.0, [1, 2], {"Bends": BENDS_OMEGA}),
    ("DN3", 2.0, 420.0, [1], {"Bends": BENDS_OMEGA}),
    ("DN4", 2.8, 500.0, [1, 2], {"Bends": BENDS_LOOP}),
    ("DN6", 4.2, 600.0, [1], {"Bends": BENDS_LOOP}),
    ("DN8", 6.0, 700.0, [1], {"Bends": BENDS_OMEGA}),
    ("DN10", 7.5, 800.0, [1], {"Bends": BENDS_OMEGA}),
]

TESSALINE_SIZES = [
    ("DN15", 9.0, 600.0, [1], {"Velocity": 6.0}),
    ("DN25", 14.0, 800.0, [1, 2], {"Velocity": 6.0}),
    ("DN40", 22.0, 1050.0, [1], {"Velocity": 6.0}),
    ("DN50", 28.0, 1250.0, [1, 2], {"Velocity": 6.0}),
    ("DN80", 44.0, 1650.0, [1], {"Velocity": 6.0}),
    ("DN100", 56.0, 1950.0, [1], {"Velocity": 6.0}),
]

NIMBREL_SIZES = [
    ("DN25", 16.0, 700.0, [1], {"DN": 25.0}),
    ("DN40", 25.0, 900.0, [1], {"DN": 40.0}),
    ("DN50", 32.0, 1100.0, [1, 2], {"DN": 50.0}),
    ("DN80", 50.0, 1500.0, [1], {"DN": 80.0}),
    ("DN100", 64.0, 1800.0, [1], {"DN": 100.0}),
    ("DN150", 95.0, 2300.0, [1], {"DN": 150.0}),
]

STRAIGHT_SIZES = [
    ("DN8", 7.0, 400.0, [1, 3], {}),
    ("DN15", 11.0, 500.0, [1, 3], {}),
    ("DN25", 16.0, 700.0, [1, 3], {}),
    ("DN40", 26.0, 1000.0, [3], {}),
    ("DN50", 34.0, 1300.0, [3], {}),
    ("DN80", 54.0, 2000.0, [3], {}),
]

SIZES = {
    "split": SPLIT_SIZES, "corvella": CORVELLA_SIZES, "dual": DUAL_SIZES,
    "lowflow": LOWFLOW_SIZES, "tessaline": TESSALINE_SIZES, "nimbrel": NIMBREL_SIZES,
    "straight": STRAIGHT_SIZES,
}

# Order of the devices: meter type first, then family, size and material.
FAMILY_ORDER = ["split", "dual", "corvella", "tessaline", "nimbrel", "lowflow", "straight"]


def size_number(size):
    return size[2:]


def pressure_limit(family, size, material_id):
    """Maximum pressure in bar by family, size and material."""
    dn = float(size_number(size))
    if family.key == "lowflow":
        return 200.0 if dn <= 4 else 100.0
    if family.key == "nimbrel":
        return 16.0
    if material_id == 3:
        return 40.0 if dn <= 25 else 25.0
    if dn <= 25:
        return 100.0
    if dn <= 80:
        return 63.0
    if dn <= 150:
        return 40.0
    return 25.0


# ---------------------------------------------------------------------------
# The calculation of the modules, for checking the catalogue
# ---------------------------------------------------------------------------

class Fluid:
    def __init__(self, name, liquid, rho_kg_per_l, eta, p, t, kappa=1.4, molecular_weight=28.96):
        self.name = name
        self.liquid = liquid
        self.rho_b = rho_kg_per_l
        self.eta = eta
        self.p = p
        self.t = t
        self.kappa = kappa
        self.molecular_weight = molecular_weight

    def density(self):
        if self.liquid:
            return self.rho_b * 1000.0
        return self.p * 100000.0 / ((self.t + 273.15) * (GAS_CONSTANT / self.molecular_weight))

    def speed_of_sound(self):
        return math.sqrt(self.kappa * (self.t + 273.15) * GAS_CONSTANT / self.molecular_weight)


WATER = Fluid("water 20 degC, 1 bar", True, 0.9982, 1.002, 1.0, 20.0)
AIR = Fluid("air 20 degC, 10 bar", False, 0.0119, 0.018, 10.0, 20.0)
CHECK_FLUIDS = [
    (WATER, 1000.0),
    (AIR, 100.0),
    (Fluid("oil 40 degC, 5 bar", True, 0.87, 50.0, 5.0, 40.0), 5000.0),
    (Fluid("methane 20 degC, 40 bar", False, 0.028, 0.011, 40.0, 20.0, 1.31, 16.04), 2000.0),
    (Fluid("air 20 degC, 1 bar", False, 0.0012, 0.018, 1.0, 20.0), 20.0),
]


def reynolds(rho, u, d, viscosity):
    return rho * u * d / viscosity


def swamee_jain(re, relative_roughness):
    return 0.25 / math.log10(relative_roughness / 3.7 + 5.74 / re ** 0.9) ** 2


class Checker:
    """Runs the family formulas of the modules over a device."""

    def __init__(self, tables, bends):
        self.tables = tables
        self.bends = bends

    def table(self, name):
        return self.tables[name]

    # Shared steps ------------------------------------------------------------

    @staticmethod
    def flow_grid(min_flow, max_flow, qmax):
        x = min_flow
        placed = False
        step = (max_flow - min_flow) / (CURVE_POINTS - 1)
        flows = []
        for _ in range(CURVE_POINTS):
            if x < min_flow:
                q = min_flow
            elif x > max_flow:
                q = max_flow
            elif x > qmax and not placed and min_flow <= qmax <= max_flow:
                q = qmax
                placed = True
            else:
                q = x
            flows.append(q)
            if qmax > min_flow:
                x += step
        return flows

    def velocity_curve(self, device, fluid, flows):
        family = device["family"]
        d = device["FlowPipeDiameter"] / 1000.0
        rho = fluid.density()
        row = device["row"]
        armed = family.max_velocity > 0
        points = []
        for q in flows:
            v = family.velocity(d, q / 3600.0, rho, row)
            if armed and v >= family.max_velocity:
                v = family.max_velocity
                q = family.mass_flow(d, v, rho, row) * 3600.0
                armed = False
            points.append((q, v))
        return points

    def friction_coefficient(self, re, k):
        if re <= 4000.0:
            return 64.0 / re
        return self.table("MoodyChart").interpolate(re, k)

    # Loss coefficients of the straight-tube chain ----------------------------

    def straight_k(self, device, fluid, u):
        d = device["FlowPipeDiameter"] / 1000.0
        length = device["FlowPipeLength"] / 1000.0
        re = reynolds(fluid.density(), u, d, fluid.eta / 1000.0)
        k = 0.000002 / d
        return self.friction_coefficient(re, k) * length / d, re, k

    def bend_k(self, device, re, k):
        bends = sorted(self.bends[device["ExtraDataId"]], key=lambda b: b["BendNo"])
        kb, cbb = [], []
        for bend in bends:
            db = bend["Diameter"] / 1000.0
            lo = bend["OutletLength"] / 1000.0
            rd = (bend["Radius"] / 1000.0) / db
            basic = self.table("BasicBendLossCoefficent").reverse_interpolate(rd, bend["DeflectionAngle"])
            rd_corr = 2.0001 if rd > 2.0 else rd
            cre = self.table("ReynoldsNumberCorrection").interpolate(re, rd_corr)
            co = self.table("OutletPipeLengthCorrection").interpolate(lo / db, basic)
            rc = min(re, 1000000.0)
            cf = self.friction_coefficient(rc, k) / self.friction_coefficient(rc, 0.000001)
            kb.append(basic * cre * co * cf)
            cbb.append(self.table("BendCombination").interpolate(lo / db, min(rd, 3.0)))
        total = (kb[0] + kb[1]) * cbb[0]
        for j in range(1, len(kb) - 1):
            total = (total + kb[j + 1]) * cbb[j]
        return total

    def compressible_drop(self, device, fluid, q, u, k_total):
        """Pressure drop in bar, or None when the point is choked or too fast."""
        d = device["FlowPipeDiameter"] / 1000.0
        kappa = fluid.kappa
        tk = fluid.t + 273.15
        r = GAS_CONSTANT / fluid.molecular_weight
        area = PI * (d / 2.0) ** 2
        p = fluid.p * 100000.0
        mass_flow = q / 3600.0
        mach = u / fluid.speed_of_sound()
        m2 = mach * mach
        fanno = (1 - m2) / (kappa * m2) + (kappa + 1) / (2 * kappa) * math.log(
            (kappa + 1) * m2 / (2 * (1 + (kappa - 1) * m2 / 2)))
        if fanno - k_total < 0:
            return None
        ratio = 1.0 / (math.sqrt(k_total) + 1.0)
        cd = max(ratio, 0.6)
        exponent = kappa / (kappa - 1)
        p_in = p * (1 + (kappa - 1) / 2 * m2) ** exponent

        def solve_mach(start, a):
            m = start
            for _ in range(100):
                x = 1 + (kappa - 1) / 2 * m * m
                p0 = p * x ** exponent
                mn = x ** ((kappa + 1) / (2 * (kappa - 1))) * math.sqrt(r * x * tk / kappa) * mass_flow / (a * p0)
                if abs(mn - m) <= mn * 15 / 10000:
                    return mn
                m = mn
            return mn

        mach_min = solve_mach(mach, area * ratio)
        cc = self.table("CompressibilityCorrectionCoefficient").interpolate(mach_min, cd)
        if cc <= 0:
            return None
        mach_corr = solve_mach(mach_min, area * ratio * cc)
        if mach_corr > 0.5:
            return None
        ks = (1 - ratio * cc) ** 2
        p_out = (1 - (1 - 1 / (1 + (kappa - 1) / 2 * mach_corr ** 2) ** exponent) * ks) * p_in
        return (p_in - p_out) / 100000.0

    # Family pressure drops, one point each -----------------------------------
    # Each answers (pressure drop in bar or None, flagged) where flagged marks
    # a gas point beyond the choked-flow or velocity limit.

    def gas_flagged(self, device, fluid, u):
        if fluid.liquid:
            return False
        return u / fluid.speed_of_sound() > 0.5 or u > device["family"].max_velocity

    def drop_lowflow(self, device, fluid, q, u):
        ki, re, k = self.straight_k(device, fluid, u)
        total = ki + self.bend_k(device, re, k)
        return self._straight_chain(device, fluid, q, u, total)

    def drop_straight(self, device, fluid, q, u):
        ki, _, _ = self.straight_k(device, fluid, u)
        return self._straight_chain(device, fluid, q, u, ki)

    def _straight_chain(self, device, fluid, q, u, k_total):
        if fluid.liquid:
            return k_total * u * u * fluid.density() / 2 * 0.00001, False
        drop = self.compressible_drop(device, fluid, q, u, k_total)
        return drop, drop is None

    def drop_split(self, device, fluid, q, u):
        rho = fluid.density()
        d = device["FlowPipeDiameter"] / 1000.0
        length = device["FlowPipeLength"] / 1000.0
        re = reynolds(rho, u, d, fluid.eta / 1000.0)
        if re <= 2000:
            friction = (length / d) * (64 / re)
            t = math.exp(-351201 * math.log10(2000) ** -10.922)
        else:
            friction = (length / d) * 0.25 / math.log10(0.0000025 / (3.7 * d) + 5.74 / re ** 0.9) ** 2
            t = math.exp(-351201 * math.log10(re) ** -10.922)
        k_total = (6.471 - 5.493 * t) * device["row"]["SplitterKs"] + friction
        return k_total * 0.5 * rho * u * u / 100000, self.gas_flagged(device, fluid, u)

    @staticmethod
    def corvella_rest_length(device, row):
        n = row["NumTubes"]
        d = device["FlowPipeDiameter"]
        dm = d * 0.001
        w = row["CorrectionFactor"] * row["WaterMass"]
        a_ref = math.log10(4.618 * (n * d * 0.001) ** 0.9 * (0.001 / w) ** 0.9 + 0.2703 * 0.0025 / d)
        return 998 * n * n * dm ** 5 * 493583.4155972359 * a_ref ** 2 / (w * w) * 1000 - device["FlowPipeLength"]

    def drop_corvella(self, device, fluid, q, u):
        row = device["row"]
        n = float(row["NumTubes"])
        d = device["FlowPipeDiameter"]
        dm = d * 0.001
        length = device["FlowPipeLength"]
        eps = 0.0025
        rest = self.corvella_rest_length(device, row)
        kt = 0.25 / math.log10(5.74 / 2000 ** 0.9 + eps / (3.7 * d)) ** 2 * (length + rest) / d - 0.032 * length / d
        m = q / 3600.0
        rho = fluid.density()
        mu = fluid.eta / 1000.0
        re = reynolds(rho, u, d / 1000, mu)
        if re <= 2000:
            drop = (m * mu * (40.74 * length * 0.001 / (dm ** 4 * n)) / rho
                    + m * m * (8 * kt / (dm ** 4 * PI * PI * n * n)) / rho) / 100000
        else:
            drop = (m * m * math.log10((mu / m) ** 0.9 * 4.618 * (n * d * 0.001) ** 0.9 + 0.2703 * eps / d) ** -2
                    * ((length + rest) * 0.2026 * 0.001 / (dm ** 5 * n * n)) / rho / 100000)
        return drop, self.gas_flagged(device, fluid, u)

    @staticmethod
    def dual_liquid_k(row, eta):
        e = min(eta, 50.0)
        k = (row["FactorA"] / e + row["FactorC"] + e * row["FactorB"]) * 0.0001
        if row["MultiplyKWater"]:
            k = k * row["KWater"] * 10000
        return min(k, row["KWater"])

    @staticmethod
    def dual_lambda(re):
        lambda1 = 1.0 if re < 10 else 1 / (1.0459 * math.log10(re)) ** 2.4274
        lambda2 = 64 / re ** 1.5
        return lambda2 if lambda1 < lambda2 else lambda1

    def drop_dual(self, device, fluid, q, u):
        row = device["row"]
        k = self.dual_liquid_k(row, fluid.eta) if fluid.liquid else row["KGas"]
        rho = fluid.density()
        re = reynolds(rho, u, device["FlowPipeDiameter"], fluid.eta)
        return k * self.dual_lambda(re) * rho * u * u, self.gas_flagged(device, fluid, u)

    @staticmethod
    def tessaline_friction(re, relative_roughness):
        if re > 2000:
            return swamee_jain(re, relative_roughness)
        return 64 / re

    @staticmethod
    def tessaline_rest(row, re):
        r = 2000.0 if re <= 2000 else re
        return row["a"] - row["b"] * math.exp(-row["c"] * math.log10(r) ** row["d"])

    @classmethod
    def tessaline_pipe_and_bends(cls, row, dm, re):
        f1 = cls.tessaline_friction(re, 0.000025 / dm)
        f2 = cls.tessaline_friction(re, 0.0000025 / dm)
        ks = 2 * f1 * (row["InletLength"] + row["StraightSection"]) / 1000 / dm
        if re < 4000:
            cre = 2.2
        else:
            g = math.log10(re)
            cre = 0.122 * g * g - 2.055 * g + 8.465 if g <= row["Cf1"] else 1.0
        kb = (2 * row["Kb1"] + row["Kb2"]) * cre * row["Cbb"] * (f1 / f2)
        return ks + kb

    @staticmethod
    def tessaline_reference(row, dm):
        qf = (math.sqrt(row["Qf_b"] ** 2 + 4 * row["Qf_a"]) - row["Qf_b"]) / (2 * row["Qf_a"])
        uw = (qf / 2 / 60) / (1000 * PI / 4 * dm * dm)
        rew = reynolds(1000, uw, dm, 0.001)
        kw = 100000 / (uw * uw * 0.5 * 1000)
        return uw, rew, kw

    def drop_tessaline(self, device, fluid, q, u):
        row = device["row"]
        dm = device["FlowPipeDiameter"] / 1000
        rho = fluid.density()
        re = reynolds(rho, u, dm, fluid.eta / 1000)
        _, rew, kw = self.tessaline_reference(row, dm)
        rest_w = kw - row["CalculatedLossCoeff"]
        rest = rest_w / self.tessaline_rest(row, rew) * self.tessaline_rest(row, re)
        k_total = self.tessaline_pipe_and_bends(row, dm, re) + rest
        return u * u * (k_total * 0.5 * rho) / 100000, self.gas_flagged(device, fluid, u)

    @staticmethod
    def nimbrel_middle_length(row):
        theta = row["Bend1Angle"] * 3.14159 / 180
        return math.cos(theta) * ((row["VertDistance"] - row["InletStraightPipe"])
                                  - math.tan(theta) * (row["InletSpacing"] / 2 + row["Bend1Radius"]))

    def drop_nimbrel(self, device, fluid, q, u):
        row = device["row"]
        rho = fluid.rho_b * 1000
        eta = fluid.eta

        def friction(eps, d, re):
            return 0.25 / math.log10(eps / (3.7 * d) + 5.74 / re ** 0.9) ** 2

        def correction(re):
            return -0.923 * math.log10(re) + 5.892 if re < 200000 else 1.0

        def section(d, flow):
            area = d * d * PI / (1000 ** 2 * 4)
            velocity = flow / area
            return rho * velocity * d / eta, 0.5 * rho * velocity * velocity

        volume_flow = q / 3600 / rho
        d1, d2, d3 = row["IOPipeDiameter"], row["InternalBendDiameter"], device["FlowPipeDiameter"]
        re1, q1 = section(d1, volume_flow)
        re2, q2 = section(d2, volume_flow / 2)
        re3, q3 = section(d3, volume_flow / 2)
        p1 = friction(0.015, d1, re1) * row["IOPipeLength"] / d1 * q1
        p2 = 0.1 * q2
        p3 = 0.3 * q2
        kb2 = 0.24180000000000001 * (friction(0.015, d2, re2) / friction(0, d2, re2)) * correction(re2)
        p4 = 2 * kb2 * 0.78 * q2
        p5 = row["ReductionLossCoef"] * q3
        p6 = row["ExpansionLossCoef"] * q3
        f3 = friction(0.001, d3, re3)
        p7 = f3 * row["InletStraightPipe"] / d3 * q3
        p8 = f3 * self.nimbrel_middle_length(row) / d3 * q3
        p9 = ((2 * row["FirstBendLossCoef"] + row["MainBendLossCoef"])
              * (friction(0.001, d3, re3) / friction(0, d3, re3)) * correction(re3) * q3)
        return (2 * p1 + p2 + p3 + 2 * p4 + p5 + p6 + 2 * p7 + 2 * p8 + p9) / 100000, False

    def drop(self, device, fluid, q, u):
        return getattr(self, "drop_" + device["family"].key)(device, fluid, q, u)

    def drop_at(self, device, fluid, q):
        family = device["family"]
        u = family.velocity(device["FlowPipeDiameter"] / 1000, q / 3600, fluid.density(), device["row"])
        return self.drop(device, fluid, q, u)[0]

    def curve(self, device, fluid, qmax):
        """The pressure-drop curve of the device for a sizing at qmax:
        a list of (flow, pressure drop or NO_VALUE, flagged)."""
        flows = self.flow_grid(device["Flow_min"], device["Flow_max"], qmax)
        points = []
        for q, u in self.velocity_curve(device, fluid, flows):
            drop, flagged = self.drop(device, fluid, q, u)
            points.append((q, NO_VALUE if drop is None else drop, flagged))
        return points


# ---------------------------------------------------------------------------
# Building the catalogue
# ---------------------------------------------------------------------------

# Water at nominal flow runs at most this fast (m/s), so that at the maximum
# flow (twice the nominal, after rounding to two digits) its dynamic pressure
# stays near 0.8 bar.
NOMINAL_VELOCITY_LIMIT = math.sqrt(2 * 0.8e5 / 998.2) / 2


def find_flow(drop_at_flow, target, low, high):
    """The flow at which a rising pressure drop reaches the target (bisection
    on a log scale)."""
    for _ in range(200):
        middle = math.sqrt(low * high)
        if drop_at_flow(middle) < target:
            low = middle
        else:
            high = middle
    return math.sqrt(low * high)


def nominal_velocity_flow(diameter_mm, velocity, tubes):
    area = PI / 4 * (diameter_mm / 1000) ** 2
    return round_sig(tubes * area * velocity * 1000.0 * 3600.0, 2)


def family_row(key, diameter, extra, flow_nominal):
    """The family table row of one size (without its id)."""
    if key == "split":
        return {"SplitterKs": extra["SplitterKs"]}
    if key == "corvella":
        factor = extra["CorrectionFactor"]
        return {"NumTubes": extra["NumTubes"], "WaterMass": round(flow_nominal / 3600 / factor, 5),
                "CorrectionFactor": factor, "LiquidZeroStabilityMargin": 10.0,
                "ZeroStability": round_sig(flow_nominal * 0.0001, 2)}
    if key == "dual":
        # Loss coefficient that gives 1 bar for water at the nominal flow.
        u = extra["Velocity"]
        re = reynolds(1000.0, u, diameter, 1.0)
        k_water = 1.0 / (Checker.dual_lambda(re) * 1000.0 * u * u)
        if extra["MultiplyKWater"]:
            cap = round_sig(k_water / 0.95, 4)
            return {"KGas": round_sig(k_water * 0.95, 4), "KWater": cap,
                    "FactorA": 0.1, "FactorB": 0.001, "FactorC": 0.849, "MultiplyKWater": True}
        fit = k_water * 10000.0
        return {"KGas": round_sig(k_water * 0.95, 4), "KWater": round_sig(k_water * 1.3, 4),
                "FactorA": round_sig(0.15 * fit, 4), "FactorB": round_sig(0.01 * fit, 4),
                "FactorC": round_sig(0.84 * fit, 4), "MultiplyKWater": False}
    if key == "tessaline":
        flow_per_minute = flow_nominal / 60.0
        row = {"InletLength": round(4 * diameter, 1), "StraightSection": round(6 * diameter, 1),
               "Kb1": 0.3, "Kb2": 0.45, "Cf1": 5.3, "Cbb": 0.85, "CalculatedLossCoeff": 0.0,
               "Qf_a": round_sig(0.95 / flow_per_minute ** 2, 6),
               "Qf_b": round_sig(0.05 / flow_per_minute, 6),
               "a": 1.0, "b": -2.0, "c": 0.05, "d": 2.0}
        dm = diameter / 1000
        _, rew, _ = Checker.tessaline_reference(row, dm)
        row["CalculatedLossCoeff"] = round(Checker.tessaline_pipe_and_bends(row, dm, rew), 6)
        return row
    if key == "nimbrel":
        dn = extra["DN"]
        return {"IOPipeDiameter": round(dn * 1.02, 1), "IOPipeLength": round(dn * 4.0, 1),
                "InternalBendDiameter": round(diameter * 1.25, 1),
                "InletStraightPipe": round(dn * 2.4, 1), "InletSpacing": round(dn * 2.0, 1),
                "Bend1Radius": round(dn * 1.6, 1), "Bend1Angle": 30.0,
                "VertDistance": round(dn * 14.0, 1), "ReductionLossCoef": 0.25,
                "ExpansionLossCoef": 0.45, "FirstBendLossCoef": 0.2, "MainBendLossCoef": 0.35}
    return {}


def bend_rows(bend_id, diameter, template):
    return [{"BendId": bend_id, "BendNo": number, "DeflectionAngle": angle,
             "Radius": round(r_over_d * diameter, 3), "Diameter": diameter,
             "OutletLength": round(length_over_d * diameter, 3)}
            for number, (angle, r_over_d, length_over_d) in enumerate(template, start=1)]


def device_names(family, size, material_id):
    code = MATERIALS[material_id][0]
    number = size_number(size)

    def name(series):
        return "n.a." if series == "n.a." else f"{series} {number} {code}"

    # Quillamonte sells no titanium meters.
    quillamonte = "n.a." if material_id == 3 else name(family.quillamonte)
    return name(family.series), name(family.harbinova), quillamonte


def build_catalogue(tables):
    bends = {}
    family_rows = {key: [] for key in FAMILIES}
    devices = []
    checker = Checker(tables, bends)
    sortorder = 0
    for key in FAMILY_ORDER:
        family = FAMILIES[key]
        ids_in_family = 0
        for row_id, (size, diameter, length, materials, extra) in enumerate(SIZES[key], start=1):
            if key == "lowflow":
                bends[row_id] = bend_rows(row_id, diameter, extra["Bends"])
            device = {"family": family, "FlowPipeDiameter": diameter, "FlowPipeLength": length,
                      "ExtraDataId": 0 if key == "straight" else row_id}
            if key in ("corvella", "dual", "tessaline"):
                flow_nominal = nominal_velocity_flow(diameter, extra["Velocity"],
                                                     extra.get("NumTubes", family.tubes))
                row = family_row(key, diameter, extra, flow_nominal)
                device["row"] = row
            else:
                row = family_row(key, diameter, extra, None)
                device["row"] = row
                exact = find_flow(lambda q: checker.drop_at(device, WATER, q),
                                  family.target_drop, 1e-3, 1e8)
                # Short wide tubes reach their target drop only at a speed no
                # real meter runs: the velocity limit takes over there.
                cap = family.mass_flow(diameter / 1000.0, NOMINAL_VELOCITY_LIMIT, WATER.density(), row) * 3600.0
                flow_nominal = round_sig(min(exact, cap), 2)
            if row:
                family_rows[key].append(dict(row, Id=row_id))
            for material_id in materials:
                sortorder += 10
                ids_in_family += 1
                talven, harbinova, quillamonte = device_names(family, size, material_id)
                devices.append(dict(
                    device,
                    DeviceId=100 * family.module_id + ids_in_family,
                    MeterType=family.meter_type, Sortorder=sortorder,
                    TALVEN=talven, Harbinova=harbinova, Quillamonte=quillamonte,
                    MaterialId=material_id, PipeSize=size,
                    BaseError_Liquid=family.base_error_liquid, BaseError_Gaseous=family.base_error_gas,
                    NominalError=family.nominal_error,
                    Temp_min=MATERIALS[material_id][3], Temp_max=MATERIALS[material_id][4],
                    Press_max=pressure_limit(family, size, material_id),
                    Flow_min=round_sig(flow_nominal / 100.0, 2), Flow_nom=flow_nominal,
                    Flow_max=round_sig(flow_nominal * 2.0, 2), Density_max=3.0,
                    ModuleId=family.module_id))
    return devices, family_rows, bends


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


# ---------------------------------------------------------------------------
# SQL
# ---------------------------------------------------------------------------

def sql_value(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        if not math.isfinite(value):
            raise ValueError("non-finite value")
        return repr(value)
    return "'" + str(value).replace("'", "''") + "'"


def create_table(name, columns, primary_key=None):
    lines = [f"  [{column}] {kind} NOT NULL" for column, kind in columns]
    if primary_key:
        lines.append("  PRIMARY KEY (" + ", ".join(f"[{c}]" for c in primary_key) + ")")
    return f"CREATE TABLE [{name}] (\n" + ",\n".join(lines) + "\n);\n"


def insert_rows(name, columns, rows):
    if not rows:
        return ""
    column_list = ", ".join(f"[{column}]" for column, _ in columns)
    values = ",\n".join("  (" + ", ".join(sql_value(row[c]) for c, _ in columns) + ")" for row in rows)
    return f"INSERT INTO [{name}] ({column_list}) VALUES\n{values};\n"


def table_sql(name, columns, rows, primary_key=None):
    return create_table(name, columns, primary_key) + insert_rows(name, columns, rows) + "\n"


INT, SHORT, DOUBLE, TEXT, YESNO, DATE = "INTEGER", "SMALLINT", "DOUBLE", "TEXT", "BOOLEAN", "DATETIME"

DEVICE_COLUMNS = [
    ("DeviceId", INT), ("MeterType", INT), ("Sortorder", SHORT), ("TALVEN", TEXT),
    ("Harbinova", TEXT), ("Quillamonte", TEXT), ("MaterialId", INT), ("PipeSize", TEXT),
    ("FlowPipeLength", DOUBLE), ("FlowPipeDiameter", DOUBLE), ("BaseError_Liquid", DOUBLE),
    ("BaseError_Gaseous", DOUBLE), ("NominalError", DOUBLE), ("Temp_min", DOUBLE),
    ("Temp_max", DOUBLE), ("Press_max", DOUBLE), ("Flow_min", DOUBLE), ("Flow_nom", DOUBLE),
    ("Flow_max", DOUBLE), ("Density_max", DOUBLE), ("ExtraDataId", INT), ("ModuleId", INT),
]
BEND_COLUMNS = [("BendId", INT), ("BendNo", INT), ("DeflectionAngle", DOUBLE), ("Radius", DOUBLE),
                ("Diameter", DOUBLE), ("OutletLength", DOUBLE)]
DUAL_COLUMNS = [("DualBentId", INT), ("KGas", DOUBLE), ("KWater", DOUBLE), ("FactorA", DOUBLE),
                ("FactorB", DOUBLE), ("FactorC", DOUBLE), ("MultiplyKWater", YESNO)]
SPLIT_COLUMNS = [("SplitTubeId", INT), ("SplitterKs", DOUBLE)]
CORVELLA_COLUMNS = [("DataId", INT), ("NumTubes", INT), ("WaterMass", DOUBLE),
                    ("CorrectionFactor", DOUBLE), ("LiquidZeroStabilityMargin", DOUBLE),
                    ("ZeroStability", DOUBLE)]
NIMBREL_COLUMNS = [("DataId", INT)] + [(c, DOUBLE) for c in (
    "IOPipeDiameter", "IOPipeLength", "InternalBendDiameter", "InletStraightPipe", "InletSpacing",
    "Bend1Radius", "Bend1Angle", "VertDistance", "ReductionLossCoef", "ExpansionLossCoef",
    "FirstBendLossCoef", "MainBendLossCoef")]
TESSALINE_COLUMNS = [("DataId", INT)] + [(c, DOUBLE) for c in (
    "InletLength", "StraightSection", "Kb1", "Kb2", "Cf1", "Cbb", "CalculatedLossCoeff",
    "Qf_a", "Qf_b", "a", "b", "c", "d")]


def named_table_sql(table):
    columns = [("y", DOUBLE)] + [(f"{k:03d}", DOUBLE) for k in range(1, len(table.xs) + 1)]
    rows = [dict(zip([c for c, _ in columns], [0.0] + table.xs))]
    rows += [dict(zip([c for c, _ in columns], [y] + cells)) for y, cells in zip(table.ys, table.cells)]
    return table_sql(table.table_name, columns, rows, ["y"])


def render_sql(devices, family_rows, bends, tables):
    out = ["-- Sample device database of Zentrobalt (ZBTDB.mdb).\n"
           "-- Written by generate.py in this folder; edit the generator, not this file.\n"
           "BEGIN TRANSACTION;\n\n"]
    out.append(table_sql("ZBT_REVISION_HISTORY", [("Version", TEXT), ("Date", DATE), ("Description", TEXT)],
                         [{"Version": v, "Date": d, "Description": t} for v, d, t in REVISIONS], ["Version"]))
    out.append(table_sql("ZBT_LANGUAGES", [("LanguageId", TEXT), ("LanguageName", TEXT)],
                         [{"LanguageId": i, "LanguageName": n} for i, n in LANGUAGES], ["LanguageId"]))
    out.append(table_sql("ZBT_METER_TYPES", [("Id", INT), ("TALVEN", TEXT), ("Harbinova", TEXT),
                                             ("Quillamonte", TEXT), ("Sortorder", SHORT)],
                         [{"Id": i, "TALVEN": t, "Harbinova": h, "Quillamonte": q, "Sortorder": s}
                          for i, (t, h, q, s) in METER_TYPES.items()], ["Id"]))
    out.append(table_sql("ZBT_MATERIALS", [("Language", TEXT), ("MaterialId", INT), ("MaterialName", TEXT)],
                         [{"Language": lang, "MaterialId": i, "MaterialName": names[index]}
                          for i, (_, *names, _, _) in MATERIALS.items()
                          for index, (lang, _) in enumerate(LANGUAGES)], ["MaterialId", "Language"]))
    out.append(table_sql("ZBT_CALCULATION_MODULES", [("ModuleId", INT), ("ClassId", TEXT), ("ModuleName", TEXT)],
                         [{"ModuleId": i, "ClassId": c, "ModuleName": n} for i, c, n in MODULES], ["ModuleId"]))
    out.append(table_sql("ZBT_STRINGS", [("StringId", INT), ("Language", TEXT), ("StringValue", TEXT)],
                         [{"StringId": i, "Language": lang, "StringValue": texts[index]}
                          for i, *texts in STRINGS for index, (lang, _) in enumerate(LANGUAGES)],
                         ["StringId", "Language"]))
    out.append(table_sql("ZBT_DATA_TABLES", [("TableName", TEXT), ("InternalName", TEXT)],
                         [{"TableName": t.table_name, "InternalName": t.internal_name} for t in tables.values()],
                         ["TableName"]))
    out.append(table_sql("ZBT_DEVICE_DATA", DEVICE_COLUMNS, devices, ["DeviceId"]))
    out.append(table_sql("ZBT_BEND_DATA", BEND_COLUMNS,
                         [bend for bend_id in sorted(bends) for bend in bends[bend_id]], ["BendId", "BendNo"]))

    def rows_with_key(key, key_column):
        return [dict(row, **{key_column: row["Id"]}) for row in family_rows[key]]

    out.append(table_sql("ZBT_DATA_DUALBENT", DUAL_COLUMNS, rows_with_key("dual", "DualBentId"), ["DualBentId"]))
    out.append(table_sql("ZBT_DATA_SPLITTUBE", SPLIT_COLUMNS, rows_with_key("split", "SplitTubeId"),
                         ["SplitTubeId"]))
    out.append(table_sql("ZBT_DATA_CORVELLA", CORVELLA_COLUMNS, rows_with_key("corvella", "DataId"), ["DataId"]))
    out.append(table_sql("ZBT_DATA_NIMBREL", NIMBREL_COLUMNS, rows_with_key("nimbrel", "DataId"), ["DataId"]))
    out.append(table_sql("ZBT_DATA_TESSALINE", TESSALINE_COLUMNS, rows_with_key("tessaline", "DataId"), ["DataId"]))
    for table in tables.values():
        out.append(named_table_sql(table))
    out.append("COMMIT;\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--report", action="store_true", help="print the nominal pressure drops")
    parser.add_argument("--check", action="store_true", help="compare with the committed zbtdb.sql")
    parser.add_argument("--output", type=Path, default=Path(__file__).resolve().parent / "zbtdb.sql")
    args = parser.parse_args()

    tables = {t.internal_name: t for t in (moody_chart(), compressibility_correction(), basic_bend_loss(),
                                           reynolds_number_correction(), outlet_pipe_length_correction(),
                                           bend_combination())}
    devices, family_rows, bends = build_catalogue(tables)
    problems = check_catalogue(devices, tables, bends, args.report)
    if problems:
        print("The catalogue is not plausible:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    sql = render_sql(devices, family_rows, bends, tables)
    if args.check:
        if not args.output.exists() or args.output.read_text(encoding="utf-8") != sql:
            print(f"{args.output} is out of date: run generate.py", file=sys.stderr)
            return 1
        return 0
    args.output.write_text(sql, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
