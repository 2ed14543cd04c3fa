#pragma once

#include "foundation/Object.h"

#include <string>
#include <string_view>

// Whether the icon of an application with a visibility override shows: the
// boolean "KSIconVisibility" in the application's own preference domain (the
// one named by its bundle identifier), or the bundle's default while it
// stores none. Main thread only.
class KSAppVisibilityPreferences final : public Object {
public:
    static constexpr std::string_view kIconVisibilityKey = "KSIconVisibility";

    // Starts at the default, then reads the stored preference (update()).
    KSAppVisibilityPreferences(bool defaultVisible, std::string bundleID);

    const std::string& bundleID() const { return _bundleID; }
    bool defaultVisible() const { return _defaultVisible; }
    // As of the last update().
    bool currentlyVisible() const { return _currentlyVisible; }
    void setCurrentlyVisible(bool currentlyVisible) { _currentlyVisible = currentlyVisible; }

    // Reads the application's domain again from storage (the application
    // writes it from its own process) and takes its preference, or the
    // default when it stores no boolean; true when currentlyVisible changed.
    bool update();

    // "<KSAppVisibilityPreferences: 0x...., bundle=... default=1 current=0>"
    std::string description() const override;

private:
    std::string _bundleID;
    bool _defaultVisible;
    bool _currentlyVisible;
};
