// Calls one function, or one of its references, 1 + CALLS times with stdout on
// /dev/null, for valgrind's instruction count of that function and all it
// calls. Two runs, CALLS 0 and CALLS N, give the count per call after a
// warm-up call: (count(N) - count(0)) / N. For example
//   valgrind --tool=callgrind --toggle-collect=getsize instructions getsize library 16 video_cpp
// scripts/bench runs every case (bench/instruction_table.py).
#include "vekimager_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "references.h"

namespace {

int usage(const char *argv0) {
    std::fprintf(stderr,
                 "usage: %s getCRC16 library|byte_table|bitwise|boost CALLS BYTES\n"
                 "       %s getsize library|literal_formats CALLS NAME\n"
                 "       %s generateHash library|sha1_snprintf CALLS\n"
                 "       %s print_time library|gettimeofday_printf CALLS\n",
                 argv0, argv0, argv0, argv0);
    return 2;
}

// The warm-up call, then CALLS more.
template <typename Call>
void repeat(long calls, Call call) {
    for (long i = 0; i <= calls; ++i)
        call(i);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 4)
        return usage(argv[0]);
    const std::string function = argv[1];
    const std::string impl = argv[2];
    const long calls = std::strtol(argv[3], nullptr, 10);
    const char *arg = argc > 4 ? argv[4] : nullptr;

    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull < 0 || ::dup2(devnull, STDOUT_FILENO) < 0) {
        std::perror("redirecting stdout to /dev/null");
        return 1;
    }

    if (function == "getCRC16" && arg != nullptr) {
        std::vector<uint8_t> block(std::strtoul(arg, nullptr, 10));
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
        uint16_t (*crc)(const uint8_t *, size_t) = impl == "byte_table" ? ref::crc16_byte_table
                                                   : impl == "bitwise"  ? ref::crc16_bitwise
                                                   : impl == "boost"    ? ref::crc16_boost
                                                                        : nullptr;
        if (impl == "library")
            repeat(calls, [&](long) { getCRC16(block.data(), static_cast<int32_t>(block.size())); });
        else if (crc != nullptr)
            repeat(calls, [&](long) { crc(block.data(), block.size()); });
        else
            return usage(argv[0]);
    } else if (function == "getsize" && arg != nullptr) {
        if (impl == "library")
            repeat(calls, [&](long) { getsize(arg); });
        else if (impl == "literal_formats")
            repeat(calls, [&](long) { ref::getsize_literal_formats(arg); });
        else
            return usage(argv[0]);
    } else if (function == "generateHash") {
        uint8_t digest[20];
        // Numbers of one length, so that every call digests as many bytes.
        if (impl == "library")
            repeat(calls, [&](long i) { generateHash(static_cast<int32_t>(1000000 + i), digest); });
        else if (impl == "sha1_snprintf")
            repeat(calls, [&](long i) { ref::hash_sha1_snprintf(static_cast<int32_t>(1000000 + i), digest); });
        else
            return usage(argv[0]);
    } else if (function == "print_time") {
        if (impl == "library")
            repeat(calls, [](long) { print_time(); });
        else if (impl == "gettimeofday_printf")
            repeat(calls, [](long) { ref::print_time_printf(); });
        else
            return usage(argv[0]);
    } else {
        return usage(argv[0]);
    }
    return 0;
}
