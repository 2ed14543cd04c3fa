#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// File-system event flags of the kernel.
inline constexpr std::uint32_t kFileSystemEventLowDiskSpace = 0x4;
inline constexpr std::uint32_t kFileSystemEventQuotaReached = 0x1000;

// A kernel event queue that watches the device's file-system events, kept
// inside the process: its descriptor becomes readable while events wait;
// `takeEvent` takes one without waiting. The queue closes its descriptor when
// it goes.
class FileSystemEventQueue final : public Object {
public:
    // A new queue, or none with the system's reason in `error`.
    static std::shared_ptr<FileSystemEventQueue> create(std::string& error);
    ~FileSystemEventQueue() override;
    FileSystemEventQueue(const FileSystemEventQueue&) = delete;
    FileSystemEventQueue& operator=(const FileSystemEventQueue&) = delete;

    // The descriptor to watch for reading, open while the queue lives.
    int fileDescriptor() const { return _readDescriptor; }
    // Watches the events of `flags` from now on; NO with the reason in
    // `error` when the flags name no file-system event.
    bool registerFilter(std::uint32_t flags, std::string& error);
    // The flags of the oldest waiting event, or none when nothing waits.
    std::optional<std::uint32_t> takeEvent();

    // The kernel reports a file-system event (in this platform, the
    // simulation does) to every queue that watches one of its flags. Safe
    // from any thread.
    static void post(std::uint32_t flags);
    // The next `count` creations fail, as a kernel out of queues would.
    static void failNextCreations(int count);

    FileSystemEventQueue(int readDescriptor, int writeDescriptor);

private:
    void _deliver(std::uint32_t flags);

    const int _readDescriptor;
    const int _writeDescriptor;
    std::mutex _mutex;
    std::uint32_t _filter = 0;
    std::deque<std::uint32_t> _pending;
};
