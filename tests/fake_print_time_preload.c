/* A print_time() for LD_PRELOAD into the tool, in the library's place, so
 * that the tool meets lines the library never prints:
 * VEKIMAGER_FAKE_TIME_LINE is printed (VEKIMAGER_FAKE_TIME_TIMES times, once
 * when unset) and what printf returned is returned; with
 * VEKIMAGER_FAKE_TIME_RESULT set, that is returned instead, and errno is
 * VEKIMAGER_FAKE_TIME_ERRNO (ENOSPC when unset; left as it was for "keep"). */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int32_t print_time(void) {
    const char *line = getenv("VEKIMAGER_FAKE_TIME_LINE");
    const char *times = getenv("VEKIMAGER_FAKE_TIME_TIMES");
    const char *result = getenv("VEKIMAGER_FAKE_TIME_RESULT");
    const char *error = getenv("VEKIMAGER_FAKE_TIME_ERRNO");
    int printed = 0;
    for (long i = 0, n = times != NULL ? atol(times) : 1; i < n; ++i)
        printed = printf("%s", line != NULL ? line : "");
    if (result != NULL) {
        if (error == NULL || strcmp(error, "keep") != 0)
            errno = error != NULL ? atoi(error) : ENOSPC;
        return (int32_t)atol(result);
    }
    return printed;
}
