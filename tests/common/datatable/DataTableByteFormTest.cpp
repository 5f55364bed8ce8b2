/*
 * Pins down the byte form of DataTable: a 64-byte name field, the column and row counts as 4-byte
 * little-endian integers, then every cell as an 8-byte little-endian double, row after row, for 72
 * + 8 × cells bytes. Expected forms are built byte by byte with AppendLittleEndian and Header, and
 * SerializeToBytes gets a table's form with Serialize's two-call pattern. Serialize and
 * Deserialize both report the form's length through their size argument. Deserialize also returns
 * it; when it refuses the bytes, it returns 0, sets size to 0 and leaves the table empty.
 */
#include "common/datatable/DataTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `width` bytes of value, least significant first: value 3 with width 4 gives 03
// 00 00 00.
void AppendLittleEndian(Bytes& bytes, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A header written by hand: the name, zero-filled to 64 bytes, then the counts.
Bytes Header(const std::string& name, std::int32_t columns, std::int32_t rows)
{
    // A name shorter than 64 bytes is padded with zeros by the resize below, and a longer one is
    // cut to 64; a name of exactly 64 bytes leaves no terminating zero.
    Bytes bytes(name.begin(), name.end());
    bytes.resize(64, 0);
    // The cast keeps the two's-complement bits, so -1 becomes FF FF FF FF, which lets the refusal
    // cases forge negative counts.
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(columns), 4);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(rows), 4);
    return bytes;
}

Bytes SerializeToBytes(const DataTable& table)
{
    // The first call, with no buffer, only reports the needed length in size; the second writes
    // into a buffer of exactly that length.
    std::size_t size = 0;
    table.Serialize(nullptr, size);
    Bytes bytes(size);
    table.Serialize(bytes.data(), size);
    return bytes;
}

DataTable MakeTable(const std::string& name, const std::vector<std::vector<double>>& rows)
{
    DataTable table;
    table.SetName(name);
    // Columns are taken from the first row, so rows must not be empty and each row is expected to
    // have that same length.
    table.SetSize(static_cast<std::int32_t>(rows.front().size()), static_cast<std::int32_t>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table.Cell(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)) = rows[r][c];
    return table;
}

void ExpectEmpty(const DataTable& table)
{
    EXPECT_EQ(table.Name(), "");
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(table.RowCount(), 0);
    // An empty table still has the full 72-byte header: 64 zero name bytes and two zero counts.
    EXPECT_EQ(SerializeToBytes(table), Bytes(72, 0));
}

TEST(DataTableByteForm, WritesNameCountsAndCellsRowByRowLittleEndian)
{
    // Cells with well-known IEEE 754 bit patterns, so the expected bytes need
    // no conversion code of their own.
    struct Cell {
        double value;
        std::uint64_t bits;
    };
    const Cell cells[3][4] = {
        {{0.0, 0x0000000000000000}, {1.0, 0x3FF0000000000000}, {2.0, 0x4000000000000000}, {0.5, 0x3FE0000000000000}},
        {{-2.0, 0xC000000000000000}, {10.0, 0x4024000000000000}, {-0.0, 0x8000000000000000}, {1.5, 0x3FF8000000000000}},
        {{100.0, 0x4059000000000000},
         {0.25, 0x3FD0000000000000},
         {-1.0, 0xBFF0000000000000},
         {3.0, 0x4008000000000000}},
    };
    DataTable table;
    table.SetName("PressureDrop");
    table.SetSize(4, 3);
    Bytes expected = {'P', 'r', 'e', 's', 's', 'u', 'r', 'e', 'D', 'r', 'o', 'p'};
    expected.resize(64, 0);
    // 4 columns and 3 rows give the count bytes 04 00 00 00 and 03 00 00 00 after the 64-byte name
    // field.
    expected.insert(expected.end(), {0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00});
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            table.Cell(r, c) = cells[r][c].value;
            AppendLittleEndian(expected, cells[r][c].bits, 8);
        }
    }

    std::size_t size = 0;
    // 12 cells: 72 + 12 × 8 = 168 bytes, both returned and stored in size.
    EXPECT_EQ(table.Serialize(nullptr, size), 168u);
    EXPECT_EQ(size, 168u);
    EXPECT_EQ(SerializeToBytes(table), expected);

    DataTable read;
    size = expected.size();
    EXPECT_EQ(read.Deserialize(expected.data(), size), 168u);
    EXPECT_EQ(size, 168u);
    EXPECT_EQ(read.Name(), "PressureDrop");
    EXPECT_EQ(read.ColumnCount(), 4);
    EXPECT_EQ(read.RowCount(), 3);
    // Writing the table that was read must reproduce the input bytes exactly.
    EXPECT_EQ(SerializeToBytes(read), expected);
}

TEST(DataTableByteForm, EmptyTableIsSeventyTwoZeroBytesBothWays)
{
    const Bytes bytes = SerializeToBytes(DataTable());
    EXPECT_EQ(bytes, Bytes(72, 0));

    // The target holds content first, so the test shows that Deserialize replaces it instead of
    // merging.
    DataTable table = MakeTable("Old", {{1.0, 2.0}});
    std::size_t size = bytes.size();
    EXPECT_EQ(table.Deserialize(bytes.data(), size), 72u);
    EXPECT_EQ(size, 72u);
    ExpectEmpty(table);
}

TEST(DataTableByteForm, SerializeIntoMissingOrSmallBufferWritesNothingAndReportsSize)
{
    const DataTable table = MakeTable("Velocity", {{1.0, 2.0}, {3.0, 4.0}});
    // 2 × 2 cells: 72 + 8 × 4 = 104 bytes.
    const std::size_t needed = 72 + 8 * 4;
    // Zero bytes, a bare header and one byte short all fall below 104, so Serialize must leave the
    // 0xAB fill untouched and still report 104.
    for (const std::size_t given : {std::size_t{0}, std::size_t{72}, needed - 1}) {
        Bytes buffer(needed + 8, 0xAB);
        std::size_t size = given;
        EXPECT_EQ(table.Serialize(buffer.data(), size), needed);
        EXPECT_EQ(size, needed);
        EXPECT_EQ(buffer, Bytes(needed + 8, 0xAB)) << "buffer of " << given << " bytes was written";
    }

    // A larger buffer gets the form and nothing beyond it.
    Bytes buffer(needed + 8, 0xAB);
    std::size_t size = buffer.size();
    table.Serialize(buffer.data(), size);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(needed)), SerializeToBytes(table));
    EXPECT_EQ(Bytes(buffer.begin() + static_cast<std::ptrdiff_t>(needed), buffer.end()), Bytes(8, 0xAB));
}

TEST(DataTableByteForm, RefusesMissingShortAndForgedForms)
{
    struct Case {
        const char* what;
        Bytes bytes;
        bool nullSource;
    };
    Bytes unterminatedName = Header("", 0, 0);
    // All 64 name bytes are non-zero, so the name has no terminating zero.
    std::memset(unterminatedName.data(), 'A', 64);
    Bytes oneByteShort = Header("Error", 2, 3);
    // 2 × 3 cells need 72 + 48 = 120 bytes; this form has 119.
    oneByteShort.resize(72 + 8 * 6 - 1, 0);

    const Case cases[] = {
        {"null source", Bytes(100, 0), true},
        {"no bytes", {}, false},
        {"71 bytes", Bytes(71, 0), false},
        {"cells one byte short", oneByteShort, false},
        {"more cells than bytes",
         [] {
             Bytes b = Header("T", 4, 3);
             // 4 × 3 = 12 cells need 168 bytes; this form has 160.
             b.resize(72 + 8 * 11, 0);
             return b;
         }(),
         false},
        {"negative columns",
         [] {
             Bytes b = Header("T", -1, 2);
             b.resize(200, 0);
             return b;
         }(),
         false},
        {"negative rows",
         [] {
             Bytes b = Header("T", 2, -1);
             b.resize(200, 0);
             return b;
         }(),
         false},
        {"both negative, positive product",
         [] {
             // (-2) × (-3) = 6 cells would fit in the 200 bytes, so the counts must be refused by
             // their sign, not by their product.
             Bytes b = Header("T", -2, -3);
             b.resize(200, 0);
             return b;
         }(),
         false},
        {"cell count wraps 32 bits", Header("T", 65536, 65536), false},
        {"byte size wraps 32 bits", Header("T", 1 << 29, 1), false},
        {"largest counts", Header("T", INT32_MAX, INT32_MAX), false},
        {"name without terminating zero", unterminatedName, false},
    };
    // Two cases target overflow: 65536 × 65536 is 2^32, which wraps to 0 cells in 32 bits and
    // would make the bare 72-byte header look complete, and 2^29 cells × 8 bytes again wraps to 0
    // bytes. Each case starts from a table with content, so ExpectEmpty shows that a refusal also
    // clears it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataTable table = MakeTable("Previous", {{1.0, 2.0}, {3.0, 4.0}});
        std::size_t size = c.bytes.size();
        const std::uint8_t* source = c.nullSource ? nullptr : c.bytes.data();
        EXPECT_EQ(table.Deserialize(source, size), 0u);
        EXPECT_EQ(size, 0u);
        ExpectEmpty(table);
    }
}

TEST(DataTableByteForm, ReadsOneFormFromALongerBufferAndReportsBytesRead)
{
    // Several forms back to back, as a device result carries them.
    const DataTable first = MakeTable("PressureDrop", {{1.0, 2.0, 3.0}, {0.1, 0.2, 0.3}});
    const DataTable second = MakeTable("Velocity", {{5.0}});
    Bytes buffer = SerializeToBytes(first);
    const Bytes secondBytes = SerializeToBytes(second);
    buffer.insert(buffer.end(), secondBytes.begin(), secondBytes.end());

    DataTable table;
    std::size_t size = buffer.size();
    // The first table has 3 × 2 = 6 cells, giving 72 + 48 = 120 bytes; the second form behind it
    // is not consumed.
    EXPECT_EQ(table.Deserialize(buffer.data(), size), 72u + 48u);
    EXPECT_EQ(SerializeToBytes(table), SerializeToBytes(first));

    // size now holds the 120 bytes consumed, which is where the next form starts; the second
    // table's single cell gives 72 + 8 = 80 bytes.
    std::size_t rest = buffer.size() - size;
    EXPECT_EQ(table.Deserialize(buffer.data() + size, rest), 80u);
    EXPECT_EQ(table.Name(), "Velocity");
    EXPECT_EQ(table.Cell(0, 0), 5.0);
}

TEST(DataTableByteForm, CountsWithoutCellsSurviveARoundTrip)
{
    struct Case {
        std::int32_t columns;
        std::int32_t rows;
    };
    for (const Case c : {Case{5, 0}, Case{0, 7}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.rows << " rows");
        Bytes bytes = Header("Hollow", c.columns, c.rows);
        bytes.push_back(0xEE);  // not part of the form
        DataTable table;
        std::size_t size = bytes.size();
        // Zero cells means the form ends with the 72-byte header, so the extra byte is left
        // unread.
        EXPECT_EQ(table.Deserialize(bytes.data(), size), 72u);
        EXPECT_EQ(table.ColumnCount(), c.columns);
        EXPECT_EQ(table.RowCount(), c.rows);
        bytes.pop_back();
        // The counts are written back as read even though no cells follow them.
        EXPECT_EQ(SerializeToBytes(table), bytes);
        // Without two rows and two columns both lookups have nothing to work between and answer 0.
        EXPECT_EQ(table.Interpolate(1.0, 1.0), 0.0);
        EXPECT_EQ(table.ReverseInterpolate(1.0, 1.0), 0.0);
    }
}

TEST(DataTableByteForm, NameFieldIsCopiedWhole)
{
    // Bytes after the terminating zero are kept, so a form read and written
    // again is the same form.
    Bytes bytes = Header("MoodyChart", 1, 1);
    // The zero ending "MoodyChart" is at byte 10; bytes 20 and 63 lie after it but still inside
    // the name field.
    bytes[20] = 0x7F;
    bytes[63] = 0x01;
    // One cell of 2.0 completes the 1 × 1 form at 80 bytes.
    AppendLittleEndian(bytes, 0x4000000000000000, 8);
    DataTable table;
    std::size_t size = bytes.size();
    ASSERT_EQ(table.Deserialize(bytes.data(), size), 80u);
    EXPECT_EQ(table.Name(), "MoodyChart");
    EXPECT_EQ(SerializeToBytes(table), bytes);
}

TEST(DataTableByteForm, NameIsCutToSixtyThreeCharactersAndZeroFilled)
{
    DataTable table;
    table.SetName(std::string(80, 'x'));
    // 63 characters leave room for the terminating zero in the 64-byte field.
    EXPECT_EQ(table.Name(), std::string(63, 'x'));
    table.SetName("Error");
    const Bytes bytes = SerializeToBytes(table);
    // The shorter name replaces the longer one completely: the bytes that the 63 'x' characters
    // occupied come out as zeros.
    Bytes expected = Header("Error", 0, 0);
    EXPECT_EQ(bytes, expected);
}

}  // namespace
