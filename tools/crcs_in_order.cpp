#include "crcs_in_order.h"

#include <cerrno>
#include <new>

#include "output.h"

CrcsInOrder::CrcsInOrder(Workers &workers, End end)
    : workers_(workers), end_(std::move(end)), window_(workers.jobs() == 1 ? 0 : 8 * workers.jobs()) {
    for (File &file : window_)
        file.job.run = [this, &file] { file.crc = file_crc(file.path, workers_); };
    hold_items(!window_.empty());
}

CrcsInOrder::~CrcsInOrder() {
    hold_items(false);
    for (; count_ > 0; --count_, first_ = (first_ + 1) % window_.size())
        if (window_[first_].handed)
            workers_.withdraw(window_[first_].job);
}

void CrcsInOrder::add(std::optional<std::string_view> path, uint64_t tag) {
    if (!window_.empty()) {
        if (count_ == window_.size())
            end_oldest();
        try {
            enter(path, tag);
            return;
        } catch (const std::bad_alloc &) {  // no room for the name: it goes now
            finish();
        }
    }
    // With one job there is no window: each file is read and ended as it comes.
    if (!path)
        return end_({}, tag, nullptr);
    const FileCrc crc = file_crc(*path, workers_);
    end_(*path, tag, &crc);
}

void CrcsInOrder::enter(std::optional<std::string_view> path, uint64_t tag) {
    File &file = window_[(first_ + count_) % window_.size()];
    file.path = path.value_or("");
    file.reads = path.has_value();
    file.handed = false;
    file.tag = tag;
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
    // What has ended goes out before this one is waited for or read here.
    if (file.handed ? file.job.state != Job::done : file.reads)
        send_items();
    if (file.handed)
        workers_.wait(file.job);
    else if (file.reads)
        file.job.run();
    // Other threads held descriptors, which one job alone would have had.
    if (file.handed && (file.crc.error == EMFILE || file.crc.error == ENFILE))
        workers_.alone(file.job.run);
    first_ = (first_ + 1) % window_.size();
    --count_;
    end_(file.path, file.tag, file.reads ? &file.crc : nullptr);
}

void CrcsInOrder::finish() {
    while (count_ > 0)
        end_oldest();
    send_items();
}
