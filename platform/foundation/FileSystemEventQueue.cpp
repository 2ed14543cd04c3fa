#include "foundation/FileSystemEventQueue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kKnownEvents = kFileSystemEventLowDiskSpace | kFileSystemEventQuotaReached;

struct Queues {
    std::mutex mutex;
    std::vector<std::weak_ptr<FileSystemEventQueue>> queues;
    int failingCreations = 0;
};

Queues& queues() {
    static Queues shared;
    return shared;
}

} // namespace

std::shared_ptr<FileSystemEventQueue> FileSystemEventQueue::create(std::string& error) {
    auto& all = queues();
    {
        std::lock_guard lock(all.mutex);
        if (all.failingCreations > 0) {
            --all.failingCreations;
            error = std::strerror(EMFILE);
            return nullptr;
        }
    }
    int descriptors[2];
    if (::pipe2(descriptors, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    auto queue = std::make_shared<FileSystemEventQueue>(descriptors[0], descriptors[1]);
    std::lock_guard lock(all.mutex);
    std::erase_if(all.queues, [](const auto& weak) { return weak.expired(); });
    all.queues.push_back(queue);
    return queue;
}

FileSystemEventQueue::FileSystemEventQueue(int readDescriptor, int writeDescriptor)
    : _readDescriptor(readDescriptor), _writeDescriptor(writeDescriptor) {}

FileSystemEventQueue::~FileSystemEventQueue() {
    ::close(_readDescriptor);
    ::close(_writeDescriptor);
}

bool FileSystemEventQueue::registerFilter(std::uint32_t flags, std::string& error) {
    if ((flags & kKnownEvents) == 0 || (flags & ~kKnownEvents) != 0) {
        error = std::strerror(EINVAL);
        return false;
    }
    std::lock_guard lock(_mutex);
    _filter = flags;
    return true;
}

std::optional<std::uint32_t> FileSystemEventQueue::takeEvent() {
    std::lock_guard lock(_mutex);
    if (_pending.empty()) {
        return std::nullopt;
    }
    char byte;
    // One byte in the pipe stands for each waiting event.
    (void)!::read(_readDescriptor, &byte, 1);
    const std::uint32_t flags = _pending.front();
    _pending.pop_front();
    return flags;
}

void FileSystemEventQueue::_deliver(std::uint32_t flags) {
    std::lock_guard lock(_mutex);
    const std::uint32_t watched = flags & _filter;
    if (watched == 0) {
        return;
    }
    const char byte = 1;
    if (::write(_writeDescriptor, &byte, 1) == 1) {
        _pending.push_back(watched);
    }
}

void FileSystemEventQueue::post(std::uint32_t flags) {
    std::vector<std::shared_ptr<FileSystemEventQueue>> receivers;
    {
        auto& all = queues();
        std::lock_guard lock(all.mutex);
        for (const auto& weak : all.queues) {
            if (auto queue = weak.lock()) {
                receivers.push_back(std::move(queue));
            }
        }
    }
    for (const auto& queue : receivers) {
        queue->_deliver(flags);
    }
}

void FileSystemEventQueue::failNextCreations(int count) {
    auto& all = queues();
    std::lock_guard lock(all.mutex);
    all.failingCreations = std::max(count, 0);
}
