/*
 * Tests candidate paths on disk one after another and returns the first that is a directory.
 * Nothing is kept between calls, so path() reads the environment and the file system anew each
 * time.
 */
#include "foundation/ResourceDirectory.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"

#include <cstdlib>
#include <filesystem>

namespace {

Logger& logResources() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.foundation", "Resources");
    return logger;
}

// An empty variable counts as unset, so KS_RESOURCES_DIR="" lets the search go on. The name is
// copied because getenv needs a terminating null, which a string_view does not promise.
const char* environmentValue(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value && *value ? value : nullptr;
}

std::optional<std::filesystem::path> executablePath() {
    std::error_code error;
    // The error_code form reports failure without throwing, so where this link cannot be read the
    // search goes on to the build-time folder.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return executable;
}

std::optional<std::string> aboveExecutable(const std::filesystem::path& executable) {
    for (std::filesystem::path folder = executable.parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        std::string candidate =
            FileManager::join(folder.string(), std::string(ResourceDirectory::kFolderName));
        if (FileManager::isDirectory(candidate)) {
            return candidate;
        }
        // The parent of "/" is "/" itself, so without this break a search that finds nothing would
        // never end.
        if (folder == folder.root_path()) {
            break;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ResourceDirectory::path() {
    if (const char* configured = environmentValue(kEnvironmentVariable)) {
        if (FileManager::isDirectory(configured)) {
            return std::string(configured);
        }
        logResources().error("%{public}@ names no folder: %{public}@", kEnvironmentVariable, configured);
        return std::nullopt;
    }
    if (const char* source = environmentValue(kSourceEnvironmentVariable)) {
        std::string candidate = FileManager::join(source, std::string(kFolderName));
        if (FileManager::isDirectory(candidate)) {
            return candidate;
        }
    }
    std::optional<std::filesystem::path> executable = executablePath();
    if (executable) {
        if (std::optional<std::string> found = aboveExecutable(*executable)) {
            return found;
        }
        // The ".." parts are folded by text alone: from "/usr/bin", a value such as
        // "../share/kestrine/resources" gives "/usr/share/kestrine/resources".
        const std::string installed =
            (executable->parent_path() / KS_INSTALLED_RESOURCES_FROM_BINDIR).lexically_normal().string();
        if (FileManager::isDirectory(installed)) {
            return installed;
        }
    }
    if (FileManager::isDirectory(KS_BUILD_SOURCE_RESOURCES_DIR)) {
        return std::string(KS_BUILD_SOURCE_RESOURCES_DIR);
    }
    return std::nullopt;
}

std::string ResourceDirectory::missingAdvice() {
    return "set " + std::string(kEnvironmentVariable) +
           " to the folder that holds the program's resources (devices/, fonts/)";
}
