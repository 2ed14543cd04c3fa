/*
 * Serves files by identifier from a folder, fetching those it has no entry for. A load first looks
 * in the in-memory index; on a miss the fault handler brings the bytes, the store writes them
 * under a digest name, the index gains an entry, and eviction runs before the caller gets the
 * file. The cache's mutex guards the index, while the handler's own mutex guards its record of
 * failures. Both hand asynchronous work only weak pointers to themselves, so a pending fetch does
 * not keep them alive.
 */
#include "kestrinefoundation/KSFFileCache.h"

#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/Logger.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstring>

Logger& KSFLogFileCache() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.KestrineFoundation", "FileCache");
    return logger;
}

bool KSFFileCacheFile::isRegularFile() const {
    return FileManager::isPlainFile(_path);
}

std::optional<std::vector<std::uint8_t>> KSFFileCacheFile::regularFileContents() const {
    return FileManager::readFile(_path, StoredFileKind::Wallpaper);
}

std::string KSFFileCacheFile::description() const { return "<KSFFileCacheFile: " + _path + ">"; }

// Storing, lookup and removal agree on a file because they all derive its path here. The 32 bytes
// of the SHA-256 digest become 64 lower-case hex digits, high half first: a byte 0x3f adds "3f".
std::string KSFFileCacheFileStore::pathForIdentifier(const std::string& identifier) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(identifier.data(), identifier.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (unsigned int i = 0; i < length; ++i) {
        name += kHex[digest[i] >> 4];
        name += kHex[digest[i] & 15];
    }
    return FileManager::join(_folder, name);
}

std::shared_ptr<KSFFileCacheFile> KSFFileCacheFileStore::fileForIdentifier(const std::string& identifier) const {
    auto file = std::make_shared<KSFFileCacheFile>(pathForIdentifier(identifier));
    // Tests only that something exists at the path; whether it is a regular file is asked of the
    // returned object.
    return FileManager::fileExists(file->path()) ? file : nullptr;
}

std::optional<std::string> KSFFileCacheFileStore::storeDataForIdentifier(const std::vector<std::uint8_t>& data,
                                                                         const std::string& identifier) {
    // The result is an error text, so an empty optional means success.
    return FileManager::writeAtomically(pathForIdentifier(identifier), data);
}

void KSFFileCacheFileStore::removeFileForIdentifier(const std::string& identifier) {
    FileManager::removeItem(pathForIdentifier(identifier));
}

KSFFileCacheURLFaultHandler::KSFFileCacheURLFaultHandler(std::vector<double> retryIntervals)
    : _retryIntervals(std::move(retryIntervals)) {}

std::string KSFFileCacheURLFaultHandler::schemeOfURL(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return std::string();
    std::string scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::string();
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::string();
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

bool KSFFileCacheURLFaultHandler::isSupportedURL(const std::string& url) {
    const std::string scheme = schemeOfURL(url);
    // Only a local, absolute path: "file:///...".
    if (scheme == "file") return url.compare(scheme.size(), 4, ":///") == 0;
    if (scheme == "https") return url.size() > 8 && url.compare(scheme.size(), 3, "://") == 0;
    return false;
}

// Takes the mutex itself, so it must be called without it. One success forgets all earlier
// failures of the identifier.
void KSFFileCacheURLFaultHandler::_noteResult(const std::string& identifier, bool succeeded) {
    std::lock_guard lock(_mutex);
    if (succeeded) {
        _failures.erase(identifier);
        return;
    }
    Failures& failures = _failures[identifier];
    // With intervals {10, 60} the first failure waits 10 seconds, the second 60, and the third
    // again 60, as the index stops at the last one. An empty list waits 0 seconds; testing for it
    // first also keeps size() - 1 from wrapping around.
    const double interval =
        _retryIntervals.empty() ? 0 : _retryIntervals[std::min(failures.count, _retryIntervals.size() - 1)];
    ++failures.count;
    failures.retryAfter = Clock::current().mediaTime() + interval;
}

// Checks the address, then the retry wait, and only then fetches. Refused and waiting calls do not
// go through _noteResult, so they neither add a failure nor lengthen the wait.
void KSFFileCacheURLFaultHandler::faultIdentifier(const std::string& identifier, const Completion& completion) {
    if (!isSupportedURL(identifier)) {
        KSFLogFileCache().error("Refusing to fetch %{private}@: only file and https addresses are fetched",
                                identifier);
        completion(std::nullopt, "unsupported address");
        return;
    }
    {
        std::lock_guard lock(_mutex);
        const auto found = _failures.find(identifier);
        if (found != _failures.end() && Clock::current().mediaTime() < found->second.retryAfter) {
            completion(std::nullopt, "waiting to retry");
            return;
        }
    }
    const std::weak_ptr<KSFFileCacheURLFaultHandler> weakSelf = sharedFromThis<KSFFileCacheURLFaultHandler>();
    // Both kinds of fetch end here, so that the result is noted before the caller hears of it. If
    // the handler is gone by then, the caller still gets the result and only the note is skipped.
    const auto finish = [weakSelf, identifier, completion](std::optional<std::vector<std::uint8_t>> data,
                                                           std::string error) {
        if (const auto self = weakSelf.lock()) self->_noteResult(identifier, data.has_value());
        completion(std::move(data), std::move(error));
    };
    if (schemeOfURL(identifier) == "file") {
        // "file://" then an absolute path; a link at the end of it is not followed.
        auto data = FileManager::readFile(identifier.substr(7), StoredFileKind::Wallpaper);
        // An optional that was moved from still holds a value, so the test of data works in
        // whichever order the arguments are evaluated.
        finish(std::move(data), data ? std::string() : std::string("not a readable regular file"));
        return;
    }
    if (!_httpsLoader) {
        // A missing loader counts as a failed fetch, so the next call may be told to wait even if
        // a loader has been set since.
        finish(std::nullopt, "no network loader");
        return;
    }
    _httpsLoader(identifier, finish);
}

KSFFileCache::KSFFileCache(std::shared_ptr<KSFFileCacheFileStore> store,
                           std::shared_ptr<KSFFileCacheURLFaultHandler> faultHandler, Limits limits)
    : _store(std::move(store)), _faultHandler(std::move(faultHandler)), _limits(limits) {}

void KSFFileCache::loadFileWithIdentifier(const std::string& identifier, const Completion& completion) {
    const Date now = Clock::current().now();
    std::shared_ptr<KSFFileCacheFile> cached;
    {
        std::lock_guard lock(_mutex);
        const auto found = _entries.find(identifier);
        if (found != _entries.end()) {
            // Either limit is enough to expire an entry, and both are strict: with a maximum age
            // of 60, a file last used exactly 60 seconds ago is still served.
            const bool expired = now.timeIntervalSinceDate(found->second.lastAccess) > _limits.maximumAge ||
                                 now.timeIntervalSinceDate(found->second.created) > _limits.maximumLifetime;
            if (expired) {
                _store->removeFileForIdentifier(identifier);
                _entries.erase(found);
            } else if ((cached = _store->fileForIdentifier(identifier))) {
                found->second.lastAccess = now;
            } else {
                // The file has gone from the folder behind the index, so the entry is dropped and
                // the load goes on as a miss.
                _entries.erase(found);
            }
        }
    }
    // The mutex is released by now, so a completion given a cached file may call the cache again
    // without deadlock.
    if (cached) {
        completion(cached);
        return;
    }
    if (!_faultHandler) {
        completion(nullptr);
        return;
    }
    const std::weak_ptr<KSFFileCache> weakSelf = sharedFromThis<KSFFileCache>();
    _faultHandler->faultIdentifier(identifier, [weakSelf, identifier, completion](
                                                   std::optional<std::vector<std::uint8_t>> data, std::string error) {
        const auto self = weakSelf.lock();
        if (!self || !data) {
            if (self) KSFLogFileCache().info("No file for %{private}@: %{public}@", identifier, error);
            completion(nullptr);
            return;
        }
        if (auto failure = self->_store->storeDataForIdentifier(*data, identifier)) {
            KSFLogFileCache().error("Could not keep %{private}@: %{public}@", identifier, *failure);
            completion(nullptr);
            return;
        }
        {
            std::lock_guard lock(self->_mutex);
            const Date stored = Clock::current().now();
            // A new file counts as used now, which puts it last in line for eviction. An entry
            // already there, as after two loads of one identifier at once, is replaced.
            self->_entries[identifier] = {identifier, data->size(), stored, stored};
            self->_evict();
        }
        // Looked up again because eviction may have removed the new file: one larger than the
        // whole size limit is dropped at once, and the caller gets none.
        completion(self->_store->fileForIdentifier(identifier));
    });
}

// The caller must hold the mutex. Expired entries go first, then the least recently used until
// both limits hold, and the index is rebuilt from what is left.
void KSFFileCache::_evict() {
    const Date now = Clock::current().now();
    std::vector<KSFFileCacheFileStore::Entry> kept;
    std::uint64_t total = 0;
    for (const auto& [identifier, entry] : _entries) {
        if (now.timeIntervalSinceDate(entry.lastAccess) > _limits.maximumAge ||
            now.timeIntervalSinceDate(entry.created) > _limits.maximumLifetime) {
            _store->removeFileForIdentifier(identifier);
            continue;
        }
        kept.push_back(entry);
        total += entry.size;
    }
    // The most recently used first; the oldest go while a limit is passed.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return a.lastAccess.timeIntervalSinceDate(b.lastAccess) > 0;
    });
    // With a size limit of 100 and files of 50, 40 and 30 bytes, newest first, the total of 120 is
    // too large; dropping the last leaves 90 and the loop stops.
    while (!kept.empty() && (kept.size() > _limits.maximumFileCount || total > _limits.maximumSize)) {
        total -= kept.back().size;
        _store->removeFileForIdentifier(kept.back().identifier);
        kept.pop_back();
    }
    _entries.clear();
    for (auto& entry : kept) _entries.emplace(entry.identifier, std::move(entry));
}

std::size_t KSFFileCache::fileCount() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

std::uint64_t KSFFileCache::totalSize() const {
    std::lock_guard lock(_mutex);
    std::uint64_t total = 0;
    for (const auto& [identifier, entry] : _entries) total += entry.size;
    return total;
}

std::string KSFFileCache::description() const {
    // fileCount takes the mutex, so this must not be called while it is held.
    return "<KSFFileCache " + _store->folder() + ": " + std::to_string(fileCount()) + " files>";
}
