/*
 * Gives a server's Unix socket a place in the file system, even when the wanted path is too long
 * for a socket address. A short path is bound directly; for a long one the socket goes into a new
 * private folder and a symbolic link at the wanted path leads to it. Clients go the same way,
 * reading the link when the path does not fit. Binding first clears what an ended server left, but
 * refuses when a server answers or something else is there. The returned object owns the socket
 * file, folder and link, and removes them when it is destroyed.
 */
#include "connections/LocalSocketPlace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A socket's own folder: this, then six characters mkdtemp chooses.
constexpr std::string_view kFolderPrefix = "kestrine-";
constexpr std::string_view kFolderTemplate = "kestrine-XXXXXX";

std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, because the last byte is kept for the terminating zero that the
    // cleared structure supplies. Where `sun_path` has 108 bytes, the longest path is 107.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

// To be called straight after the failing call, while `errno` still belongs to it.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// "/run/a.sock" gives "/run", "/a.sock" gives "/", and a bare "a.sock" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> linkTarget(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    // readlink cuts a long target short without saying so, so a completely filled buffer counts as
    // a failure. It adds no terminating zero either, hence the explicit length below.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
        return std::nullopt;
    }
    return std::string(target, static_cast<std::size_t>(length));
}

// Tests the shape of the name only: the prefix and a total of 15 characters. Cleanup relies on it
// to leave folders of other names in place.
bool isOwnFolder(const std::string& folder) {
    const std::string name = nameOf(folder);
    return name.size() == kFolderTemplate.size() && name.starts_with(kFolderPrefix);
}

int connectTo(const sockaddr_un& address, int type) {
    const int descriptor = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return -1;
    }
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may overwrite `errno`, and callers want the reason connect failed.
        const int saved = errno;
        ::close(descriptor);
        errno = saved;
        return -1;
    }
    return descriptor;
}

// Whether a live server of `type` answers at the address of `path`.
bool answers(const std::string& path, int type) {
    // The type must be the server's own, since a connection of another type fails even when the
    // server is alive.
    const std::optional<sockaddr_un> address = addressOf(path);
    const int probe = address ? connectTo(*address, type) : -1;
    if (probe < 0) {
        return false;
    }
    ::close(probe);
    return true;
}

// Where a socket's own folder may be made, in order: the user's runtime
// folder, the temporary folder the environment names, the system's.
std::vector<std::string> shortFolderParents() {
    std::vector<std::string> parents;
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        // A relative value is skipped: the folder's path ends up in a symbolic link, where it
        // would be read from the link's own folder.
        if (const char* value = std::getenv(variable); value && value[0] == '/') {
            parents.emplace_back(value);
        }
    }
    parents.emplace_back("/tmp");
    return parents;
}

// A new folder (mode 0700) in which a socket named `name` has a path that fits in an address.
std::optional<std::string> makeOwnFolder(const std::string& name, std::string& error) {
    // Stands if every parent is passed over as too long; a parent that fails for another reason
    // replaces it.
    error = "no folder with a path short enough for the socket " + name + " could be made";
    for (const std::string& parent : shortFolderParents()) {
        std::string folder = (parent.ends_with('/') ? parent : parent + "/") + std::string(kFolderTemplate);
        // The 1 is for the slash between folder and name. Under "/tmp" the folder takes 20 bytes,
        // so a 10-byte name makes a path of 31.
        if (folder.size() + 1 + name.size() >= sizeof(sockaddr_un::sun_path)) {
            continue;
        }
        // The mode is the owner's whatever the umask (a server may narrow it while it binds).
        if (::mkdtemp(folder.data()) && ::chmod(folder.c_str(), 0700) == 0) {
            return folder;
        }
        error = systemError("cannot make a folder for the socket " + name + " in " + parent);
    }
    return std::nullopt;
}

// Removes the link at `path` with the socket and folder it leads to; false,
// leaving everything, when it is no link to a socket in a folder of its own
// (or to nothing).
bool removeLinkToOwnFolder(const std::string& path) {
    const std::optional<std::string> target = linkTarget(path);
    if (!target) {
        return false;
    }
    const std::string folder = folderOf(*target);
    struct stat status {};
    // Only a missing target counts as gone. If lstat fails for another reason, `status` is still
    // all zero, does not pass as a socket, and the link is left alone.
    const bool gone = ::lstat(target->c_str(), &status) != 0 && errno == ENOENT;
    if (!gone && !(S_ISSOCK(status.st_mode) && isOwnFolder(folder))) {
        return false;
    }
    if (!gone) {
        ::unlink(target->c_str());
    }
    // rmdir removes only an empty folder, so one that holds anything else stays.
    if (isOwnFolder(folder)) {
        ::rmdir(folder.c_str());
    }
    ::unlink(path.c_str());
    return true;
}

// Clears what a server that has ended left at `path`.
std::optional<LocalSocketPlace::BindError> clearLeftover(const std::string& path, int type) {
    using Refusal = LocalSocketPlace::Refusal;
    struct stat status {};
    // lstat looks at the link itself; stat would follow it and hide that the path is a link.
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return LocalSocketPlace::BindError{Refusal::Failed, systemError("cannot look at " + path)};
    }
    if (S_ISSOCK(status.st_mode)) {
        // A socket file outlives its server, so only a connection attempt tells a live one from a
        // leftover.
        if (answers(path, type)) {
            return LocalSocketPlace::BindError{Refusal::Served, "a server answers at " + path};
        }
        if (::unlink(path.c_str()) != 0) {
            return LocalSocketPlace::BindError{Refusal::Failed,
                                               systemError("cannot remove the old socket " + path)};
        }
        return std::nullopt;
    }
    if (S_ISLNK(status.st_mode)) {
        const std::optional<std::string> target = linkTarget(path);
        // Probes the target rather than `path`, which may be too long for an address.
        if (target && answers(*target, type)) {
            return LocalSocketPlace::BindError{Refusal::Served, "a server answers at " + path};
        }
        if (removeLinkToOwnFolder(path)) {
            return std::nullopt;
        }
    }
    return LocalSocketPlace::BindError{Refusal::InTheWay, path + " is in the way and is not a socket"};
}

} // namespace

std::optional<sockaddr_un> LocalSocketPlace::addressForConnecting(const std::string& path,
                                                                  std::string& error) {
    // A path that fits is used as it is, and the system follows any link there when connecting.
    if (std::optional<sockaddr_un> address = addressOf(path)) {
        return address;
    }
    const std::optional<std::string> target = linkTarget(path);
    std::optional<sockaddr_un> address = target ? addressOf(*target) : std::nullopt;
    if (!address) {
        error = "the socket path " + path + " is " + std::to_string(path.size()) +
                " bytes long, more than an address holds (" +
                std::to_string(sizeof(sockaddr_un::sun_path) - 1) + "), and is no link to a shorter one";
    }
    return address;
}

// Returns a connected descriptor that the caller must close, or -1 with `errno` set.
int LocalSocketPlace::connect(const std::string& path, int type) {
    std::string error;
    const std::optional<sockaddr_un> address = addressForConnecting(path, error);
    if (!address) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return connectTo(*address, type);
}

std::optional<LocalSocketPlace> LocalSocketPlace::bind(int socket, int type, const std::string& path,
                                                       BindError& error) {
    // Must come before binding, because bind fails when anything already exists at the path.
    if (std::optional<BindError> leftover = clearLeftover(path, type)) {
        error = std::move(*leftover);
        return std::nullopt;
    }
    const auto bindAt = [socket](const sockaddr_un& address) {
        return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    };
    if (const std::optional<sockaddr_un> address = addressOf(path)) {
        if (!bindAt(*address)) {
            error = {Refusal::Failed, systemError("cannot bind a socket at " + path)};
            return std::nullopt;
        }
        return LocalSocketPlace(path, path, {});
    }
    // makeOwnFolder has already written the message, so only the kind of refusal is set on
    // failure.
    std::optional<std::string> folder = makeOwnFolder(nameOf(path), error.message);
    if (!folder) {
        error.refusal = Refusal::Failed;
        return std::nullopt;
    }
    const std::string bound = *folder + "/" + nameOf(path);
    // The address surely exists here: makeOwnFolder accepted the folder only after checking that
    // this name fits in it.
    if (!bindAt(*addressOf(bound))) {
        error = {Refusal::Failed, systemError("cannot bind a socket at " + bound)};
        ::rmdir(folder->c_str());
        return std::nullopt;
    }
    // The link is made last, so it never leads to a socket that is not yet bound. If it fails, the
    // socket goes before the folder, which must be empty to be removed.
    if (::symlink(bound.c_str(), path.c_str()) != 0) {
        error = {Refusal::Failed, systemError("cannot link " + path + " to the socket at " + bound)};
        ::unlink(bound.c_str());
        ::rmdir(folder->c_str());
        return std::nullopt;
    }
    return LocalSocketPlace(path, bound, std::move(*folder));
}

// Does not probe for a live server, so the caller must know that the one behind the link has
// ended. Anything other than a link is left untouched.
void LocalSocketPlace::removeLeftLink(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        removeLinkToOwnFolder(path);
    }
}

LocalSocketPlace::LocalSocketPlace(std::string path, std::string boundPath, std::string folder)
    : _path(std::move(path)), _boundPath(std::move(boundPath)), _folder(std::move(folder)) {
    // Device and inode identify this very socket file, so that _release can tell it from a later
    // one at the same path.
    struct stat status {};
    if (::lstat(_boundPath.c_str(), &status) == 0) {
        _device = status.st_dev;
        _inode = status.st_ino;
    }
}

// The source is left with an empty `_boundPath`, which makes its own _release do nothing;
// otherwise its destructor would remove the files now owned here.
LocalSocketPlace::LocalSocketPlace(LocalSocketPlace&& other) noexcept
    : _path(std::exchange(other._path, {})), _boundPath(std::exchange(other._boundPath, {})),
      _folder(std::exchange(other._folder, {})), _device(other._device), _inode(other._inode) {}

LocalSocketPlace& LocalSocketPlace::operator=(LocalSocketPlace&& other) noexcept {
    if (this != &other) {
        // The place held so far is given up first, or its files would be left behind with no
        // owner.
        _release();
        _path = std::exchange(other._path, {});
        _boundPath = std::exchange(other._boundPath, {});
        _folder = std::exchange(other._folder, {});
        _device = other._device;
        _inode = other._inode;
    }
    return *this;
}

LocalSocketPlace::~LocalSocketPlace() {
    _release();
}

void LocalSocketPlace::_release() {
    // Nothing is owned after a move or an earlier release.
    if (_boundPath.empty()) {
        return;
    }
    // Only what is still this server's: another may have taken the path meanwhile.
    struct stat status {};
    if (::lstat(_boundPath.c_str(), &status) == 0 && status.st_dev == _device && status.st_ino == _inode) {
        ::unlink(_boundPath.c_str());
    }
    if (!_folder.empty()) {
        ::rmdir(_folder.c_str());
        // The link goes only if it still leads to this socket; a missing or redirected link
        // compares unequal and is left.
        if (linkTarget(_path) == _boundPath) {
            ::unlink(_path.c_str());
        }
    }
    _path.clear();
    _boundPath.clear();
    _folder.clear();
}
