#pragma once

#include "foundation/Date.h"
#include "foundation/StoredFileKind.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The file system as the platform sees it: the home directory (a setting of
// the program, a fresh temporary folder in every test) with its standard
// folders, the one reader of stored files, atomic writes, the "excluded from
// backup" mark and listings.
class FileManager {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Why a stored file gave no bytes.
    enum class ReadProblem {
        // Nothing is there, or a folder on the way to it is none (not
        // logged: the ordinary first start).
        Missing,
        // Something other than a plain file is there: a symbolic link, a
        // FIFO, a device, a socket or a folder.
        NotPlainFile,
        // It holds more than a file of its kind may.
        TooLarge,
        // The path would lead out of the folder it was to be read in.
        OutsideFolder,
        // The system would not open or read it.
        Unreadable,
    };
    struct ReadResult {
        std::optional<Bytes> bytes;
        // Set exactly when there are no bytes.
        std::optional<ReadProblem> problem;
        // What is wrong, with the path, for a log line or a refusal.
        std::string reason;
        explicit operator bool() const { return bytes.has_value(); }
    };

    struct Entry {
        std::string name;
        bool isDirectory = false;
        Date modificationDate;
    };

    // The home directory; defaults to $HOME. Set once by the program (--home)
    // and by the test harness for every test.
    static std::string homeDirectory();
    static void setHomeDirectory(const std::string& path);

    static std::string libraryDirectory();     // <home>/Library
    static std::string cachesDirectory();      // <home>/Library/Caches
    static std::string preferencesDirectory(); // <home>/Library/Preferences
    static std::string temporaryDirectory();   // <home>/tmp

    // Joins path components with exactly one slash between them.
    static std::string join(const std::string& a, const std::string& b);
    static std::string lastPathComponent(const std::string& path);
    static std::string deletingLastPathComponent(const std::string& path);

    // Whether anything is at `path`. A symbolic link counts as itself and is
    // not followed, so a link to nothing is there all the same.
    static bool fileExists(const std::string& path);
    // Whether a plain file is at `path`; a symbolic link, a FIFO, a device, a
    // socket or a folder is none. What to ask before taking a path as a file
    // to be read.
    static bool isPlainFile(const std::string& path);
    // Whether a folder is at `path`, or a symbolic link to one.
    static bool isDirectory(const std::string& path);

    // The one way a stored file is read: the whole of a plain file, never
    // through a symbolic link in its place, never waiting on a FIFO or a
    // device, and never more than StoredFileMaximumSize(kind) bytes. Every
    // refusal but a missing file is logged with the path and why.
    static ReadResult readStoredFile(const std::string& path, StoredFileKind kind);
    // The same for `relativePath` inside `folder` (a bundle, a device
    // profile), which it never leaves: a component that is "." or "..", or a
    // symbolic link anywhere below the folder, is refused.
    static ReadResult readStoredFileInFolder(const std::string& folder, const std::string& relativePath,
                                             StoredFileKind kind);
    // The bytes of readStoredFile, or nothing.
    static std::optional<Bytes> readFile(const std::string& path, StoredFileKind kind);
    // Whether an atomic write waits for the new file to reach the disk
    // before renaming it into place.
    enum class Sync {
        // It waits: after a crash of the machine the path holds the old file
        // or the whole new one. For everything the system reads back.
        BeforeRename,
        // It leaves the flush to the system: a reader still sees the old file
        // or the whole new one, but a crash of the machine soon after may
        // leave the new one empty. Only for files a person asked for and the
        // system never reads back (a screenshot).
        Skip,
    };
    // Who may read a file an atomic write makes.
    enum class Readers {
        // Everyone (mode 0644).
        Everyone,
        // Its owner alone (mode 0600), from the moment it is made: for what
        // stands guard over a secret.
        OwnerOnly,
    };
    // Writes to a temporary name beside `path`, flushes as `sync` says, then
    // renames into place, so a reader sees the old file or the new one,
    // never a part. Creates missing parent folders. Returns an error text on
    // failure.
    static std::optional<std::string> writeAtomically(const std::string& path, const Bytes& bytes,
                                                      Sync sync = Sync::BeforeRename,
                                                      Readers readers = Readers::Everyone);
    static std::optional<std::string> writeAtomically(const std::string& path, const std::string& text);
    // Writes `bytes` over the plain file already at `path`, from its start,
    // cuts it to their length and waits for them to reach the disk. It needs
    // no new room on the disk while the bytes fit in what the file already
    // takes, so it keeps what must be kept when an atomic write finds the
    // disk full; a crash during it may leave a part of the old and the new.
    // Returns an error text on failure.
    static std::optional<std::string> rewriteInPlace(const std::string& path, const Bytes& bytes);
    // Removes what atomic writes that were killed left behind: files inside
    // the home (symbolic links are not followed) named as writeAtomically
    // names its temporary files, "<name>.tmp-" and six letters or digits,
    // and last changed before this process started, so that no write of
    // this run is touched. Answers the paths removed.
    static std::vector<std::string> removeStaleTemporaryFiles();
    // Whether `name` is that of a temporary file of writeAtomically.
    static bool isTemporaryFileName(const std::string& name);
    static std::optional<std::string> createDirectory(const std::string& path, bool withIntermediates = true);
    // Removes a file or a whole folder; absent is not an error.
    static std::optional<std::string> removeItem(const std::string& path);
    static std::optional<std::string> moveItem(const std::string& from, const std::string& to);
    // Copies the plain file at `from` to `to`, which must not exist yet; a
    // symbolic link or anything but a plain file at `from` is refused.
    // Returns an error text on failure.
    static std::optional<std::string> copyItem(const std::string& from, const std::string& to);
    // Keeps a corrupt file aside as "<path>.corrupt-<n>" and answers that name.
    static std::optional<std::string> moveAside(const std::string& path);
    // Entries of a folder, sorted by name; empty when it cannot be read.
    static std::vector<Entry> contentsOfDirectory(const std::string& path);
    static std::optional<Date> modificationDate(const std::string& path);

    // The "excluded from backup" mark (an extended attribute, or a marker file
    // beside the item where the file system has none).
    static std::optional<std::string> setExcludedFromBackup(const std::string& path, bool excluded);
    static bool isExcludedFromBackup(const std::string& path);

private:
    friend class FileManagerTestApi;
    // Set by tests: writes that need room on the disk fail as on a full disk.
    static std::atomic<bool>& _simulatesFullDisk();
};
