#!/usr/bin/env python3
"""Writes zbtdb.sql, the SQL source of the sample device database ZBTDB.mdb.

The catalogue (meter types, materials, calculation modules, devices with their
family rows and bends), the localized texts and the named 2-D lookup tables are
built by this generator; the lookup tables come from smooth engineering formulas. Before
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

The physics (lookup tables and the modules' calculation), the catalogue and its
checks live in the modules beside this script; the SQL writing is shared with
the unit database's generator. Standard library only, so the build never needs
anything beyond Python 3.
"""

import argparse
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import sqlwriter  # noqa: E402
from catalogue import LANGUAGES, MATERIALS, METER_TYPES, MODULES, REVISIONS, STRINGS, build_catalogue  # noqa: E402
from checks import check_catalogue  # noqa: E402
from physics import (basic_bend_loss, bend_combination, compressibility_correction, moody_chart,  # noqa: E402
                     outlet_pipe_length_correction, reynolds_number_correction)
from sqlwriter import DATE, DOUBLE, INT, SHORT, TEXT, YESNO  # noqa: E402


def table_sql(name, columns, rows, primary_key):
    """Rows as dictionaries by column name; every column is NOT NULL."""
    values = [[row[column] for column, _ in columns] for row in rows]
    return sqlwriter.table_sql(name, columns, values, primary_key, not_null=True)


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
    out = []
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
    return sqlwriter.script("Sample device database of Zentrobalt (ZBTDB.mdb).", out)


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
    return sqlwriter.write_or_check(render_sql(devices, family_rows, bends, tables), args.output, args.check)


if __name__ == "__main__":
    sys.exit(main())
