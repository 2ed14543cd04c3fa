/*
 * Keeps a tree of settings objects in step: every object lists its value properties and children
 * as entries, and lookups, defaults, copies and archives all walk that list. A stored value that
 * changes travels from the property to its owner, then to the owner's key observers and to the
 * key-path observers up the parent chain. Bulk operations run inside changeInPlace, which
 * snapshots the subtree, silences observers while values are stored, and afterwards reports the
 * differences. Entries are added only while an object's members are constructed, so indexes and
 * the shape of the tree stay fixed from then on. Notification needs an object owned by a
 * shared_ptr.
 */
#include "toolkit/TKSettings.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/PropertyList.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <typeinfo>

namespace {

// Why an archived `value` for the value setting `key` may not be used, or
// nothing when it may: numbers that are not finite, and negative durations
// (keys "duration" and those ending in "Duration"). A delay may be negative:
// an animation that starts before the one it follows.
std::optional<std::string> reasonToRefuseArchivedNumber(const Value& value, std::string_view key) {
    // Anything that is not a number passes here; whether it fits the property is decided later by
    // setValue.
    if (!value.isNumber()) {
        return std::nullopt;
    }
    const double number = value.doubleValue();
    // Tested before the sign, so negative infinity is reported as not finite, and NaN, for which
    // `number < 0` is false, cannot slip past.
    if (!std::isfinite(number)) {
        return std::string("not a finite number");
    }
    // The match is case-sensitive: "zoomDuration" with -0.5 is refused, while "delay" with -0.5
    // passes. Zero is accepted.
    if ((key == "duration" || key.ends_with("Duration")) && number < 0) {
        return std::string("a negative duration");
    }
    return std::nullopt;
}


Logger& TKLogSettings() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Settings");
    return logger;
}

void setError(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
}

} // namespace

TKSettings::~TKSettings() {
    // Children that outlive their parent (a consumer holds them) become roots.
    for (const Entry& entry : _entries) {
        // The members of the derived class are already destroyed here, so entry.property must not
        // be touched. The children are still alive because _entries holds a share in each, and a
        // raw _parent left in a surviving child would dangle.
        if (entry.child) {
            entry.child->_parent = nullptr;
        }
    }
}

void TKSettings::setDefaultValues() {}

void TKSettings::restoreDefaultValues() {
    changeInPlace([this] { applyDefaultValues(); });
}

// Each object gets one virtual call, so an override that wants its superclass's defaults as well
// has to call them itself. Observers are not held back here; restoreDefaultValues does that, and
// withDefaultValues runs this on a new object that nobody observes yet.
void TKSettings::applyDefaultValues() {
    for (const Entry& entry : _entries) {
        if (entry.child) {
            entry.child->applyDefaultValues();
        }
    }
    setDefaultValues();
}

std::shared_ptr<TKSettings> TKSettings::copy() const {
    std::shared_ptr<TKSettings> copy = newInstance();
    const TKSettings& made = *copy;
    // newInstance is inherited, so a class that skips the TKSettingsSubclass step would get an
    // object of its superclass here, lacking its own keys. Comparing the dynamic types catches
    // that before any value is copied.
    KS_ASSERT(typeid(made) == typeid(*this),
              className() + " must derive from TKSettingsSubclass<" + className() + ", ...> to be copied");
    copy->copyValuesFromModel(*this);
    return copy;
}

void TKSettings::setValuesFromModel(const std::shared_ptr<const TKSettings>& model) {
    if (!model || model.get() == this) {
        return;
    }
    changeInPlace([&] { copyValuesFromModel(*model); });
}

// Walks this object's keys, so keys only the model has are never looked at. A key that is a value
// on one side and a child on the other is passed over silently. Values go through the property's
// coding and may convert: 2.7 from a real setting arrives in an integer one as 2.
void TKSettings::copyValuesFromModel(const TKSettings& model) {
    for (const Entry& entry : _entries) {
        const Entry* source = model.entryForKey(entry.key);
        if (!source) {
            continue;
        }
        if (entry.child && source->child) {
            entry.child->copyValuesFromModel(*source->child);
        } else if (entry.property && source->property) {
            const Value value = source->property->value();
            if (!entry.property->setValue(value)) {
                TKLogSettings().error("%s: \"%s\" does not take %@ (from %s)", className(), entry.key, value,
                                      model.className());
            }
        }
    }
}

Value TKSettings::valueForKey(const std::string& key) const {
    const Entry* entry = entryForKey(key);
    if (!entry) {
        TKLogSettings().error("%s has no setting \"%s\"", className(), key);
        return Value();
    }
    if (entry->child) {
        // Hands out the live child, not a snapshot: writing to it changes this tree.
        // archiveValueForKey gives the child's values instead.
        return Value(std::shared_ptr<Object>(entry->child));
    }
    return entry->property->value();
}

bool TKSettings::setValueForKey(const Value& value, const std::string& key) {
    const Entry* entry = entryForKey(key);
    if (!entry) {
        TKLogSettings().error("%s has no setting \"%s\"", className(), key);
        return false;
    }
    if (entry->child) {
        TKLogSettings().error("%s cannot replace its child settings \"%s\"", className(), key);
        return false;
    }
    // The property reports the change itself through didChange, so nobody is notified from here.
    // Storing an equal value also succeeds, without a notification.
    if (!entry->property->setValue(value)) {
        TKLogSettings().error("%s: \"%s\" does not take %@", className(), key, value);
        return false;
    }
    return true;
}

Value TKSettings::valueForKeyPath(const std::string& keyPath) const {
    auto [holder, key] = holderOfKeyPath(keyPath);
    // The last step uses the holder's virtual valueForKey, so an override in a child's class
    // applies to key paths too. A failed walk has already been logged.
    return holder ? holder->valueForKey(key) : Value();
}

bool TKSettings::setValueForKeyPath(const Value& value, const std::string& keyPath) {
    auto [holder, key] = holderOfKeyPath(keyPath);
    return holder && holder->setValueForKey(value, key);
}

std::pair<TKSettings*, std::string> TKSettings::holderOfKeyPath(const std::string& keyPath) const {
    const TKSettings* holder = this;
    std::string_view rest = keyPath;
    // For "zoomSettings.zoom.duration" the holder moves to the child "zoomSettings", then to its
    // child "zoom", and "duration" is left as the key. A path without a dot leaves this object as
    // the holder. An empty path or a trailing dot yields an empty key, which no entry can have, so
    // the lookup that follows fails as for an unknown key.
    for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        const std::string_view key = rest.substr(0, dot);
        const Entry* entry = holder->entryForKey(key);
        if (!entry || !entry->child) {
            TKLogSettings().error("%s has no child settings \"%s\" on the key path \"%s\"",
                                  holder->className(), key, keyPath);
            return {nullptr, std::string()};
        }
        holder = entry->child.get();
        rest.remove_prefix(dot + 1);
    }
    // One walk serves the getter and the setter; only the setter, which owns
    // this object mutably, changes the holder.
    return {const_cast<TKSettings*>(holder), std::string(rest)};
}

Value TKSettings::archiveValueForKey(const std::string& key) const {
    const Entry* entry = entryForKey(key);
    if (!entry) {
        TKLogSettings().error("%s has no setting \"%s\" to archive", className(), key);
        return Value();
    }
    return entry->child ? entry->child->archiveDictionary() : entry->property->value();
}

void TKSettings::applyArchiveValueForKey(const Value& value, const std::string& key) {
    const Entry* entry = entryForKey(key);
    if (!entry) {
        TKLogSettings().info("Ignoring \"%s\" in an archive of %s: there is no such setting", key,
                             className());
        return;
    }
    if (!entry->child) {
        // An archive is outside input (an older build, a damaged or planted
        // file): a number no setting may hold keeps the value there is.
        if (const auto reason = reasonToRefuseArchivedNumber(value, key)) {
            TKLogSettings().error("Keeping \"%s\" of %s: the archived %@ is %s", key, className(), value, *reason);
            return;
        }
        // The result is dropped on purpose of the loop in applyArchive: a pair that does not fit
        // is logged and the remaining pairs are still applied.
        setValueForKey(value, key);
    } else if (value.isDictionary()) {
        entry->child->applyArchive(value);
    } else {
        TKLogSettings().error("%s skipped the archived %@ for its child settings \"%s\"", className(), value,
                              key);
    }
}

Value TKSettings::archiveDictionary() const {
    Value::Dictionary archive;
    for (const Entry& entry : _entries) {
        Value value = archiveValueForKey(entry.key);
        // A null Value property leaves no trace in the archive, so restoring keeps whatever the
        // target holds for that key. A child without values still writes its empty dictionary.
        if (!value.isNull()) {
            archive.emplace(entry.key, std::move(value));
        }
    }
    return Value(std::move(archive));
}

bool TKSettings::restoreFromArchiveDictionary(const Value& archive) {
    if (!archive.isDictionary()) {
        TKLogSettings().error("%s cannot restore from %@: an archive is a dictionary", className(), archive);
        return false;
    }
    changeInPlace([&] { applyArchive(archive); });
    return true;
}

void TKSettings::applyArchive(const Value& archive) {
    for (const auto& [key, value] : archive.dictionaryValue()) {
        applyArchiveValueForKey(value, key);
    }
}

std::optional<std::string> TKSettings::archivePathForName(const std::string& name) {
    // The explicit length 2 keeps the NUL in the search set; as a plain C string it would end
    // after the slash. A name such as ".." passes, since with the extension it becomes the
    // ordinary file name "...plist".
    if (name.empty() || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        return std::nullopt;
    }
    return FileManager::join(FileManager::join(FileManager::libraryDirectory(), "Settings"), name + ".plist");
}

bool TKSettings::archiveToFileError(const std::string& name, std::string* error) const {
    std::string failure;
    // `path` stays in scope for the else branches, where it is known to hold a value. writeFile
    // answers with an error object on failure, so a true `written` means the file was not written.
    if (std::optional<std::string> path = archivePathForName(name); !path) {
        failure = "\"" + name + "\" cannot name a settings archive";
    } else if (auto written =
                   PropertyList::writeFile(archiveDictionary(), *path, PropertyList::Format::Binary)) {
        failure = written->message;
    } else {
        return true;
    }
    TKLogSettings().error("Could not write the settings archive \"%s\": %s", name, failure);
    // Comes after the log line because the message is moved away here.
    setError(error, std::move(failure));
    return false;
}

bool TKSettings::restoreFromArchiveFileError(const std::string& name, std::string* error) {
    // The file is read and checked in full before any value is touched, so a failure leaves this
    // object as it was.
    std::optional<Value> archive = readArchiveFile(name, error);
    if (!archive) {
        return false;
    }
    changeInPlace([&] { applyArchive(*archive); });
    return true;
}

std::optional<Value> TKSettings::readArchiveFile(const std::string& name, std::string* error) {
    const std::optional<std::string> path = archivePathForName(name);
    if (!path) {
        TKLogSettings().error("\"%s\" cannot name a settings archive", name);
        setError(error, "\"" + name + "\" cannot name a settings archive");
        return std::nullopt;
    }
    // No archive yet is the ordinary first start: the caller falls back to the defaults.
    if (!FileManager::fileExists(*path)) {
        setError(error, "there is no settings archive named \"" + name + "\"");
        return std::nullopt;
    }
    const std::optional<FileManager::Bytes> bytes =
        FileManager::readFile(*path, StoredFileKind::PreferenceDomain);
    if (!bytes) {
        TKLogSettings().error("Could not read the settings archive %s", *path);
        setError(error, "cannot read " + *path);
        return std::nullopt;
    }
    PropertyList::ReadResult read = PropertyList::read(*bytes);
    if (read && read.value.isDictionary()) {
        // The explicit move is needed because `read.value` is a member, which a return statement
        // would otherwise copy.
        return std::move(read.value);
    }
    const std::string reason = read ? "it is not a dictionary" : read.error->message;
    // Moving the file frees the name: the next archiveToFileError writes a fresh file instead of
    // replacing the damaged one, and until then the archive counts as missing.
    const std::optional<std::string> aside = FileManager::moveAside(*path);
    TKLogSettings().error("The settings archive %s is unreadable (%s); kept aside as %s", *path, reason,
                          aside.value_or("(could not move it)"));
    setError(error, "the settings archive \"" + name + "\" is unreadable: " + reason);
    return std::nullopt;
}

void TKSettings::addKeyObserver(const std::shared_ptr<TKSettingsKeyObserver>& observer) {
    // Observers are handed a shared_ptr to this object, so it must already be owned by one. That
    // rules out registering from a settings class's own constructor, where weak_from_this is still
    // empty.
    KS_CONDITION_ASSERT(!weak_from_this().expired());
    _keyObservers.add(observer);
}

void TKSettings::removeKeyObserver(const TKSettingsKeyObserver* observer) {
    _keyObservers.remove(observer);
}

void TKSettings::addKeyPathObserver(const std::shared_ptr<TKSettingsKeyPathObserver>& observer) {
    KS_CONDITION_ASSERT(!weak_from_this().expired());
    _keyPathObservers.add(observer);
}

void TKSettings::removeKeyPathObserver(const TKSettingsKeyPathObserver* observer) {
    _keyPathObservers.remove(observer);
}

void TKSettings::valueDidChangeForKey(const std::string&) {}

std::size_t TKSettings::addEntry(Entry entry) {
    // A dot would make the key unreachable, since key paths are split at dots.
    KS_ASSERT(!entry.key.empty() && entry.key.find('.') == std::string::npos,
              "\"" + entry.key + "\" cannot be a settings key");
    // A class and its superclasses share one list, so this also catches a subclass that declares a
    // key of its superclass again.
    KS_ASSERT(entryForKey(entry.key) == nullptr, className() + " declares \"" + entry.key + "\" twice");
    _entries.push_back(std::move(entry));
    // Properties remember this index rather than a pointer, because the vector may move its
    // entries as later members are added.
    return _entries.size() - 1;
}

void TKSettings::addChild(std::string key, std::shared_ptr<TKSettings> child) {
    child->_parent = this;
    // Copied before `key` is moved into the entry below.
    child->_keyInParent = key;
    addEntry({std::move(key), nullptr, std::move(child)});
}

const TKSettings::Entry* TKSettings::entryForKey(std::string_view key) const {
    for (const Entry& entry : _entries) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

void TKSettings::propertyDidChange(std::size_t index) {
    const std::string& key = _entries[index].key;
    // The subclass hook runs on every store, even while observers are held back. During a bulk
    // change it can therefore see some values new and others still old, and run more than once for
    // a key.
    valueDidChangeForKey(key);
    notifyObserversOfChangeForKey(key);
}

bool TKSettings::isChangingInPlace() const {
    // Looks at the ancestors too, so restoring a root also silences its grandchildren. A bulk
    // change in a child does not silence its parent's own values.
    for (const TKSettings* settings = this; settings; settings = settings->_parent) {
        if (settings->_changeInPlaceDepth > 0) {
            return true;
        }
    }
    return false;
}

void TKSettings::notifyObserversOfChangeForKey(const std::string& key) {
    if (isChangingInPlace()) {
        return;
    }
    // An object not yet owned (one being made) has no observers.
    auto self = std::static_pointer_cast<TKSettings>(weak_from_this().lock());
    if (!self) {
        return;
    }
    // Every receiver is held before anyone is told: an observer may let go of
    // any object of the chain.
    SettingsAndKeys receivers{{self, key}};
    std::string keyPath = key;
    // A change of "duration" two levels down gives "duration", then "zoom.duration", then
    // "zoomSettings.zoom.duration", one path for each object on the way up. An ancestor no
    // shared_ptr owns yet is left out, but its part of the path is still added.
    for (TKSettings* settings = this; settings->_parent; settings = settings->_parent) {
        keyPath = settings->_keyInParent + "." + keyPath;
        if (auto parent = std::static_pointer_cast<TKSettings>(settings->_parent->weak_from_this().lock())) {
            receivers.emplace_back(std::move(parent), keyPath);
        }
    }
    // Key observers of the ancestors are not told; only key-path observers hear of changes below
    // their object.
    _keyObservers.notify(&TKSettingsKeyObserver::settingsChangedValueForKey, self, key);
    for (const auto& [settings, path] : receivers) {
        settings->_keyPathObservers.notify(&TKSettingsKeyPathObserver::settingsChangedValueForKeyPath,
                                           settings, path);
    }
}

void TKSettings::changeInPlace(const std::function<void()>& change) {
    const Value before = storedValues();
    {
        // A counter rather than a flag, because bulk changes can nest. The destructor lowers it
        // even when `change` throws, and the block ends before the reporting below, which would
        // otherwise still be silenced.
        struct Resume {
            int& depth;
            ~Resume() { --depth; }
        } resume{++_changeInPlaceDepth};
        change();
    }
    SettingsAndKeys changes;
    // The full list is gathered first, and its shared pointers keep the objects alive while
    // observers run. If a value goes 0.3, 0.2, 0.3 during the change, it equals the snapshot and
    // is not listed. Inside an outer bulk change these reports are dropped, and the outer
    // comparison makes them.
    collectChangesSince(before, changes);
    for (const auto& [settings, key] : changes) {
        settings->notifyObserversOfChangeForKey(key);
    }
}

Value TKSettings::storedValues() const {
    Value::Dictionary values;
    for (const Entry& entry : _entries) {
        // Reads the properties directly instead of through valueForKey or archiveValueForKey, so
        // overrides of those cannot hide a change. Children are nested as dictionaries of values,
        // since a reference to the live child would show no difference later.
        values.emplace(entry.key, entry.child ? entry.child->storedValues() : entry.property->value());
    }
    return Value(std::move(values));
}

// `before` must come from storedValues of this same object, so that each child finds its own
// nested dictionary under its key. An object without a shared_ptr owner lists none of its own
// values, but its children are still compared.
void TKSettings::collectChangesSince(const Value& before, SettingsAndKeys& changes) {
    auto self = std::static_pointer_cast<TKSettings>(weak_from_this().lock());
    for (const Entry& entry : _entries) {
        if (entry.child) {
            entry.child->collectChangesSince(before[entry.key], changes);
        } else if (self && entry.property->value() != before[entry.key]) {
            changes.emplace_back(self, entry.key);
        }
    }
}

TKSettings::Property::Property(TKSettings* owner, std::string key) : _owner(owner) {
    KS_PARAMETER_ASSERT(owner != nullptr);
    // Only the address is recorded: the derived Setting is not constructed yet, so its value must
    // not be read here. The entry keeps that address, which is why properties cannot be copied.
    _index = owner->addEntry({std::move(key), this, nullptr});
}

void TKSettings::Property::didChange() const {
    // Called after the new value is stored, so the hook and the observers read the new one.
    _owner->propertyDidChange(_index);
}
