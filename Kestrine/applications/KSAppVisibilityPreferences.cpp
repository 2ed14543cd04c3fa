/*
 * Works out an icon's visibility from a bundle default and a stored boolean that may override it,
 * and reports when the answer changes.
 */
#include "applications/KSAppVisibilityPreferences.h"

#include "foundation/UserDefaults.h"

#include <utility>

// Both flags start at the default, so update() has a defined value to compare with; its result is
// not needed here.
KSAppVisibilityPreferences::KSAppVisibilityPreferences(bool defaultVisible, std::string bundleID)
    : _bundleID(std::move(bundleID)), _defaultVisible(defaultVisible), _currentlyVisible(defaultVisible) {
    update();
}

bool KSAppVisibilityPreferences::update() {
    bool visible = _defaultVisible;
    // A bundle identifier that cannot name a domain leaves the default in force.
    if (UserDefaults::isValidDomainName(_bundleID)) {
        std::shared_ptr<UserDefaults> domain = UserDefaults::forDomain(_bundleID);
        // Must precede the lookup, or a value written by another process could be missed.
        domain->reloadFromDisk();
        if (const Value stored = domain->objectForKey(kIconVisibilityKey); stored.isBoolean()) {
            visible = stored.boolValue();
        }
    }
    if (visible == _currentlyVisible) {
        return false;
    }
    _currentlyVisible = visible;
    return true;
}

std::string KSAppVisibilityPreferences::description() const {
    std::string text = Object::description();
    // Removes the closing ">" so the fields land inside the brackets.
    text.pop_back();
    return text + ", bundle=" + _bundleID + " default=" + (_defaultVisible ? "1" : "0") +
           " current=" + (_currentlyVisible ? "1" : "0") + ">";
}
