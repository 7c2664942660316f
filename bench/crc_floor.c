/*
 * The floor for any tool that takes CRC-16/ARC a byte at a time through a
 * 256-entry table: each file (standard input for none or "-") read into one
 * buffer reused for all of them, the table run over what each read brings,
 * and one "CRC  NAME" line, written at once (line-buffered, as a tool whose
 * runs may share one pipe must write). Written from the CRC's definition alone: width
 * 16, polynomial 0x8005 taken reflected (0xA001), initial value 0, input and
 * output reflected, no final exclusive or.
 */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static uint16_t table[256];
static unsigned char buffer[128 * 1024];

int main(int argc, char **argv) {
    for (unsigned n = 0; n < 256; ++n) {
        uint16_t reg = (uint16_t)n;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1) ? (uint16_t)((reg >> 1) ^ 0xA001) : (uint16_t)(reg >> 1);
        table[n] = reg;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    char *standard_input[] = {"-"};
    char **names = argc > 1 ? argv + 1 : standard_input;
    const int count = argc > 1 ? argc - 1 : 1;
    int status = 0;
    for (int i = 0; i < count; ++i) {
        const int fd = strcmp(names[i], "-") == 0 ? STDIN_FILENO : open(names[i], O_RDONLY);
        if (fd < 0) {
            perror(names[i]);
            status = 1;
            continue;
        }
        uint16_t crc = 0;
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0)
            for (ssize_t k = 0; k < got; ++k)
                crc = (uint16_t)(table[(crc ^ buffer[k]) & 0xFF] ^ (crc >> 8));
        if (got < 0) {
            perror(names[i]);
            status = 1;
        } else {
            printf("%04x  %s\n", crc, names[i]);
        }
        if (fd != STDIN_FILENO)
            close(fd);
    }
    return status;
}
