// Arbitrary bytes into DataTable::Deserialize. An accepted form must come back
// byte for byte from Serialize and survive copying and both interpolations.
#include "common/datatable/DataTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::uint8_t> SerializeToBytes(const DataTable& table)
{
    // The first call, given no buffer, is used only for the size it leaves in `size`; the second
    // must fill exactly that many bytes.
    std::size_t size = 0;
    table.Serialize(nullptr, size);
    std::vector<std::uint8_t> bytes(size);
    table.Serialize(bytes.data(), size);
    Check(size == bytes.size());
    return bytes;
}

// Probes both lookups at the table's own axis values, between them, beyond
// them and at doubles taken from whatever follows the form.
void Probe(const DataTable& table, const std::uint8_t* rest, std::size_t restSize)
{
    std::vector<double> points = {0.0, -1.0, 1e300, -1e300};
    if (table.RowCount() > 0 && table.ColumnCount() > 0) {
        // At most 16 axis values per side keep the all-pairs loop below bounded.
        const std::int32_t rows = std::min(table.RowCount(), 16);
        const std::int32_t columns = std::min(table.ColumnCount(), 16);
        for (std::int32_t c = 0; c < columns; ++c)
            points.push_back(table.Cell(0, c));
        for (std::int32_t r = 0; r < rows; ++r)
            points.push_back(table.Cell(r, 0));
    }
    // Trailing bytes, 8 at a time, become raw doubles (NaN and infinities included), until 64
    // points in all.
    for (std::size_t i = 0; i + 8 <= restSize && points.size() < 64; i += 8) {
        double value;
        std::memcpy(&value, rest + i, sizeof value);
        points.push_back(value);
    }
    // Midpoints are halved before adding so two values near the double limit don't sum to
    // infinity; 64 points give 63 more, so 127 squared pairs.
    const std::size_t count = points.size();
    for (std::size_t i = 0; i + 1 < count; ++i)
        points.push_back(points[i] / 2 + points[i + 1] / 2);

    double sink = 0.0;
    for (const double x : points) {
        for (const double y : points) {
            sink += table.Interpolate(x, y);
            sink += table.ReverseInterpolate(x, y);
        }
    }
    // Writing to a volatile keeps the lookups from being optimised away.
    volatile double keep = sink;
    (void)keep;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DataTable table;
    std::size_t read = size;
    // A return of 0 means nothing was taken: `read` must drop to 0 and the table must stay empty,
    // which serializes as HeaderSize zero bytes.
    if (table.Deserialize(data, read) == 0) {
        Check(read == 0);
        Check(SerializeToBytes(table) == std::vector<std::uint8_t>(DataTable::HeaderSize, 0));
        return 0;
    }
    Check(read >= DataTable::HeaderSize && read <= size);

    const std::vector<std::uint8_t> written = SerializeToBytes(table);
    Check(written.size() == read);
    Check(std::memcmp(written.data(), data, read) == 0);

    DataTable copy(table);
    // The moved-from copy must be left as an empty table.
    DataTable moved(std::move(copy));
    Check(SerializeToBytes(moved) == written);
    Check(SerializeToBytes(copy) == std::vector<std::uint8_t>(DataTable::HeaderSize, 0));

    Probe(table, data + read, size - read);
    return 0;
}
