#include "output.h"

#include <cerrno>

#include <fcntl.h>
#include <stdio_ext.h>

namespace {

std::FILE *out = nullptr;
bool held = false;

void check(bool written) {
    if (!written || ::ferror_unlocked(out))
        throw WriteError{errno};
}

}  // namespace

void start_output() {
    // Descriptors 0 to 2 are held open, so that no file the tool opens takes
    // the place of one (each open takes the lowest free one). Opened the
    // wrong way round on purpose: a closed stdin or stdout still fails every
    // read or write, with EBADF.
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0)
            ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    out = stdout;
    // Before the first write, which would pick line buffering on a terminal.
    std::setvbuf(out, nullptr, _IOFBF, 0);
}

// Only the tool's first thread writes: its writes take no lock.
void put(std::string_view text) {
    if (__fpending(out) + text.size() > __fbufsize(out))
        check(::fflush_unlocked(out) == 0);
    check(::fwrite_unlocked(text.data(), 1, text.size(), out) == text.size());
}

void end_item() {
    if (!held)
        send_items();
}

void hold_items(bool hold) { held = hold; }

void send_items() { check(::fflush_unlocked(out) == 0); }

void before_message() {
    if (held)
        send_items();
    else
        ::fflush_unlocked(out);
}
