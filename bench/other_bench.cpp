// generateHash, getsize and print_time beside what a user would write.
#include "vekimager_utils.h"

#include <benchmark/benchmark.h>

#include "references.h"

namespace {

template <void (*Hash)(int32_t, uint8_t *)>
void run_hash(benchmark::State &state) {
    uint8_t digest[20];
    // The number changes on every iteration, so no call repeats the one before; the reference's
    // first text is vkim-1000000, 12 bytes.
    int32_t number = -1000000;
    for (auto _ : state) {
        Hash(number++, digest);
        benchmark::DoNotOptimize(digest);
    }
}

BENCHMARK(run_hash<generateHash>)->Name("generateHash/library");
BENCHMARK(run_hash<ref::hash_sha1_snprintf>)->Name("generateHash/sha1_snprintf");

// One name per row: the later the row, the more searches.
const char *const kNames[] = {"snapshot_zsl", "uncommon_preview", "video_cpp", "postprocessing", "default"};

// The function under test is a template argument, so library and reference run through the same
// loop.
template <int32_t (*Size)(const char *)>
void run_size(benchmark::State &state) {
    const char *name = kNames[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(Size(name));
}

// DenseRange includes both ends: 0 to 4 are the five indexes of kNames, so a name added there
// needs a higher bound here and in the next line.
BENCHMARK(run_size<getsize>)->Name("getsize/library")->DenseRange(0, 4);
BENCHMARK(run_size<ref::getsize_literal_formats>)->Name("getsize/literal_formats")->DenseRange(0, 4);

template <int32_t (*Time)()>
void run_time(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Time());
}

BENCHMARK(run_time<print_time>)->Name("print_time/library");
BENCHMARK(run_time<ref::print_time_printf>)->Name("print_time/gettimeofday_printf");

}  // namespace
