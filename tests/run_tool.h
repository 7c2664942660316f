// Runs vekimager-util as a shell would, for the tool tests: arguments,
// standard input, captured standard output and error, exit status. A cross
// build runs it under its emulator. The including target defines
// VEKIMAGER_TOOL_PATH and VEKIMAGER_TOOL_EMULATOR (tests/CMakeLists.txt's
// vekimager_tool_test does).
#ifndef VEKIMAGER_TESTS_RUN_TOOL_H
#define VEKIMAGER_TESTS_RUN_TOOL_H

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "capture_stdout.h"

struct ToolRun {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or 128 + the signal that ended it
    off_t stdin_offset = -1;  // where the tool left INPUT's file offset (-1 on a pipe)
};

struct ToolIo {
    std::string input;                  // standard input's bytes
    bool input_on_pipe = false;         // a pipe instead of a regular file
    // With INPUT_ON_PIPE: writes standard input itself, given the pipe's
    // write end (which run_tool closes after), instead of INPUT.
    std::function<void(int)> feed;
    off_t input_offset = 0;             // where the regular file's (or STDIN_PATH's) offset starts
    const char *stdin_path = nullptr;   // a file to open instead of INPUT
    bool close_stdin = false;           // as a shell's <&-
    const char *stdout_path = nullptr;  // e.g. /dev/full instead of a capture
    // A descriptor of this process's given as standard output as it is, its
    // file status flags with it (O_NONBLOCK, say), instead of a capture.
    int stdout_fd = -1;
    bool close_stdout = false;          // as a shell's >&-
    bool close_stderr = false;          // as a shell's 2>&-
    const char *stderr_path = nullptr;  // e.g. /dev/full instead of a capture
    bool merge_stderr = false;          // standard error onto standard output's file, as 2>&1
    // setrlimit(resource, {value, value}) in the child before exec, as ulimit.
    std::vector<std::pair<int, rlim_t>> limits;
    // NAME=VALUE settings for the tool's environment (under an emulator,
    // given to it with -E, so that only the tool sees them). POSIXLY_CORRECT
    // is cleared unless set here.
    std::vector<std::string> env;
    // The tool sees /tmp read-only, in a mount namespace of its own; where
    // that cannot be set up (not root) the run ends with 125.
    bool read_only_tmp = false;
    // Called with the tool's process id while it runs, before the wait.
    std::function<void(pid_t)> while_running;
    // The folder it runs in (this process's when null).
    const char *cwd = nullptr;
    // Another program to run in the tool's place, natively, from PATH (a
    // peer such as sha1sum, given the same input).
    const char *program = nullptr;
};

inline ToolRun run_tool(const std::vector<std::string> &args, const ToolIo &io) {
    std::FILE *in = std::tmpfile(), *out = std::tmpfile(), *err = std::tmpfile();
    int pipe_fds[2] = {-1, -1};
    if (io.input_on_pipe) {
        if (::pipe(pipe_fds) != 0)
            std::abort();
    } else {
        std::fwrite(io.input.data(), 1, io.input.size(), in);
        std::fflush(in);
        // The child shares this file offset: it starts here, and shows after
        // the run how far the tool read.
        ::lseek(::fileno(in), io.input_offset, SEEK_SET);
    }

    std::vector<std::string> argv_text;
    const bool emulated = io.program == nullptr && std::string(VEKIMAGER_TOOL_EMULATOR) != "";
    if (emulated) {
        argv_text.push_back(VEKIMAGER_TOOL_EMULATOR);
        for (const std::string &setting : io.env) {
            argv_text.push_back("-E");
            argv_text.push_back(setting);
        }
    }
    argv_text.push_back(io.program != nullptr ? io.program : VEKIMAGER_TOOL_PATH);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : argv_text)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (io.close_stdin) {
            // Closed below, once nothing else can be opened in its place.
        } else if (io.input_on_pipe) {
            ::dup2(pipe_fds[0], STDIN_FILENO);
            ::close(pipe_fds[0]);
            ::close(pipe_fds[1]);
        } else {
            if (io.stdin_path) {
                const int fd = ::open(io.stdin_path, O_RDONLY);
                ::lseek(fd, io.input_offset, SEEK_SET);
                ::dup2(fd, STDIN_FILENO);
            } else {
                ::dup2(::fileno(in), STDIN_FILENO);
            }
        }
        if (io.close_stdout)
            ::close(STDOUT_FILENO);
        else if (io.stdout_fd >= 0)
            ::dup2(io.stdout_fd, STDOUT_FILENO);
        else
            ::dup2(io.stdout_path ? ::open(io.stdout_path, O_WRONLY) : ::fileno(out), STDOUT_FILENO);
        if (io.merge_stderr)
            ::dup2(STDOUT_FILENO, STDERR_FILENO);
        else
            ::dup2(io.stderr_path ? ::open(io.stderr_path, O_WRONLY) : ::fileno(err), STDERR_FILENO);
        // The tool starts with descriptors 0 to 2 alone, as from a shell.
        if (::close_range(3, ~0U, 0) != 0)
            for (int fd = 3; fd < 1024; ++fd)
                ::close(fd);
        if (io.close_stdin)
            ::close(STDIN_FILENO);
        if (io.close_stderr)
            ::close(STDERR_FILENO);
        // /tmp stays as it is, read-only: the tool itself may be built there.
        if (io.read_only_tmp &&
            (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("/tmp", "/tmp", nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
             ::mount(nullptr, "/tmp", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0))
            std::_Exit(125);
        for (const auto &[resource, value] : io.limits) {
            const struct rlimit limit = {value, value};
            if (::setrlimit(resource, &limit) != 0)
                std::_Exit(126);
        }
        // Options stop at the first item only where a test asks for it.
        ::unsetenv("POSIXLY_CORRECT");
        if (io.cwd != nullptr && ::chdir(io.cwd) != 0)
            std::_Exit(124);
        if (!emulated)
            for (const std::string &setting : io.env)
                ::putenv(const_cast<char *>(setting.c_str()));
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    if (io.input_on_pipe) {
        ::close(pipe_fds[0]);
        // The tool may stop reading early; that must not end the test.
        const auto old = ::signal(SIGPIPE, SIG_IGN);
        if (io.feed)
            io.feed(pipe_fds[1]);
        for (size_t done = 0; !io.feed && done < io.input.size();) {
            const ssize_t n = ::write(pipe_fds[1], io.input.data() + done, io.input.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        ::close(pipe_fds[1]);
        ::signal(SIGPIPE, old);
    }
    if (io.while_running)
        io.while_running(pid);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    ToolRun run;
    run.out = read_all(out);
    run.err = read_all(err);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    if (!io.input_on_pipe && io.stdin_path == nullptr)
        run.stdin_offset = ::lseek(::fileno(in), 0, SEEK_CUR);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return run;
}

inline ToolRun run_tool(const std::vector<std::string> &args, const std::string &input = "") {
    ToolIo io;
    io.input = input;
    return run_tool(args, io);
}

// Appends MORE to the ASAN_OPTIONS a sanitized tool gets from this process;
// a tool built without a sanitizer is left as it is.
inline void add_asan_options(ToolIo &io, const std::string &more) {
#ifdef VEKIMAGER_TOOL_SANITIZED
    const char *asan = std::getenv("ASAN_OPTIONS");
    io.env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + more);
#else
    (void)io;
    (void)more;
#endif
}

// Whether memory limits (ulimit -v, -d) reach the tool: a sanitizer's
// shadow memory alone exceeds them; an emulator takes them for itself, and
// the program it runs never meets them.
inline bool limits_apply() {
#ifdef VEKIMAGER_TOOL_SANITIZED
    return false;
#else
    return std::string(VEKIMAGER_TOOL_EMULATOR).empty();
#endif
}

// A run with LIBRARY preloaded into the tool, so that its functions take the
// calls they define (a sanitizer's runtime must then not insist on coming
// first).
inline ToolIo preloaded(const std::string &library) {
    ToolIo io;
    io.env = {"LD_PRELOAD=" + library};
    add_asan_options(io, ":verify_asan_link_order=0");
    return io;
}

// The two standard outputs no text can be written to, and the reason the
// tool's write error gives for each.
struct UnwritableStdout {
    bool closed;         // as a shell's >&-; otherwise /dev/full
    const char *reason;

    void apply(ToolIo &io) const {
        if (closed)
            io.close_stdout = true;
        else
            io.stdout_path = "/dev/full";
    }
};

inline const UnwritableStdout kUnwritableStdouts[] = {{false, "No space left on device"},
                                                      {true, "Bad file descriptor"}};

#endif
