#include "base/KSResourceImage.h"

#include "base/KSDeviceClass.h"

#include "foundation/FileManager.h"
#include "foundation/ResourceDirectory.h"
#include "graphics/TKImage.h"

#include <optional>
#include <string>

std::shared_ptr<TKImage> KSResourceImageNamed(std::string_view folder, std::string_view name) {
    const std::optional<std::string> resources = ResourceDirectory::path();
    if (!resources) {
        return nullptr;
    }
    const std::string base =
        FileManager::join(FileManager::join(*resources, std::string(folder)), std::string(name));
    if (const std::string tablet = base + "~tablet.png";
        KSDeviceIsTablet() && FileManager::fileExists(tablet)) {
        return TKImage::imageWithContentsOfFile(tablet, StoredFileKind::Resource);
    }
    const std::string path = base + ".png";
    return FileManager::fileExists(path) ? TKImage::imageWithContentsOfFile(path, StoredFileKind::Resource)
                                         : nullptr;
}
