/*
 * The start-up floor of any program of this library: main only calls it
 * once. Built and linked as the tool is (position independent, bound at
 * start-up), so that loading the library and libcrypto counts here too.
 */
#include "vekimager_utils.h"

int main(void) {
    getCRC16(0, 0);
    return 0;
}
