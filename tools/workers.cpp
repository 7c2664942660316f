#include "workers.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>

#include <sched.h>

unsigned default_jobs() {
    cpu_set_t cpus;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return 1;
    return static_cast<unsigned>(std::clamp(CPU_COUNT(&cpus), 1, 1024));
}

Workers::~Workers() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ending_ = true;
    }
    queued_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

void Workers::queue(Job &job, bool first) {
    std::unique_lock<std::mutex> lock(lock_);
    if (!started_) {
        started_ = true;
        try {
            threads_.reserve(jobs_ - 1);
            while (threads_.size() + 1 < jobs_)
                threads_.emplace_back(&Workers::serve, this);
        } catch (const std::system_error &) {  // no thread to be had: fewer
        } catch (const std::bad_alloc &) {
        }
    }
    if (first)
        queue_.push_front(&job);
    else
        queue_.push_back(&job);
    job.state = Job::queued;
    lock.unlock();
    queued_.notify_one();
}

void Workers::unqueue(Job &job) { queue_.erase(std::find(queue_.begin(), queue_.end(), &job)); }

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
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        queued_.wait(lock, [&] { return ending_ || (!paused_ && !queue_.empty()); });
        if (ending_)
            return;
        Job &job = *queue_.front();
        queue_.pop_front();
        run_here(job, lock);
    }
}

bool Workers::done(Job &job) {
    const std::lock_guard<std::mutex> hold(lock_);
    return job.state == Job::done;
}

void Workers::wait(Job &job) {
    std::unique_lock<std::mutex> lock(lock_);
    if (job.state == Job::queued) {
        unqueue(job);
        run_here(job, lock);
    }
    while (job.state != Job::done) {
        if (queue_.empty()) {
            done_.wait(lock);
            continue;
        }
        Job &other = *queue_.front();
        queue_.pop_front();
        run_here(other, lock);
    }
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
    queued_.notify_all();
}

void Workers::run_all(size_t count, const std::function<void(size_t)> &part) {
    std::atomic<size_t> next{0};
    const auto parts = [&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            part(i);
    };
    std::vector<Job> helpers;
    try {
        helpers.resize(std::min<size_t>(count, jobs_) - 1);
        for (Job &helper : helpers) {
            helper.run = parts;
            queue(helper, true);
        }
    } catch (const std::bad_alloc &) {  // the parts not handed out run here
    }
    parts();
    for (Job &helper : helpers)
        withdraw(helper);
}
