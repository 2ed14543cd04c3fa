/*
 * Starts camera roll saves and counts them until the library answers. saveScreenshot raises the
 * count, the library's completion lowers it, and isSaving reads it from whichever thread asks.
 */
#include "backlight/KSScreenshotPersistenceCoordinator.h"

#include "foundation/InternalInconsistencyException.h"
#include "photos/PhotoLibrary.h"

#include <utility>

namespace {

constexpr const char* kScreenshotType = "public.png";
constexpr const char* kScreenshotExtension = "PNG";

} // namespace

bool KSScreenshotPersistenceCoordinator::_isWritingSnapshot() const {
    std::lock_guard lock(_lock);
    return _screenshotWriteCount != 0;
}

void KSScreenshotPersistenceCoordinator::saveScreenshot(const std::shared_ptr<TKImage>& image) {
    KS_PARAMETER_ASSERT(image != nullptr);
    // Raised before the hand-over, so that a quick answer finds its save already counted.
    _incrementWriteCount();
    if (!_photoLibrary) {
        _photoLibrary = PhotoLibrary::sharedInstance();
    }
    // The completion owns a reference, which keeps the coordinator alive while the library holds
    // the callback.
    auto self = sharedFromThis<KSScreenshotPersistenceCoordinator>();
    _photoLibrary->saveImageToCameraRollWithTypeExtensionCompletion(
        image, kScreenshotType, kScreenshotExtension,
        [self](const std::shared_ptr<TKImage>& saved, const std::optional<std::string>& error) {
            self->_finishedWritingScreenshotDidFinishSavingWithError(saved, error);
        });
}

void KSScreenshotPersistenceCoordinator::_finishedWritingScreenshotDidFinishSavingWithError(
    const std::shared_ptr<TKImage>&, const std::optional<std::string>&) {
    // A failed save counts as finished too; otherwise isSaving would stay true and block later
    // requests.
    _decrementWriteCount();
}

void KSScreenshotPersistenceCoordinator::_incrementWriteCount() {
    std::lock_guard lock(_lock);
    ++_screenshotWriteCount;
}

void KSScreenshotPersistenceCoordinator::_decrementWriteCount() {
    std::lock_guard lock(_lock);
    if (_screenshotWriteCount > 0) {
        --_screenshotWriteCount;
    }
}
