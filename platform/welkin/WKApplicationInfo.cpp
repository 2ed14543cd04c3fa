/*
 * Reads an application's profile in the constructor and answers later questions from what it
 * stored. The constructor first settles the info dictionary and a single localization, then
 * derives the names and launch defaults from the two; the version, brightness and paperhall
 * questions are worked out from the stored data at each call. Where an entry's type is checked and
 * does not fit, a default takes its place.
 */
#include "welkin/WKApplicationInfo.h"

#include "foundation/Locale.h"
#include "graphics/InterfaceOrientation.h"
#include "foundation/StringTable.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// A value of another type becomes an empty dictionary, which keeps the promise that the getters
// answer a dictionary.
Value dictionaryOrEmpty(const Value& value) {
    return value.isDictionary() ? value : Value(Value::Dictionary{});
}

// The localization of the first preferred language that the application has,
// in the order string tables are looked up.
Value localizedDictionaryForPreferredLanguages(const Value& localizations) {
    // One language wins as a whole and nothing is merged: a key missing from its dictionary is
    // later looked up in the info dictionary, not in the user's next language. A candidate whose
    // entry is not a dictionary is passed over.
    for (const std::string& language : StringTable::localizationCandidates(Locale::preferredLanguages())) {
        if (localizations[language].isDictionary()) {
            return localizations[language];
        }
    }
    return Value(Value::Dictionary{});
}

// Splits "9.3.1" into 9, 3, 1. from_chars reads the digits a part begins with and leaves the
// number at 0 when there are none, so "3b2" counts as 3 and "x" as 0. A dot at the very end adds
// no number.
std::vector<long long> versionNumbers(std::string_view version) {
    std::vector<long long> numbers;
    while (!version.empty()) {
        const std::size_t dot = version.find('.');
        const std::string_view part = version.substr(0, dot);
        long long number = 0;
        std::from_chars(part.data(), part.data() + part.size(), number);
        numbers.push_back(number);
        version = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
    }
    return numbers;
}

// The toolkit's names of the four interface orientations ("TKInterfaceOrientationPortrait", ...);
// portrait for anything else.
std::int64_t interfaceOrientationNamed(const Value& name) {
    for (std::int64_t orientation = 1; name.isString() && orientation <= 4; ++orientation) {
        if (name.stringValue() ==
            "TKInterfaceOrientation" + TKInterfaceOrientationName(static_cast<TKInterfaceOrientation>(orientation))) {
            return orientation;
        }
    }
    return 1;
}

} // namespace

WKApplicationInfo::WKApplicationInfo(const ApplicationProfile& profile)
    : _profile(profile), _infoDictionary(dictionaryOrEmpty(profile.infoDictionary)),
      _localizedInfoDictionary(localizedDictionaryForPreferredLanguages(profile.localizedInfoDictionaries)),
      _entitlements(dictionaryOrEmpty(profile.entitlements)) {
    // A localized value of the key's kind wins over the info dictionary's own.
    const auto localizedOr = [this](std::string_view key, bool (Value::*isKind)() const) -> const Value& {
        // Only the localized value has its kind tested here. The info dictionary's own value comes
        // back unchecked, so callers still have to test it or supply a default.
        const Value& localized = _localizedInfoDictionary[key];
        return (localized.*isKind)() ? localized : _infoDictionary[key];
    };
    _displayName = localizedOr(ApplicationProfile::kBundleDisplayNameKey, &Value::isString).stringValue("");
    for (const Value& name : localizedOr(ApplicationProfile::kFolderNamesKey, &Value::isArray).arrayValue()) {
        if (name.isString()) {
            _folderNames.push_back(name.stringValue());
        }
    }
    if (const Value& fallback = localizedOr(ApplicationProfile::kFallbackFolderNameKey, &Value::isString);
        fallback.isString()) {
        _fallbackFolderName = fallback.stringValue();
    }
    const Value& hidden = _infoDictionary["TKStatusBarHidden"];
    _defaults.statusBarHidden = hidden.isBoolean() && hidden.boolValue();
    _defaults.interfaceOrientation = interfaceOrientationNamed(_infoDictionary["TKInterfaceOrientation"]);
    if (const Value& file = _infoDictionary["TKLaunchImageFile"]; file.isString()) {
        _defaults.launchImageFile = file.stringValue();
    }
}

bool WKApplicationInfo::statusBarHiddenForInterfaceOrientationOnDisplay(std::int64_t, const WKSDisplay*) const {
    return _defaults.statusBarHidden;
}

bool WKApplicationInfo::builtOnOrAfterSDKVersion(std::string_view version) const {
    if (sdkVersion().empty()) {
        return false;
    }
    std::vector<long long> built = versionNumbers(sdkVersion());
    std::vector<long long> asked = versionNumbers(version);
    // Both lists are padded with zeros to one length before they are compared from the left: "10"
    // against "10.0" becomes 10,0 against 10,0 and holds, "9.3" against "10" becomes 9,3 against
    // 10,0 and fails. Without the padding the shorter list 10 would count as less than 10,0.
    const std::size_t length = std::max(built.size(), asked.size());
    built.resize(length);
    asked.resize(length);
    return built >= asked;
}

bool WKApplicationInfo::isPaperhall() const {
    const Value& paperhall = _infoDictionary["TKPaperhall"];
    return paperhall.isBoolean() && paperhall.boolValue();
}

float WKApplicationInfo::minimumBrightnessLevel() const {
    const Value& level = _infoDictionary["TKMinimumBrightnessLevel"];
    if (!level.isNumber()) {
        return 0.0F;
    }
    const double value = level.doubleValue();
    // clamp would let a NaN through, so finiteness is tested first; an infinite level therefore
    // gives 0, not 1. A finite 1.5 becomes 1 and -0.2 becomes 0.
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 0.0F;
}

bool WKApplicationInfo::isRemoveableSystemApp() const {
    // Internal and System both pass the type test, as an internal application counts as a system
    // one.
    return type() != WKApplicationType::User && isRemovable();
}

void WKApplicationInfo::_parseFromBundle(const ApplicationProfile&, const std::shared_ptr<SWBundle>&) {}

std::string WKApplicationInfo::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(bundleIdentifier(), "bundleIdentifier");
    builder.appendIntegerWithName(static_cast<std::int64_t>(type()), "type");
    builder.appendStringWithName(displayName(), "displayName");
    builder.appendStringWithName(bundlePath(), "bundlePath");
    return builder.build();
}
