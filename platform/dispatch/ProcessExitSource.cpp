/*
 * Runs a handler on a queue once a process is noted as exited. Each source made by the factory
 * enters a shared table as a weak reference under its process identifier, and noteProcessExited
 * takes out the entries for that identifier and marks their sources. That mark and resume both end
 * in _fireLocked, so they may come in either order, and the later one queues the handler.
 */
#include "dispatch/ProcessExitSource.h"

#include "dispatch/DispatchQueue.h"

#include "foundation/SingletonRegistry.h"

#include <map>
#include <vector>

namespace {

// The live sources, by process; kept with the singletons so that every test
// starts without any.
struct Sources {
    std::mutex mutex;
    std::multimap<pid_t, std::weak_ptr<ProcessExitSource>> byProcess;
};

std::shared_ptr<Sources> sources() {
    return SharedInstance<Sources>::get([] { return std::make_shared<Sources>(); });
}

} // namespace

std::shared_ptr<ProcessExitSource>
ProcessExitSource::withProcessIdentifierQueue(pid_t pid, std::shared_ptr<DispatchQueue> queue) {
    if (pid <= 0 || !queue) {
        return nullptr;
    }
    auto source = std::make_shared<ProcessExitSource>(pid, std::move(queue));
    const auto table = sources();
    std::lock_guard lock(table->mutex);
    table->byProcess.emplace(pid, source);
    return source;
}

void ProcessExitSource::noteProcessExited(pid_t pid) {
    std::vector<std::shared_ptr<ProcessExitSource>> exited;
    {
        const auto table = sources();
        std::lock_guard lock(table->mutex);
        const auto [first, last] = table->byProcess.equal_range(pid);
        for (auto entry = first; entry != last; ++entry) {
            if (auto source = entry->second.lock()) {
                exited.push_back(std::move(source));
            }
        }
        // Erased along with the exit, so a later process given the same identifier does not reach
        // these sources.
        table->byProcess.erase(first, last);
    }
    for (const auto& source : exited) {
        source->_noteExited();
    }
}

ProcessExitSource::ProcessExitSource(pid_t pid, std::shared_ptr<DispatchQueue> queue)
    : _pid(pid), _queue(std::move(queue)) {}

ProcessExitSource::~ProcessExitSource() = default;

void ProcessExitSource::setEventHandler(Handler handler) {
    std::lock_guard lock(_mutex);
    _eventHandler = std::move(handler);
}

void ProcessExitSource::setCancelHandler(Handler handler) {
    std::lock_guard lock(_mutex);
    _cancelHandler = std::move(handler);
}

void ProcessExitSource::resume() {
    std::unique_lock lock(_mutex);
    _resumed = true;
    _fireLocked(lock);
}

void ProcessExitSource::_noteExited() {
    std::unique_lock lock(_mutex);
    _exited = true;
    _fireLocked(lock);
}

// Expects the lock held. It returns with the lock still held when there is nothing to fire and
// released when it fires; the caller's unique_lock copes with both.
void ProcessExitSource::_fireLocked(std::unique_lock<std::mutex>& lock) {
    if (!_resumed || !_exited || _fired || _cancelled) {
        return;
    }
    // Set before unlocking, so a second resume or exit finds it and queues nothing.
    _fired = true;
    // The handler is fixed here; one set later does not replace the call already queued.
    Handler handler = _eventHandler;
    lock.unlock();
    const std::weak_ptr<ProcessExitSource> weakSelf = sharedFromThis<ProcessExitSource>();
    _queue->async([weakSelf, handler = std::move(handler)] {
        const auto self = weakSelf.lock();
        if (self && !self->isCancelled() && handler) {
            handler();
        }
    });
}

void ProcessExitSource::cancel() {
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        if (_cancelled) {
            return;
        }
        _cancelled = true;
        // Taken out under the lock, and a second cancel returns above, so it is queued once at
        // most. The queued handler does not depend on the source still being alive.
        handler = std::move(_cancelHandler);
        _eventHandler = nullptr;
    }
    if (handler) {
        _queue->async(std::move(handler));
    }
}

bool ProcessExitSource::isCancelled() const {
    std::lock_guard lock(_mutex);
    return _cancelled;
}
