/* A SHA1() for LD_PRELOAD into the tool, so that the library's call binds to
 * it: it fails as libcrypto's does when it cannot work (NULL, the digest
 * left as it was). */
#include <stddef.h>

unsigned char *SHA1(const unsigned char *data, size_t length, unsigned char *digest) {
    (void)data;
    (void)length;
    (void)digest;
    return NULL;
}
