/*
 * Passes a reported memory status to the live sources whose mask includes it. Sources made by
 * withMask enter a shared registry as weak references, so being registered does not keep one
 * alive. A report takes strong references under the registry's lock, then calls deliver with that
 * lock released. deliver checks the mask and state on the reporting thread and leaves the data and
 * the handler to a block on the source's queue.
 */
#include "dispatch/MemoryPressureSource.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <vector>

namespace {

struct MemoryPressureSources {
    std::mutex mutex;
    std::vector<std::weak_ptr<MemoryPressureSource>> sources;
};

std::shared_ptr<MemoryPressureSources> registeredSources() {
    return SharedInstance<MemoryPressureSources>::get([] { return std::make_shared<MemoryPressureSources>(); });
}

} // namespace

void MemoryStatus::report(std::uint64_t status) {
    const auto registry = registeredSources();
    std::vector<std::shared_ptr<MemoryPressureSource>> live;
    {
        std::lock_guard lock(registry->mutex);
        std::erase_if(registry->sources, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : registry->sources) {
            if (auto source = weak.lock()) {
                live.push_back(std::move(source));
            }
        }
    }
    for (const auto& source : live) {
        source->deliver(status);
    }
}

std::shared_ptr<MemoryPressureSource> MemoryPressureSource::withMask(std::uint64_t mask,
                                                                     std::shared_ptr<DispatchQueue> queue) {
    auto source = std::make_shared<MemoryPressureSource>(mask, std::move(queue));
    const auto registry = registeredSources();
    std::lock_guard lock(registry->mutex);
    registry->sources.push_back(source);
    return source;
}

MemoryPressureSource::MemoryPressureSource(std::uint64_t mask, std::shared_ptr<DispatchQueue> queue)
    : _mask(mask), _queue(std::move(queue)) {}

void MemoryPressureSource::setEventHandler(std::function<void()> handler) {
    std::lock_guard lock(_mutex);
    _handler = std::move(handler);
}

void MemoryPressureSource::resume() {
    std::lock_guard lock(_mutex);
    _resumed = true;
}

void MemoryPressureSource::cancel() {
    std::lock_guard lock(_mutex);
    _cancelled = true;
    _handler = nullptr;
}

std::uint64_t MemoryPressureSource::data() const {
    std::lock_guard lock(_mutex);
    return _data;
}

void MemoryPressureSource::deliver(std::uint64_t status) {
    // With a mask of 6 (warning and critical), status 2 gives 2 and goes on, while status 1 gives
    // 0 and is dropped.
    if ((status & _mask) == 0) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        if (!_resumed || _cancelled) {
            return;
        }
    }
    // Weak, so a queued block does not prolong the source's life; if the source is gone by then,
    // nothing runs.
    std::weak_ptr<MemoryPressureSource> weakSelf = sharedFromThis<MemoryPressureSource>();
    _queue->async([weakSelf, status] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        std::function<void()> handler;
        {
            std::lock_guard lock(self->_mutex);
            // Checked again because cancel may have come after the block was queued.
            if (self->_cancelled) {
                return;
            }
            self->_data = status;
            // Copied so that the call happens outside the lock: the handler may call data or
            // cancel, which take the same non-recursive mutex.
            handler = self->_handler;
        }
        if (handler) {
            handler();
        }
    });
}
