#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TKPixelBuffer;

// The device's photo library: the camera roll, a folder of PNG pictures under
// the home directory ("Media/DCIM"), numbered in the order saved. A singleton
// of the registry; main thread only.
class SimulatedPhotoLibrary final : public Object {
public:
    static std::shared_ptr<SimulatedPhotoLibrary> sharedInstance();

    // <home>/Media/DCIM
    static std::string cameraRollDirectory();
    // Saves the pixels as the next picture; its path, or none (logged) when
    // it cannot be written.
    std::optional<std::string> saveImage(const TKPixelBuffer& pixels);
    // The pictures saved so far, oldest first.
    std::vector<std::string> savedImagePaths() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _saved;
    std::uint64_t _nextNumber = 1;
};
