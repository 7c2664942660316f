/* A read() for LD_PRELOAD into the tool that brings at most one byte per
 * call, from any descriptor, as a slow pipe or device may. */
#define _GNU_SOURCE
#include <sys/syscall.h>
#include <unistd.h>

ssize_t read(int fd, void *buf, size_t count) {
    return (ssize_t)syscall(SYS_read, fd, buf, count < 1 ? count : 1);
}

ssize_t __read_chk(int fd, void *buf, size_t count, size_t size) {
    (void)size;
    return read(fd, buf, count);
}
