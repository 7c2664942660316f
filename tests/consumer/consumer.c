/*
 * Exits 0 only if both known answers come back from C.
 */
#include <vekimager_utils.h>

int main(void) {
    static const uint8_t check[] = "123456789";
    return getsize("cpp") == 44344 && getCRC16(check, 9) == 0xBB3D ? 0 : 1;
}
