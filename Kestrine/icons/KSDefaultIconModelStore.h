#pragma once

#include "icons/KSIconModelPropertyListFileStore.h"

#include <memory>

// The home screen's store: "IconState.plist" and "DesiredIconState.plist" in
// "<home>/Library/Kestrine", and the two icon states that older builds kept
// in the shell's preferences, which are read as the desired state until a
// desired state is saved or deleted.
class KSDefaultIconModelStore final : public KSIconModelPropertyListFileStore {
public:
    static constexpr std::string_view kCurrentIconStateFileName = "IconState.plist";
    static constexpr std::string_view kDesiredIconStateFileName = "DesiredIconState.plist";

    static std::shared_ptr<KSDefaultIconModelStore> create();

    KSDefaultIconModelStore();

    Value loadCurrentIconState(KSIconModelStoreError* error) override;
    bool deleteDesiredIconState(KSIconModelStoreError* error) override;
    bool saveDesiredIconStateError(const Value& state, KSIconModelStoreError* error) override;
    Value loadDesiredIconState(KSIconModelStoreError* error) override;
    // An unusable legacy state is dropped with the file's.
    void discardDesiredIconState() override;

private:
    void _deleteLegacyState();
};
