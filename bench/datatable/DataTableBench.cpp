// The modules interpolate in the friction chart for every point of every
// device; these measure a chart-sized lookup and the byte-form round trip.
#include "common/datatable/DataTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// 40 Reynolds numbers by 30 roughness values, like a friction chart.
DataTable ChartSizedTable()
{
    DataTable table;
    table.SetName("MoodyChart");
    table.SetSize(41, 31);
    for (int c = 1; c < 41; ++c)
        table.Cell(0, c) = std::pow(10.0, 3.0 + c * 0.125);
    for (int r = 1; r < 31; ++r) {
        table.Cell(r, 0) = 1e-6 * r * r;
        for (int c = 1; c < 41; ++c)
            table.Cell(r, c) = 0.01 + 0.001 * r + 0.1 / c;
    }
    return table;
}

void BM_Interpolate(benchmark::State& state)
{
    const DataTable table = ChartSizedTable();
    double re = 2000.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Interpolate(re, 4.5e-4));
        re = re > 1e8 ? 2000.0 : re * 1.37;
    }
}
BENCHMARK(BM_Interpolate);

void BM_ReverseInterpolate(benchmark::State& state)
{
    const DataTable table = ChartSizedTable();
    double value = 0.01;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.ReverseInterpolate(5e4, value));
        value = value > 0.05 ? 0.01 : value + 0.0013;
    }
}
BENCHMARK(BM_ReverseInterpolate);

void BM_ByteFormRoundTrip(benchmark::State& state)
{
    const DataTable table = ChartSizedTable();
    std::size_t size = 0;
    table.Serialize(nullptr, size);
    std::vector<std::uint8_t> bytes(size);
    DataTable read;
    for (auto _ : state) {
        std::size_t written = bytes.size();
        table.Serialize(bytes.data(), written);
        read.Deserialize(bytes.data(), written);
        benchmark::DoNotOptimize(read.RowCount());
    }
}
BENCHMARK(BM_ByteFormRoundTrip);

}  // namespace
