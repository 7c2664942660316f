/* A read() and pread() for LD_PRELOAD into the tool that bring at most one
 * byte per call, from any descriptor, as a slow pipe or device may. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <sys/syscall.h>
#include <unistd.h>

ssize_t read(int fd, void *buf, size_t count) {
    return (ssize_t)syscall(SYS_read, fd, buf, count < 1 ? count : 1);
}

ssize_t __read_chk(int fd, void *buf, size_t count, size_t size) {
    (void)size;
    return read(fd, buf, count);
}

/* pread too, as the pieces of a big file are read: the real one found by
 * name, past this library (a direct system call differs by architecture). */
static ssize_t real_pread64(int fd, void *buf, size_t count, off64_t offset) {
    static ssize_t (*real)(int, void *, size_t, off64_t);
    if (real == NULL)
        real = (ssize_t(*)(int, void *, size_t, off64_t))dlsym(RTLD_NEXT, "pread64");
    return real(fd, buf, count, offset);
}

ssize_t pread64(int fd, void *buf, size_t count, off64_t offset) {
    return real_pread64(fd, buf, count < 1 ? count : 1, offset);
}

ssize_t pread(int fd, void *buf, size_t count, off_t offset) { return pread64(fd, buf, count, offset); }

ssize_t __pread64_chk(int fd, void *buf, size_t count, off64_t offset, size_t size) {
    (void)size;
    return pread64(fd, buf, count, offset);
}

ssize_t __pread_chk(int fd, void *buf, size_t count, off_t offset, size_t size) {
    (void)size;
    return pread64(fd, buf, count, offset);
}
