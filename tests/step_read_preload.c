/* A read() for LD_PRELOAD into the tool that lets a test step it through its
 * reads of standard input. Around each read of descriptor 0 it stops twice:
 * before the read, and once the read is done but before it returns. At each
 * stop it writes two long longs to the fifo VEKIMAGER_STEP_TOLD names: 0
 * before a read, 1 after it, then what the read returned (the count, or
 * minus the errno; 0 before it), and goes on only once a byte comes from
 * the fifo VEKIMAGER_STEP_GO names. When either cannot be opened, or the
 * test closes its end, the reads go on unstepped. Reads of other
 * descriptors pass straight through. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

static int told = -1, go = -1, unstepped;

static ssize_t raw_read(int fd, void *buf, size_t count) { return (ssize_t)syscall(SYS_read, fd, buf, count); }

static void stop(long long when, long long result) {
    if (unstepped)
        return;
    if (told < 0) {
        const char *told_path = getenv("VEKIMAGER_STEP_TOLD"), *go_path = getenv("VEKIMAGER_STEP_GO");
        if (told_path == NULL || go_path == NULL || (told = open(told_path, O_WRONLY | O_CLOEXEC)) < 0 ||
            (go = open(go_path, O_RDONLY | O_CLOEXEC)) < 0) {
            unstepped = 1;
            return;
        }
    }
    const long long report[2] = {when, result};
    char c;
    if (syscall(SYS_write, told, report, sizeof report) != (long)sizeof report || raw_read(go, &c, 1) != 1)
        unstepped = 1;
}

ssize_t read(int fd, void *buf, size_t count) {
    if (fd != 0)
        return raw_read(fd, buf, count);
    stop(0, 0);
    const ssize_t n = raw_read(fd, buf, count);
    const int error = errno;
    stop(1, n < 0 ? -(long long)error : (long long)n);
    errno = error;
    return n;
}

ssize_t __read_chk(int fd, void *buf, size_t count, size_t size) {
    (void)size;
    return read(fd, buf, count);
}
