/* A getCRC16() for LD_PRELOAD into the tool, so that the tool's calls bind
 * to it: each call's length goes, as a line, to the file that
 * VEKIMAGER_CRC_CALLS names, what VEKIMAGER_CRC_EXTRA holds is printed
 * first (a library with longer lines), and the library's own getCRC16
 * answers. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

uint16_t getCRC16(const uint8_t *data, int32_t length) {
    const char *path = getenv("VEKIMAGER_CRC_CALLS");
    if (path != NULL) {
        char line[16];
        const int n = snprintf(line, sizeof line, "%d\n", (int)length);
        const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (write(fd, line, (size_t)n) != n)
                abort();
            close(fd);
        }
    }
    const char *extra = getenv("VEKIMAGER_CRC_EXTRA");
    if (extra != NULL)
        fputs(extra, stdout);
    uint16_t (*real)(const uint8_t *, int32_t) = (uint16_t(*)(const uint8_t *, int32_t))dlsym(RTLD_NEXT, "getCRC16");
    return real(data, length);
}
