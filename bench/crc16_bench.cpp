#include "vekimager_utils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "references.h"

namespace {

// 1 MiB of random bytes, the largest size measured; smaller cases use its start.
const uint8_t *random_bytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(1 << 20);
        std::mt19937 rng(1);
        for (uint8_t &x : b)
            x = static_cast<uint8_t>(rng());
        return b;
    }();
    return bytes.data();
}

// Every reference prints the library's line too: the comparison is of equal work.
template <uint16_t (*Crc)(const uint8_t *, size_t)>
void reference(benchmark::State &state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const uint8_t *data = random_bytes();
    if (Crc(data, n) != getCRC16(data, static_cast<int32_t>(n))) {
        state.SkipWithError("reference disagrees with the library");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc(data, n));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void library(benchmark::State &state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const uint8_t *data = random_bytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(getCRC16(data, static_cast<int32_t>(n)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

// 96136 bytes is the largest tuning block.
#define CRC_SIZES ->Arg(16)->Arg(4096)->Arg(96136)->Arg(1 << 20)
BENCHMARK(library)->Name("getCRC16/library") CRC_SIZES;
BENCHMARK(reference<ref::crc16_byte_table>)->Name("getCRC16/byte_table") CRC_SIZES;
BENCHMARK(reference<ref::crc16_boost>)->Name("getCRC16/boost") CRC_SIZES;
BENCHMARK(reference<ref::crc16_bitwise>)->Name("getCRC16/bitwise") CRC_SIZES;

}  // namespace
