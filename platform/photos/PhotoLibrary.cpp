/*
 * Saves images as numbered files in a folder below the home directory, and can empty that folder
 * again. Saves and clean-ups go through one serial queue, so they run one at a time in the order
 * asked. The mutex also guards the list of saved paths and the next number, because
 * savedImagePaths reads the list without going through the queue. Inside, a failure travels as a
 * text and success as an empty optional.
 */
#include "photos/PhotoLibrary.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKImage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace {

constexpr double kJPEGQuality = 0.9;

Logger& photoLibraryLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.photos", "PhotoLibrary");
    return logger;
}

// A file extension names no folder: letters and digits only.
bool isPlainExtension(const std::string& extension) {
    // Refuses "", "../x" and "tar.gz", and anything above eight characters, so the extension
    // cannot change the folder. The characters are taken as unsigned because std::isalnum is
    // undefined for negative values.
    return !extension.empty() && extension.size() <= 8 &&
           std::all_of(extension.begin(), extension.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

std::shared_ptr<PhotoLibrary> PhotoLibrary::sharedInstance() {
    return SharedInstance<PhotoLibrary>::get([] { return std::make_shared<PhotoLibrary>(); });
}

PhotoLibrary::PhotoLibrary() : _queue(DispatchQueue::serial("com.orvane.photos.library")) {}

std::string PhotoLibrary::cameraRollDirectory() {
    return FileManager::join(FileManager::join(FileManager::homeDirectory(), "Media"), "DCIM");
}

void PhotoLibrary::saveImageToCameraRollWithTypeExtensionCompletion(std::shared_ptr<TKImage> image,
                                                                    std::string type, std::string extension,
                                                                    SaveCompletion completion) {
    // The block owns a reference to the library, which keeps it alive until the save is done.
    auto self = sharedFromThis<PhotoLibrary>();
    _queue->async([self, image = std::move(image), type = std::move(type), extension = std::move(extension),
                   completion = std::move(completion)] {
        std::optional<std::string> error;
        if (!image) {
            error = "no image was given";
        } else {
            error = self->_writeImage(*image, type, extension);
        }
        if (error) {
            photoLibraryLog().error("Cannot save the image to the camera roll: %@", *error);
        }
        // Called on the library's queue, after failures as well as successes; the error is empty
        // when the file was written. The image handed back is the one passed in, null included.
        if (completion) {
            completion(image, error);
        }
    });
}

std::optional<std::string> PhotoLibrary::_writeImage(const TKImage& image, const std::string& type,
                                                     const std::string& extension) {
    // Checked before encoding, so a bad extension costs no work and leaves no folder behind.
    // Extension and type are not compared with each other.
    if (!isPlainExtension(extension)) {
        return "the extension \"" + extension + "\" is not a plain word";
    }
    std::optional<TKImage::Bytes> data;
    if (type == "public.png") {
        data = image.pngData();
    } else if (type == "public.jpeg") {
        data = image.jpegData(kJPEGQuality);
    } else {
        return "the type \"" + type + "\" is not one the library stores";
    }
    if (!data) {
        return std::string("the image could not be encoded");
    }
    const std::string directory = cameraRollDirectory();
    if (const auto error = FileManager::createDirectory(directory)) {
        return "cannot make the camera roll " + directory + ": " + *error;
    }
    // Held from choosing the number to recording the path, so the two change together; a call to
    // savedImagePaths waits while the file is written.
    std::lock_guard lock(_mutex);
    char name[32];
    // Four digits is a minimum: 7 with "png" gives IMG_0007.png, and 12345 gives IMG_12345.png.
    // Even a 20-digit number fits in the 32 characters.
    std::snprintf(name, sizeof name, "IMG_%04llu.", static_cast<unsigned long long>(_nextNumber));
    const std::string path = FileManager::join(directory, name + extension);
    if (const auto error = FileManager::writeAtomically(path, *data)) {
        return *error;
    }
    // Reached only after a successful write, so a failed save uses up no number and the next one
    // tries the same name.
    ++_nextNumber;
    _saved.push_back(path);
    return std::nullopt;
}

std::vector<std::string> PhotoLibrary::savedImagePaths() const {
    std::lock_guard lock(_mutex);
    return _saved;
}

void PhotoLibrary::cleanUpForStoreDemo(std::function<void()> completion) {
    auto self = sharedFromThis<PhotoLibrary>();
    _queue->async([self, completion = std::move(completion)] {
        const std::string directory = cameraRollDirectory();
        // If removal fails, the list and the number stay as they were, so later saves go on
        // counting instead of starting over beside files that may remain.
        if (const auto error = FileManager::removeItem(directory)) {
            photoLibraryLog().error("Cannot empty the camera roll %@: %@", directory, *error);
        } else {
            std::lock_guard lock(self->_mutex);
            self->_saved.clear();
            // Numbering can start over because the folder is gone; the next save makes it again
            // and writes IMG_0001.
            self->_nextNumber = 1;
            photoLibraryLog().info("Emptied the camera roll for the store demonstration");
        }
        // Runs on the library's queue whether or not the removal worked; the caller is not told
        // which.
        if (completion) {
            completion();
        }
    });
}
