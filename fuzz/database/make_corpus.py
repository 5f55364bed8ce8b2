#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_database: edits of the device database (first
byte 0) and of the unit database (1) in SQL, and patches of their bytes (2, 3).
The patches that craft a table's pages are found in the databases that the
committed SQL builds (with the sqlite3 program, as the build does)."""
import sqlite3
import struct
import subprocess
import tempfile
from pathlib import Path

DEVICE, UNITS, DEVICE_BYTES, UNITS_BYTES = 0, 1, 2, 3


def view(table, limit=""):
    return (f"ALTER TABLE [{table}] RENAME TO [{table}_rows]; CREATE VIEW [{table}] AS WITH RECURSIVE "
            f"endless(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM endless) "
            f"SELECT [{table}_rows].* FROM endless, [{table}_rows] {limit};")


def hostile(table):
    return {
        "endless-view": view(table),
        "million-row-view": view(table, "LIMIT 3000000"),
        "trigger": f"CREATE TRIGGER [{table}_audit] AFTER INSERT ON [{table}] BEGIN SELECT 1; END;",
        "virtual-table": f"CREATE VIRTUAL TABLE [{table}_search] USING fts5(body);",
        "dropped": f"DROP TABLE [{table}];",
    }


def patch(offset, data):
    return struct.pack("<IH", offset, len(data)) + data


def shared_leaf(sql_file, table):
    """Patches pointing every child of the table's root page (an interior
    page) at its first child: a scan meets that child's rows once per child."""
    with tempfile.TemporaryDirectory() as folder:
        database = Path(folder) / "database"
        subprocess.run(["sqlite3", "-bail", str(database), f".read '{sql_file}'"], check=True)
        image = database.read_bytes()
        with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
            (root,) = db.execute("SELECT rootpage FROM sqlite_schema WHERE name = ?", (table,)).fetchone()
    number = lambda at, width: int.from_bytes(image[at:at + width], "big")
    page_size = number(16, 2) if number(16, 2) != 1 else 65536
    page = (root - 1) * page_size
    header = page + (100 if root == 1 else 0)
    assert image[header] == 0x05, f"{table} has no interior root page"
    children = [page + number(header + 12 + 2 * k, 2) for k in range(number(header + 3, 2))]
    first = image[children[0]:children[0] + 4]
    return b"".join(patch(at, first) for at in children + [header + 8])


def main():
    corpus = Path(__file__).with_name("corpus")
    corpus.mkdir(exist_ok=True)
    seeds = {"device-as-shipped": bytes([DEVICE]), "units-as-shipped": bytes([UNITS])}
    for name, sql in hostile("ZBT_DEVICE_DATA").items():
        seeds["device-" + name] = bytes([DEVICE]) + sql.encode()
    for name, sql in hostile("Key_MDB_Factor_UTemperature").items():
        seeds["units-" + name] = bytes([UNITS]) + sql.encode()
    device_sql = {
        "named-table-header": "ALTER TABLE [ZBT_DT_MOODY_CHART] RENAME COLUMN [001] TO [002x];",
        "named-table-missing": "INSERT INTO [ZBT_DATA_TABLES] VALUES ('NoSuchTable', 'Nothing');",
        "named-table-sql": "INSERT INTO [ZBT_DATA_TABLES] VALUES "
                           "('ZBT_STRINGS] UNION SELECT 1,2,3 --', 'Injected');",
        "named-table-grown": "INSERT INTO [ZBT_DT_MOODY_CHART] ([y], [001]) WITH RECURSIVE r(n) AS "
                             "(SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 20000) SELECT n, n FROM r;",
        "long-text": "UPDATE [ZBT_STRINGS] SET [StringValue] = hex(zeroblob(400000)) WHERE [StringId] = 1;",
        "bad-class-id": "UPDATE [ZBT_CALCULATION_MODULES] SET [ClassId] = '{not a class';",
        "generated-column": "CREATE TABLE [ZBT_EXTRA] (a, b AS (length(hex(zeroblob(a))))); "
                            "INSERT INTO [ZBT_EXTRA] (a) VALUES (100000);",
    }
    for name, sql in device_sql.items():
        seeds["device-" + name] = bytes([DEVICE]) + sql.encode()
    seeds["units-generated-column"] = bytes([UNITS]) + (
        b"ALTER TABLE [Key_MDB_Factor_UTemperature] ADD COLUMN [slow] AS "
        b"(instr(hex(zeroblob(500000)), 'x')) VIRTUAL;")
    seeds["units-revision-text"] = bytes([UNITS]) + b"UPDATE [MDB_REVISIONS] SET [Revision] = hex(zeroblob(300000));"
    for name, first in (("device", DEVICE_BYTES), ("units", UNITS_BYTES)):
        seeds[name + "-page-size"] = bytes([first]) + patch(16, b"\x00\x03")
        seeds[name + "-page-count"] = bytes([first]) + patch(28, b"\x7f\xff\xff\xff")
        seeds[name + "-schema-page"] = bytes([first]) + patch(100, b"\x0d\x00\x00\x00\x40\x0f\xff")
    sources = Path(__file__).resolve().parents[2] / "data"
    seeds["device-shared-leaf"] = bytes([DEVICE_BYTES]) + shared_leaf(sources / "devicedb" / "zbtdb.sql",
                                                                      "ZBT_DEVICE_DATA")
    seeds["units-shared-leaf"] = bytes([UNITS_BYTES]) + shared_leaf(sources / "unitsdb" / "units.sql", "Tab_Water")
    for name, data in seeds.items():
        (corpus / name).write_bytes(data)


if __name__ == "__main__":
    main()
