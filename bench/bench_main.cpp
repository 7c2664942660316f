// The library prints on every call: its lines go to /dev/null for the run,
// while the benchmark's own report goes to the original standard output.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    std::fflush(stdout);
    const int report_fd = ::dup(STDOUT_FILENO);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (report_fd < 0 || devnull < 0 || ::dup2(devnull, STDOUT_FILENO) < 0) {
        std::perror("redirecting stdout");
        return 1;
    }
    std::ofstream report("/proc/self/fd/" + std::to_string(report_fd));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::ConsoleReporter console;
    console.SetOutputStream(&report);
    console.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    std::fflush(stdout);
    return 0;
}
