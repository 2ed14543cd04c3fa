#include "simulator/DeviceProfile.h"

#include <algorithm>

namespace {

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
