/* Answers gettimeofday() from the global plan when it is armed, counting the call, and from
   clock_gettime() otherwise. */
#define _POSIX_C_SOURCE 200809L
#include "fake_gettimeofday.h"

#include <sys/time.h>
#include <time.h>

struct fake_gettimeofday_plan fake_gettimeofday;

int gettimeofday(struct timeval *restrict tv, void *restrict tz) {
    (void)tz;
    if (!fake_gettimeofday.armed) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        tv->tv_sec = ts.tv_sec;
        tv->tv_usec = ts.tv_nsec / 1000;
        return 0;
    }
    ++fake_gettimeofday.calls;
    /* Without store the caller's timeval is left untouched, so whatever it held before the call
       stays visible. */
    if (fake_gettimeofday.store) {
        tv->tv_sec = (time_t)fake_gettimeofday.sec;
        tv->tv_usec = (suseconds_t)fake_gettimeofday.usec;
    }
    return fake_gettimeofday.result;
}
