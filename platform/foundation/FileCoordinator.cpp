/*
 * Holds a read back until the file's progress has ended, then hands the accessor its URL or an
 * error. The accessor waits in _pendingAccessor, and cancel and _finishReading both take it out
 * under the mutex, so whichever comes first answers and the other finds nothing. Both call it with
 * the lock released.
 */
#include "foundation/FileCoordinator.h"

#include "foundation/Executor.h"
#include "foundation/FileManager.h"
#include "foundation/FileProgress.h"

#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kFileScheme = "file://";

} // namespace

void FileCoordinator::cancel() {
    _cancelled = true;
    Accessor accessor;
    {
        std::lock_guard lock(_mutex);
        accessor = std::exchange(_pendingAccessor, nullptr);
    }
    if (accessor) {
        accessor({}, Error{Error::kUserCancelled, "The operation was cancelled."});
    }
}

void FileCoordinator::coordinateReadingItemAtURL(const std::string& url, const std::shared_ptr<Executor>& queue,
                                                 Accessor accessor) {
    {
        std::lock_guard lock(_mutex);
        _pendingAccessor = [queue, accessor = std::move(accessor)](const std::string& read,
                                                                   const std::optional<Error>& error) {
            queue->async([accessor, read, error] { accessor(read, error); });
        };
    }
    // The accessor is stored before the flag is looked at, while cancel sets the flag before it
    // takes the accessor, so a cancel at the same moment is noticed by one side or the other.
    if (_cancelled) {
        cancel();
        return;
    }
    // The end handler holds self, which keeps the coordinator alive while it waits.
    const auto self = sharedFromThis<FileCoordinator>();
    if (!FileProgress::sharedInstance()->addEndHandlerForFileURL(url, [self, url] { self->_finishReading(url); })) {
        _finishReading(url);
    }
}

void FileCoordinator::_finishReading(const std::string& url) {
    Accessor accessor;
    {
        std::lock_guard lock(_mutex);
        accessor = std::exchange(_pendingAccessor, nullptr);
    }
    if (!accessor) {
        return;
    }
    if (!url.starts_with(kFileScheme)) {
        accessor({}, Error{Error::kNoSuchFile, "Not a file URL: " + url});
    } else if (!FileManager::fileExists(url.substr(kFileScheme.size()))) {
        accessor({}, Error{Error::kNoSuchFile, "The file " + url.substr(kFileScheme.size()) + " does not exist."});
    } else {
        accessor(url, std::nullopt);
    }
}
