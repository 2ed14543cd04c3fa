#include "dispatch/FileDescriptorSource.h"

#include "foundation/InternalInconsistencyException.h"

#include <unistd.h>

FileDescriptorSource::FileDescriptorSource(int fileDescriptor, bool closesOnInvalidate, Callback readable)
    : _fileDescriptor(fileDescriptor), _closesOnInvalidate(closesOnInvalidate),
      _callback(std::move(readable)) {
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

void FileDescriptorSource::readable() {
    Callback callback;
    {
        std::lock_guard lock(_mutex);
        if (!_valid) {
            return;
        }
        callback = _callback;
    }
    callback(*this);
}
