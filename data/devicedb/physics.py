"""Physics of the sample device database: the named 2-D lookup tables from
smooth engineering formulas (the Moody chart from Colebrook-White, compressible
flow, bend losses) and the calculation of the modules that checks the catalogue.
"""

import math
import sys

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

        mach_min = solve_mach(mach, mass_flow, area * ratio, p, tk, r, kappa)
        cc = self.table("CompressibilityCorrectionCoefficient").interpolate(mach_min, cd)
        if cc <= 0:
            return None
        mach_corr = solve_mach(mach_min, mass_flow, area * ratio * cc, p, tk, r, kappa)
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
