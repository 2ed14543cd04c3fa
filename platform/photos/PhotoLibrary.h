#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class DispatchQueue;
class TKImage;

// The device's photo library: the camera roll, a folder of pictures under the
// home directory ("Media/DCIM"), numbered in the order saved. Saving encodes
// and writes on the library's own serial queue, and the completion runs
// there. A singleton of the registry; safe from any thread.
class PhotoLibrary final : public Object {
public:
    // The image saved (nullptr when none was given) and the error, if any.
    using SaveCompletion =
        std::function<void(const std::shared_ptr<TKImage>& image, const std::optional<std::string>& error)>;

    static std::shared_ptr<PhotoLibrary> sharedInstance();

    PhotoLibrary();

    // <home>/Media/DCIM
    static std::string cameraRollDirectory();

    // Saves the image into the camera roll as the next picture, encoded by
    // its type ("public.png" or "public.jpeg"), the file named "IMG_0001."
    // and the extension; then the completion (if any) runs on the library's
    // queue. A missing image, another type, an extension that is not a plain
    // word or a failed write ends in an error (logged).
    void saveImageToCameraRollWithTypeExtensionCompletion(std::shared_ptr<TKImage> image, std::string type,
                                                          std::string extension, SaveCompletion completion);

    // The pictures saved so far, oldest first.
    std::vector<std::string> savedImagePaths() const;

    // A store demonstration unit starts each day without its visitors'
    // pictures: the camera roll is emptied on the library's queue (after the
    // saves asked for before), numbering starts again at 1, and then the
    // completion (if any) runs there.
    void cleanUpForStoreDemo(std::function<void()> completion = nullptr);

private:
    std::optional<std::string> _writeImage(const TKImage& image, const std::string& type,
                                           const std::string& extension);

    const std::shared_ptr<DispatchQueue> _queue;
    mutable std::mutex _mutex;
    std::vector<std::string> _saved;
    std::uint64_t _nextNumber = 1;
};
