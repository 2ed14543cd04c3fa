/*
 * Writes pixel buffers as numbered PNG files into the camera roll and keeps their paths in memory.
 * The number advances and the path is listed only after a successful write, so a failed save
 * leaves no gap in the numbering.
 */
#include "simulator/SimulatedPhotoLibrary.h"

#include "toolkit/TKRenderer.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <cstdio>

namespace {

Logger& photoLibraryLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.simulator", "PhotoLibrary");
    return logger;
}

} // namespace

std::shared_ptr<SimulatedPhotoLibrary> SimulatedPhotoLibrary::sharedInstance() {
    return SharedInstance<SimulatedPhotoLibrary>::get(
        [] { return std::make_shared<SimulatedPhotoLibrary>(); });
}

std::string SimulatedPhotoLibrary::cameraRollDirectory() {
    return FileManager::join(FileManager::join(FileManager::homeDirectory(), "Media"), "DCIM");
}

std::optional<std::string> SimulatedPhotoLibrary::saveImage(const TKPixelBuffer& pixels) {
    const std::string directory = cameraRollDirectory();
    if (const auto error = FileManager::createDirectory(directory)) {
        photoLibraryLog().error("Cannot make the camera roll %@: %@", directory, *error);
        return std::nullopt;
    }
    // The lock covers naming, writing and counting together, so two saves cannot pick the same
    // number.
    std::lock_guard lock(_mutex);
    char name[32];
    // Four digits are the minimum: 1 gives IMG_0001.PNG and 12345 gives IMG_12345.PNG. Even a
    // 20-digit number makes 28 characters, which fits the buffer.
    std::snprintf(name, sizeof name, "IMG_%04llu.PNG", static_cast<unsigned long long>(_nextNumber));
    const std::string path = FileManager::join(directory, name);
    if (!TKRenderer::writePNG(pixels, path)) {
        return std::nullopt;
    }
    ++_nextNumber;
    _saved.push_back(path);
    return path;
}

std::vector<std::string> SimulatedPhotoLibrary::savedImagePaths() const {
    std::lock_guard lock(_mutex);
    return _saved;
}
