#pragma once

#include "foundation/Object.h"
#include "icons/KSIconModelStore.h"

#include <string>

// Keeps each icon state in a binary property-list file of its own, written
// atomically. Before a file is replaced, its last readable content is kept
// beside it (the same name with ".previous"), so that a file found damaged,
// or set aside as unusable, falls back to the layout saved before it rather
// than to the defaults. A damaged file is never overwritten or deleted: it is
// moved aside under a new name and logged. Main thread only.
class KSIconModelPropertyListFileStore : public Object, public KSIconModelStore {
public:
    static constexpr std::string_view kBackupSuffix = ".previous";

    // Both paths unset; subclasses set them.
    KSIconModelPropertyListFileStore() = default;
    KSIconModelPropertyListFileStore(std::string currentIconStatePath, std::string desiredIconStatePath);

    const std::string& currentIconStateURL() const { return _currentIconStateURL; }
    void setCurrentIconStateURL(std::string path) { _currentIconStateURL = std::move(path); }
    const std::string& desiredIconStateURL() const { return _desiredIconStateURL; }
    void setDesiredIconStateURL(std::string path) { _desiredIconStateURL = std::move(path); }

    bool saveCurrentIconStateError(const Value& state, KSIconModelStoreError* error) override;
    bool saveDesiredIconStateError(const Value& state, KSIconModelStoreError* error) override;
    bool deleteCurrentIconState(KSIconModelStoreError* error) override;
    bool deleteDesiredIconState(KSIconModelStoreError* error) override;
    Value loadCurrentIconState(KSIconModelStoreError* error) override;
    Value loadDesiredIconState(KSIconModelStoreError* error) override;
    void discardCurrentIconState() override { _discard(_currentIconStateURL); }
    void discardDesiredIconState() override { _discard(_desiredIconStateURL); }

protected:
    Value _loadError(const std::string& path, KSIconModelStoreError* error);
    bool _saveUrlError(const Value& state, const std::string& path, KSIconModelStoreError* error);
    bool _deleteError(const std::string& path, KSIconModelStoreError* error);
    void _discard(const std::string& path);

private:
    std::string _currentIconStateURL;
    std::string _desiredIconStateURL;
};
