// The library never flushes standard output. Here stdout is fully buffered,
// with room to spare, onto a regular file, and text of the test's own sits in
// the buffer before each call: any flush, before or after the library's
// lines, puts bytes into the file. The file must still be empty after every
// call, and hold every line once the test flushes at the end.
//
// A program of its own, with no test framework writing to stdout.
#include "vekimager_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>

#include "capture_stdout.h"

namespace {

struct Call {
    const char *what;
    void (*call)();
};

const Call kCalls[] = {
    {"getsize", [] { getsize("video_cpp"); }},
    {"getCRC16", [] { getCRC16(reinterpret_cast<const uint8_t *>("123456789"), 9); }},
    {"print_time", [] { print_time(); }},
    {"generateHash", [] {
         uint8_t digest[20];
         generateHash(0, digest);
     }},
    {"generateHash with a null digest", [] { generateHash(0, nullptr); }},
};

// What the file holds at the end: each marker, then the library's lines.
const char kExpected[] =
    "before getsize\n"
    "getsize is chromatix_cpp_type\n"
    "getsize size 44344 \n"
    "before getCRC16\n"
    "\ncrc is 47933\n"
    "before print_time\n"
    "gettimeofday return tv_sec [0-9]+ tv.tv_usec [0-9]+\n"
    "before generateHash\n"
    "before generateHash with a null digest\n";

long file_size(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

}  // namespace

int main() {
    std::FILE *file = std::tmpfile();
    static char buffer[1 << 16];
    if (file == nullptr || ::dup2(::fileno(file), STDOUT_FILENO) < 0 ||
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer) != 0) {
        std::perror("setting up a buffered stdout on a file");
        return 1;
    }

    int failures = 0;
    for (const Call &c : kCalls) {
        std::printf("before %s\n", c.what);
        c.call();
        const long size = file_size(STDOUT_FILENO);
        if (size != 0) {
            std::fprintf(stderr, "FAIL: %s flushed stdout (%ld bytes in the file)\n", c.what, size);
            ++failures;
        }
    }

    std::fflush(stdout);
    const std::string text = read_all(file);
    if (!std::regex_match(text, std::regex(kExpected))) {
        std::fprintf(stderr, "FAIL: the file holds, after the final flush:\n%s", text.c_str());
        ++failures;
    }
    std::fprintf(stderr, "%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
