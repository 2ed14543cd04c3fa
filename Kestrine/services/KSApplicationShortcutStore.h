#pragma once

#include "kestrineservices/KSSApplicationShortcutItem.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class DispatchQueue;

// The dynamic shortcut items of one application, kept in memory and in the
// binary property list "<bundle identifier>.plist" of the folder
// "ApplicationShortcuts" in the shell's library folder, with the shortcut
// version and the preferred languages of the time they were set. The file is
// read on first use and written on the store's own queue at most once per ten
// seconds of changes; a store with no items has no file. Safe from any thread.
class KSApplicationShortcutStore final : public Object {
public:
    using Items = std::vector<KSSApplicationShortcutItem>;
    using Languages = std::vector<std::string>;

    static constexpr const char* kStateLockName = "com.orvane.kestrine.ksapplicationshortcutstore";
    static constexpr const char* kSaveQueueLabel = "com.orvane.kestrine.ksapplicationshortcutstore.save";
    static constexpr const char* kItemsKey = "applicationShortcutItems";
    static constexpr const char* kVersionKey = "version";
    static constexpr const char* kLanguagesKey = "languages";
    // Larger data is never written.
    static constexpr std::size_t kMaximumDataLength = 20000000;
    // How long after a change its save runs.
    static constexpr double kSaveDelay = 10;

    // Deletes the folder and every file in it.
    static void clearStore();

    explicit KSApplicationShortcutStore(std::string bundleIdentifier);

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    std::string description() const override;

    // Each reads the file first when it has not been read.
    std::optional<Items> applicationShortcutItems();
    std::optional<Languages> languages();
    std::uint64_t version();

    // Replaces what the store holds and saves it ten seconds from now, unless
    // nothing differs. Refused (logged) while the file exists but cannot be
    // read, so that it is not overwritten.
    void setApplicationShortcutItemsWithLanguagesVersion(std::optional<Items> items,
                                                         std::optional<Languages> languages,
                                                         std::uint64_t version);
    // Forgets what was read: the next use reads the file again.
    void invalidateCache();
    // Saves now, on the save queue, and waits for it. Not from the save queue.
    void saveSynchronously();

    // The file's location; none without a bundle identifier.
    std::optional<std::string> _url() const;

private:
    void _stateLock_loadFromDiskIfNeeded();
    void _stateLock_markDirty();
    void _saveQueue_save();
    void _stateLock_setCache(std::optional<Items> items, std::optional<Languages> languages,
                             std::uint64_t version);

    const std::string _bundleIdentifier;
    std::mutex _stateLock;
    const std::shared_ptr<DispatchQueue> _saveQueue;
    std::optional<Items> _cachedApplicationShortcutItems;
    std::optional<Languages> _cachedLanguages;
    std::uint64_t _cachedVersion = 0;
    bool _isLoaded = false;
    bool _isDirty = false;

    friend class KSApplicationShortcutStoreTestApi;

    // The folder of every store's file.
    static std::string _storeURL();
};
