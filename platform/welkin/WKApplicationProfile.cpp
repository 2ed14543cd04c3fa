/*
 * Looks up what the device has installed or is downloading, checks bundle identifiers, and works
 * out container paths and the preferences an application leaves behind. Lookups hand out pointers
 * into the profile lists themselves, so the lists must stay unchanged while a caller uses a
 * result.
 */
#include "welkin/WKApplicationProfile.h"

#include "foundation/FileManager.h"
#include "foundation/UserDefaults.h"

#include <algorithm>

namespace {

constexpr std::string_view kContainersFolderName = "Containers";

// Serves both lists, since each profile type has a bundleIdentifier. The match is exact, including
// case; with duplicates the first in the list wins, and no match gives nullptr.
template <class Profile>
const Profile* findByBundleIdentifier(const std::vector<Profile>& profiles,
                                      const std::string& bundleIdentifier) {
    auto found = std::find_if(profiles.begin(), profiles.end(), [&](const Profile& profile) {
        return profile.bundleIdentifier == bundleIdentifier;
    });
    return found == profiles.end() ? nullptr : &*found;
}

} // namespace

bool ApplicationProfile::isSafeBundleIdentifier(std::string_view bundleIdentifier) {
    if (bundleIdentifier.empty() || bundleIdentifier.front() == '.' ||
        bundleIdentifier.find("..") != std::string_view::npos) {
        return false;
    }
    // Only ASCII letters and digits pass, so a slash, a space or any byte of a non-ASCII character
    // refuses the whole name: "com.a-b_1" passes, "com/a" does not.
    for (char character : bundleIdentifier) {
        bool letterOrDigit = (character >= 'a' && character <= 'z') ||
                             (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9');
        if (!letterOrDigit && character != '.' && character != '-' && character != '_') {
            return false;
        }
    }
    return true;
}

std::string ApplicationProfile::containerPathForBundleIdentifier(const std::string& bundleIdentifier) {
    return FileManager::join(
        FileManager::join(FileManager::homeDirectory(), std::string(kContainersFolderName)),
        bundleIdentifier);
}

// Anything but a dictionary means there is nothing to write. Each key is set one by one, so other
// keys already in a domain are not touched here.
void ApplicationProfile::writeFinishPreferences() const {
    if (!behavior.finishPreferences.isDictionary()) {
        return;
    }
    // The reader has checked the domains' names and that each holds a dictionary.
    for (const auto& [domain, values] : behavior.finishPreferences.dictionaryValue()) {
        std::shared_ptr<UserDefaults> defaults = UserDefaults::forDomain(domain);
        for (const auto& [key, value] : values.dictionaryValue()) {
            defaults->setObjectForKey(value, key);
        }
    }
}

const ApplicationProfile*
WKDeviceApplications::applicationWithBundleIdentifier(const std::string& bundleIdentifier) const {
    return findByBundleIdentifier(applications, bundleIdentifier);
}

const PlaceholderProfile*
WKDeviceApplications::placeholderWithBundleIdentifier(const std::string& bundleIdentifier) const {
    return findByBundleIdentifier(placeholders, bundleIdentifier);
}
