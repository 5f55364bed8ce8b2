/*
 * Checks that DeviceResult writes a fixed little-endian byte form and reads it back, using byte
 * readers that do not call the code under test. The form starts with a 44-byte head: deviceIdx as
 * int32, then five doubles at offsets 4, 12, 20, 28 and 36. Three tables follow in the order
 * pressure drop, velocity, error. Each table has a 64-byte zero-padded name, a column count at
 * +64, a row count at +68, and then its cells row by row from +72. Reading must refuse any form
 * that does not match exactly and leave the result reset; the Variant path must take over the byte
 * array it reads.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "core/records/DeviceResult.h"

namespace {

// Little-endian readers written apart from the code under test.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The loop starts at the highest byte and shifts it up, so the byte at offset+3 ends most
    // significant. Bytes 04 03 02 01 give 0x01020304. bytes.at throws when the read runs past the
    // end, so a short buffer fails the test instead of reading stray memory.
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes.at(offset + static_cast<size_t>(i));
    return static_cast<int32_t>(value);
}

// Builds the 64-bit pattern the same way as Int32At. memcpy then gives the double with exactly
// those bits, with no numeric conversion.
double DoubleAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes.at(offset + static_cast<size_t>(i));
    double result = 0.0;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

std::string NameFieldAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Takes all 64 bytes, trailing zeros included, so a comparison also checks the padding.
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset), 64);
}

std::string ZeroFilled(const std::string& text)
{
    // Pads to the 64-byte field width with NULs so the result compares equal to NameFieldAt
    // output. It is called only with names shorter than 64 characters.
    return text + std::string(64 - text.size(), '\0');
}

void FillCurve(DataTable& table, int32_t rows, int32_t columns, double base)
{
    // SetSize takes columns before rows, while Cell takes row before column. Each cell is base +
    // 1000*row + column, so row 1, column 1 with base 0.25 is 1001.25.
    table.SetSize(columns, rows);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            table.Cell(r, c) = base + r * 1000.0 + c;
}

// The table sizes fix the length of the byte form. 2x100 cells give 72 + 1600 = 1672 bytes and
// 3x100 give 72 + 2400 = 2472. deviceIdx uses four distinct bytes so a byte-order mistake shows.
DeviceResult FullResult()
{
    DeviceResult result;
    result.deviceIdx = 0x01020304;
    result.ChokedFlowLimitValue = 1.5;
    result.MaxVelocityLimitValue = 2.5;
    result.MaxValidFlow = 3.5;
    result.MinValidFlow = 4.5;
    FillCurve(result.PressureDropTable, 2, 100, 0.25);
    FillCurve(result.VelocityTable, 2, 100, 0.5);
    FillCurve(result.ErrorTable, 3, 100, 0.75);
    return result;
}

// Describes the state a default-constructed or reset result must have: deviceIdx -1, both limits
// DBL_MAX, valid flows 0, the default table names and no cells.
void ExpectReset(const DeviceResult& result)
{
    EXPECT_EQ(result.deviceIdx, -1);
    EXPECT_EQ(result.MaxValidFlow, 0.0);
    EXPECT_EQ(result.MinValidFlow, 0.0);
    EXPECT_EQ(result.ChokedFlowLimitValue, DBL_MAX);
    EXPECT_EQ(result.MaxVelocityLimitValue, DBL_MAX);
    EXPECT_EQ(result.PressureDropTable.Name(), "PressureDrop");
    EXPECT_EQ(result.VelocityTable.Name(), "Velocity");
    EXPECT_EQ(result.ErrorTable.Name(), "Error");
    for (const DataTable* table : {&result.PressureDropTable, &result.VelocityTable, &result.ErrorTable}) {
        EXPECT_EQ(table->ColumnCount(), 0);
        EXPECT_EQ(table->RowCount(), 0);
    }
}

TEST(DeviceResultBytes, NewResultIs260BytesInTheFixedLayout)
{
    const std::vector<uint8_t> bytes = DeviceResult().ToBytes();
    // 260 is the 44-byte head plus three 72-byte table headers (64 name bytes and two int32
    // counts) with no cells.
    ASSERT_EQ(bytes.size(), 260u);
    EXPECT_EQ(Int32At(bytes, 0), -1);
    EXPECT_EQ(DoubleAt(bytes, 4), DBL_MAX);
    EXPECT_EQ(DoubleAt(bytes, 12), DBL_MAX);
    EXPECT_EQ(DoubleAt(bytes, 20), 0.0);
    EXPECT_EQ(DoubleAt(bytes, 28), 0.0);
    EXPECT_EQ(DoubleAt(bytes, 36), 0.0);
    const struct {
        size_t offset;
        const char* name;
    } tables[] = {{44, "PressureDrop"}, {116, "Velocity"}, {188, "Error"}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.name);
        // The tables start at 44, 116 = 44 + 72 and 188 = 116 + 72 because empty tables have only
        // their header.
        EXPECT_EQ(NameFieldAt(bytes, table.offset), ZeroFilled(table.name));
        EXPECT_EQ(Int32At(bytes, table.offset + 64), 0);
        EXPECT_EQ(Int32At(bytes, table.offset + 68), 0);
    }
}

TEST(DeviceResultBytes, HeadPutsTheLimitsBeforeTheValidFlows)
{
    const std::vector<uint8_t> bytes = FullResult().ToBytes();
    ASSERT_EQ(bytes.size(), 5860u);  // 44 + 1672 + 1672 + 2472
    EXPECT_EQ(Int32At(bytes, 0), 0x01020304);
    EXPECT_EQ(DoubleAt(bytes, 4), 1.5);  // ChokedFlowLimitValue
    EXPECT_EQ(DoubleAt(bytes, 12), 2.5);  // MaxVelocityLimitValue
    EXPECT_EQ(DoubleAt(bytes, 20), 3.5);  // MaxValidFlow
    EXPECT_EQ(DoubleAt(bytes, 28), 4.5);  // MinValidFlow
    EXPECT_EQ(DoubleAt(bytes, 36), 0.0);

    // Tables follow one another: pressure drop, velocity, error, cells row by row.
    EXPECT_EQ(Int32At(bytes, 44 + 64), 100);
    EXPECT_EQ(Int32At(bytes, 44 + 68), 2);
    EXPECT_EQ(DoubleAt(bytes, 44 + 72), 0.25);
    // Row-major order puts row 1, column 1 at index 1*100 + 1 = 101, so its offset is 44 + 72 +
    // 8*101.
    EXPECT_EQ(DoubleAt(bytes, 44 + 72 + 8 * 101), 1001.25);  // row 1, column 1
    // 1716 = 44 + 1672 (after the pressure-drop table), and 3388 = 1716 + 1672 (after the velocity
    // table).
    EXPECT_EQ(NameFieldAt(bytes, 1716), ZeroFilled("Velocity"));
    EXPECT_EQ(NameFieldAt(bytes, 3388), ZeroFilled("Error"));
    EXPECT_EQ(Int32At(bytes, 3388 + 68), 3);
    // The last error cell is row 2, column 99: 0.75 + 2000 + 99 = 2099.75.
    EXPECT_EQ(DoubleAt(bytes, 5860 - 8), 2099.75);  // last cell of the error table
}

TEST(DeviceResultBytes, RoundTripKeepsEveryField)
{
    const DeviceResult original = FullResult();
    DeviceResult copy;
    ASSERT_TRUE(copy.FromBytes(original.ToBytes()));
    EXPECT_EQ(copy.deviceIdx, original.deviceIdx);
    EXPECT_EQ(copy.ChokedFlowLimitValue, original.ChokedFlowLimitValue);
    EXPECT_EQ(copy.MaxVelocityLimitValue, original.MaxVelocityLimitValue);
    EXPECT_EQ(copy.MaxValidFlow, original.MaxValidFlow);
    EXPECT_EQ(copy.MinValidFlow, original.MinValidFlow);
    // Comparing the byte forms checks every table's name, size and cells in one assertion.
    EXPECT_EQ(copy.ToBytes(), original.ToBytes());
    EXPECT_EQ(copy.ErrorTable.Cell(2, 99), original.ErrorTable.Cell(2, 99));
}

TEST(DeviceResultBytes, RefusedFormsLeaveTheResultReset)
{
    const std::vector<uint8_t> valid = FullResult().ToBytes();
    // Returns the first size bytes of the valid form, to build truncated inputs.
    const auto cut = [&](size_t size) { return std::vector<uint8_t>(valid.begin(), valid.begin() + size); };
    std::vector<uint8_t> longer = valid;
    longer.push_back(0);
    std::vector<uint8_t> forgedCount = valid;
    // This is the low byte of the little-endian row count, so 2 becomes 3. That announces 300
    // cells where only 200 are stored.
    forgedCount[44 + 68] = 3;  // pressure-drop rows: one more than the bytes hold
    std::vector<uint8_t> negativeCount = valid;
    // This is the top byte of the error table's column count. Setting its high bit makes the int32
    // negative.
    negativeCount[3388 + 64 + 3] = 0x80;  // error columns below zero
    std::vector<uint8_t> unterminatedName = DeviceResult().ToBytes();
    // Offset 116 is the velocity name in the 260-byte empty form. Filling all 64 bytes leaves no
    // zero byte to end the name.
    std::memset(unterminatedName.data() + 116, 'x', 64);

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than the head", cut(43)},
        {"head only", cut(44)},
        {"last table cut short", cut(valid.size() - 1)},
        {"second table missing", cut(44 + 1672)},
        {"byte left over", longer},
        {"more cells announced than present", forgedCount},
        {"negative column count", negativeCount},
        {"name without terminating zero", unterminatedName},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        // Each case starts from a fully filled result, so a partial read or a missed reset would
        // show in ExpectReset.
        DeviceResult result = FullResult();
        EXPECT_FALSE(result.FromBytes(refused.bytes));
        ExpectReset(result);
    }
}

TEST(DeviceResultVariant, ReadingTakesTheArrayAndOtherTypesLeaveItReset)
{
    const DeviceResult original = FullResult();
    Variant bytes = original.ToVariant();
    // The byte form travels as a Variant holding a byte array.
    ASSERT_EQ(bytes.Type(), VT_ARRAY | VT_UI1);
    DeviceResult read;
    EXPECT_TRUE(read.FromVariant(&bytes));
    EXPECT_EQ(read.ToBytes(), original.ToBytes());
    // After a successful read the source Variant no longer holds the array.
    EXPECT_EQ(bytes.GetBytes(), nullptr);  // the array was taken over

    Variant number = Variant::I4(5);
    Variant empty;
    Variant noArray = Variant::NullBytes();
    // A null pointer, a number, an empty Variant and a byte-array Variant without an array must
    // all fail and reset the target.
    for (Variant* other : {static_cast<Variant*>(nullptr), &number, &empty, &noArray}) {
        DeviceResult result = FullResult();
        EXPECT_FALSE(result.FromVariant(other));
        ExpectReset(result);
    }
    // A refused Variant must be left unchanged.
    EXPECT_EQ(number, Variant::I4(5));
}

TEST(DeviceResultVariant, ResetRestoresNamesAndEmptiesTables)
{
    DeviceResult result = FullResult();
    // A changed name must go back to "Error" on Reset, not just the fields and cells.
    result.ErrorTable.SetName("Other");
    result.Reset();
    ExpectReset(result);
    EXPECT_EQ(result.ToBytes(), DeviceResult().ToBytes());
}

}  // namespace
