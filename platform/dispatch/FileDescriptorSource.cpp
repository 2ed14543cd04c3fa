/*
 * Holds a callback for a descriptor until invalidated, and translates between the source's
 * condition and poll() events. The mutex guards validity and the callback, which itself runs
 * unlocked.
 */
#include "dispatch/FileDescriptorSource.h"

#include "foundation/InternalInconsistencyException.h"

#include <poll.h>
#include <unistd.h>

FileDescriptorSource::FileDescriptorSource(int fileDescriptor, bool closesOnInvalidate, Callback ready,
                                           FileDescriptorCondition condition)
    : _fileDescriptor(fileDescriptor), _closesOnInvalidate(closesOnInvalidate), _condition(condition),
      _callback(std::move(ready)) {
    KS_PARAMETER_ASSERT(fileDescriptor >= 0);
    KS_PARAMETER_ASSERT(_callback != nullptr);
}

FileDescriptorSource::~FileDescriptorSource() {
    invalidate();
}

bool FileDescriptorSource::isValid() const {
    std::lock_guard lock(_mutex);
    return _valid;
}

void FileDescriptorSource::invalidate() {
    // Outlives the lock, so whatever the callback captured is destroyed after unlocking.
    Callback released;
    std::lock_guard lock(_mutex);
    if (!_valid) {
        return;
    }
    _valid = false;
    released = std::move(_callback);
    if (_closesOnInvalidate) {
        ::close(_fileDescriptor);
    }
}

short FileDescriptorSource::pollEvents() const {
    return _condition == FileDescriptorCondition::Readable ? POLLIN : POLLOUT;
}

bool FileDescriptorSource::isReadyFor(short returned) const {
    // poll() reports POLLHUP and POLLERR unrequested; a readable source given only POLLHUP is
    // ready, so its callback can notice the end.
    return (returned & (pollEvents() | POLLHUP | POLLERR)) != 0;
}

void FileDescriptorSource::ready() {
    Callback callback;
    {
        std::lock_guard lock(_mutex);
        if (!_valid) {
            return;
        }
        // The copy keeps the running function alive when the callback invalidates its own source.
        callback = _callback;
    }
    callback(*this);
}
