#include "workers.h"

#include "file_crc.h"
#include "options.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <system_error>

#include <sched.h>

unsigned default_jobs() {
    cpu_set_t cpus;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return 1;
    return std::clamp(static_cast<unsigned>(CPU_COUNT(&cpus)), 1u, kMaxJobs);
}

Workers::~Workers() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ending_ = true;
    }
    wanted_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

void Workers::queue(Job &job, bool part) {
    std::unique_lock<std::mutex> lock(lock_);
    if (part)
        queue_.push_front(&job);
    else
        queue_.push_back(&job);
    queued_ = queue_.size();
    job.state = Job::queued;
    // A thread looking for work takes it unasked. Else a waiting one is
    // woken, or a thread more made: for a part at once, up to the jobs asked
    // for; for a file once a few wait (those at work take them as they
    // finish: waking more for short files costs more than it gains), up to
    // kFileThreads.
    const bool unseen = spinning_ == 0 && (part || queue_.size() > 2);
    const size_t most = part ? jobs_ : std::min(jobs_, kFileThreads);
    if (unseen && idle_ == 0 && threads_.size() + 1 < most && !failed_) {
        try {
            threads_.emplace_back(&Workers::serve, this);
        } catch (const std::system_error &) {  // no thread to be had: fewer
            failed_ = true;
        } catch (const std::bad_alloc &) {
            failed_ = true;
        }
    }
    lock.unlock();
    if (unseen)
        wanted_.notify_one();
}

void Workers::unqueue(Job &job) {
    queue_.erase(std::find(queue_.begin(), queue_.end(), &job));
    queued_ = queue_.size();
}

Job &Workers::take() {
    Job &job = *queue_.front();
    queue_.pop_front();
    queued_ = queue_.size();
    return job;
}

namespace {

// A thread about to sleep for want of work (or of a job's end) looks again
// for a while first: between short jobs, sleeping and being woken cost more
// than the gap.
template <class Condition>
bool spin_until(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    while (!condition())
        if (std::chrono::steady_clock::now() > until)
            return false;
    return true;
}

}  // namespace

void Workers::run_here(Job &job, std::unique_lock<std::mutex> &lock) {
    job.state = Job::running;
    ++running_;
    lock.unlock();
    job.run();
    lock.lock();
    --running_;
    job.state = Job::done;
    done_.notify_all();
}

void Workers::serve() {
    alignas(64) uint8_t buffer[kReadSize];  // made with the thread, or no thread
    use_read_buffer(buffer);
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        // Two looking are enough to take jobs as they come; more would only
        // fight over the lock.
        if (queue_.empty() && !ending_ && spinning_ < 2) {
            ++spinning_;
            lock.unlock();
            spin_until([&] { return queued_ != 0; });
            --spinning_;  // before the lock: a job queued after this wakes it
            lock.lock();
        }
        ++idle_;
        wanted_.wait(lock, [&] { return ending_ || (!paused_ && !queue_.empty()); });
        --idle_;
        if (ending_)
            return;
        run_here(take(), lock);
    }
}

void Workers::wait(Job &job) {
    std::unique_lock<std::mutex> lock(lock_);
    if (job.state == Job::queued) {
        unqueue(job);
        run_here(job, lock);
        return;
    }
    lock.unlock();
    if (spin_until([&] { return job.state == Job::done; }))
        return;
    lock.lock();
    done_.wait(lock, [&] { return job.state == Job::done; });
}

void Workers::withdraw(Job &job) {
    std::unique_lock<std::mutex> lock(lock_);
    if (job.state == Job::queued) {
        unqueue(job);
        job.state = Job::idle;
    }
    done_.wait(lock, [&] { return job.state != Job::running; });
}

void Workers::alone(const std::function<void()> &fn) {
    std::unique_lock<std::mutex> lock(lock_);
    paused_ = true;
    done_.wait(lock, [&] { return running_ == 0; });
    lock.unlock();
    fn();
    lock.lock();
    paused_ = false;
    lock.unlock();
    wanted_.notify_all();
}

void Workers::run_all(size_t count, const std::function<void(size_t)> &part) {
    std::atomic<size_t> next{0};
    const auto parts = [&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            part(i);
    };
    std::unique_ptr<Job[]> helpers;
    size_t handed = 0;
    try {
        const size_t wanted = std::min<size_t>(count, jobs_) - 1;
        helpers.reset(new Job[wanted]);
        for (; handed < wanted; ++handed) {
            helpers[handed].run = parts;
            queue(helpers[handed], true);
        }
    } catch (const std::bad_alloc &) {  // the parts not handed out run here
    }
    parts();
    for (size_t i = 0; i < handed; ++i)
        withdraw(helpers[i]);
}
