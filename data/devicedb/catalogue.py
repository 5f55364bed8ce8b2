"""The catalogue of the sample device database: languages, materials, meter
types, calculation modules, texts, the families with their sizes, and the
devices with their family rows and bends built from them.
"""

import math

from physics import Checker, PI, WATER, reynolds, round_sig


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
