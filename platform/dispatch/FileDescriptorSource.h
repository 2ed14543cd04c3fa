#pragma once

#include "foundation/Object.h"

#include <functional>
#include <mutex>

// A file descriptor (socket, pipe, event queue) watched by the main run loop:
// while it has data to read, or has reached its end or an error, the loop
// calls the callback once per turn; the callback reads what is there (or
// invalidates the source). A descriptor that is no longer open invalidates the
// source.
class FileDescriptorSource final : public Object {
public:
    using Callback = std::function<void(FileDescriptorSource& source)>;

    // With `closesOnInvalidate`, the source owns the descriptor and closes it
    // when invalidated (or destroyed).
    FileDescriptorSource(int fileDescriptor, bool closesOnInvalidate, Callback readable);
    ~FileDescriptorSource() override;
    FileDescriptorSource(const FileDescriptorSource&) = delete;
    FileDescriptorSource& operator=(const FileDescriptorSource&) = delete;

    int fileDescriptor() const { return _fileDescriptor; }
    bool isValid() const;
    // Stops the callbacks (also from inside the callback) and releases the callback.
    void invalidate();

private:
    friend class RunLoop;
    void readable();

    const int _fileDescriptor;
    const bool _closesOnInvalidate;
    mutable std::mutex _mutex;
    bool _valid = true;
    Callback _callback;
};
