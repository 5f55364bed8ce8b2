/*
 * Checks that DataTable behaves as a value. Copy construction, copy assignment and Assign give
 * deep copies, and a move leaves its source empty. Self-assignment keeps the content, Clear and
 * SetSize replace it, Row and Cell reach the same cells, and SaveText writes a semicolon-separated
 * text form. Table content is compared through its serialized bytes, whose empty form is 72 zero
 * bytes.
 */
#include "common/datatable/DataTable.h"

#include "support/FileContents.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::uint8_t> SerializeToBytes(const DataTable& table)
{
    std::size_t size = 0;
    table.Serialize(nullptr, size);
    std::vector<std::uint8_t> bytes(size);
    table.Serialize(bytes.data(), size);
    return bytes;
}

// A 2 x 3 result table: flows in row 0, one curve in row 1.
DataTable ResultTable()
{
    DataTable table;
    table.SetName("Velocity");
    table.SetSize(3, 2);
    const double cells[2][3] = {{100.0, 200.0, 300.0}, {0.5, 1.0, 1.5}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            table.Cell(r, c) = cells[r][c];
    return table;
}

const std::vector<std::uint8_t> EmptyForm(72, 0);

TEST(DataTableValue, CopiesAreDeepAndIndependent)
{
    const DataTable original = ResultTable();
    const auto originalBytes = SerializeToBytes(original);

    DataTable constructed(original);
    DataTable assigned;
    assigned = original;
    DataTable viaAssign;
    viaAssign.Assign(original);
    // Each copy is changed after its check, so any storage shared with the source table would show
    // in the final comparison.
    for (DataTable* copy : {&constructed, &assigned, &viaAssign}) {
        EXPECT_EQ(SerializeToBytes(*copy), originalBytes);
        copy->Cell(1, 1) = -7.0;
        copy->SetName("Changed");
    }
    EXPECT_EQ(SerializeToBytes(original), originalBytes);
}

TEST(DataTableValue, MovedFromTableIsEmpty)
{
    DataTable source = ResultTable();
    const auto bytes = SerializeToBytes(source);

    DataTable constructed(std::move(source));
    EXPECT_EQ(SerializeToBytes(constructed), bytes);
    // Reading the moved-from table is intended here: it must serialize as the empty form.
    EXPECT_EQ(SerializeToBytes(source), EmptyForm);  // NOLINT(bugprone-use-after-move)

    DataTable assigned = ResultTable();
    assigned.SetName("Other");
    // The target has its own cells and a different name, so the move must drop both entirely.
    assigned = std::move(constructed);
    EXPECT_EQ(SerializeToBytes(assigned), bytes);
    EXPECT_EQ(SerializeToBytes(constructed), EmptyForm);  // NOLINT(bugprone-use-after-move)
}

TEST(DataTableValue, AssigningATableToItselfKeepsIt)
{
    DataTable table = ResultTable();
    const auto bytes = SerializeToBytes(table);
    // Assign, copy assignment and move assignment from the same object must each leave the name
    // and cells as they were.
    table.Assign(table);
    EXPECT_EQ(SerializeToBytes(table), bytes);
    DataTable& alias = table;
    table = alias;
    table = std::move(alias);
    EXPECT_EQ(SerializeToBytes(table), bytes);
}

TEST(DataTableValue, ClearAndSetSizeReplaceTheWholeContent)
{
    DataTable table = ResultTable();
    table.Clear();
    EXPECT_EQ(SerializeToBytes(table), EmptyForm);

    // SetSize keeps the name but starts from zeroed cells.
    table = ResultTable();
    table.SetSize(2, 3);
    EXPECT_EQ(table.Name(), "Velocity");
    EXPECT_EQ(table.ColumnCount(), 2);
    EXPECT_EQ(table.RowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (double cell : table.Row(r))
            EXPECT_EQ(cell, 0.0);
    // 2 × 3 = 6 cells: 72 + 48 bytes.
    EXPECT_EQ(SerializeToBytes(table).size(), 72u + 8 * 6);

    // Negative counts are taken as 0 and leave no cells.
    table.SetSize(-4, 3);
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(SerializeToBytes(table).size(), 72u);
}

TEST(DataTableValue, RowsAndCellsAreTheSameStorage)
{
    DataTable table = ResultTable();
    EXPECT_EQ(table.Row(1).size(), 3u);
    table.Row(1)[2] = 9.0;
    EXPECT_EQ(table.Cell(1, 2), 9.0);
    // The const overload of Row reads the same cells as the mutable one.
    EXPECT_EQ(std::as_const(table).Row(0)[1], 200.0);
}

TEST(DataTableValue, SaveTextWritesEveryRowWithPointDecimals)
{
    const auto folder = zb::test::MakeTempDir("datatable");
    const auto path = folder / "table.txt";
    {
        // The file starts with content, so the test shows that SaveText truncates it rather than
        // appending.
        std::ofstream old(path);
        old << "old content that must go\n";
    }
    DataTable table = ResultTable();
    // With six fixed decimals, -0.0000004 prints as -0.000000 and keeps its sign.
    table.Cell(1, 0) = -0.0000004;
    table.SaveText(path);

    // Every cell, including the last of a row, is followed by a semicolon, and every row ends with
    // a newline.
    EXPECT_EQ(zb::test::ReadWholeFile(path), "100.000000;200.000000;300.000000;\n-0.000000;1.000000;1.500000;\n");

    // A folder that does not exist: nothing is written, nothing fails.
    table.SaveText(folder / "missing" / "table.txt");
    // SaveText does not create missing folders.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
