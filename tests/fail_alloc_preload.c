/* An allocator for LD_PRELOAD into the tool that runs out of memory on cue.
 * Every call of malloc, calloc, realloc, reallocarray, posix_memalign,
 * aligned_alloc, memalign, valloc and pvalloc (operator new and libc's own
 * allocations come through these) made from the start of main on is
 * counted, and from the VEKIMAGER_FAIL_ALLOC_FROM-th one on each returns
 * NULL with ENOMEM (with VEKIMAGER_FAIL_ALLOC_ONCE set, that one alone);
 * unset or 0, none fails. With VEKIMAGER_FAIL_ALLOC_ABOVE set, every one
 * that asks for more than that many bytes fails too. At exit the number of counted
 * calls is written to the file VEKIMAGER_ALLOC_COUNT names, if set.
 *
 * Calls from libcrypto itself are neither counted nor failed: the library
 * cannot report a digest libcrypto could not compute, and libcrypto's own
 * recovery is not the tool's to test. What libc allocates on libcrypto's
 * behalf (reading its configuration, say) is counted like any other call.
 *
 * Before main nothing is counted: a static initialiser that fails there
 * (libstdc++'s emergency exception pool is the first) cannot be caught.
 * The memory comes from glibc's own allocator, so its free() serves. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void *__libc_malloc(size_t size);
extern void *__libc_calloc(size_t count, size_t size);
extern void *__libc_realloc(void *old, size_t size);
extern void *__libc_memalign(size_t alignment, size_t size);
extern void *__libc_valloc(size_t size);
extern void *__libc_pvalloc(size_t size);

typedef int (*main_function)(int, char **, char **);

static main_function real_main;
static int counting;
static unsigned long fail_from;
static int fail_once;
static size_t fail_above;
static unsigned long calls;
/* The lowest and highest address of libcrypto's loaded segments. */
static uintptr_t crypto_low, crypto_high;

static int find_libcrypto(struct dl_phdr_info *info, size_t size, void *data) {
    (void)size;
    (void)data;
    if (info->dlpi_name == NULL || strstr(info->dlpi_name, "/libcrypto.so") == NULL)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) *ph = &info->dlpi_phdr[i];
        if (ph->p_type != PT_LOAD)
            continue;
        const uintptr_t low = info->dlpi_addr + ph->p_vaddr, high = low + ph->p_memsz;
        if (crypto_low == 0 || low < crypto_low)
            crypto_low = low;
        if (high > crypto_high)
            crypto_high = high;
    }
    return 1;
}

/* Counts the call for SIZE bytes, unless libcrypto made it; false when it
 * is to fail. */
static int allowed(const void *caller, size_t size) {
    if (!__atomic_load_n(&counting, __ATOMIC_RELAXED))
        return 1;
    const uintptr_t at = (uintptr_t)caller;
    if (at >= crypto_low && at < crypto_high)
        return 1;
    const unsigned long n = __atomic_add_fetch(&calls, 1, __ATOMIC_RELAXED);
    if ((fail_from != 0 && (fail_once ? n == fail_from : n >= fail_from)) || (fail_above != 0 && size > fail_above)) {
        errno = ENOMEM;
        return 0;
    }
    return 1;
}

#define CALLER __builtin_return_address(0)

void *malloc(size_t size) { return allowed(CALLER, size) ? __libc_malloc(size) : NULL; }

void *calloc(size_t count, size_t size) {
    return allowed(CALLER, size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size) ? __libc_calloc(count, size)
                                                                                           : NULL;
}

void *realloc(void *old, size_t size) { return allowed(CALLER, size) ? __libc_realloc(old, size) : NULL; }

void *reallocarray(void *old, size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return NULL;
    }
    return allowed(CALLER, count * size) ? __libc_realloc(old, count * size) : NULL;
}

int posix_memalign(void **out, size_t alignment, size_t size) {
    if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    const int saved = errno;
    void *p = allowed(CALLER, size) ? __libc_memalign(alignment, size) : NULL;
    const int error = errno;
    errno = saved;
    if (p == NULL)
        return error != 0 ? error : ENOMEM;
    *out = p;
    return 0;
}

void *aligned_alloc(size_t alignment, size_t size) {
    return allowed(CALLER, size) ? __libc_memalign(alignment, size) : NULL;
}

void *memalign(size_t alignment, size_t size) { return allowed(CALLER, size) ? __libc_memalign(alignment, size) : NULL; }

void *valloc(size_t size) { return allowed(CALLER, size) ? __libc_valloc(size) : NULL; }

void *pvalloc(size_t size) { return allowed(CALLER, size) ? __libc_pvalloc(size) : NULL; }

static int counted_main(int argc, char **argv, char **envp) {
    const char *from = getenv("VEKIMAGER_FAIL_ALLOC_FROM");
    fail_from = from != NULL ? strtoul(from, NULL, 10) : 0;
    fail_once = getenv("VEKIMAGER_FAIL_ALLOC_ONCE") != NULL;
    const char *above = getenv("VEKIMAGER_FAIL_ALLOC_ABOVE");
    fail_above = above != NULL ? strtoul(above, NULL, 10) : 0;
    dl_iterate_phdr(find_libcrypto, NULL);
    __atomic_store_n(&counting, 1, __ATOMIC_RELAXED);
    return real_main(argc, argv, envp);
}

/* The C start code's call, which hands main over: counting starts there. */
int __libc_start_main(main_function main, int argc, char **argv, void (*init)(void), void (*fini)(void),
                      void (*rtld_fini)(void), void *stack_end) {
    typedef int (*start_function)(main_function, int, char **, void (*)(void), void (*)(void), void (*)(void),
                                  void *);
    const start_function next = (start_function)dlsym(RTLD_NEXT, "__libc_start_main");
    real_main = main;
    return next(counted_main, argc, argv, init, fini, rtld_fini, stack_end);
}

__attribute__((destructor)) static void report_count(void) {
    const char *path = getenv("VEKIMAGER_ALLOC_COUNT");
    if (path == NULL || !counting)
        return;
    const unsigned long n = __atomic_load_n(&calls, __ATOMIC_RELAXED);
    char text[24];
    size_t at = sizeof text;
    text[--at] = '\n';
    unsigned long rest = n;
    do {
        text[--at] = (char)('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, text + at, sizeof text - at) < 0) {
        /* The test finds no count and fails. */
    }
    close(fd);
}
