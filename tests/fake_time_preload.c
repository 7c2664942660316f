/* A gettimeofday() for LD_PRELOAD into the tool, so that the library's call
 * binds to it: VEKIMAGER_FAKE_TIME="fail" makes it fail, "SEC USEC" makes it
 * report that time; unset, it tells the real time. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

int gettimeofday(struct timeval *restrict tv, void *restrict tz) {
    (void)tz;
    const char *plan = getenv("VEKIMAGER_FAKE_TIME");
    long long sec = 0, usec = 0;
    if (plan != NULL && strcmp(plan, "fail") == 0)
        return -1;
    if (plan != NULL && sscanf(plan, "%lld %lld", &sec, &usec) == 2) {
        tv->tv_sec = (time_t)sec;
        tv->tv_usec = (suseconds_t)usec;
        return 0;
    }
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = ts.tv_nsec / 1000;
    return 0;
}
