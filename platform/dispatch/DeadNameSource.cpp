/*
 * Hands out names for send rights from one mutex-guarded table and tells watching sources when a
 * right dies. withSendRight registers a source with a live right; noteDead takes those sources out
 * of the table and fires them. A source then either queues its handler or, if not yet resumed,
 * remembers the death for resume to deliver. The table's mutex guards names and registrations,
 * while each source's own mutex guards its handler and flags.
 */
#include "dispatch/DeadNameSource.h"

#include "dispatch/DispatchQueue.h"

#include <map>
#include <utility>
#include <vector>

namespace {

struct Right {
    bool alive = true;
    // Held weakly, so registering a source does not keep it alive; noteDead skips those already
    // gone.
    std::vector<std::weak_ptr<DeadNameSource>> sources;
};

struct Table {
    std::mutex mutex;
    std::uint32_t nextName = 0x1000;
    std::map<std::uint32_t, Right> rights;
};

Table& table() {
    static Table shared;
    return shared;
}

} // namespace

std::uint32_t SendRights::insert() {
    auto& rights = table();
    std::lock_guard lock(rights.mutex);
    std::uint32_t name;
    // The counter may wrap: after 0xFFFFFFFE it yields kDeadName, then kNull, both skipped, then 1
    // and upwards, passing over names still held.
    do {
        name = rights.nextName++;
    } while (name == kNull || name == kDeadName || rights.rights.count(name) != 0);
    rights.rights.emplace(name, Right{});
    return name;
}

bool SendRights::isValid(std::uint32_t name) {
    auto& rights = table();
    std::lock_guard lock(rights.mutex);
    return rights.rights.count(name) != 0;
}

bool SendRights::isAlive(std::uint32_t name) {
    auto& rights = table();
    std::lock_guard lock(rights.mutex);
    const auto right = rights.rights.find(name);
    return right != rights.rights.end() && right->second.alive;
}

void SendRights::noteDead(std::uint32_t name) {
    std::vector<std::weak_ptr<DeadNameSource>> sources;
    {
        auto& rights = table();
        std::lock_guard lock(rights.mutex);
        const auto right = rights.rights.find(name);
        // A second death of the same name stops here, so its sources are fired only once.
        if (right == rights.rights.end() || !right->second.alive) {
            return;
        }
        right->second.alive = false;
        sources = std::move(right->second.sources);
    }
    // Fired with the table unlocked, so code reached from here can call back into SendRights
    // without deadlocking.
    for (const auto& weakSource : sources) {
        if (const auto source = weakSource.lock()) {
            source->fire();
        }
    }
}

void SendRights::release(std::uint32_t name) {
    auto& rights = table();
    std::lock_guard lock(rights.mutex);
    // Erasing a live right drops its registrations too: a later noteDead finds no entry and those
    // sources are not told.
    rights.rights.erase(name);
}

std::shared_ptr<DeadNameSource> DeadNameSource::withSendRight(std::uint32_t name,
                                                              std::shared_ptr<DispatchQueue> queue) {
    auto& rights = table();
    std::lock_guard lock(rights.mutex);
    const auto right = rights.rights.find(name);
    if (right == rights.rights.end()) {
        return nullptr;
    }
    auto source = std::make_shared<DeadNameSource>(name, std::move(queue));
    // Checked under the lock noteDead takes, so a death cannot slip in between this test and the
    // registration.
    if (right->second.alive) {
        right->second.sources.push_back(source);
    } else {
        // The right is already dead and noteDead will not fire again, so resume delivers it. No
        // other thread has the source yet, hence no lock on it.
        source->_fired = true;
    }
    return source;
}

DeadNameSource::DeadNameSource(std::uint32_t name, std::shared_ptr<DispatchQueue> queue)
    : _name(name), _queue(std::move(queue)) {}

DeadNameSource::~DeadNameSource() = default;

void DeadNameSource::setEventHandler(std::function<void()> handler) {
    std::lock_guard lock(_mutex);
    _handler = std::move(handler);
}

// A death noted before the source was resumed is delivered now.
void DeadNameSource::resume() {
    bool pending;
    {
        std::lock_guard lock(_mutex);
        if (_resumed) {
            return;
        }
        _resumed = true;
        pending = std::exchange(_fired, false);
    }
    // fire locks _mutex itself, so it is called after the block above has released it.
    if (pending) {
        fire();
    }
}

// The handler runs on the queue, once, unless the source is cancelled first.
void DeadNameSource::fire() {
    {
        std::lock_guard lock(_mutex);
        if (!_resumed) {
            _fired = true;
            return;
        }
    }
    _queue->async([weakSelf = std::weak_ptr(std::static_pointer_cast<DeadNameSource>(shared_from_this()))] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        std::function<void()> handler;
        {
            std::lock_guard lock(self->_mutex);
            if (self->_cancelled) {
                return;
            }
            // Moving the handler out leaves none for another delivery and lets it run unlocked,
            // free to call cancel.
            handler = std::move(self->_handler);
        }
        if (handler) {
            handler();
        }
    });
}

void DeadNameSource::cancel() {
    std::lock_guard lock(_mutex);
    _cancelled = true;
    _handler = nullptr;
}

bool DeadNameSource::isCancelled() const {
    std::lock_guard lock(_mutex);
    return _cancelled;
}
