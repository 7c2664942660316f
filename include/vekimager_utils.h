/*
 * vekimager_utils.h - camera tuning-data helpers and diagnostics.
 *
 * Four independent functions with C linkage. None keeps state between
 * calls, takes a lock of its own or needs a set-up call; any of them may run
 * on several threads at once. getsize, getCRC16 and print_time allocate no
 * memory of their own (the C library allocates stdout's buffer at the
 * stream's first write); generateHash's libcrypto may (see there). Console lines go to
 * standard output through the C library's stdio, one printf (or puts) per
 * line, never flushed: each line is written whole, but another thread's
 * output can fall between getsize's two lines, or print_time's two when
 * gettimeofday fails.
 */
#ifndef VEKIMAGER_UTILS_H
#define VEKIMAGER_UTILS_H

#include <stdint.h>

/* Set by the library's own build to export the four functions. */
#ifndef VEKIMAGER_API
#define VEKIMAGER_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * getsize - classify a tuning-data item by the key words in its name.
 *
 * The keys are searched for as case-sensitive substrings, in this order; the
 * first one found selects the row, and a name holding none takes the last:
 *
 *   "zsl"       chromatix_3a_parms_type      96136
 *   "common"    chromatix_VFE_common_type    56520
 *   "cpp"       chromatix_cpp_type           44344
 *   "postproc"  chromatix_sw_postproc_type   15340
 *   (none)      chromatix_parms_type         70460
 *
 * Writes two lines to stdout, e.g. for "cpp":
 *   "getsize is chromatix_cpp_type\n"
 *   "getsize size 44344 \n"          (note the blank before the line feed)
 * The name itself is never printed.
 *
 * Returns the selected row's byte size.
 * Precondition: name is a valid NUL-terminated string (not NULL).
 */
VEKIMAGER_API int32_t getsize(const char *name);

/*
 * getCRC16 - CRC-16/ARC: width 16, poly 0x8005 reflected (0xA001),
 * init 0x0000, reflected in and out, no final xor; check("123456789") 0xBB3D.
 *
 * Reads exactly data[0] .. data[length - 1], once each, in address order.
 * A length of 0 or less is an empty block: data is never read and may be NULL.
 *
 * Writes one line to stdout, starting with a line feed, the CRC in unsigned
 * decimal: "\ncrc is 47933\n".
 *
 * Returns the CRC (0 for an empty block).
 * Precondition: at least length readable bytes at data when length > 0.
 */
VEKIMAGER_API uint16_t getCRC16(const uint8_t *data, int32_t length);

/*
 * print_time - print the wall-clock time of day.
 *
 * Writes "gettimeofday return tv_sec <seconds> tv.tv_usec <microseconds>\n"
 * to stdout. When gettimeofday() fails, "gettimeofday failed\n" comes first
 * and the time line shows what the failed call left (0 and 0 if nothing).
 *
 * Returns printf's result for the time line: its length in characters
 * (40 plus the digits of both numbers, so 42 for "0" and "0"), or a negative
 * value when that write fails.
 */
VEKIMAGER_API int32_t print_time(void);

/*
 * generateHash - SHA-1 of the library's four-letter prefix followed at once
 * by the decimal form of number ("%d": no terminator, separator or padding).
 *
 * Writes exactly 20 raw digest bytes to digest[0..19] and reads nothing from
 * it. Writes nothing to stdout and returns nothing. With digest NULL it does
 * nothing at all.
 *
 * The digest is libcrypto's one-shot SHA1(). With OpenSSL 3 it allocates
 * memory, and the first call in a process has libcrypto load its
 * configuration (the file OPENSSL_CONF names, else openssl.cnf in OpenSSL's
 * folder, /usr/lib/ssl on Debian 12, and the files it includes), which the
 * library does not control; later calls open nothing. BoringSSL has no
 * configuration file and opens none. When libcrypto fails (no memory, or a
 * configuration that offers no SHA-1), digest[0..19] is left as it was and
 * the call cannot say so: a caller that must know calls twice, into buffers
 * filled differently beforehand (0x00 and 0xff), and trusts the digest only
 * when both hold the same bytes. (OpenSSL 3.0 does not survive memory
 * running out in the set-up of the first call.)
 * Precondition: digest is NULL or points to at least 20 writable bytes.
 */
VEKIMAGER_API void generateHash(int32_t number, uint8_t *digest);

#ifdef __cplusplus
}
#endif

#endif /* VEKIMAGER_UTILS_H */
