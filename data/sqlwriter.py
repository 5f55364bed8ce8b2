"""SQL writing shared by the database generators: values, tables, the script
around them, and writing the script or checking the committed one.

Standard library only, so the build never needs anything beyond Python 3.
"""

import math
import sys

INT, SHORT, DOUBLE, TEXT, YESNO, DATE = "INTEGER", "SMALLINT", "DOUBLE", "TEXT", "BOOLEAN", "DATETIME"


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


def create_table(name, columns, primary_key=None, not_null=False):
    suffix = " NOT NULL" if not_null else ""
    lines = [f"  [{column}] {kind}{suffix}" for column, kind in columns]
    if primary_key:
        lines.append("  PRIMARY KEY (" + ", ".join(f"[{c}]" for c in primary_key) + ")")
    return f"CREATE TABLE [{name}] (\n" + ",\n".join(lines) + "\n);\n"


def insert_rows(name, columns, rows):
    """Rows are sequences of values in the order of the columns."""
    if not rows:
        return ""
    column_list = ", ".join(f"[{column}]" for column, _ in columns)
    values = ",\n".join("  (" + ", ".join(sql_value(v) for v in row) + ")" for row in rows)
    return f"INSERT INTO [{name}] ({column_list}) VALUES\n{values};\n"


def table_sql(name, columns, rows, primary_key=None, not_null=False):
    return create_table(name, columns, primary_key, not_null) + insert_rows(name, columns, rows) + "\n"


def script(title, tables):
    """The whole script: a heading, then the tables in one transaction."""
    return (f"-- {title}\n"
            "-- Written by generate.py in this folder; edit the generator, not this file.\n"
            "BEGIN TRANSACTION;\n\n" + "".join(tables) + "COMMIT;\n")


def write_or_check(sql, output, check):
    """Writes the script, or with check compares it with the file; the exit code."""
    if check:
        if not output.exists() or output.read_text(encoding="utf-8") != sql:
            print(f"{output} is out of date: run generate.py", file=sys.stderr)
            return 1
        return 0
    output.write_text(sql, encoding="utf-8")
    return 0
