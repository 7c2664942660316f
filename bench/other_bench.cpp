// generateHash, getsize and print_time beside the bare calls they are made of.
#include "vekimager_utils.h"

#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <sys/time.h>

#include <cstdio>
#include <cstring>

namespace {

void hash_library(benchmark::State &state) {
    uint8_t digest[20];
    int32_t number = -1000000;
    for (auto _ : state) {
        generateHash(number++, digest);
        benchmark::DoNotOptimize(digest);
    }
}

void hash_reference(benchmark::State &state) {
    uint8_t digest[20];
    int32_t number = -1000000;
    for (auto _ : state) {
        char text[50];
        const int len = std::snprintf(text, sizeof text, "vkim%d", static_cast<int>(number++));
        SHA1(reinterpret_cast<const unsigned char *>(text), static_cast<size_t>(len), digest);
        benchmark::DoNotOptimize(digest);
    }
}

BENCHMARK(hash_library)->Name("generateHash/library");
BENCHMARK(hash_reference)->Name("generateHash/sha1_snprintf");

// One name per row: the later the row, the more searches.
const char *const kNames[] = {"snapshot_zsl", "uncommon_preview", "video_cpp", "postprocessing", "default"};

void size_library(benchmark::State &state) {
    const char *name = kNames[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(getsize(name));
}

void size_reference(benchmark::State &state) {
    const char *name = kNames[state.range(0)];
    for (auto _ : state) {
        const char *kind;
        int size;
        if (std::strstr(name, "zsl")) {
            kind = "chromatix_3a_parms_type", size = 96136;
        } else if (std::strstr(name, "common")) {
            kind = "chromatix_VFE_common_type", size = 56520;
        } else if (std::strstr(name, "cpp")) {
            kind = "chromatix_cpp_type", size = 44344;
        } else if (std::strstr(name, "postproc")) {
            kind = "chromatix_sw_postproc_type", size = 15340;
        } else {
            kind = "chromatix_parms_type", size = 70460;
        }
        std::printf("%s is %s\n", "getsize", kind);
        std::printf("%s size %d \n", "getsize", size);
        benchmark::DoNotOptimize(size);
    }
}

BENCHMARK(size_library)->Name("getsize/library")->DenseRange(0, 4);
BENCHMARK(size_reference)->Name("getsize/strstr_printf")->DenseRange(0, 4);

void time_library(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(print_time());
}

void time_reference(benchmark::State &state) {
    for (auto _ : state) {
        struct timeval tv = {};
        if (gettimeofday(&tv, nullptr) < 0)
            std::puts("gettimeofday failed");
        benchmark::DoNotOptimize(std::printf("gettimeofday return tv_sec %lld tv.tv_usec %lld\n",
                                             static_cast<long long>(tv.tv_sec),
                                             static_cast<long long>(tv.tv_usec)));
    }
}

BENCHMARK(time_library)->Name("print_time/library");
BENCHMARK(time_reference)->Name("print_time/gettimeofday_printf");

}  // namespace
