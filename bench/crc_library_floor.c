/*
 * The floor for crc --brief on small files, at the cost of the library's own
 * call: each file read whole into one buffer reused for all of them,
 * getCRC16 called once over it (its line goes into stdout's buffer, which the
 * benchmark sends to /dev/null) and one "CRC  NAME" line written by one
 * write(2). Nothing per file but the system calls, the call and the line;
 * a file larger than the buffer fails, as no small file is.
 */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "vekimager_utils.h"

static uint8_t buffer[128 * 1024];

/* Reads FD to its end into the buffer: its length, or -1. */
static ssize_t read_whole(int fd) {
    size_t held = 0;
    ssize_t got = 0;
    while (held < sizeof buffer && (got = read(fd, buffer + held, sizeof buffer - held)) > 0)
        held += (size_t)got;
    return held == sizeof buffer || got < 0 ? -1 : (ssize_t)held;
}

int main(int argc, char **argv) {
    static const char hex[] = "0123456789abcdef";
    char line[4096 + 8];
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const size_t length = strlen(argv[i]);
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        const ssize_t size = fd < 0 ? -1 : read_whole(fd);
        if (fd >= 0)
            close(fd);
        if (size < 0 || length > sizeof line - 8) {
            perror(argv[i]);
            status = 1;
            continue;
        }
        const uint16_t crc = getCRC16(buffer, (int32_t)size);
        line[0] = hex[crc >> 12];
        line[1] = hex[(crc >> 8) & 15];
        line[2] = hex[(crc >> 4) & 15];
        line[3] = hex[crc & 15];
        line[4] = line[5] = ' ';
        memcpy(line + 6, argv[i], length);
        line[6 + length] = '\n';
        if (write(STDOUT_FILENO, line, length + 7) < 0)
            return 1;
    }
    return status;
}
