// The threads that crc reads and calls the library on. The library may be
// called from several threads at once, and one thread cannot go faster than
// its byte table: many files, or the pieces of one big file, go to several.
#ifndef VEKIMAGER_TOOLS_WORKERS_H
#define VEKIMAGER_TOOLS_WORKERS_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The default for -j: the CPUs this process may run on.
unsigned default_jobs();

// Files (each opened and closed) go to no more threads than this: past it,
// the lock on the process's descriptor table that every open and close
// takes costs more than a thread gains (bench/README.md). The parts of a
// big file, one descriptor for all, go to every job.
constexpr unsigned kFileThreads = 8;

// Work handed to the threads; its state changes under their lock.
struct Job {
    std::function<void()> run;  // must not throw
    enum State { idle, queued, running, done };
    std::atomic<State> state{idle};
};

// JOBS threads in all, the calling one among them; the others start one at
// a time, when a job is queued and none is free, and a thread the system
// cannot make only means fewer (down to the calling thread alone).
class Workers {
public:
    explicit Workers(unsigned jobs) : jobs_(jobs) {}
    ~Workers();  // every job queued must have been waited for
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    unsigned jobs() const { return jobs_; }
    // JOB to the first free thread: a file's, or with PART a part of one,
    // before every job queued so far.
    void queue(Job &job, bool part = false);
    // Until JOB has run: runs it here if no thread has taken it. Other jobs
    // are left to the threads: this one has the next to hand out.
    void wait(Job &job);
    // JOB taken back if no thread has taken it, else waited for.
    void withdraw(Job &job);
    // FN here once no other thread runs a job, and none starts one until it
    // has run.
    void alone(const std::function<void()> &fn);
    // PART(0) to PART(COUNT - 1), each once, on as many threads as are free,
    // this one too; returns when all have run. PART must not throw.
    void run_all(size_t count, const std::function<void(size_t)> &part);

private:
    void serve();
    void run_here(Job &job, std::unique_lock<std::mutex> &lock);
    void unqueue(Job &job);
    Job &take();  // the first queued, under the lock

    const unsigned jobs_;
    bool failed_ = false;  // a thread could not be made: no more are tried
    bool ending_ = false;
    bool paused_ = false;
    unsigned running_ = 0;
    unsigned idle_ = 0;                // threads waiting for a job
    std::atomic<unsigned> spinning_{0};  // threads looking for one, about to wait
    std::mutex lock_;
    std::condition_variable wanted_, done_;
    std::deque<Job *> queue_;
    std::atomic<size_t> queued_{0};  // queue_'s size, for a look without the lock
    std::vector<std::thread> threads_;
};

#endif
