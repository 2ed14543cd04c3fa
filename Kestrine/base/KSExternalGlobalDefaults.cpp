/*
 * Reads and writes the locale, languages and keyboards straight in the user-defaults store,
 * without the property bindings its sibling domains use. An empty optional stands for a value that
 * is not set, in both directions. Removing the phone number works on the current host's scope
 * instead, and flushing covers both scopes.
 */
#include "base/KSExternalGlobalDefaults.h"

#include "foundation/UserDefaults.h"
#include "foundation/Value.h"

namespace {

constexpr const char* kLocaleKey = "OrvaneLocale";
constexpr const char* kLanguagesKey = "OrvaneLanguages";
constexpr const char* kKeyboardsKey = "OrvaneKeyboards";
constexpr const char* kFormattedPhoneNumberKey = "KSFormattedPhoneNumber";

// The getters and setters of the three values all go through this one scope, so what a setter
// writes is what its getter reads.
std::shared_ptr<UserDefaults> anyHost() {
    return UserDefaults::anyApplication(UserDefaults::Host::Any);
}

} // namespace

KSExternalGlobalDefaults::KSExternalGlobalDefaults() : SWAbstractDefaultDomain("com.orvane") {}

std::optional<std::string> KSExternalGlobalDefaults::locale() const {
    return anyHost()->stringForKey(kLocaleKey);
}

void KSExternalGlobalDefaults::setLocale(const std::optional<std::string>& locale) {
    // An empty optional is handed to the store as an empty Value instead of a string.
    anyHost()->setObjectForKey(locale ? Value(*locale) : Value(), kLocaleKey);
}

std::optional<std::vector<std::string>> KSExternalGlobalDefaults::languages() const {
    return stringsFromArray(anyHost()->arrayForKey(kLanguagesKey), kLanguagesKey);
}

void KSExternalGlobalDefaults::setLanguages(const std::optional<std::vector<std::string>>& languages) {
    // The optional is passed on whole, so the unset case is left to arrayFromStrings rather than
    // tested here as in setLocale.
    anyHost()->setObjectForKey(arrayFromStrings(languages), kLanguagesKey);
}

std::optional<std::vector<std::string>> KSExternalGlobalDefaults::keyboards() const {
    return stringsFromArray(anyHost()->arrayForKey(kKeyboardsKey), kKeyboardsKey);
}

void KSExternalGlobalDefaults::setKeyboards(const std::optional<std::vector<std::string>>& keyboards) {
    anyHost()->setObjectForKey(arrayFromStrings(keyboards), kKeyboardsKey);
}

void KSExternalGlobalDefaults::removeFormattedPhoneNumberFromGlobalPreferences() {
    std::shared_ptr<UserDefaults> currentHost = UserDefaults::anyApplication(UserDefaults::Host::Current);
    currentHost->removeObjectForKey(kFormattedPhoneNumberKey);
    // Called on the same object as the removal, so the scope written out is the one that was
    // changed.
    currentHost->synchronize();
}

void KSExternalGlobalDefaults::flushExternalCaches() {
    // Both scopes are reloaded because the keys used here are split between them: the phone number
    // belongs to the current host, the rest to any host.
    for (UserDefaults::Host host : {UserDefaults::Host::Any, UserDefaults::Host::Current}) {
        UserDefaults::anyApplication(host)->reloadFromDisk();
    }
}
