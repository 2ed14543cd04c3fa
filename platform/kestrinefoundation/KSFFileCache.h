#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class Logger;

// The log of the file caches ("FileCache").
Logger& KSFLogFileCache();

// One file of a cache, as it lies in the cache's folder.
class KSFFileCacheFile final : public Object {
public:
    explicit KSFFileCacheFile(std::string path) : _path(std::move(path)) {}

    const std::string& path() const { return _path; }
    // A plain file (a link, a folder or a missing file is not one).
    bool isRegularFile() const;
    // The bytes of a regular file, read as a wallpaper's (without following a
    // link in its place); none otherwise.
    std::optional<std::vector<std::uint8_t>> regularFileContents() const;

    std::string description() const override;

private:
    std::string _path;
};

// The files of a cache in one folder, each under a name made from its
// identifier (a digest: identifiers never become paths).
class KSFFileCacheFileStore final : public Object {
public:
    struct Entry {
        std::string identifier;
        std::uint64_t size = 0;
        Date created;
        Date lastAccess;
    };

    explicit KSFFileCacheFileStore(std::string folder) : _folder(std::move(folder)) {}

    const std::string& folder() const { return _folder; }
    std::string pathForIdentifier(const std::string& identifier) const;
    // The file stored for the identifier, or none.
    std::shared_ptr<KSFFileCacheFile> fileForIdentifier(const std::string& identifier) const;
    // Writes the bytes atomically; an error text on failure.
    std::optional<std::string> storeDataForIdentifier(const std::vector<std::uint8_t>& data,
                                                      const std::string& identifier);
    void removeFileForIdentifier(const std::string& identifier);

private:
    std::string _folder;
};

// Brings the file of an identifier (a URL) into the cache when it is not
// there. Only "file" and "https" addresses are fetched; any other is refused
// with a line in the log. A failed fetch is not tried again before the next
// retry interval (the last one repeats).
class KSFFileCacheURLFaultHandler final : public Object {
public:
    using Completion = std::function<void(std::optional<std::vector<std::uint8_t>> data, std::string error)>;
    // Fetches an https address; the platform has no network of its own, so
    // without a loader such addresses fail.
    using Loader = std::function<void(const std::string& url, Completion completion)>;

    explicit KSFFileCacheURLFaultHandler(std::vector<double> retryIntervals);

    const std::vector<double>& retryIntervals() const { return _retryIntervals; }
    void setHTTPSLoader(Loader loader) { _httpsLoader = std::move(loader); }
    // The scheme of a URL ("file", "https"), lower-cased; empty when it has none.
    static std::string schemeOfURL(const std::string& url);
    // Whether the address may be fetched at all.
    static bool isSupportedURL(const std::string& url);

    // Fetches the identifier's bytes; the completion runs once, on the thread
    // that fetched (at once for a refused or waiting address).
    void faultIdentifier(const std::string& identifier, const Completion& completion);

private:
    struct Failures {
        std::size_t count = 0;
        double retryAfter = 0; // media time
    };
    void _noteResult(const std::string& identifier, bool succeeded);

    std::vector<double> _retryIntervals;
    Loader _httpsLoader;
    std::mutex _mutex;
    std::map<std::string, Failures> _failures;
};

// A cache of files by identifier, in a folder: a missing file is fetched by
// the fault handler and kept. The cache holds at most `maximumSize` bytes and
// `maximumFileCount` files, dropping the least recently used first, and drops
// a file `maximumAge` seconds after its last use or `maximumLifetime` seconds
// after it was made. Any thread.
class KSFFileCache final : public Object {
public:
    struct Limits {
        std::uint64_t maximumSize = 0;
        std::size_t maximumFileCount = 0;
        double maximumAge = 0;
        double maximumLifetime = 0;
    };
    using Completion = std::function<void(std::shared_ptr<KSFFileCacheFile> file)>;

    KSFFileCache(std::shared_ptr<KSFFileCacheFileStore> store,
                 std::shared_ptr<KSFFileCacheURLFaultHandler> faultHandler, Limits limits);

    const std::shared_ptr<KSFFileCacheFileStore>& store() const { return _store; }
    const std::shared_ptr<KSFFileCacheURLFaultHandler>& faultHandler() const { return _faultHandler; }
    const Limits& limits() const { return _limits; }

    // The identifier's file, fetched when it is not cached; none when it
    // cannot be had. The completion runs once, on any thread.
    void loadFileWithIdentifier(const std::string& identifier, const Completion& completion);
    std::size_t fileCount() const;
    std::uint64_t totalSize() const;

    std::string description() const override;

private:
    void _evict();

    std::shared_ptr<KSFFileCacheFileStore> _store;
    std::shared_ptr<KSFFileCacheURLFaultHandler> _faultHandler;
    Limits _limits;
    mutable std::mutex _mutex;
    std::map<std::string, KSFFileCacheFileStore::Entry> _entries;
};
