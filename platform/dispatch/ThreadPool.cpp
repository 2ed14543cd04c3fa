/*
 * Runs submitted jobs on worker threads that are started on demand, up to a maximum, and then kept
 * for reuse. The pool and its workers share one State, whose mutex guards every field.
 */
#include "dispatch/ThreadPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable available;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    std::size_t idle = 0;
    std::size_t maximum = 1;
    bool stopping = false;
};

ThreadPool::ThreadPool(std::size_t maximumThreads) : _state(std::make_shared<State>()) {
    _state->maximum = maximumThreads > 0 ? maximumThreads : 1;
}

ThreadPool::~ThreadPool() {
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_state->mutex);
        _state->stopping = true;
        threads.swap(_state->threads);
        // Jobs not yet started are dropped without running, and are destroyed only after the lock
        // is free.
        dropped.swap(_state->jobs);
    }
    _state->available.notify_all();
    for (auto& thread : threads) {
        // A job may release the last owner of the pool, and a thread cannot join itself.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

void ThreadPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(_state->mutex);
        if (_state->stopping) {
            return;
        }
        _state->jobs.push_back(std::move(job));
        // Compares with all waiting jobs, as a notified worker counts as idle until it wakes. With
        // two idle workers, a third waiting job starts a thread.
        if (_state->jobs.size() > _state->idle && _state->threads.size() < _state->maximum) {
            _state->threads.emplace_back(workerMain, _state);
        }
    }
    _state->available.notify_one();
}

// `state` outlives the pool when the pool goes while a job runs.
void ThreadPool::workerMain(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        ++state->idle;
        state->available.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
        --state->idle;
        if (state->stopping) {
            return;
        }
        std::function<void()> job = std::move(state->jobs.front());
        state->jobs.pop_front();
        lock.unlock();
        job();
        // Destroys the captures before the lock is taken again, since their destructors may submit
        // jobs.
        job = nullptr;
        lock.lock();
    }
}
