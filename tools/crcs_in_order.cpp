#include "crcs_in_order.h"

#include <cerrno>
#include <new>

CrcsInOrder::CrcsInOrder(Workers &workers, End end)
    : workers_(workers), end_(std::move(end)), window_(workers.jobs() == 1 ? 1 : 8 * workers.jobs()) {
    for (File &file : window_)
        file.job.run = [this, &file] { file.crc = file_crc(file.path, workers_); };
}

CrcsInOrder::~CrcsInOrder() {
    for (; count_ > 0; --count_, first_ = (first_ + 1) % window_.size())
        if (window_[first_].handed)
            workers_.withdraw(window_[first_].job);
}

void CrcsInOrder::add(std::optional<std::string_view> path, uint64_t tag) {
    if (count_ == window_.size())
        end_oldest();
    File &file = window_[(first_ + count_) % window_.size()];
    try {
        file.path = path.value_or("");
    } catch (const std::bad_alloc &) {  // its turn is now, without it
        finish();
        const FileCrc no_memory{0, {}, ENOMEM};
        end_(*path, tag, &no_memory);
        return;
    }
    file.reads = path.has_value();
    file.tag = tag;
    file.handed = false;
    ++count_;
    if (count_ == 1)
        return;
    // The file before this one waited for it: now it goes to the threads.
    File &before = window_[(first_ + count_ - 2) % window_.size()];
    try {
        if (before.reads && before.path != "-" && !before.handed) {
            workers_.queue(before.job);
            before.handed = true;
        }
    } catch (const std::bad_alloc &) {  // it is read here, at its turn
    }
}

void CrcsInOrder::end_oldest() {
    File &file = window_[first_];
    if (file.handed)
        workers_.wait(file.job);
    else if (file.reads)
        file.job.run();
    first_ = (first_ + 1) % window_.size();
    --count_;
    end_(file.path, file.tag, file.reads ? &file.crc : nullptr);
}

void CrcsInOrder::finish() {
    while (count_ > 0)
        end_oldest();
}
