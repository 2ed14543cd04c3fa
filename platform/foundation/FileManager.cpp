/*
 * Does the platform's file work with POSIX calls and std::filesystem. Both stored-file readers end
 * in readOpened, which checks the opened descriptor and not the path, so what was checked is what
 * is read. Writes go through writeAll, either to a temporary file that is renamed over the target
 * or straight over the old bytes. The temporary names link writeAtomically to
 * removeStaleTemporaryFiles, which compares file times with the start of the process. The home
 * path is shared state behind a mutex, and the standard folders are worked out from it at each
 * call.
 */
#include "foundation/FileManager.h"

#include "foundation/Logger.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kExcludedAttribute = "user.kestrine.excluded-from-backup";
// An atomic write's temporary file is its file's name with this after it and
// mkstemp's six unique letters or digits.
constexpr std::string_view kTemporarySuffix = ".tmp-";
constexpr std::size_t kTemporaryUniqueLength = 6;

// When this process started, on the real clock that stamps files; taken when
// the library is loaded, before anything is written.
const Date& processStartDate() {
    static const Date start = Date::withTimeIntervalSince1970(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    return start;
}
// Forces the date to be taken at load. Without it the first call could come from
// removeStaleTemporaryFiles, and temporary files of this very run would count as older than the
// process.
[[maybe_unused]] const Date& processStartDateAtLoad = processStartDate();
// File times come from a coarse clock that may lag the precise one a little:
// a temporary file counts as stale only when it is older than this by more.
constexpr TimeInterval kFileTimeTolerance = 1.0;
constexpr const char* kExcludedMarkerSuffix = ".excluded-from-backup";

std::mutex& homeMutex() {
    static std::mutex mutex;
    return mutex;
}

// Call with homeMutex held, since the reference is to the shared string. An unset or empty HOME
// gives /tmp; the environment is read once, at the first call.
std::string& homeStorage() {
    static std::string home = [] {
        const char* env = std::getenv("HOME");
        return std::string(env && *env ? env : "/tmp");
    }();
    return home;
}

std::string errorText(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

Date toDate(const struct timespec& ts) {
    return Date::withTimeIntervalSince1970(static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9);
}

Logger& filesLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.foundation", "Files");
    return logger;
}

// Writes from the descriptor's offset. On a disk that is full (or simulated
// so) only what fits in the room the file already takes can be written.
std::optional<std::string> writeAll(int fd, const std::uint8_t* data, std::size_t length,
                                    const std::string& path, bool fullDisk) {
    // st_blocks counts units of 512 bytes, so a file with 8 of them has room for 4096 bytes: 4096
    // pass and 4097 fail. A fresh temporary file usually has none, so on a simulated full disk
    // only an empty write to it succeeds.
    struct stat st {};
    if (fullDisk && (::fstat(fd, &st) != 0 || length > static_cast<std::size_t>(st.st_blocks) * 512)) {
        return errorText("cannot write", path, ENOSPC);
    }
    while (length > 0) {
        // A write may take only part of the data, so the loop goes on from where it stopped. One
        // broken off by a signal before it wrote anything is repeated.
        ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errorText("cannot write", path, errno);
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

// Leaves bytes unset, which is what makes the result false as a bool. `why` need not name the
// path, since the reason and the log line both add it.
FileManager::ReadResult refusal(const std::string& path, StoredFileKind kind,
                                FileManager::ReadProblem problem, const std::string& why) {
    FileManager::ReadResult result;
    result.problem = problem;
    result.reason = path + ": " + why;
    if (problem != FileManager::ReadProblem::Missing) {
        filesLog().error("Not reading %{public}@ as %{public}@: %{public}@", path,
                         StoredFileKindDescription(kind), why);
    }
    return result;
}

// Nothing can be at a path whose open failed so.
bool isMissing(int openError) {
    // ENOTDIR means that a part of the path is no folder, as for a/b/c when a/b is a plain file.
    return openError == ENOENT || openError == ENOTDIR;
}

std::string_view kindOfSpecialFile(mode_t mode) {
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    return "no plain file";
}

std::string sizeText(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes";
}

// Reads `name` (relative to `directory`, or a path with AT_FDCWD) whole,
// `path` naming it in refusals. The open neither follows a symbolic link nor
// waits for a writer at a FIFO; what it opened is read only if it is a plain
// file within the limit of its kind.
FileManager::ReadResult readOpened(int directory, const std::string& name, const std::string& path,
                                   StoredFileKind kind) {
    using Problem = FileManager::ReadProblem;
    const std::size_t limit = StoredFileMaximumSize(kind);
    // O_NOCTTY keeps a terminal from becoming the process's controlling one, and O_CLOEXEC keeps
    // the descriptor out of programs it starts.
    const int fd =
        ::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved before fstatat can overwrite it. ELOOP can also mean too many links on
        // the way to the file, so the name itself is looked at before it is called a link.
        const int error = errno;
        struct stat st {};
        if (error == ELOOP && ::fstatat(directory, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode)) {
            return refusal(path, kind, Problem::NotPlainFile, "it is a symbolic link, which is not followed");
        }
        if (isMissing(error)) {
            return refusal(path, kind, Problem::Missing, "there is no such file");
        }
        return refusal(path, kind, Problem::Unreadable,
                       std::string("it cannot be opened: ") + std::strerror(error));
    }
    // The returns below all run this destructor, so no refusal leaks the descriptor.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return refusal(path, kind, Problem::Unreadable,
                       std::string("it cannot be looked at: ") + std::strerror(errno));
    }
    // A folder opens for reading without an error, so it is refused here and not at the open.
    if (!S_ISREG(st.st_mode)) {
        return refusal(path, kind, Problem::NotPlainFile,
                       "it is " + std::string(kindOfSpecialFile(st.st_mode)) + ", not a plain file");
    }
    const std::string most =
        "the " + sizeText(limit) + " " + std::string(StoredFileKindDescription(kind)) + " may hold";
    // Refuses by the stated size before anything is read, which also bounds the reserve below. A
    // file of exactly the limit passes, here and in the loop.
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        return refusal(path, kind, Problem::TooLarge,
                       "it holds " + sizeText(static_cast<std::uint64_t>(st.st_size)) + ", more than " +
                           most);
    }
    FileManager::Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return refusal(path, kind, Problem::Unreadable,
                           std::string("it cannot be read: ") + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        // A file that grows while it is read (or says it is empty, as the
        // system's own status files do) is still held to the limit.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            return refusal(path, kind, Problem::TooLarge, "it grew, while it was read, past " + most);
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    FileManager::ReadResult result;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace

// Answers a copy made under the lock, so a later setHomeDirectory does not change it in the
// caller's hands.
std::string FileManager::homeDirectory() {
    std::lock_guard lock(homeMutex());
    return homeStorage();
}

// Takes the path as it is, neither checked nor created. Paths already built from the old home stay
// as they were.
void FileManager::setHomeDirectory(const std::string& path) {
    std::lock_guard lock(homeMutex());
    homeStorage() = path;
}

std::string FileManager::libraryDirectory() {
    return join(homeDirectory(), "Library");
}

std::string FileManager::cachesDirectory() {
    return join(libraryDirectory(), "Caches");
}

std::string FileManager::preferencesDirectory() {
    return join(libraryDirectory(), "Preferences");
}

std::string FileManager::temporaryDirectory() {
    return join(homeDirectory(), "tmp");
}

// An empty side gives the other unchanged. Otherwise a slash is dropped or added as needed: "/a/"
// and "/b" give "/a/b", and so do "/a" and "b".
std::string FileManager::join(const std::string& a, const std::string& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    bool aSlash = a.back() == '/';
    bool bSlash = b.front() == '/';
    if (aSlash && bSlash) {
        return a + b.substr(1);
    }
    if (aSlash || bSlash) {
        return a + b;
    }
    return a + "/" + b;
}

// Trailing slashes do not count: "/a/b/" gives "b". The root gives "/" itself, and a name with no
// slash comes back whole.
std::string FileManager::lastPathComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    auto slash = trimmed.rfind('/');
    return slash == std::string::npos || trimmed == "/" ? trimmed : trimmed.substr(slash + 1);
}

// "/a/b/" gives "/a", "/a" gives "/", and a bare "a" gives an empty string, which writeAtomically
// takes to mean that there is no parent to create.
std::string FileManager::deletingLastPathComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    auto slash = trimmed.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

bool FileManager::fileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool FileManager::isPlainFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Follows links with stat, unlike the lstat of the two checks above, so createDirectory accepts a
// link to a folder as the folder.
bool FileManager::isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileManager::ReadResult FileManager::readStoredFile(const std::string& path, StoredFileKind kind) {
    return readOpened(AT_FDCWD, path, path, kind);
}

FileManager::ReadResult FileManager::readStoredFileInFolder(const std::string& folder,
                                                            const std::string& relativePath,
                                                            StoredFileKind kind) {
    const std::string path = join(folder, relativePath);
    std::vector<std::string> components;
    // The bound is <= so that the end after a slash still yields a component: "a/" splits into "a"
    // and "", and an empty path into a single "". So there is at least one component, and back()
    // below is valid.
    for (std::size_t start = 0; start <= relativePath.size();) {
        const std::size_t slash = std::min(relativePath.find('/', start), relativePath.size());
        components.push_back(relativePath.substr(start, slash - start));
        start = slash + 1;
    }
    for (const std::string& component : components) {
        // A zero byte would end the name early in c_str(), and the system would open another name
        // than the one checked. A leading slash gives an empty first component, so absolute paths
        // are refused too.
        if (component.empty() || component == "." || component == ".." ||
            component.find('\0') != std::string::npos) {
            return refusal(path, kind, ReadProblem::OutsideFolder, "its path would lead out of " + folder);
        }
    }
    // The folder itself may be reached through a symbolic link; links are refused only below it.
    int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        return refusal(path, kind, isMissing(errno) ? ReadProblem::Missing : ReadProblem::Unreadable,
                       errorText("cannot open", folder, errno));
    }
    // Goes down one folder at a time, each opened relative to the descriptor of the one before, so
    // a folder renamed or replaced meanwhile does not redirect the walk. For "a/b/c" the loop
    // opens a and b, and readOpened opens c.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const int inner =
            ::openat(directory, components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        struct stat st {};
        const bool link = inner < 0 &&
                          ::fstatat(directory, components[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(st.st_mode);
        ::close(directory);
        // The link is tested before the error, because opening a link with O_DIRECTORY and
        // O_NOFOLLOW can fail with ENOTDIR, which isMissing would take for a missing file.
        if (link) {
            return refusal(path, kind, ReadProblem::OutsideFolder,
                           "its folder " + components[i] + " is a symbolic link, which may lead out of " +
                               folder);
        }
        if (inner < 0) {
            return refusal(path, kind, isMissing(error) ? ReadProblem::Missing : ReadProblem::Unreadable,
                           errorText("cannot open", join(folder, components[i]), error));
        }
        // The parent is already closed, so one descriptor is held between rounds; the next round
        // closes this one, or the close after the read does.
        directory = inner;
    }
    ReadResult result = readOpened(directory, components.back(), path, kind);
    ::close(directory);
    return result;
}

std::optional<FileManager::Bytes> FileManager::readFile(const std::string& path, StoredFileKind kind) {
    return readStoredFile(path, kind).bytes;
}

std::optional<std::string> FileManager::writeAtomically(const std::string& path, const Bytes& bytes, Sync sync,
                                                        Readers readers) {
    std::string parent = deletingLastPathComponent(path);
    if (!parent.empty()) {
        if (auto error = createDirectory(parent)) {
            return error;
        }
    }
    // mkstemp needs the six X at the very end and writes its own characters over them in place.
    // The temporary file lies in the target's folder, so the rename stays within one file system.
    std::string temporary = path + std::string(kTemporarySuffix) + std::string(kTemporaryUniqueLength, 'X');
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return errorText("cannot create", temporary, errno);
    }
    // From here on a step runs only while error is empty, so the first failure is the one
    // reported, and the descriptor is closed either way.
    auto error = writeAll(fd, bytes.data(), bytes.size(), temporary, _simulatesFullDisk());
    if (!error && sync == Sync::BeforeRename && ::fsync(fd) != 0) {
        error = errorText("cannot flush", temporary, errno);
    }
    // The temporary file is made readable by its owner alone; only then may others be let in.
    if (!error && ::fchmod(fd, readers == Readers::OwnerOnly ? 0600 : 0644) != 0) {
        error = errorText("cannot set the mode of", temporary, errno);
    }
    ::close(fd);
    // The rename replaces a file at path in one step. If it or an earlier step fails, the old file
    // is untouched and the temporary one is removed below.
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errorText("cannot rename into place", path, errno);
    }
    if (error) {
        ::unlink(temporary.c_str());
    }
    return error;
}

// Takes the defaults of the other overload: flushed before the rename and readable by everyone.
std::optional<std::string> FileManager::writeAtomically(const std::string& path, const std::string& text) {
    return writeAtomically(path, Bytes(text.begin(), text.end()));
}

std::optional<std::string> FileManager::rewriteInPlace(const std::string& path, const Bytes& bytes) {
    // Without O_CREAT an absent file is an error, and without O_TRUNC the file keeps its blocks,
    // the room the new bytes are to go into.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errorText("cannot open", path, errno);
    }
    struct stat st {};
    std::optional<std::string> error;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot rewrite " + path + ": it is not a plain file";
    }
    if (!error) {
        error = writeAll(fd, bytes.data(), bytes.size(), path, _simulatesFullDisk());
    }
    // Cuts only after the write, to drop the rest of a longer old file: 4 bytes written over 10
    // leave 6 to cut.
    if (!error && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        error = errorText("cannot cut", path, errno);
    }
    if (!error && ::fsync(fd) != 0) {
        error = errorText("cannot flush", path, errno);
    }
    ::close(fd);
    return error;
}

// One flag for the process, handed out by reference; writeAtomically and rewriteInPlace read it at
// each call.
std::atomic<bool>& FileManager::_simulatesFullDisk() {
    static std::atomic<bool> full{false};
    return full;
}

bool FileManager::isTemporaryFileName(const std::string& name) {
    // The suffix is 11 characters, 5 of ".tmp-" and 6 unique ones, and a name must be longer than
    // that: "a.tmp-AbC123" with its 12 passes, ".tmp-AbC123" does not.
    const std::size_t suffix = kTemporarySuffix.size() + kTemporaryUniqueLength;
    if (name.size() <= suffix || name.compare(name.size() - suffix, kTemporarySuffix.size(), kTemporarySuffix) != 0) {
        return false;
    }
    return std::all_of(name.end() - kTemporaryUniqueLength, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> FileManager::removeStaleTemporaryFiles() {
    // For a process started at second 100 the cutoff is 99: a file changed at 98.9 is removed, one
    // changed at 99 or 99.5 stays.
    const Date cutoff = processStartDate().dateByAddingTimeInterval(-kFileTimeTolerance);
    std::vector<std::string> removed;
    std::error_code error;
    // The iterator neither follows symbolic links nor stops at a folder it may not read.
    fs::recursive_directory_iterator entries(homeDirectory(), fs::directory_options::skip_permission_denied, error);
    // A failed increment sets error and ends the walk; the paths removed until then are still
    // answered.
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        struct stat st {};
        // lstat looks at the entry itself, so a link or folder that bears a temporary name is left
        // alone.
        if (!isTemporaryFileName(entry.path().filename().string()) || ::lstat(entry.path().c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode) || !(toDate(st.st_mtim) < cutoff)) {
            continue;
        }
        if (::unlink(entry.path().c_str()) == 0) {
            removed.push_back(entry.path().string());
        }
    }
    return removed;
}

std::optional<std::string> FileManager::createDirectory(const std::string& path, bool withIntermediates) {
    std::error_code ec;
    if (withIntermediates) {
        fs::create_directories(path, ec);
    } else {
        fs::create_directory(path, ec);
    }
    // The error counts only if no folder is there afterwards, so one that another process made
    // meanwhile is a success.
    if (ec && !isDirectory(path)) {
        return "cannot create folder " + path + ": " + ec.message();
    }
    return std::nullopt;
}

// The marker file goes too, so that a later item of the same name is not taken as excluded from
// backup. When the removal fails, the marker stays.
std::optional<std::string> FileManager::removeItem(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        return "cannot remove " + path + ": " + ec.message();
    }
    ::unlink((path + kExcludedMarkerSuffix).c_str());
    return std::nullopt;
}

// A rename replaces a file already at `to`. It works only within one file system; across two it
// fails and `from` stays where it is.
std::optional<std::string> FileManager::moveItem(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return errorText("cannot move", from, errno);
    }
    return std::nullopt;
}

std::optional<std::string> FileManager::copyItem(const std::string& from, const std::string& to) {
    // Asked first because copy_file would follow a symbolic link. EINVAL stands for something that
    // is no plain file, ENOENT for nothing there.
    if (!isPlainFile(from)) {
        return errorText("cannot copy", from, fileExists(from) ? EINVAL : ENOENT);
    }
    std::error_code error;
    if (!fs::copy_file(from, to, fs::copy_options::none, error)) {
        return errorText("cannot copy", from, error.value());
    }
    return std::nullopt;
}

// Takes the first free number from 1 to 999: with ".corrupt-1" already there, the file becomes
// ".corrupt-2". Nothing is answered when all are taken or the move fails; a failed move does not
// try the next number.
std::optional<std::string> FileManager::moveAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        if (!fileExists(aside)) {
            if (moveItem(path, aside)) {
                return std::nullopt;
            }
            return aside;
        }
    }
    return std::nullopt;
}

std::vector<FileManager::Entry> FileManager::contentsOfDirectory(const std::string& path) {
    std::vector<Entry> entries;
    std::error_code ec;
    // A folder that cannot be opened gives an iterator already at its end, hence the empty list.
    for (const auto& item : fs::directory_iterator(path, ec)) {
        std::string name = item.path().filename().string();
        // Marker files belong to setExcludedFromBackup and are left out. A name that is nothing
        // but the suffix marks no item, so it is listed.
        if (name.size() > std::strlen(kExcludedMarkerSuffix) &&
            name.ends_with(kExcludedMarkerSuffix)) {
            continue;
        }
        Entry entry;
        entry.name = name;
        struct stat st {};
        // stat follows links, so a link to a folder is listed as a folder. When it fails, as for a
        // link to nothing, the entry is still listed, with its default values.
        if (::stat(item.path().c_str(), &st) == 0) {
            entry.isDirectory = S_ISDIR(st.st_mode);
            entry.modificationDate = toDate(st.st_mtim);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// Follows a symbolic link, so the date is that of its target.
std::optional<Date> FileManager::modificationDate(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return toDate(st.st_mtim);
}

// Setting the mark tries the attribute first and, whatever the reason it fails, writes the marker
// file instead. Clearing removes both, since either may hold the mark, and ignores failures
// because one that was not used is simply absent.
std::optional<std::string> FileManager::setExcludedFromBackup(const std::string& path, bool excluded) {
    if (!fileExists(path)) {
        return errorText("cannot mark", path, ENOENT);
    }
    std::string marker = path + kExcludedMarkerSuffix;
    if (excluded) {
        const char value = '1';
        if (::setxattr(path.c_str(), kExcludedAttribute, &value, 1, 0) == 0) {
            return std::nullopt;
        }
        if (auto error = writeAtomically(marker, Bytes{'1'})) {
            return error;
        }
        return std::nullopt;
    }
    ::removexattr(path.c_str(), kExcludedAttribute);
    ::unlink(marker.c_str());
    return std::nullopt;
}

bool FileManager::isExcludedFromBackup(const std::string& path) {
    char value = 0;
    // With room for one byte, getxattr answers 1 only for a one-byte value. A missing, empty or
    // longer one leaves the decision to the marker file, whose existence alone counts.
    if (::getxattr(path.c_str(), kExcludedAttribute, &value, 1) == 1) {
        return value == '1';
    }
    return fileExists(path + kExcludedMarkerSuffix);
}
