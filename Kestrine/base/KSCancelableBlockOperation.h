#pragma once

#include "foundation/Object.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// Work in steps that can be called off between them: the blocks run in the
// order they were added, and a cancellation during one stops the operation
// after it. Blocks are added before the operation starts; cancel may come
// from any thread.
class KSCancelableBlockOperation final : public Object {
public:
    // Throws std::invalid_argument once the operation is executing or finished.
    void addBlock(std::function<void()> block);
    // Runs the blocks on the calling thread, unless cancelled before. Once only.
    void start();
    void cancel() { _cancelled = true; }

    bool isCancelled() const { return _cancelled; }
    bool isExecuting() const { return _executing; }
    bool isFinished() const { return _finished; }

private:
    void _main();

    std::mutex _lock;
    std::vector<std::function<void()>> _blocks;
    std::atomic<bool> _cancelled = false;
    std::atomic<bool> _executing = false;
    std::atomic<bool> _finished = false;
};
