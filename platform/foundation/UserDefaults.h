#pragma once

#include "foundation/Executor.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UserDefaults;

// A running observation of some keys of a preference domain (see
// UserDefaults::observeKeys). The domain keeps it until invalidate().
class UserDefaultsObservation final : public Object {
public:
    UserDefaultsObservation(std::weak_ptr<UserDefaults> defaults, std::vector<std::string> keys,
                            std::shared_ptr<Executor> queue, std::function<void()> block);

    const std::vector<std::string>& keys() const { return _keys; }
    bool isValid() const { return _valid; }
    // Ends the observation; a run already queued does not call the block.
    void invalidate();

private:
    friend class UserDefaults;
    // Queues one run of the block unless one is queued and has not started yet.
    void schedule();

    std::weak_ptr<UserDefaults> _defaults;
    std::vector<std::string> _keys;
    std::shared_ptr<Executor> _queue;
    std::function<void()> _block;
    std::atomic<bool> _valid{true};
    std::atomic<bool> _pending{false};
};

// One preference domain: a dictionary of property-list values kept in
// "<home>/Library/Preferences/<domain>.plist" (binary), or, for the current
// host only, in "<home>/Library/Preferences/ByHost/<domain>.<host>.plist".
//
// Reads never fail: a key that is absent, or stored with another type, reads
// as the registered default when that has the type, else as 0, NO or absent.
// Every change is written at once (to a temporary file renamed into place, so
// an interrupted write leaves the old file whole); storing the value a key
// already holds is no change and writes nothing. A failed write is logged and
// retried by the next change or synchronize(). A file that cannot be read
// as a dictionary is logged and kept aside, and the domain starts from its
// defaults; a file that cannot be kept aside is left alone and not written.
//
// Observers of keys are told, on their queue, after a change of one of their
// keys' values. Changes that come while a run is still queued share that run,
// so the block reads the values of the latest change.
//
// Safe from any thread.
class UserDefaults : public Object {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // Whether values apply on any host or on this host only.
    enum class Host { Any, Current };

    // The "any application" domain, which holds system-wide preferences.
    static constexpr std::string_view kGlobalDomain = ".GlobalPreferences";

    // Posted in process, with a domain as object, when another process may
    // have changed that domain: the domain reads its file again (reloadFromDisk).
    static constexpr const char* kDidChangeNotification = "UserDefaultsDidChangeNotification";

    // The shared object of `domain`, made on first use (reading its file) and
    // kept until the singletons are reset. `domain` must be a valid name.
    static std::shared_ptr<UserDefaults> forDomain(std::string_view domain, Host host = Host::Any);
    // The "any application" scope: the global domain.
    static std::shared_ptr<UserDefaults> anyApplication(Host host = Host::Any);
    // A usable domain name: a file name, not "." or "..", without '/'.
    static bool isValidDomainName(std::string_view domain);
    // This machine's name for "ByHost" files (letters, digits and '-').
    static const std::string& currentHostIdentifier();

    UserDefaults(Passkey, std::string domain, Host host);

    const std::string& domain() const { return _domain; }
    Host host() const { return _host; }
    const std::string& path() const { return _path; }

    // Adds defaults (a dictionary) for keys that have no stored value; later
    // registrations of a key win.
    void registerDefaults(const Value& dictionary);

    // The stored value, else the registered default, else null.
    Value objectForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    // An array or dictionary value, or null.
    Value arrayForKey(std::string_view key) const;
    Value dictionaryForKey(std::string_view key) const;

    // Stores `value` (null removes the key). Refuses, with a logged error, a
    // value that cannot be stored in a property list; answers whether it stored.
    bool setObjectForKey(const Value& value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    // Writes changes whose writing failed; true when the file is up to date.
    bool synchronize();
    // Reads the file again (another process changed the domain) and tells the
    // observers of keys whose values changed.
    void reloadFromDisk();

    // Runs `block` on `queue` after changes of any of `keys`.
    std::shared_ptr<UserDefaultsObservation>
    observeKeys(std::vector<std::string> keys, std::shared_ptr<Executor> queue, std::function<void()> block);

private:
    friend class UserDefaultsObservation;
    using Observations = std::vector<std::shared_ptr<UserDefaultsObservation>>;

    // The stored value when `accepts` it, else the registered default when it does, else null.
    Value valueAccepted(std::string_view key, bool (*accepts)(const Value&)) const;
    void removeObservation(const UserDefaultsObservation* observation);

    // Called with the lock held.
    std::optional<Value> readFile();
    void writeBytes(const Value::Bytes& bytes);
    void writeStored();
    Observations observationsChangedFrom(const Value& oldStored, const Value& oldRegistered) const;

    static void schedule(const Observations& observations);

    const std::string _domain;
    const Host _host;
    const std::string _path;

    mutable std::mutex _mutex;
    Value _stored;     // always a dictionary
    Value _registered; // always a dictionary
    bool _dirty = false;
    // False while a file that could not be read or kept aside is in the way.
    bool _canWrite = true;
    Observations _observations;
};
