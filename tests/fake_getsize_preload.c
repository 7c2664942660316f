/* A getsize() for LD_PRELOAD into the tool, so that the tool's call binds to
 * it: it prints the lines VEKIMAGER_FAKE_GETSIZE_LINES holds and answers a
 * size of none of the five kinds, as a library with another table or
 * another form of line might. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

int32_t getsize(const char *name) {
    (void)name;
    const char *lines = getenv("VEKIMAGER_FAKE_GETSIZE_LINES");
    fputs(lines != NULL ? lines : "", stdout);
    return 12345;
}
