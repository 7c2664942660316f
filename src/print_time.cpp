#include "export.h"

#include <sys/time.h>

#include <cstdio>

int32_t print_time(void) {
    struct timeval tv = {};
    if (gettimeofday(&tv, nullptr) < 0)
        std::puts("gettimeofday failed");
    // long long is at least as wide as time_t and suseconds_t everywhere we
    // build, including 32-bit targets with a 64-bit time_t.
    return std::printf("gettimeofday return tv_sec %lld tv.tv_usec %lld\n",
                       static_cast<long long>(tv.tv_sec),
                       static_cast<long long>(tv.tv_usec));
}
