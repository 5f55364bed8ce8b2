"""The generator refuses tables that break the phase rule or a unit's definition."""

import copy
import unittest

import generate


class RefusesBrokenTablesTest(unittest.TestCase):
    def test_unit_rows_equal_their_definitions(self):
        rows = generate.unit_rows()
        self.assertEqual(generate.check_units(rows), [])
        for dimension in ("mmH2O", "g/h", "°F"):
            broken = [row[:3] + (row[3] * 1000.0,) + row[4:] if row[1] == dimension else row for row in rows]
            self.assertEqual(len(generate.check_units(broken)), 1, dimension)
        offset = [row[:2] + (row[2] + 1e-6,) + row[3:] if row[1] == "K" else row for row in rows]
        self.assertEqual(len(generate.check_units(offset)), 1)

    def test_a_liquid_row_must_not_boil(self):
        def water(boiling):
            rows = [(100.0, 150.0, boiling, 917.0, 0.18, 1.0)]
            return [("Water", ("Water",), "H2O", 3, 1.0, 18.015, ((1.0, 50.0), (100.0, 100.0), (0.0, 150.0)), rows)]

        self.assertEqual(generate.check_liquids(water(4.761646)), [])
        for boiling in (2.013, 4.761586):   # steam; just below saturation
            self.assertEqual(len(generate.check_liquids(water(boiling))), 1, boiling)

    def test_a_gas_grid_must_stay_below_saturation(self):
        carbon_dioxide = next(gas for gas in generate.GASES if gas.key == "CarbonDioxide")
        self.assertEqual(generate.check_gases([carbon_dioxide]), [])
        condensing = copy.copy(carbon_dioxide)
        condensing.p_max = 60.0   # CO2 liquefies at 34.9 bar at 0 degC
        self.assertTrue(generate.check_gases([condensing]))


if __name__ == "__main__":
    unittest.main()
