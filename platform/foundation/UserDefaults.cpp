/*
 * Keeps one object per domain and host, with stored values that mirror a property-list file and
 * lie over registered defaults held only in memory. A change is made under the object's mutex,
 * written out as the whole domain, and compared with the old values to find the observations it
 * affects; their blocks are scheduled after the lock is released. Reading the file decides whether
 * it may be written over, and a dirty flag marks stored values that have not reached the disk. A
 * change notification for the object makes it reload.
 */
#include "foundation/UserDefaults.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <map>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::size_t kMaximumDomainNameLength = 128;

Logger& preferencesLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.foundation", "Preferences");
    return logger;
}

// The domain objects made so far; dropped with the other singletons.
struct UserDefaultsDomains {
    std::mutex mutex;
    // Holds strong references, so a domain's object lives at least as long as this registry.
    std::map<std::pair<std::string, UserDefaults::Host>, std::shared_ptr<UserDefaults>, std::less<>> domains;
};

// Domain "a.b" maps to "a.b.plist" in the preferences directory, or for the current host "mac-1"
// to "ByHost/a.b.mac-1.plist".
std::string pathFor(const std::string& domain, UserDefaults::Host host) {
    std::string preferences = FileManager::preferencesDirectory();
    if (host == UserDefaults::Host::Any) {
        return FileManager::join(preferences, domain + ".plist");
    }
    return FileManager::join(FileManager::join(preferences, "ByHost"),
                             domain + "." + UserDefaults::currentHostIdentifier() + ".plist");
}

// A stored value hides the registered one whatever its type, unlike in valueAccepted(), which
// passes over a value of the wrong type. The result refers into one of the arguments and must not
// outlive it.
const Value& effectiveValue(const Value& stored, const Value& registered, std::string_view key) {
    return stored.contains(key) ? stored[key] : registered[key];
}

// Booleans and numbers answer for each other, but strings are not converted: a stored "5" is
// passed over by the numeric getters.
bool isNumeric(const Value& value) {
    return value.isBoolean() || value.isNumber();
}
bool isString(const Value& value) {
    return value.isString();
}
bool isArray(const Value& value) {
    return value.isArray();
}
bool isDictionary(const Value& value) {
    return value.isDictionary();
}
bool isPresent(const Value& value) {
    return !value.isNull();
}

} // namespace

// The reference to the defaults is weak because the defaults' own list holds the observation
// strongly; two strong references would keep both alive.
UserDefaultsObservation::UserDefaultsObservation(std::weak_ptr<UserDefaults> defaults,
                                                 std::vector<std::string> keys,
                                                 std::shared_ptr<Executor> queue, std::function<void()> block)
    : _defaults(std::move(defaults)), _keys(std::move(keys)), _queue(std::move(queue)),
      _block(std::move(block)) {}

void UserDefaultsObservation::invalidate() {
    // A run already queued cannot be taken back, but it tests this flag before calling the block.
    _valid = false;
    if (auto defaults = _defaults.lock()) {
        defaults->removeObservation(this);
    }
}

void UserDefaultsObservation::schedule() {
    // Changes made before the block runs merge into one run: of three in a row, the first sets the
    // pending flag and queues, and the other two find it set and return.
    if (!_valid || _pending.exchange(true)) {
        return;
    }
    _queue->async([self = sharedFromThis<UserDefaultsObservation>()] {
        // Cleared first: a change made while the block runs queues another run.
        self->_pending = false;
        // Tested again because the observation may have been invalidated while it waited in the
        // queue.
        if (self->_valid) {
            self->_block();
        }
    });
}

std::shared_ptr<UserDefaults> UserDefaults::forDomain(std::string_view domain, Host host) {
    KS_PARAMETER_ASSERT(isValidDomainName(domain));
    auto registry =
        SharedInstance<UserDefaultsDomains>::get([] { return std::make_shared<UserDefaultsDomains>(); });
    // Held through creation and the first file read, so two threads asking for the same domain get
    // the same object.
    std::lock_guard lock(registry->mutex);
    // Asking for a new key inserts a null pointer, which the next test fills. If construction
    // throws, the null stays and a later call tries again.
    auto& defaults = registry->domains[std::make_pair(std::string(domain), host)];
    if (!defaults) {
        defaults = std::make_shared<UserDefaults>(Passkey(), std::string(domain), host);
        // The handler captures this weak reference, so the observer block does not keep the object
        // alive.
        const std::weak_ptr<UserDefaults> weakDefaults = defaults;
        NotificationCenter::defaultCenter()->addObserver(weakDefaults, kDidChangeNotification, defaults,
                                                         [weakDefaults](const Notification&) {
                                                             if (const auto changed = weakDefaults.lock()) {
                                                                 changed->reloadFromDisk();
                                                             }
                                                         });
    }
    return defaults;
}

std::shared_ptr<UserDefaults> UserDefaults::anyApplication(Host host) {
    return forDomain(kGlobalDomain, host);
}

// The name becomes part of a file name, so a slash would lead into another directory and a null
// character would cut the path short in C calls. The limit counts bytes, before the host and the
// suffix are added.
bool UserDefaults::isValidDomainName(std::string_view domain) {
    return !domain.empty() && domain.size() <= kMaximumDomainNameLength && domain != "." && domain != ".." &&
           domain.find('/') == std::string_view::npos && domain.find('\0') == std::string_view::npos;
}

const std::string& UserDefaults::currentHostIdentifier() {
    // Worked out once per process, so a later change of host name does not move the per-host
    // files.
    static const std::string identifier = [] {
        char name[256] = {};
        std::string cleaned;
        // One byte less than the buffer is offered, so the zero-filled last byte ends the name
        // even when it is cut short.
        if (::gethostname(name, sizeof name - 1) == 0) {
            for (const char* c = name; *c; ++c) {
                // Whatever is not an ASCII letter or digit becomes a hyphen: "my.mac_2" gives
                // "my-mac-2". This keeps path separators out of the file name.
                bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
                cleaned += plain ? *c : '-';
            }
        }
        return cleaned.empty() ? std::string("localhost") : cleaned;
    }();
    return identifier;
}

// The path is built from the member, as the parameter has been moved from by then, so the domain
// must be declared before the path in the class.
UserDefaults::UserDefaults(Passkey, std::string domain, Host host)
    : _domain(std::move(domain)), _host(host), _path(pathFor(_domain, host)),
      _registered(Value::Dictionary{}) {
    std::lock_guard lock(_mutex);
    _stored = readFile().value_or(Value(Value::Dictionary{}));
}

// A value means the file's contents are known; nothing means they were unusable. Either way the
// write permission is updated, so callers hold the mutex.
std::optional<Value> UserDefaults::readFile() {
    const FileManager::ReadResult file = FileManager::readStoredFile(_path, StoredFileKind::PreferenceDomain);
    if (!file) {
        // A file that does not exist is a normal empty domain, and the first change may create it.
        if (file.problem == FileManager::ReadProblem::Missing) {
            _canWrite = true;
            return Value(Value::Dictionary{});
        }
        preferencesLog().error("Cannot read preferences file %{public}s (%{public}s); leaving it in place, "
                               "changes stay in memory",
                               _path, file.reason);
        _canWrite = false;
        return std::nullopt;
    }
    auto read = PropertyList::read(*file.bytes);
    if (read && read.value.isDictionary()) {
        _canWrite = true;
        return std::move(read.value);
    }
    // Two failures meet here: bytes that do not parse, and a valid property list whose root is not
    // a dictionary.
    std::string reason = read ? "not a dictionary" : read.error->message;
    // Once the corrupt file has been moved, its path is free for a new one. If the move fails,
    // writing would destroy the only copy, so it stays barred.
    if (auto aside = FileManager::moveAside(_path)) {
        preferencesLog().error(
            "Preferences file %{public}s is corrupt (%{public}s); kept it aside as %{public}s", _path, reason,
            *aside);
        _canWrite = true;
    } else {
        preferencesLog().error("Preferences file %{public}s is corrupt (%{public}s) and cannot be kept "
                               "aside; leaving it in place, "
                               "changes stay in memory",
                               _path, reason);
        _canWrite = false;
    }
    return std::nullopt;
}

void UserDefaults::registerDefaults(const Value& dictionary) {
    KS_PARAMETER_ASSERT(dictionary.isDictionary());
    // Declared outside the block so that the list outlives the lock. An executor that runs work at
    // once may call an observer that reads these defaults, which would need the same mutex.
    Observations changed;
    {
        std::lock_guard lock(_mutex);
        Value oldRegistered = _registered;
        // Merges key by key: earlier registrations of other keys stay, and the same key is
        // replaced. Nothing is written to disk.
        for (const auto& [key, value] : dictionary.dictionaryValue()) {
            _registered.set(key, value);
        }
        // A new default hidden behind a stored value leaves the effective value as it was, so it
        // triggers no observer.
        changed = observationsChangedFrom(_stored, oldRegistered);
    }
    schedule(changed);
}

Value UserDefaults::valueAccepted(std::string_view key, bool (*accepts)(const Value&)) const {
    std::lock_guard lock(_mutex);
    // Stored values come first, but only if their type fits: with "abc" stored and 5 registered,
    // integerForKey() answers 5.
    for (const Value* source : {&_stored, &_registered}) {
        const Value& value = (*source)[key];
        if (accepts(value)) {
            return value;
        }
    }
    return Value();
}

Value UserDefaults::objectForKey(std::string_view key) const {
    return valueAccepted(key, isPresent);
}

bool UserDefaults::boolForKey(std::string_view key) const {
    return valueAccepted(key, isNumeric).boolValue();
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    return valueAccepted(key, isNumeric).integerValue();
}

double UserDefaults::doubleForKey(std::string_view key) const {
    return valueAccepted(key, isNumeric).doubleValue();
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    return valueAccepted(key, isString).asString();
}

Value UserDefaults::arrayForKey(std::string_view key) const {
    return valueAccepted(key, isArray);
}

Value UserDefaults::dictionaryForKey(std::string_view key) const {
    return valueAccepted(key, isDictionary);
}

bool UserDefaults::setObjectForKey(const Value& value, const std::string& key) {
    // Storing null means removal, which answers true whether or not the key was stored.
    if (value.isNull()) {
        removeObjectForKey(key);
        return true;
    }
    Observations changed;
    {
        std::lock_guard lock(_mutex);
        // The value already stored, and on disk: nothing changes, nothing is written.
        if (!_dirty && _stored[key] == value) {
            return true;
        }
        // The change is made on a copy, so a value that cannot be encoded leaves both memory and
        // file as they were.
        Value stored = _stored;
        stored.set(key, value);
        // Encoding the whole domain first refuses what a property list cannot hold.
        auto encoded = PropertyList::write(stored, PropertyList::Format::Binary);
        if (!encoded) {
            preferencesLog().error("Not storing \"%{public}s\" in %{public}s: %{public}s", key, _domain,
                                   encoded.error->message);
            return false;
        }
        // The new values must be in place before the comparison below, which sets the old ones
        // against the current members.
        Value oldStored = std::exchange(_stored, std::move(stored));
        // A failed write does not change the answer: the value is kept in memory and marked dirty,
        // and synchronize() tries again.
        writeBytes(encoded.bytes);
        changed = observationsChangedFrom(oldStored, _registered);
    }
    schedule(changed);
    return true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    Observations changed;
    {
        std::lock_guard lock(_mutex);
        // Only a stored value can be removed; a registered default for the key then shows through
        // again.
        if (!_stored.contains(key)) {
            return;
        }
        Value oldStored = _stored;
        _stored.remove(key);
        writeStored();
        changed = observationsChangedFrom(oldStored, _registered);
    }
    schedule(changed);
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(_mutex);
    // Writes only when something is outstanding. While writing is barred the attempt leaves the
    // flag set and the answer is false; only a new read of the file can lift the bar.
    if (_dirty) {
        writeStored();
    }
    return !_dirty;
}

void UserDefaults::reloadFromDisk() {
    Observations changed;
    {
        std::lock_guard lock(_mutex);
        Value oldStored = _stored;
        // What is on disk replaces the stored values, including changes that had not been written.
        // A missing file counts as read, so it empties the domain.
        if (auto fromDisk = readFile()) {
            _stored = std::move(*fromDisk);
            _dirty = false;
        } else {
            // The file was unusable (and is kept aside when it could be): the
            // values in memory are the best copy left, so they go back to disk.
            writeStored();
        }
        // After an unusable file the stored values are the same as before, so no observation is
        // scheduled.
        changed = observationsChangedFrom(oldStored, _registered);
    }
    schedule(changed);
}

// Needs the mutex held. Failures are not returned; they show in the dirty flag.
void UserDefaults::writeStored() {
    auto encoded = PropertyList::write(_stored, PropertyList::Format::Binary);
    if (!encoded) {
        preferencesLog().error("Cannot encode preferences %{public}s: %{public}s", _domain,
                               encoded.error->message);
        _dirty = true;
        return;
    }
    writeBytes(encoded.bytes);
}

void UserDefaults::writeBytes(const Value::Bytes& bytes) {
    if (!_canWrite) {
        preferencesLog().error(
            "Not writing preferences file %{public}s, which could not be read; changes stay in memory",
            _path);
        _dirty = true;
        return;
    }
    // An error is returned only on failure, so reaching the end means that file and memory agree.
    if (auto error = FileManager::writeAtomically(_path, bytes)) {
        preferencesLog().error("Cannot write preferences file %{public}s: %{public}s", _path, *error);
        _dirty = true;
        return;
    }
    _dirty = false;
}

// Must run under the mutex, after the change. One differing key is enough, and an observation is
// listed once however many of its keys changed. Storing 1 over a registered 1 leaves the effective
// value equal and lists nothing.
UserDefaults::Observations UserDefaults::observationsChangedFrom(const Value& oldStored,
                                                                 const Value& oldRegistered) const {
    Observations changed;
    for (const auto& observation : _observations) {
        bool anyChanged =
            std::any_of(observation->keys().begin(), observation->keys().end(), [&](const auto& key) {
                return effectiveValue(oldStored, oldRegistered, key) !=
                       effectiveValue(_stored, _registered, key);
            });
        if (anyChanged) {
            changed.push_back(observation);
        }
    }
    return changed;
}

std::shared_ptr<UserDefaultsObservation> UserDefaults::observeKeys(std::vector<std::string> keys,
                                                                   std::shared_ptr<Executor> queue,
                                                                   std::function<void()> block) {
    KS_PARAMETER_ASSERT(queue != nullptr);
    KS_PARAMETER_ASSERT(block != nullptr);
    auto observation = std::make_shared<UserDefaultsObservation>(
        sharedFromThis<UserDefaults>(), std::move(keys), std::move(queue), std::move(block));
    std::lock_guard lock(_mutex);
    // The list keeps the observation alive, so dropping the returned pointer does not end it;
    // invalidate() does.
    _observations.push_back(observation);
    return observation;
}

void UserDefaults::removeObservation(const UserDefaultsObservation* observation) {
    std::lock_guard lock(_mutex);
    // Matched by address; one that is no longer listed is ignored, so invalidating twice does no
    // harm.
    std::erase_if(_observations,
                  [observation](const auto& existing) { return existing.get() == observation; });
}

// Called without the mutex held, on a list of strong references, so an observation removed in the
// meantime still exists here and its own valid flag stops it.
void UserDefaults::schedule(const Observations& observations) {
    for (const auto& observation : observations) {
        observation->schedule();
    }
}
