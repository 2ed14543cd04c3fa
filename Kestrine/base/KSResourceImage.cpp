#include "base/KSResourceImage.h"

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
    const std::string path =
        FileManager::join(FileManager::join(*resources, std::string(folder)), std::string(name) + ".png");
    return FileManager::fileExists(path) ? TKImage::imageWithContentsOfFile(path) : nullptr;
}
