#pragma once

#include "foundation/Object.h"

#include <functional>
#include <mutex>

// What a source waits for on its descriptor.
enum class FileDescriptorCondition {
    // Data to read, or the end of the data.
    Readable,
    // Room to write without blocking.
    Writable,
};

// A file descriptor (socket, pipe, event queue) watched by the main run loop:
// while it has data to read (or, for a writable source, room to write), or
// has reached its end or an error, the loop calls the callback once per turn;
// the callback reads (or writes) what it can, or invalidates the source. A
// descriptor that is no longer open invalidates the source. One descriptor
// may have a source of each condition.
class FileDescriptorSource final : public Object {
public:
    using Callback = std::function<void(FileDescriptorSource& source)>;

    // With `closesOnInvalidate`, the source owns the descriptor and closes it
    // when invalidated (or destroyed).
    FileDescriptorSource(int fileDescriptor, bool closesOnInvalidate, Callback ready,
                         FileDescriptorCondition condition = FileDescriptorCondition::Readable);
    ~FileDescriptorSource() override;
    FileDescriptorSource(const FileDescriptorSource&) = delete;
    FileDescriptorSource& operator=(const FileDescriptorSource&) = delete;

    int fileDescriptor() const { return _fileDescriptor; }
    // The poll() events the source waits for.
    short pollEvents() const;
    bool isValid() const;
    // Stops the callbacks (also from inside the callback) and releases the callback.
    void invalidate();

private:
    friend class RunLoop;
    // Whether `returned` poll() events make the source ready.
    bool isReadyFor(short returned) const;
    void ready();

    const int _fileDescriptor;
    const bool _closesOnInvalidate;
    const FileDescriptorCondition _condition;
    mutable std::mutex _mutex;
    bool _valid = true;
    Callback _callback;
};
