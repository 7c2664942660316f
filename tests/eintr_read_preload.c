/* A read() for LD_PRELOAD into the tool that fails every other call with
 * EINTR before it reads, as a read cut by a signal does. */
#define _GNU_SOURCE
#include <errno.h>
#include <sys/syscall.h>
#include <unistd.h>

static unsigned long calls;

ssize_t read(int fd, void *buf, size_t count) {
    if (calls++ % 2 == 0) {
        errno = EINTR;
        return -1;
    }
    return (ssize_t)syscall(SYS_read, fd, buf, count);
}

ssize_t __read_chk(int fd, void *buf, size_t count, size_t size) {
    (void)size;
    return read(fd, buf, count);
}
