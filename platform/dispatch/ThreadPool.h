#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// Worker threads for the queues on the real clock. A job never waits for a
// thread while the pool is below its limit, so work that blocks on other work
// cannot starve it. Destroying the pool drops the jobs not yet started and
// waits for the running ones (a worker that destroys its own pool goes on
// alone and ends).
class ThreadPool {
public:
    explicit ThreadPool(std::size_t maximumThreads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void submit(std::function<void()> job);

private:
    struct State;
    static void workerMain(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
};
