// The tool's cost over the library's: wall time of `vekimager-util crc -j1 FILE`
// (the whole process: start, reading, the CRC and its lines) against one
// in-memory getCRC16 over the same bytes, alternated in one run. Prints the
// medians and their ratio.
#include "vekimager_utils.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern char **environ;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TOOL FILE REPETITIONS\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int repetitions = std::max(1, std::atoi(argv[3]));

    // Both print their lines to /dev/null; the report goes to the original stdout.
    std::fflush(stdout);
    const int report_fd = ::dup(STDOUT_FILENO);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, STDOUT_FILENO);
    std::FILE *report = ::fdopen(report_fd, "w");

    char *tool_argv[] = {argv[1], const_cast<char *>("crc"), const_cast<char *>("-j1"), argv[2], nullptr};
    std::vector<double> tool, library;
    for (int i = 0; i < repetitions; ++i) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid;
        int status = 0;
        if (::posix_spawn(&pid, argv[1], nullptr, nullptr, tool_argv, environ) != 0 ||
            ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed\n", argv[1]);
            return 1;
        }
        tool.push_back(seconds_since(start));

        start = std::chrono::steady_clock::now();
        getCRC16(bytes.data(), static_cast<int32_t>(bytes.size()));
        std::fflush(stdout);
        library.push_back(seconds_since(start));
    }
    std::fprintf(report, "%zu bytes, %d runs each (wall time medians)\n", bytes.size(), repetitions);
    std::fprintf(report, "vekimager-util crc -j1 FILE  %.4f s\n", median(tool));
    std::fprintf(report, "getCRC16 over memory         %.4f s\n", median(library));
    const double ratio = median(tool) / median(library);
    std::fprintf(report, "ratio tool / in-memory call  %.3f  %s (<= 1.05)\n", ratio,
                 ratio <= 1.05 ? "holds" : "DOES NOT HOLD");
    std::fclose(report);
    return 0;
}
