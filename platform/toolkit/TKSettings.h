#pragma once

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "foundation/Value.h"
#include "toolkit/TKSettingsKeyObserver.h"
#include "toolkit/TKSettingsKeyPathObserver.h"
#include "toolkit/TKSettingsValueCoding.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class Self, class Super> class TKSettingsSubclass;

// The base of every tunable settings class: a tree of settings objects whose
// values are reached by key and by key path, set to their defaults children
// first, archived to and restored from property-list dictionaries, copied and
// observed.
//
// A settings class declares each property once, as a member; the order of the
// members is the order of the keys. Values are zero, NO or empty until
// setDefaultValues assigns them. A child settings object is made with its
// parent and never replaced, so consumers may keep references to it.
//
//   class KSFooSettings : public TKSettingsSubclass<KSFooSettings, KSUISettings> {
//   public:
//       Setting<double> duration{this, "duration"};
//       Setting<bool> enabled{this, "enabled"};
//       Child<KSAnimationSettings> zoom{this, "zoom"};
//
//       void setDefaultValues() override {
//           duration = 0.3;
//           zoom()->delay = 0.1; // the child's own defaults have already run
//       }
//   };
//
//   std::shared_ptr<KSFooSettings> foo = KSFooSettings::withDefaultValues();
//   double seconds = foo->duration();
//   foo->setValueForKeyPath(Value(0.5), "zoom.duration");
//
// TKSettingsSubclass gives each class its typed factories (withDefaultValues,
// settingsFromArchiveFileError) and copy(); every concrete settings class
// derives through it.
//
// Every change of a stored value, however it is made (assignment, key-value
// access, defaults, archives, models), is told once to the object's key
// observers and, by key path, to the key-path observers of the object and of
// each of its ancestors. Storing the value already held is no change and tells
// nobody. The operations that change many values at once (restoreDefaultValues,
// restoring an archive, setValuesFromModel) tell each value that ends up
// different once, after all of them are stored, so a value that a parent's
// defaults set back to what it was is no change either.
//
// Settings objects are made with std::make_shared (the factories do) and used
// on the main thread.
class TKSettings : public Object {
public:
    class Property;
    template <class T> class Setting;
    template <class T> class Child;

    TKSettings(const TKSettings&) = delete;
    TKSettings& operator=(const TKSettings&) = delete;
    ~TKSettings() override;

    // Assigns this class's defaults. The framework runs it for every object of
    // a subtree, each child's before its parent's, so a parent may override
    // values of its children here. A property it leaves alone keeps its value.
    virtual void setDefaultValues();
    // Runs the defaults again over the whole subtree, in place.
    void restoreDefaultValues();

    // A new object of the same class holding the same values, with children of
    // its own and no observers.
    std::shared_ptr<TKSettings> copy() const;
    // Copies the model's values into this object and, child by child, into its
    // children, for the keys both have; a value that does not fit this
    // object's type for the key is skipped. Nothing happens for nullptr.
    void setValuesFromModel(const std::shared_ptr<const TKSettings>& model);

    // The value stored at `key` (a child settings object as an object
    // reference); null, and logged, when there is no such key.
    virtual Value valueForKey(const std::string& key) const;
    // Stores `value` at `key`. False, logged and nothing stored when the key
    // is unknown, names a child (children are never replaced) or the value does
    // not fit the property's type.
    virtual bool setValueForKey(const Value& value, const std::string& key);
    // The same through a dotted key path into children ("zoom.duration").
    Value valueForKeyPath(const std::string& keyPath) const;
    bool setValueForKeyPath(const Value& value, const std::string& keyPath);

    // What an archive holds for `key`: the stored value, or the child's archive
    // dictionary. A null answer leaves the key out of the archive.
    virtual Value archiveValueForKey(const std::string& key) const;
    // Applies one archived pair: a value through setValueForKey, a child's
    // dictionary to the child. An unknown key (one an older or newer build
    // wrote) is ignored; a value of the wrong type is skipped; both are logged.
    virtual void applyArchiveValueForKey(const Value& value, const std::string& key);
    // The subtree as a property-list dictionary keyed by property name, each
    // child's dictionary nested under its key.
    Value archiveDictionary() const;
    // Applies an archive dictionary in place, key by key through
    // applyArchiveValueForKey; keys it lacks keep their values. False, and
    // logged, when `archive` is not a dictionary.
    bool restoreFromArchiveDictionary(const Value& archive);

    // Archive files, by name ("RootSettings"), written atomically as binary
    // property lists. On failure they answer false with the reason in `error`
    // (when given). A file that cannot be parsed is logged and kept aside.
    bool archiveToFileError(const std::string& name, std::string* error = nullptr) const;
    bool restoreFromArchiveFileError(const std::string& name, std::string* error = nullptr);
    // "<home>/Library/Settings/<name>.plist"; nothing for a name that cannot
    // name a file of its own (empty, or holding a "/").
    static std::optional<std::string> archivePathForName(const std::string& name);

    // Observers are held weakly; one that goes away drops out.
    virtual void addKeyObserver(const std::shared_ptr<TKSettingsKeyObserver>& observer);
    virtual void removeKeyObserver(const TKSettingsKeyObserver* observer);
    virtual void addKeyPathObserver(const std::shared_ptr<TKSettingsKeyPathObserver>& observer);
    virtual void removeKeyPathObserver(const TKSettingsKeyPathObserver* observer);

protected:
    TKSettings() = default;

    // Called whenever a stored value changes, before any observer hears of it:
    // the place where a subclass reacts as a custom setter would (dropping a
    // cache built from its values).
    virtual void valueDidChangeForKey(const std::string& key);

private:
    template <class Self, class Super> friend class TKSettingsSubclass;

    struct Entry {
        std::string key;
        Property* property = nullptr;      // a value,
        std::shared_ptr<TKSettings> child; // or a child settings object
    };
    using SettingsAndKeys = std::vector<std::pair<std::shared_ptr<TKSettings>, std::string>>;

    // A new object of the most derived class, made by TKSettingsSubclass.
    virtual std::shared_ptr<TKSettings> newInstance() const = 0;

    std::size_t addEntry(Entry entry);
    void addChild(std::string key, std::shared_ptr<TKSettings> child);
    const Entry* entryForKey(std::string_view key) const;
    // The object that holds the last key of `keyPath`, and that key; nullptr
    // (logged) when a key before it names no child.
    std::pair<TKSettings*, std::string> holderOfKeyPath(const std::string& keyPath) const;

    void applyDefaultValues();
    void copyValuesFromModel(const TKSettings& model);
    void applyArchive(const Value& archive);
    static std::optional<Value> readArchiveFile(const std::string& name, std::string* error);

    void propertyDidChange(std::size_t index);
    bool isChangingInPlace() const;
    void notifyObserversOfChangeForKey(const std::string& key);
    // Runs `change` with observers held back, then tells each value that
    // differs from before.
    void changeInPlace(const std::function<void()>& change);
    Value storedValues() const;
    void collectChangesSince(const Value& before, SettingsAndKeys& changes);

    std::vector<Entry> _entries;
    // The parent, which clears it when it goes away first.
    TKSettings* _parent = nullptr;
    std::string _keyInParent;
    int _changeInPlaceDepth = 0;
    ObserverList<TKSettingsKeyObserver> _keyObservers;
    ObserverList<TKSettingsKeyPathObserver> _keyPathObservers;
};

// One value property of a settings object, as the base class sees it.
class TKSettings::Property {
public:
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    virtual ~Property() = default;

    virtual Value value() const = 0;
    // Stores `value` when it fits the property's type; false, with nothing
    // stored, otherwise.
    virtual bool setValue(const Value& value) = 0;

protected:
    // Declares the property under `key` on `owner` (the object it is a member of).
    Property(TKSettings* owner, std::string key);
    // Tells the owner that the stored value changed.
    void didChange() const;

private:
    TKSettings* _owner;
    std::size_t _index = 0;
};

// A value property of type T: read with settings->name(), written with
// settings->name = value. T is bool, an integer or enumeration, float or
// double, std::string, Point, or Value (see TKSettingsValueCoding).
template <class T> class TKSettings::Setting final : public Property {
    using Coding = TKSettingsValueCoding<T>;

public:
    Setting(TKSettings* owner, std::string key) : Property(owner, std::move(key)) {}

    const T& operator()() const { return _value; }
    Setting& operator=(const T& value) {
        store(value);
        return *this;
    }

    Value value() const override { return Coding::encode(_value); }
    bool setValue(const Value& value) override {
        std::optional<T> decoded = Coding::decode(value);
        if (decoded) {
            store(*decoded);
        }
        return decoded.has_value();
    }

private:
    void store(const T& value) {
        // Compared as stored, so that a NaN stored again is no change.
        if (Coding::encode(value) == Coding::encode(_value)) {
            return;
        }
        _value = value;
        didChange();
    }

    T _value{};
};

// A child settings object of class T, made with its parent and never replaced:
// settings->name() is the child.
template <class T> class TKSettings::Child {
    static_assert(std::derived_from<T, TKSettings>, "a child settings object is a TKSettings");

public:
    Child(TKSettings* owner, std::string key) : _settings(std::make_shared<T>()) {
        KS_PARAMETER_ASSERT(owner != nullptr);
        owner->addChild(std::move(key), _settings);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    const std::shared_ptr<T>& operator()() const { return _settings; }

private:
    const std::shared_ptr<T> _settings;
};
