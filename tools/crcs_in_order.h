// The CRCs of a run's files, read on the workers and each ended in the
// order added, on the thread that adds them, with at most a window of files
// under way: a slow one (a FIFO, a huge file) holds back no more memory
// than that. Standard input is read here, at its turn. The newest file waits
// to be read here until another comes, so that one file alone starts no
// thread, and with one job there is no window: each file is read, then
// ended, as it comes.
#ifndef VEKIMAGER_TOOLS_CRCS_IN_ORDER_H
#define VEKIMAGER_TOOLS_CRCS_IN_ORDER_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_crc.h"
#include "workers.h"

class CrcsInOrder {
public:
    // What is done at a file's turn: PATH and TAG as added, and its CRC, or
    // null for a turn added without a file.
    using End = std::function<void(std::string_view path, uint64_t tag, const FileCrc *crc)>;

    CrcsInOrder(Workers &workers, End end);
    ~CrcsInOrder();  // files not ended are given up
    CrcsInOrder(const CrcsInOrder &) = delete;
    CrcsInOrder &operator=(const CrcsInOrder &) = delete;

    // The CRC of PATH, or with no PATH a turn alone, ended once every
    // earlier one has ended (at once when the window has no room for its
    // name). END may run for earlier ones meanwhile; it may throw, and its
    // file is ended then.
    void add(std::optional<std::string_view> path, uint64_t tag = 0);
    // Ends every file added.
    void finish();

private:
    struct File {
        Job job;
        bool reads = false;
        bool handed = false;  // to the threads
        std::string path;
        uint64_t tag = 0;
        FileCrc crc;
    };
    void enter(std::optional<std::string_view> path, uint64_t tag);
    void end_oldest();

    Workers &workers_;
    const End end_;
    std::vector<File> window_;
    size_t first_ = 0;
    size_t count_ = 0;
};

#endif
