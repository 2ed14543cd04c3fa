/*
 * Holds a wake and an error callback with their queue, and posts one of them for each simulated
 * event. A creation error shared by the whole process, under its own mutex, can make `create`
 * fail.
 */
#include "connections/TrafficWakeClientSession.h"

#include "dispatch/DispatchQueue.h"

#include <utility>

namespace {

struct CreationError {
    std::mutex mutex;
    std::optional<std::string> text;
};

CreationError& creationError() {
    static CreationError error;
    return error;
}

} // namespace

// Writes `errorText` only on failure, and it may be null. The error is not used up: each call
// fails until `setCreationError` clears it.
std::shared_ptr<TrafficWakeClientSession> TrafficWakeClientSession::create(std::string* errorText) {
    CreationError& error = creationError();
    const std::scoped_lock lock(error.mutex);
    if (error.text) {
        if (errorText) {
            *errorText = *error.text;
        }
        return nullptr;
    }
    return std::make_shared<TrafficWakeClientSession>();
}

void TrafficWakeClientSession::setCreationError(std::optional<std::string> errorText) {
    CreationError& error = creationError();
    const std::scoped_lock lock(error.mutex);
    error.text = std::move(errorText);
}

void TrafficWakeClientSession::setCallbacks(WakeCallback wake, ErrorCallback error,
                                            std::shared_ptr<DispatchQueue> queue) {
    const std::scoped_lock lock(_mutex);
    _wake = std::move(wake);
    _error = std::move(error);
    _queue = std::move(queue);
}

// One callback is enough: with only an error callback this is true, yet a simulated wake request
// is dropped.
bool TrafficWakeClientSession::hasCallbacks() const {
    const std::scoped_lock lock(_mutex);
    return _queue && (_wake || _error);
}

void TrafficWakeClientSession::simulateWakeRequestForPid(std::int32_t pid) {
    const std::scoped_lock lock(_mutex);
    if (_queue && _wake) {
        // The callback is copied into the task, so replacing the callbacks later does not change
        // events already queued.
        _queue->async([wake = _wake, pid] { wake(pid); });
    }
}

void TrafficWakeClientSession::simulateError(std::int32_t code) {
    const std::scoped_lock lock(_mutex);
    if (_queue && _error) {
        _queue->async([error = _error, code] { error(code); });
    }
}
