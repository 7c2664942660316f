/* A getsize() for LD_PRELOAD into the tool, so that the tool's call binds to
 * it: it answers with a size that is none of the five kinds', as a library
 * with another table would. */
#include <stdint.h>

int32_t getsize(const char *name) {
    (void)name;
    return 12345;
}
