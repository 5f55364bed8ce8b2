#!/usr/bin/env python3
"""Writes units.sql, the SQL source of the unit-and-substance database Units.mdb.

Contents:
  * the revision table;
  * five unit tables whose factors and offsets convert a unit into the
    program's internal unit of its quantity (temperature: degrees Celsius
    plus 273; pressure: bar; density: kg/l; dynamic viscosity: mPa.s; mass
    flow: kg/h; volume flow: l/h), all from exact definitions (the inch is
    0.0254 m, the pound 0.45359237 kg, standard gravity 9.80665 m/s2, the US
    gallon 231 cubic inches, the standard atmosphere 101325 Pa);
  * the substances in English and German with their validity ranges and one
    property table each (density kg/m3, dynamic viscosity mPa.s,
    compressibility factor) over a full grid. A gas table's pressure column
    is its second axis; a liquid table's holds the least pressure at which
    the liquid of that row does not boil (its boiling pressure rounded up), so
    that the lookup refuses a boiling liquid.

Property sources:
  * water: IAPWS-95 (density) and the IAPWS 2008 release on the viscosity of
    ordinary water, at 1.01325 bar, on the saturated-liquid line where water
    would boil at that pressure;
  * seawater: the IAPWS-08 seawater formulation (density) and the seawater
    viscosity correlation of M. H. Sharqawy, J. H. Lienhard V, S. M. Zubair,
    Desalination and Water Treatment 16 (2010) 354-380, eq. 22-23 (the pure
    water part from IAPWS 2008);
  * gases: the Peng-Robinson equation of state (D.-Y. Peng, D. B. Robinson,
    Ind. Eng. Chem. Fundam. 15 (1976) 59-64) with the critical constants and
    acentric factors of B. E. Poling, J. M. Prausnitz, J. P. O'Connell, The
    Properties of Gases and Liquids, 5th ed., Appendix A (air: E. W. Lemmon
    et al., J. Phys. Chem. Ref. Data 29 (2000) 331); dilute-gas viscosity by
    Sutherland's law with the constants of F. M. White, Viscous Fluid Flow,
    Table 1-2 (air, nitrogen, oxygen, argon, carbon dioxide, hydrogen,
    steam), of Crane, Technical Paper 410 (ammonia, helium) and, for methane,
    its dilute-gas viscosity at 0 degC (10.24 uPa.s) with C = 164 K;
    the dense-gas correction of Jossi, Stiel and Thodos, AIChE J. 8 (1962)
    59-63, taken relative to its own zero-density value so that the dilute
    limit stays Sutherland's.

The IAPWS formulations come from Debian's python3-iapws. Before writing, the
script checks that the package reproduces the check values printed in the
IAPWS-95, IAPWS 2008 viscosity and IAPWS-08 releases, that every gas grid
point lies below the equation's own saturation pressure (and steam's below
IAPWS-95's), that every liquid row's boiling pressure is at least IAPWS-95's
saturation pressure (seawater: below it, its water's chemical potential is
lowered by the IAPWS-08 saline part), that every unit row's factor and offset
equal the unit's definition in SI units written out in the check, and that air,
ammonia and steam stay within 3 % (density) and 6 % (viscosity) of the
package's reference equations (Lemmon et al. 2000/2004 for air,
Tillner-Roth et al. 1993 and Fenghour et al. 1995 for ammonia, IAPWS-95 and
IAPWS 2008 for steam). It refuses to write when any check fails.

Usage:
    python3 generate.py            # writes units.sql beside this script
    python3 generate.py --check    # fails when units.sql is not what it would write
"""

import argparse
import functools
import math
import sys
from pathlib import Path

import numpy
from iapws import IAPWS95, SeaWater, iapws95
from iapws._iapws import _Viscosity
from iapws.ammonia import NH3
from iapws.humidAir import Air

# IAPWS-95 takes exp and log from scipy, whose deprecated aliases warn on
# every call, most of the generator's time: the same numpy functions that
# the aliases call, without the warning, give the same numbers.
iapws95.exp, iapws95.log = numpy.exp, numpy.emath.log

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from sqlwriter import DATE, DOUBLE, INT, TEXT, YESNO, script, table_sql, write_or_check  # noqa: E402

R = 8.314462618  # J/(mol K)
ATM_BAR = 1.01325
BAR_PA = 1.0e5

# ---------------------------------------------------------------------------
# Units
# ---------------------------------------------------------------------------

INCH = 0.0254
FOOT = 12 * INCH
POUND = 0.45359237
GRAVITY = 9.80665
US_GALLON_L = 231 * INCH ** 3 * 1000.0
CUBIC_FOOT_L = FOOT ** 3 * 1000.0

# (ID, a, factor, Dimension, Pelluvor, Order_ID)
TEMPERATURE_UNITS = [
    (1, 273.0, 1.0, "°C", True, 1),
    (2, -0.15, 1.0, "K", True, 2),
    (3, 2297.0 / 9.0, 5.0 / 9.0, "°F", True, 3),   # (F - 32) * 5/9 + 273
    (4, -0.15, 5.0 / 9.0, "°R", True, 4),
    (5, 273.0, 1.25, "°Ré", False, 5),              # not offered
]
PRESSURE_UNITS = [
    (2, 0.0, 1.0, "bar", True, 1),
    (1, 0.0, 1.0e-3, "mbar", True, 2),
    (3, 0.0, 1.0e-5, "Pa", True, 3),
    (4, 0.0, 1.0e-2, "kPa", True, 4),
    (5, 0.0, 10.0, "MPa", True, 5),
    (6, 0.0, POUND * GRAVITY / INCH ** 2 / BAR_PA, "psi", True, 6),
    (7, 0.0, GRAVITY * 1.0e4 / BAR_PA, "kgf/cm²", True, 7),
    (8, 0.0, ATM_BAR, "atm", True, 8),
    (9, 0.0, 13595.1 * GRAVITY * 1.0e-3 / BAR_PA, "mmHg", True, 9),   # conventional mercury density
    (10, 0.0, 1000.0 * GRAVITY * 1.0e-3 / BAR_PA, "mmH2O", False, 10),   # conventional water density; not offered
]
# (ID, a, factor, Dimension, MultiDensity, Pelluvor, Order_ID)
VISCOSITY_UNITS = [
    (1, 0.0, 1.0, "mPa.s", False, True, 1),
    (2, 0.0, 1000.0, "Pa.s", False, True, 2),
    (3, 0.0, 1.0, "cP", False, True, 3),
    (4, 0.0, 100.0, "P", False, True, 4),
    (5, 0.0, 1.0, "cSt", True, True, 5),
    (6, 0.0, 100.0, "St", True, True, 6),
    (7, 0.0, 1.0, "mm²/s", True, True, 7),
    (8, 0.0, 1.0e6, "m²/s", True, True, 8),
    (9, 0.0, 1.0e-3, "µPa.s", False, False, 9),   # not offered
]
# (ID, a, factor, Dimension, Aggregate, Pelluvor, Order_ID)
DENSITY_UNITS = [
    (27, 0.0, 1.0, "kg/dm³", "LG", True, 1),
    (29, 0.0, 1.0e-3, "kg/m³", "LG", True, 2),
    (28, 0.0, 1.0, "g/cm³", "L", True, 3),
    (30, 0.0, 1.0e-3, "g/l", "G", True, 4),
    (31, 0.0, POUND / CUBIC_FOOT_L, "lb/ft³", "LG", True, 5),
    (32, 0.0, POUND / US_GALLON_L, "lb/gal", "L", True, 6),
    (33, 0.0, 1.0, "kg/l", "L", False, 7),   # not offered
]
# (ID, a, factor, Dimension, Aggregate, FlowType, Pelluvor, Order_ID)
FLOW_UNITS = [
    (74, 0.0, 1.0, "kg/h", "LG", "M", True, 1),
    (75, 0.0, 60.0, "kg/min", "LG", "M", True, 2),
    (76, 0.0, 3600.0, "kg/s", "LG", "M", True, 3),
    (77, 0.0, 1000.0, "t/h", "LG", "M", True, 4),
    (78, 0.0, POUND, "lb/h", "LG", "M", True, 5),
    (79, 0.0, POUND * 60.0, "lb/min", "LG", "M", True, 6),
    (2, 0.0, 1000.0, "m³/h", "L", "V", True, 7),
    (7, 0.0, 1000.0, "m³/h", "G", "V", True, 8),
    (3, 0.0, 1.0, "l/h", "L", "V", True, 9),
    (4, 0.0, 60.0, "l/min", "LG", "V", True, 10),
    (5, 0.0, 3600.0, "l/s", "L", "V", True, 11),
    (6, 0.0, US_GALLON_L * 60.0, "US gal/min", "L", "V", True, 12),
    (8, 0.0, 60000.0, "m³/min", "G", "V", True, 13),
    (9, 0.0, CUBIC_FOOT_L, "ft³/h", "G", "V", True, 14),
    (10, 0.0, CUBIC_FOOT_L * 60.0, "ft³/min", "G", "V", True, 15),
    (11, 0.0, 1.0e-3, "g/h", "LG", "M", False, 16),   # not offered
]

REVISIONS = [("2024.1", "2024-01-15"), ("2025.1", "2025-03-03"), ("2025.2", "2025-09-22")]

# ---------------------------------------------------------------------------
# Liquids
# ---------------------------------------------------------------------------

WATER_PRESSURE_BAR = 1.01325
LIQUID_PRESSURE_RANGE = (1.0, 50.0)   # liquids compress by well under 0.3 % up to 50 bar
TRIPLE_POINT_K = 273.16
CRITICAL_POINT_K = 647.096


@functools.lru_cache(maxsize=None)
def water_boiling_pressure(t):
    """bar: IAPWS-95's saturation pressure at t (K); below the triple point
    the triple point's, which is higher. The pressure that IAPWS95(T, x=0)
    reports, without the saturated state's other properties."""
    return IAPWS95()._saturation(max(t, TRIPLE_POINT_K))[2] / 1000.0 * 10.0


def rounded_up(x):
    """The next value above x with the six decimals a table keeps."""
    up = (math.floor(x * 1e6) + 1) / 1e6
    return up if up > x else up + 1e-6


@functools.lru_cache(maxsize=None)
def water_point(t_celsius):
    """Density kg/m3 and viscosity mPa.s of liquid water at t."""
    t = t_celsius + 273.15
    if IAPWS95._Vapor_Pressure(t) * 10.0 < WATER_PRESSURE_BAR:
        rho = density_at(IAPWS95(), t, WATER_PRESSURE_BAR * BAR_PA, IAPWS95._Liquid_Density(t))
    else:
        state = IAPWS95(T=t, x=0.0)   # it would boil: the saturated liquid
        if state.phase != "Saturated liquid":
            raise ValueError(f"water at {t_celsius} degC is not liquid")
        rho = state.rho
    return rho, _Viscosity(rho, t) * 1000.0


@functools.lru_cache(maxsize=None)
def pure_water_part(t):
    """IAPWS-08's pure-water part of seawater at t (K) and 1.01325 bar, the
    same for every salinity."""
    return SeaWater._water(t, WATER_PRESSURE_BAR / 10.0)


def seawater_point(salinity_percent, t_celsius):
    """Density kg/m3 and viscosity mPa.s of seawater at 1.01325 bar."""
    t = t_celsius + 273.15
    s = salinity_percent / 100.0
    # SeaWater(T, P, S).rho, its pure-water part worked out once per temperature.
    saline = SeaWater._saline(t, WATER_PRESSURE_BAR / 10.0, s)
    rho = 1.0 / (pure_water_part(t)["gp"] + saline["gp"])
    mu_water = water_point(t_celsius)[1]
    a = 1.541 + 1.998e-2 * t_celsius - 9.52e-5 * t_celsius ** 2
    b = 7.974 - 7.561e-2 * t_celsius + 4.724e-4 * t_celsius ** 2
    return rho, mu_water * (1.0 + a * s + b * s * s)


def liquid_boiling_pressure(t_celsius):
    """The pressure column of a liquid row: water's boiling pressure, rounded
    up; for seawater, whose salt lowers it, a bound the checks prove."""
    return rounded_up(water_boiling_pressure(t_celsius + 273.15))


def water_table():
    rows = []
    for t in range(0, 201):
        rho, mu = water_point(float(t))
        rows.append((100.0, float(t), liquid_boiling_pressure(float(t)), rho, mu, 1.0))
    return rows


SEAWATER_SALINITIES = [0.0, 1.0, 2.0, 3.0, 3.5, 4.0]


def seawater_table():
    rows = []
    for s in SEAWATER_SALINITIES:
        for t in range(0, 41):
            rho, mu = seawater_point(s, float(t))
            rows.append((s, float(t), liquid_boiling_pressure(float(t)), rho, mu, 1.0))
    return rows


# ---------------------------------------------------------------------------
# Gases
# ---------------------------------------------------------------------------

class Gas:
    def __init__(self, key, names, formula, tc, pc_bar, vc_cm3, omega, mw, rosh, sutherland, t_range, p_max):
        self.key, self.names, self.formula = key, names, formula
        self.tc, self.pc, self.vc, self.omega, self.mw, self.rosh = tc, pc_bar * BAR_PA, vc_cm3, omega, mw, rosh
        self.mu0, self.t0, self.c = sutherland
        self.t_range, self.p_max = t_range, p_max
        self.a = 0.45724 * R ** 2 * tc ** 2 / self.pc
        self.b = 0.07780 * R * tc / self.pc
        self.kappa = 0.37464 + 1.54226 * omega - 0.26992 * omega ** 2

    def _ab(self, t, p):
        alpha = (1.0 + self.kappa * (1.0 - math.sqrt(t / self.tc))) ** 2
        return self.a * alpha * p / (R * t) ** 2, self.b * p / (R * t)

    def roots(self, t, p):
        """Real roots of the Peng-Robinson cubic in Z that exceed B, ascending."""
        a, b = self._ab(t, p)
        c2, c1, c0 = -(1.0 - b), a - 3 * b * b - 2 * b, -(a * b - b * b - b ** 3)
        q = (3 * c1 - c2 * c2) / 9.0
        r = (9 * c2 * c1 - 27 * c0 - 2 * c2 ** 3) / 54.0
        d = q ** 3 + r * r
        if d > 0:
            s = math.copysign(abs(r + math.sqrt(d)) ** (1 / 3), r + math.sqrt(d))
            u = math.copysign(abs(r - math.sqrt(d)) ** (1 / 3), r - math.sqrt(d))
            zs = [s + u - c2 / 3.0]
        else:
            theta = math.acos(r / math.sqrt(-q ** 3))
            zs = [2 * math.sqrt(-q) * math.cos((theta + 2 * math.pi * k) / 3.0) - c2 / 3.0 for k in range(3)]
        return sorted(z for z in zs if z > b)

    def ln_phi(self, t, p, z):
        a, b = self._ab(t, p)
        s2 = math.sqrt(2.0)
        return (z - 1 - math.log(z - b) -
                a / (2 * s2 * b) * math.log((z + (1 + s2) * b) / (z + (1 - s2) * b)))

    def saturation_pressure(self, t):
        """The equation's own vapour pressure in Pa (None at or above Tc)."""
        if t >= self.tc:
            return None
        p = self.pc * math.exp(5.373 * (1 + self.omega) * (1 - self.tc / t))
        for _ in range(200):
            zs = self.roots(t, p)
            if len(zs) < 2:
                p *= 0.9 if len(zs) and zs[0] > 0.3 else 1.1
                continue
            ratio = math.exp(self.ln_phi(t, p, zs[0]) - self.ln_phi(t, p, zs[-1]))
            p *= ratio
            if abs(ratio - 1) < 1e-12:
                return p
        raise ValueError(f"{self.key}: no saturation pressure at {t} K")

    def z(self, t, p):
        return self.roots(t, p)[-1]

    def density(self, t, p):
        return p * self.mw / 1000.0 / (self.z(t, p) * R * t)

    def viscosity(self, t, p):
        """mPa.s: Sutherland plus the Jossi-Stiel-Thodos residual term."""
        dilute = self.mu0 * (t / self.t0) ** 1.5 * (self.t0 + self.c) / (t + self.c) * 1000.0
        rho_r = self.density(t, p) / (self.mw / self.vc * 1000.0)
        xi = self.tc ** (1 / 6) / (math.sqrt(self.mw) * (self.pc / 101325.0) ** (2 / 3))

        def series(x):
            return (0.1023 + 0.023364 * x + 0.058533 * x * x - 0.040758 * x ** 3 + 0.0093324 * x ** 4) ** 4

        return dilute + (series(rho_r) - series(0.0)) / xi   # cP == mPa.s

    def grid(self):
        t_min, t_max = self.t_range
        temps = [float(t) for t in range(t_min, t_max + 1, 10)]
        pressures = [p for p in GAS_PRESSURES if p <= self.p_max]
        return temps, pressures


GAS_PRESSURES = [0.5, 1.0, 2.0, 3.0, 5.0, 7.0, 10.0, 15.0, 20.0, 25.0, 30.0, 40.0, 50.0, 60.0, 80.0, 100.0]

# key, (EN, DE), formula, Tc K, Pc bar, Vc cm3/mol, omega, M g/mol, cp/cv,
# (mu0 Pa.s, T0 K, C K), (t_min, t_max) degC, p_max bar
GASES = [
    Gas("Air", ("Air", "Luft"), "N2+O2", 132.5306, 37.860, 95.72, 0.0335, 28.9586, 1.40,
        (1.716e-5, 273.0, 111.0), (-50, 300), 100.0),
    Gas("Nitrogen", ("Nitrogen", "Stickstoff"), "N2", 126.20, 33.98, 90.10, 0.037, 28.014, 1.40,
        (1.663e-5, 273.0, 107.0), (-50, 300), 100.0),
    Gas("Oxygen", ("Oxygen", "Sauerstoff"), "O2", 154.58, 50.43, 73.37, 0.022, 31.999, 1.395,
        (1.919e-5, 273.0, 139.0), (-50, 300), 100.0),
    Gas("Argon", ("Argon", "Argon"), "Ar", 150.86, 48.98, 74.57, -0.002, 39.948, 1.667,
        (2.125e-5, 273.0, 144.0), (-50, 300), 100.0),
    Gas("CarbonDioxide", ("Carbon dioxide", "Kohlendioxid"), "CO2", 304.12, 73.74, 94.07, 0.225, 44.010, 1.289,
        (1.370e-5, 273.0, 222.0), (0, 300), 30.0),
    Gas("Methane", ("Methane", "Methan"), "CH4", 190.56, 45.99, 98.60, 0.011, 16.043, 1.304,
        (1.024e-5, 273.15, 164.0), (-50, 300), 100.0),
    Gas("Hydrogen", ("Hydrogen", "Wasserstoff"), "H2", 33.19, 13.13, 64.14, -0.216, 2.016, 1.405,
        (8.411e-6, 273.0, 97.0), (-50, 300), 100.0),
    Gas("Helium", ("Helium", "Helium"), "He", 5.19, 2.27, 57.30, -0.390, 4.003, 1.667,
        (1.90e-5, 273.0, 79.4), (-50, 300), 100.0),
    Gas("Ammonia", ("Ammonia", "Ammoniak"), "NH3", 405.40, 113.53, 72.47, 0.257, 17.031, 1.31,
        (9.82e-6, 293.15, 370.0), (40, 200), 10.0),
    Gas("Steam", ("Steam", "Wasserdampf"), "H2O", 647.14, 220.64, 55.95, 0.344, 18.015, 1.33,
        (1.12e-5, 350.0, 1064.0), (200, 500), 10.0),
]


def gas_table(gas):
    temps, pressures = gas.grid()
    rows = []
    for t in temps:
        for p in pressures:
            tk, pa = t + 273.15, p * BAR_PA
            rows.append((0.0, t, p, gas.density(tk, pa), gas.viscosity(tk, pa), gas.z(tk, pa)))
    return rows


# ---------------------------------------------------------------------------
# Checks
# ---------------------------------------------------------------------------

def close(value, expected, relative):
    return abs(value - expected) <= relative * abs(expected)


def check_releases():
    """Check values printed in the IAPWS releases."""
    problems = []
    iapws95 = [  # T K, rho kg/m3, p MPa (IAPWS-95, single-phase check values)
        (300.0, 996.556, 0.0992418352), (500.0, 0.435, 0.0999679423), (647.0, 358.0, 22.0384756)]
    for t, rho, p in iapws95:
        if not close(IAPWS95(T=t, rho=rho).P, p, 1e-8):
            problems.append(f"IAPWS-95 pressure at {t} K, {rho} kg/m3")
    saturation = [  # T K, ps MPa, rho' kg/m3, rho'' kg/m3
        (275.0, 0.000698451167, 999.887406, 0.00550664919), (450.0, 0.932203564, 890.341250, 4.81200360),
        (625.0, 16.9082693, 567.090385, 118.290280)]
    for t, ps, rl, rv in saturation:
        liquid, vapour = IAPWS95(T=t, x=0.0), IAPWS95(T=t, x=1.0)
        if not (close(liquid.P, ps, 1e-7) and close(liquid.rho, rl, 1e-8) and close(vapour.rho, rv, 1e-7)):
            problems.append(f"IAPWS-95 saturation at {t} K")
    viscosity = [  # T K, rho kg/m3, mu uPa.s (IAPWS 2008)
        (298.15, 998.0, 889.735100), (298.15, 1200.0, 1437.649467), (373.15, 1000.0, 307.883622),
        (433.15, 1.0, 14.538324), (433.15, 1000.0, 217.685358), (873.15, 1.0, 32.619287),
        (873.15, 100.0, 35.802262), (873.15, 600.0, 77.430195), (1173.15, 1.0, 44.217245),
        (1173.15, 100.0, 47.640433), (1173.15, 400.0, 64.154608)]
    for t, rho, mu in viscosity:
        if abs(_Viscosity(rho, t) * 1e6 - mu) > 1.5e-6:
            problems.append(f"IAPWS 2008 viscosity at {t} K, {rho} kg/m3")
    seawater = [  # S kg/kg, T K, p MPa, rho kg/m3 (IAPWS-08)
        (0.03516504, 273.15, 0.101325, 1028.10720), (0.1, 353.0, 0.101325, 1029.85888),
        (0.03516504, 273.15, 100.0, 1070.92645)]
    for s, t, p, rho in seawater:
        if not close(SeaWater(T=t, P=p, S=s).rho, rho, 1e-8):
            problems.append(f"IAPWS-08 density at S={s}, {t} K, {p} MPa")
    return problems


def density_at(model, t, p, density_guess):
    """The density (kg/m3) at which a Helmholtz equation gives the pressure p
    (Pa) at t (K), by a secant started at the guess on the wanted phase's side
    (the packages' own (T, P) solvers may land on the other phase)."""
    def pressure(rho):
        return model._Helmholtz(rho, t)["P"] * 1e3   # kPa to Pa

    x0, x1 = density_guess, density_guess * 1.0001
    f0 = pressure(x0) - p
    for _ in range(50):
        f1 = pressure(x1) - p
        if f1 == f0 or abs(f1) < 1e-10 * p:
            break
        x0, x1, f0 = x1, x1 - f1 * (x1 - x0) / (f1 - f0), f1
    return x1


def reference_state(equation, t, p, density_guess):
    """Density kg/m3 and viscosity Pa.s of the reference equation's gas."""
    model = equation()
    rho = density_at(model, t, p, density_guess)
    # Water's viscosity is the IAPWS 2008 function itself (no critical
    # enhancement is needed this far from the critical point).
    mu = _Viscosity(rho, t) if equation is IAPWS95 else model._visco(rho, t)
    return rho, mu


def check_gases(gases=GASES):
    problems = []
    references = {"Air": Air, "Ammonia": NH3, "Steam": IAPWS95}
    for gas in gases:
        temps, pressures = gas.grid()
        for t in temps:
            tk = t + 273.15
            psat = gas.saturation_pressure(tk)
            if psat is not None and max(pressures) * BAR_PA >= 0.95 * psat:
                problems.append(f"{gas.key}: {max(pressures)} bar at {t} degC is not safely gaseous")
            if gas.key == "Steam" and tk < CRITICAL_POINT_K and max(pressures) >= water_boiling_pressure(tk):
                problems.append(f"Steam: {max(pressures)} bar at {t} degC condenses by IAPWS-95")
            reference = references.get(gas.key)
            if reference is None:
                continue
            for p in pressures:
                rho, mu = reference_state(reference, tk, p * BAR_PA, gas.density(tk, p * BAR_PA))
                if not close(gas.density(tk, p * BAR_PA), rho, 0.03):
                    problems.append(f"{gas.key} density at {t} degC, {p} bar: "
                                    f"{gas.density(tk, p * BAR_PA):.4f} vs {rho:.4f}")
                if not close(gas.viscosity(tk, p * BAR_PA), mu * 1000.0, 0.06):
                    problems.append(f"{gas.key} viscosity at {t} degC, {p} bar: "
                                    f"{gas.viscosity(tk, p * BAR_PA):.6f} vs {mu * 1000.0:.6f}")
    return problems


def check_liquids(fluids):
    """Every state the lookup answers for a liquid is liquid: at or above its
    row's pressure column, which must lie above the boiling pressure. Between
    rows the lookup takes the largest of the rows around the point, and the
    boiling pressure rises with the temperature."""
    problems = []
    for key, _, _, aggregate, _, _, (pressures, _, temperatures), rows in fluids:
        if aggregate not in (3, 6):
            continue
        if temperatures[1] + 273.15 >= CRITICAL_POINT_K:
            problems.append(f"{key}: no liquid at {temperatures[1]} degC")
        for c, t, boiling, *_ in property_rows(rows):
            tk = t + 273.15
            if boiling <= water_boiling_pressure(tk):
                problems.append(f"{key} at {t} degC boils at {boiling} bar")
            if key != "Seawater" or c == 0.0:
                continue
            # Salt lowers the chemical potential of the water, so the
            # seawater boils below pure water.
            for p in (boiling, pressures[1]):
                saline = SeaWater._saline(tk, p / 10.0, c / 100.0)
                if saline["g"] - c / 100.0 * saline["gs"] >= 0.0:
                    problems.append(f"{key} {c} % at {t} degC, {p} bar may boil above pure water")
    return problems


# Unit definitions in SI units as the standards state them (NIST SP 811,
# appendix B), not from the constants the unit tables are built with.
KELVIN = {"°C": (1.0, 273.15), "K": (1.0, 0.0), "°F": (5.0 / 9.0, 459.67 * 5.0 / 9.0), "°R": (5.0 / 9.0, 0.0),
          "°Ré": (1.25, 273.15)}
PASCAL = {"bar": 1.0e5, "mbar": 100.0, "Pa": 1.0, "kPa": 1.0e3, "MPa": 1.0e6, "psi": 6894.757293168361,
          "kgf/cm²": 98066.5, "atm": 101325.0, "mmHg": 133.322387415, "mmH2O": 9.80665}
PASCAL_SECOND = {"mPa.s": 1.0e-3, "Pa.s": 1.0, "cP": 1.0e-3, "P": 0.1, "µPa.s": 1.0e-6}
SQUARE_METRE_PER_SECOND = {"cSt": 1.0e-6, "St": 1.0e-4, "mm²/s": 1.0e-6, "m²/s": 1.0}
KILOGRAM_PER_CUBIC_METRE = {"kg/dm³": 1000.0, "kg/m³": 1.0, "g/cm³": 1000.0, "g/l": 1.0,
                            "lb/ft³": 16.01846337396014, "lb/gal": 119.82642731689663, "kg/l": 1000.0}
KILOGRAM_PER_SECOND = {"kg/h": 1.0 / 3600.0, "kg/min": 1.0 / 60.0, "kg/s": 1.0, "t/h": 1000.0 / 3600.0,
                       "lb/h": 0.45359237 / 3600.0, "lb/min": 0.45359237 / 60.0, "g/h": 1.0e-3 / 3600.0}
CUBIC_METRE_PER_SECOND = {"m³/h": 1.0 / 3600.0, "l/h": 1.0e-3 / 3600.0, "l/min": 1.0e-3 / 60.0, "l/s": 1.0e-3,
                          "US gal/min": 3.785411784e-3 / 60.0, "m³/min": 1.0 / 60.0,
                          "ft³/h": 0.028316846592 / 3600.0, "ft³/min": 0.028316846592 / 60.0}


def unit_rows():
    """(table, dimension, a, factor, (SI factor, SI offset) or None, the
    internal unit in SI, its offset in SI) for every unit row."""
    rows = []
    for _, a, factor, dimension, *_ in TEMPERATURE_UNITS:   # internal: degC + 273
        rows.append(("temperature", dimension, a, factor, KELVIN.get(dimension), 1.0, 0.15))
    for _, a, factor, dimension, *_ in PRESSURE_UNITS:   # internal: bar
        rows.append(("pressure", dimension, a, factor, (PASCAL.get(dimension), 0.0), 1.0e5, 0.0))
    for _, a, factor, dimension, kinematic, *_ in VISCOSITY_UNITS:   # internal: mPa.s, or mm2/s times kg/l
        definitions, internal = (SQUARE_METRE_PER_SECOND, 1.0e-6) if kinematic else (PASCAL_SECOND, 1.0e-3)
        rows.append(("viscosity", dimension, a, factor, (definitions.get(dimension), 0.0), internal, 0.0))
    for _, a, factor, dimension, *_ in DENSITY_UNITS:   # internal: kg/l
        rows.append(("density", dimension, a, factor, (KILOGRAM_PER_CUBIC_METRE.get(dimension), 0.0), 1000.0, 0.0))
    for _, a, factor, dimension, _, flow_type, *_ in FLOW_UNITS:   # internal: kg/h or l/h
        definitions, internal = ((KILOGRAM_PER_SECOND, 1.0 / 3600.0) if flow_type == "M"
                                 else (CUBIC_METRE_PER_SECOND, 1.0e-3 / 3600.0))
        rows.append(("flow", dimension, a, factor, (definitions.get(dimension), 0.0), internal, 0.0))
    return rows


def check_units(rows):
    problems = []
    for table, dimension, a, factor, definition, internal, internal_offset in rows:
        if definition is None or definition[0] is None:
            problems.append(f"{table} unit {dimension}: no definition to check it against")
            continue
        expected_factor = definition[0] / internal
        expected_a = (definition[1] - internal_offset) / internal
        if not (close(factor, expected_factor, 1e-9) and close(a, expected_a, 1e-9)):
            problems.append(f"{table} unit {dimension}: {factor!r} x + {a!r} instead of "
                            f"{expected_factor!r} x + {expected_a!r}")
    return problems


# ---------------------------------------------------------------------------
# SQL
# ---------------------------------------------------------------------------

UNIT_HEAD = [("ID", INT), ("a", DOUBLE)]


def grid_value(x):
    """Axis values are stored as the program writes them into a query (six decimals)."""
    return float(f"{x:.6f}")


def property_rows(rows):
    return [(grid_value(c), grid_value(t), grid_value(p), round(rho, 6), round(mu, 8), round(z, 8))
            for c, t, p, rho, mu, z in rows]


def substances():
    """(key, names, formula, FK_Aggregate, ROSH, MW, ranges, rows) for every fluid."""
    water = water_table()
    seawater = seawater_table()
    out = [
        ("Water", ("Water", "Wasser"), "H2O", 3, 1.0, 18.015,
         (LIQUID_PRESSURE_RANGE, (100.0, 100.0), (0.0, 200.0)), water),
        ("Seawater", ("Seawater", "Meerwasser"), "H2O+NaCl", 6, 1.0, 18.015,
         (LIQUID_PRESSURE_RANGE, (SEAWATER_SALINITIES[0], SEAWATER_SALINITIES[-1]), (0.0, 40.0)), seawater),
    ]
    for gas in GASES:
        temps, pressures = gas.grid()
        out.append((gas.key, gas.names, gas.formula, 2, gas.rosh, gas.mw,
                    ((pressures[0], pressures[-1]), (0.0, 0.0), (temps[0], temps[-1])), gas_table(gas)))
    return out


def render_sql(fluids):
    out = []
    out.append(table_sql("MDB_REVISIONS", [("Revision", TEXT), ("RevisionDate", DATE)], REVISIONS))
    order = [("Pelluvor", YESNO), ("Order_ID", INT)]
    out.append(table_sql("Key_MDB_Factor_UTemperature", UNIT_HEAD + [("b", DOUBLE), ("Dimension", TEXT)] + order,
                         TEMPERATURE_UNITS))
    out.append(table_sql("Key_MDB_Factor_UPressure",
                         UNIT_HEAD + [("Factor_UPress", DOUBLE), ("Dimension", TEXT)] + order, PRESSURE_UNITS))
    out.append(table_sql("Key_MDB_Factor_UViscosity",
                         UNIT_HEAD + [("Factor_UViscosity", DOUBLE), ("Dimension", TEXT), ("MultiDensity", YESNO)] +
                         order, VISCOSITY_UNITS))
    out.append(table_sql("Key_MDB_Factor_UDensity",
                         UNIT_HEAD + [("Factor_UDensity", DOUBLE), ("Dimension", TEXT), ("Aggregate", TEXT)] + order,
                         DENSITY_UNITS))
    out.append(table_sql("Key_MDB_Factor_UFlowRate",
                         UNIT_HEAD + [("Factor_UFlowRate", DOUBLE), ("Dimension", TEXT), ("Aggregate", TEXT),
                                      ("FlowType", TEXT)] + order, FLOW_UNITS))

    languages = [(1, "EN"), (2, "DE")]
    out.append(table_sql("Mas_Language", [("ID", INT), ("Description", TEXT)], languages))

    medium_ids = {}
    for _, names, *_ in fluids:
        for name in names:
            medium_ids.setdefault(name, len(medium_ids) + 1)
    out.append(table_sql("Mas_MDB_Medium", [("ID", INT), ("Description", TEXT)],
                         [(i, name) for name, i in medium_ids.items()]))

    master, ranges, tables = [], [], []
    for key, names, formula, aggregate, rosh, mw, (press, conc, temp), rows in fluids:
        table_name = f"Tab_{key}"
        for (language_id, _), name in zip(languages, names):
            master.append((len(master) + 1, medium_ids[name], language_id, aggregate, formula, rosh, mw, True))
        for medium in sorted({medium_ids[name] for name in names}):
            ranges.append((len(ranges) + 1, medium, aggregate, press[0], press[1], conc[0], conc[1],
                           temp[0], temp[1], table_name))
        tables.append((table_name, property_rows(rows)))
    out.append(table_sql("Key_MDB_Master", [("ID", INT), ("FK_Medium", INT), ("FK_Language", INT),
                                            ("FK_Aggregate", INT), ("Chem_Formel", TEXT), ("ROSH", DOUBLE),
                                            ("MW", DOUBLE), ("ZBT", YESNO)], master))
    out.append(table_sql("Key_MDB_MinMaxValues_ZBT",
                         [("ID", INT), ("FK_Medium", INT), ("FK_Aggregate", INT), ("MinPress", DOUBLE),
                          ("MaxPress", DOUBLE), ("MinCon", DOUBLE), ("MaxCon", DOUBLE), ("MinTemp", DOUBLE),
                          ("MaxTemp", DOUBLE), ("Table_Name", TEXT)], ranges))
    property_columns = [("gew_vol", DOUBLE), ("temp", DOUBLE), ("druck", DOUBLE), ("dichte", DOUBLE),
                        ("viscos", DOUBLE), ("kom_faktor", DOUBLE)]
    for table_name, rows in tables:
        out.append(table_sql(table_name, property_columns, rows))
    return script("Unit-and-substance database of Zentrobalt (Units.mdb).", out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed units.sql")
    parser.add_argument("--output", type=Path, default=Path(__file__).resolve().parent / "units.sql")
    args = parser.parse_args()

    fluids = substances()
    problems = check_releases() + check_gases() + check_liquids(fluids) + check_units(unit_rows())
    if problems:
        print("Refusing to write:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    return write_or_check(render_sql(fluids), args.output, args.check)


if __name__ == "__main__":
    sys.exit(main())
