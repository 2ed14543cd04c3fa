#pragma once

#include "foundation/Executor.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// A queue for tests: keeps submitted work until the test runs it.
class RecordingExecutor final : public Executor {
public:
    void async(std::function<void()> work) override {
        std::lock_guard lock(_mutex);
        _work.push_back(std::move(work));
    }
    bool isCurrent() const override { return _running; }

    std::size_t pendingCount() const {
        std::lock_guard lock(_mutex);
        return _work.size();
    }

    // Runs the work queued so far and whatever that work queues, in order.
    void runAll() {
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard lock(_mutex);
                if (_work.empty()) {
                    return;
                }
                next = std::move(_work.front());
                _work.erase(_work.begin());
            }
            _running = true;
            next();
            _running = false;
        }
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _work;
    bool _running = false;
};
