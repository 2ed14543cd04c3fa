#pragma once

#include "foundation/Object.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class Executor;

// Coordinates a reading of a file with the processes that write it (a
// document still being fetched from the cloud). The one who reads asks the
// coordinator; anyone may cancel it, and the read then ends with a
// cancellation. Safe from any thread.
class FileCoordinator final : public Object {
public:
    // Why a coordinated read did not happen.
    struct Error {
        static constexpr int kNoSuchFile = 260;
        static constexpr int kUserCancelled = 3072;
        int code = 0;
        std::string localizedFailureReason;
    };
    // With the URL to read, or the error.
    using Accessor = std::function<void(const std::string& url, const std::optional<Error>& error)>;

    void cancel();
    bool isCancelled() const { return _cancelled; }

    // Reads the file at the file URL ("file:///..."), on `queue`, once no
    // one writes it any more: a file being fetched (a progress published for
    // it, FileProgress) is read when its last progress ends. A cancel before
    // then, a URL that is not a file URL or a file that is not there ends it
    // with an error. The accessor runs once.
    void coordinateReadingItemAtURL(const std::string& url, const std::shared_ptr<Executor>& queue,
                                    Accessor accessor);

private:
    void _finishReading(const std::string& url);

    std::atomic<bool> _cancelled = false;
    std::mutex _mutex;
    Accessor _pendingAccessor;
};
