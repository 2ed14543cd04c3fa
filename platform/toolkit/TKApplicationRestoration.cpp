#include "toolkit/TKApplicationRestoration.h"

#include "foundation/FileManager.h"

bool TKApplicationCheckSavedRestorationState(const std::string& bundleIdentifier,
                                             const std::string& dataContainerPath, bool* hasSavedState) {
    if (!hasSavedState || bundleIdentifier.empty() || bundleIdentifier == "." || bundleIdentifier == ".." ||
        bundleIdentifier.find('/') != std::string::npos || dataContainerPath.empty() ||
        !FileManager::isDirectory(dataContainerPath)) {
        return false;
    }
    const std::string savedState = FileManager::join(
        FileManager::join(FileManager::join(dataContainerPath, "Library"), "Saved Application State"),
        bundleIdentifier + ".savedState");
    *hasSavedState = FileManager::isDirectory(savedState);
    return true;
}
