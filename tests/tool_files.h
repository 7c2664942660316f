// The files the tool tests read, in a scratch folder made once per test
// binary; "@/" in a case's text stands for that folder.
#ifndef VEKIMAGER_TESTS_TOOL_FILES_H
#define VEKIMAGER_TESTS_TOOL_FILES_H

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "run_tool.h"

class ToolFiles : public ::testing::Environment {
public:
    static inline std::string dir;

    void SetUp() override {
        char tmpl[] = "/tmp/vekimager-tool-test.XXXXXX";
        dir = ::mkdtemp(tmpl);
        write("check.bin", "123456789");
        write("empty.bin", "");
        write("x.bin", "x");
        write("line\nfeed.bin", "x");
        write("back\\slash.bin", "abc");
        write("cr\r.bin", "x");
        write("all\\three\r\n.bin", "x");
        write("-dash.bin", "123456789");
        ::mkdir((dir + "/folder").c_str(), 0755);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
        EXPECT_FALSE(error) << "cannot remove " << dir << ": " << error.message();
    }

    static void write(const std::string &name, const std::string &bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    // A folder of its own holding FILES, each a name and its bytes; returns
    // the folder's path.
    static std::string write_folder(const std::string &folder,
                                    const std::vector<std::pair<std::string, std::string>> &files) {
        ::mkdir((dir + "/" + folder).c_str(), 0755);
        for (const auto &[name, bytes] : files)
            write(folder + "/" + name, bytes);
        return dir + "/" + folder;
    }
    // A file of SIZE zero bytes that takes no disk. A failed set-up must not
    // pass as skipped tests: it stops the run.
    static std::string sparse(const std::string &name, long long size) {
        const std::string path = dir + "/" + name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0 || ::ftruncate(fd, size) != 0) {
            std::perror(path.c_str());
            std::abort();
        }
        ::close(fd);
        return path;
    }
};

inline const auto *const kToolFiles = ::testing::AddGlobalTestEnvironment(new ToolFiles);

// N bytes that keep the CRC's register busy (no runs of zeros).
inline std::string pattern(size_t n, uint32_t seed) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 23);
    }
    return bytes;
}

inline std::string expand(std::string text) {
    for (size_t at; (at = text.find("@/")) != std::string::npos;)
        text.replace(at, 2, ToolFiles::dir + "/");
    return text;
}

inline std::vector<std::string> expand(const std::vector<std::string> &args) {
    std::vector<std::string> out;
    for (const std::string &a : args)
        out.push_back(expand(a));
    return out;
}

// One run of the tool and everything it should give, byte for byte.
struct ToolCase {
    const char *label;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

inline void PrintTo(const ToolCase &c, std::ostream *os) { *os << c.label; }

// Runs C's command on its input, "@/" expanded in both, with ENV's
// NAME=VALUE settings added to the tool's environment, and compares what the
// tool writes and its status with C's, byte for byte.
inline void expect_case(const ToolCase &c, const std::vector<std::string> &env = {}) {
    ToolIo io;
    io.input = expand(c.input);
    io.env = env;
    const ToolRun run = run_tool(expand(c.args), io);
    EXPECT_EQ(run.out, expand(c.out)) << c.label;
    EXPECT_EQ(run.err, expand(c.err)) << c.label;
    EXPECT_EQ(run.status, c.status) << c.label;
}

inline std::string case_name(const ::testing::TestParamInfo<ToolCase> &info) { return info.param.label; }

#endif
