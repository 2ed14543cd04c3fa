#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class PhotoLibrary;
class TKImage;

// Hands screenshots to the photo library's camera roll as PNG pictures and
// counts the saves the library has not yet finished. The library answers on
// its own queue, so the count is kept under a lock; everything else is main
// thread only.
class KSScreenshotPersistenceCoordinator final : public Object {
public:
    // While any save is unfinished.
    bool isSaving() const { return _isWritingSnapshot(); }

    // Starts saving one image, which must be given; the library chooses the
    // file's name and place.
    void saveScreenshot(const std::shared_ptr<TKImage>& image);

private:
    void _incrementWriteCount();
    // Never below zero.
    void _decrementWriteCount();

    mutable std::mutex _lock;
    std::uint64_t _screenshotWriteCount = 0;
    // Found on the first save, then kept.
    std::shared_ptr<PhotoLibrary> _photoLibrary;

    bool _isWritingSnapshot() const;
    // The library's answer for one save; its error is not looked at.
    void _finishedWritingScreenshotDidFinishSavingWithError(const std::shared_ptr<TKImage>& image,
                                                            const std::optional<std::string>& error);
};
