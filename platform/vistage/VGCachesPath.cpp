/*
 * Joins the caches folder onto an application's data container path, stopping early when that path
 * is empty.
 */
#include "vistage/VGCachesPath.h"

#include "foundation/FileManager.h"
#include "welkin/WKApplicationInfo.h"

std::string VGCachesPathForApplicationInfo(const WKApplicationInfo& info) {
    if (info.dataContainerPath().empty()) {
        return {};
    }
    return FileManager::join(FileManager::join(info.dataContainerPath(), "Library"), "Caches");
}
