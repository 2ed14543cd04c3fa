#include "RunFolder.h"

#include "ProgramLog.h"

#include "kestrine/protocol/KestrineHome.h"

#include "connections/LocalSocketPlace.h"

#include "foundation/FileManager.h"
#include "foundation/Logger.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFolderMode = 0700;

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

RunFolder::RunFolder(const std::string& home)
    : _home(home), _path(KestrineHome::runFolder(home)),
      _controlSocketPath(KestrineHome::controlSocketPath(home)) {}

std::optional<std::string> RunFolder::prepare() const {
    if (!FileManager::isDirectory(_home)) {
        if (std::optional<std::string> error = FileManager::createDirectory(_home)) {
            return "cannot make the home " + _home + ": " + *error;
        }
        ProgramLogLaunch().log("Made the home %{public}@", _home);
    }
    if (::mkdir(_path.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        return systemError("cannot make the run folder " + _path);
    }
    struct stat status {};
    if (::lstat(_path.c_str(), &status) != 0) {
        return systemError("cannot look at the run folder " + _path);
    }
    if (!S_ISDIR(status.st_mode)) {
        return "the run folder " + _path +
               " is not a folder (a link or a file is in its place): move it away";
    }
    if (status.st_uid != ::geteuid()) {
        return "the run folder " + _path + " belongs to user " + std::to_string(status.st_uid) +
               ", not to this user (" + std::to_string(::geteuid()) + "): kestrine will not use it";
    }
    if ((status.st_mode & 07777) != kFolderMode) {
        ProgramLogLaunch().error("The run folder %{public}@ had mode %o; narrowing it to %o", _path,
                                 static_cast<int>(status.st_mode & 07777), static_cast<int>(kFolderMode));
        if (::chmod(_path.c_str(), kFolderMode) != 0) {
            return systemError("cannot narrow the run folder " + _path + " to its owner");
        }
    }
    return std::nullopt;
}

std::optional<std::string> RunFolder::clear() const {
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(_path)) {
        const std::string path = FileManager::join(_path, entry.name);
        // A socket that a deep home keeps in a folder of its own goes with its link.
        LocalSocketPlace::removeLeftLink(path);
        if (std::optional<std::string> error = FileManager::removeItem(path)) {
            return "cannot empty the run folder " + _path + ": " + *error;
        }
    }
    return std::nullopt;
}
