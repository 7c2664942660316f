// The threads that crc reads and calls the library on. The library may be
// called from several threads at once, and one thread cannot go faster than
// its byte table: many files, or the pieces of one big file, go to several.
#ifndef VEKIMAGER_TOOLS_WORKERS_H
#define VEKIMAGER_TOOLS_WORKERS_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The default for -j: the CPUs this process may run on.
unsigned default_jobs();

// Work handed to the threads; its state is under their lock.
struct Job {
    std::function<void()> run;  // must not throw
    enum State { idle, queued, running, done } state = idle;
};

// JOBS threads in all, the calling one among them; the others start at the
// first job queued, and a thread the system cannot make only means fewer
// (down to the calling thread alone).
class Workers {
public:
    explicit Workers(unsigned jobs) : jobs_(jobs) {}
    ~Workers();  // every job queued must have been waited for
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;

    unsigned jobs() const { return jobs_; }
    // JOB to the first free thread; FIRST: before every job queued so far.
    void queue(Job &job, bool first = false);
    bool done(Job &job);
    // Until JOB has run: runs it here if no thread has taken it, else runs
    // other queued jobs meanwhile.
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

    const unsigned jobs_;
    bool started_ = false;
    bool ending_ = false;
    bool paused_ = false;
    unsigned running_ = 0;
    std::mutex lock_;
    std::condition_variable queued_, done_;
    std::deque<Job *> queue_;
    std::vector<std::thread> threads_;
};

#endif
