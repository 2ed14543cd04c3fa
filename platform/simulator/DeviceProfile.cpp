/*
 * Looks up a device's applications and placeholders by bundle identifier, and writes an
 * application's finish preferences into the user defaults of their domains.
 */
#include "simulator/DeviceProfile.h"

#include "foundation/UserDefaults.h"

#include <algorithm>

namespace {

// Answers a pointer into the vector, or null when nothing matches. Adding or removing profiles can
// leave that pointer dangling, so don't keep it across such changes.
template <class Profile>
const Profile* findByBundleIdentifier(const std::vector<Profile>& profiles,
                                      const std::string& bundleIdentifier) {
    auto found = std::find_if(profiles.begin(), profiles.end(), [&](const Profile& profile) {
        return profile.bundleIdentifier == bundleIdentifier;
    });
    return found == profiles.end() ? nullptr : &*found;
}

} // namespace

const ApplicationProfile*
DeviceProfile::applicationWithBundleIdentifier(const std::string& bundleIdentifier) const {
    return findByBundleIdentifier(applications, bundleIdentifier);
}

const PlaceholderProfile*
DeviceProfile::placeholderWithBundleIdentifier(const std::string& bundleIdentifier) const {
    return findByBundleIdentifier(placeholders, bundleIdentifier);
}

void ApplicationProfile::writeFinishPreferences() const {
    // Finish preferences are optional; without them nothing is written.
    if (!behavior.finishPreferences.isDictionary()) {
        return;
    }
    // The reader has checked the domains' names and that each holds a dictionary.
    for (const auto& [domain, values] : behavior.finishPreferences.dictionaryValue()) {
        // Each key is set on its own, so other keys already in the domain stay.
        std::shared_ptr<UserDefaults> defaults = UserDefaults::forDomain(domain);
        for (const auto& [key, value] : values.dictionaryValue()) {
            defaults->setObjectForKey(value, key);
        }
    }
}
