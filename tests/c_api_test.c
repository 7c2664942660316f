/* The public header as a C program sees it: every function callable from C. */
#include "vekimager_utils.h"

#include <stdio.h>
#include <string.h>

int main(void) {
    static const uint8_t check[] = "123456789";
    uint8_t digest[21];
    int failures = 0;

    memset(digest, 0x5A, sizeof digest);
    if (getsize("zsl_cpp") != 96136)
        ++failures;
    if (getCRC16(check, 9) != 0xBB3D)
        ++failures;
    if (print_time() < 42)
        ++failures;
    generateHash(0, digest);
    /* SHA-1 of "vkim0" starts 5e a0 02 3b and ends fb 0e 5b ed. */
    if (digest[0] != 0x5e || digest[1] != 0xa0 || digest[19] != 0xed || digest[20] != 0x5A)
        ++failures;

    fprintf(stderr, "%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
