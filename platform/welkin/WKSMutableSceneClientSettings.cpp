/*
 * Applies a dictionary of settings sent by a client to a settings record, one key at a time. A
 * single table pairs each known key with an applier, which checks the value's kind and range and
 * only then calls the setter. An applier answers nullopt when it has set the field, or a text
 * saying what it expected. applyDictionary looks up the keys, logs unknown ones and refusals, and
 * carries on, so one bad entry does not cost the client the others.
 */
#include "welkin/WKSMutableSceneClientSettings.h"

#include "foundation/Logger.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace {

Logger& WKLogScene() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "Scene");
    return logger;
}

using Settings = WKSMutableSceneClientSettings;
// The setters are the base record's, made public by the mutable one.
template <class T> using Setter = void (WKSSceneClientSettings::*)(T);
// Sets one field from a value, or answers why the value is refused.
using Applier = std::function<std::optional<std::string>(Settings&, const Value&)>;

std::optional<std::int64_t> integerInRange(const Value& value, std::int64_t minimum, std::int64_t maximum) {
    // An integer that reports itself as unsigned is turned away before it is read as a signed one.
    if (!value.isInteger() || value.isUnsignedInteger()) {
        return std::nullopt;
    }
    std::int64_t integer = value.integerValue();
    if (integer < minimum || integer > maximum) {
        return std::nullopt;
    }
    return integer;
}

// Words the range for a refusal, leaving out limits that are merely those of the type: 0 to 4
// gives "an integer from 0 to 4", and 0 with no upper limit gives "an integer from 0".
std::string rangeText(std::int64_t minimum, std::int64_t maximum) {
    if (maximum == std::numeric_limits<std::int64_t>::max()) {
        return minimum == std::numeric_limits<std::int64_t>::min()
                   ? "an integer"
                   : "an integer from " + std::to_string(minimum);
    }
    return "an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum);
}

// Makes an applier for an integer or enum setter. The range is tested on the full 64-bit value
// before the cast to T, which checks nothing itself, so a setter taking a narrower type needs
// limits that fit it. The status bar context identifier is one such case: 4294967295 is accepted
// and 4294967296 refused.
template <class T>
Applier integerField(Setter<T> setter, std::int64_t minimum = std::numeric_limits<std::int64_t>::min(),
                     std::int64_t maximum = std::numeric_limits<std::int64_t>::max()) {
    return [=](Settings& settings, const Value& value) -> std::optional<std::string> {
        std::optional<std::int64_t> integer = integerInRange(value, minimum, maximum);
        if (!integer) {
            return "expected " + rangeText(minimum, maximum);
        }
        (settings.*setter)(static_cast<T>(*integer));
        return std::nullopt;
    };
}

Applier orientationField(Setter<TKInterfaceOrientation> setter) {
    // Takes 0 as well as the four orientations, unlike the list of supported orientations, whose
    // items start at 1.
    return integerField(setter, 0, 4);
}

Applier booleanField(Setter<bool> setter) {
    return [=](Settings& settings, const Value& value) -> std::optional<std::string> {
        if (!value.isBoolean()) {
            return "expected a boolean";
        }
        (settings.*setter)(value.boolValue());
        return std::nullopt;
    };
}

Applier stringField(Setter<std::string> setter) {
    return [=](Settings& settings, const Value& value) -> std::optional<std::string> {
        if (!value.isString()) {
            return "expected a string";
        }
        (settings.*setter)(value.stringValue());
        return std::nullopt;
    };
}

// `allowInfinity`: a time may lie infinitely far ahead; a level may not.
Applier numberField(Setter<double> setter, bool allowInfinity) {
    return [=](Settings& settings, const Value& value) -> std::optional<std::string> {
        // Read before the kind is known; for a value that is not a number, the check below
        // discards the result.
        double number = value.doubleValue();
        // NaN is refused in either mode. Infinity passes for the default image's expiration time
        // but not for the preferred level.
        if (!value.isNumber() || std::isnan(number) || (!allowInfinity && std::isinf(number))) {
            return allowInfinity ? "expected a number" : "expected a finite number";
        }
        (settings.*setter)(number);
        return std::nullopt;
    };
}

// Collects the orientations in a local mask and sets it only after each item has passed, so one
// bad item leaves the record's mask as it was. Duplicates do no harm, since the bits are combined
// with OR: 1, 3, 1 gives the same mask as 1, 3. An empty array sets the mask to 0.
std::optional<std::string> applySupportedOrientations(Settings& settings, const Value& value) {
    const char* expected = "expected an array of interface orientations (integers from 1 to 4)";
    if (!value.isArray()) {
        return expected;
    }
    TKInterfaceOrientationMask mask = 0;
    for (const Value& item : value.arrayValue()) {
        std::optional<std::int64_t> orientation = integerInRange(item, 1, 4);
        if (!orientation) {
            return expected;
        }
        mask |= TKInterfaceOrientationMaskForInterfaceOrientation(
            static_cast<TKInterfaceOrientation>(*orientation));
    }
    settings.setSupportedInterfaceOrientations(mask);
    return std::nullopt;
}

std::optional<std::string> applyOverlayInsets(Settings& settings, const Value& value) {
    const char* expected =
        "expected a dictionary of the finite numbers \"Top\", \"Left\", \"Bottom\" and \"Right\"";
    if (!value.isDictionary()) {
        return expected;
    }
    // Starts from a fresh value and not from the record's insets, so a dictionary with only "Top"
    // replaces all four edges, the other three with the defaults of EdgeInsets.
    EdgeInsets insets;
    // Maps each key to the edge it writes, so that the loop can check and store the four edges
    // alike.
    const std::map<std::string, double*, std::less<>> edges = {
        {"Top", &insets.top}, {"Left", &insets.left}, {"Bottom", &insets.bottom}, {"Right", &insets.right}};
    for (const auto& [key, edgeValue] : value.dictionaryValue()) {
        auto edge = edges.find(key);
        // An unknown key refuses the whole dictionary, just as a bad number does; the record is
        // not touched until the loop has finished.
        if (edge == edges.end() || !edgeValue.isNumber() || !std::isfinite(edgeValue.doubleValue())) {
            return expected;
        }
        *edge->second = edgeValue.doubleValue();
    }
    settings.setPrimaryWindowOverlayInsets(insets);
    return std::nullopt;
}

// Numbers and booleans as written; anything else by its kind, so that a log
// line stays one short line whatever the client wrote.
std::string givenText(const Value& value) {
    // There is no default case, so that compilers can warn when a kind of value is added without a
    // text. The return after the switch covers a value outside the enum.
    switch (value.type()) {
    case Value::Type::Boolean:
    case Value::Type::Integer:
    case Value::Type::Real:
        return value.description();
    case Value::Type::Null:
        return "null";
    case Value::Type::String:
        return "a string";
    case Value::Type::Data:
        return "data";
    case Value::Type::Date:
        return "a date";
    case Value::Type::Array:
        return "an array";
    case Value::Type::Dictionary:
        return "a dictionary";
    case Value::Type::Object:
        return "an object";
    case Value::Type::ArchiveReference:
        return "an archive reference";
    }
    return "a value";
}

std::optional<std::string> applyOtherSettings(Settings& settings, const Value& value) {
    if (!value.isDictionary()) {
        return "expected a dictionary";
    }
    // Sets the entries one by one without checking them, since their meaning is not known here.
    // Settings that the dictionary does not name are not touched, and an empty dictionary changes
    // nothing.
    for (const auto& [key, setting] : value.dictionaryValue()) {
        settings.setOtherSettingForKey(key, setting);
    }
    return std::nullopt;
}

// The table of known settings, built on first use and then kept. Its keys are views, so the text
// of the key constants must live as long as the process. A new setting needs an entry here, or
// clients that send it get only a log line. The limits given to integerField are the only range
// checks made here; entries without them take any signed 64-bit integer.
const std::map<std::string_view, Applier, std::less<>>& appliersByKey() {
    static const std::map<std::string_view, Applier, std::less<>> appliers = {
        {Settings::kStatusBarStyleKey, integerField(&Settings::setStatusBarStyle)},
        {Settings::kStatusBarHiddenKey, booleanField(&Settings::setStatusBarHidden)},
        {Settings::kStatusBarContextIDKey,
         integerField(&Settings::setStatusBarContextID, 0, std::numeric_limits<std::uint32_t>::max())},
        {Settings::kDefaultStatusBarStyleKey, integerField(&Settings::setDefaultStatusBarStyle)},
        {Settings::kDefaultStatusBarHiddenKey, booleanField(&Settings::setDefaultStatusBarHidden)},
        {Settings::kDefaultPNGNameKey, stringField(&Settings::setDefaultPNGName)},
        {Settings::kDefaultPNGExpirationTimeKey, numberField(&Settings::setDefaultPNGExpirationTime, true)},
        {Settings::kCompatibilityModeKey, integerField(&Settings::setCompatibilityMode)},
        {Settings::kDeviceOrientationEventsEnabledKey,
         booleanField(&Settings::setDeviceOrientationEventsEnabled)},
        {Settings::kInterfaceOrientationKey, orientationField(&Settings::setInterfaceOrientation)},
        {Settings::kSupportedInterfaceOrientationsKey, applySupportedOrientations},
        {Settings::kIdleTimerDisabledKey, booleanField(&Settings::setIdleTimerDisabled)},
        {Settings::kProximityDetectionModesKey, integerField(&Settings::setProximityDetectionModes, 0)},
        {Settings::kControlCenterRevealModeKey, integerField(&Settings::setControlCenterRevealMode)},
        {Settings::kNotificationCenterRevealModeKey,
         integerField(&Settings::setNotificationCenterRevealMode)},
        {Settings::kBackgroundStyleKey, integerField(&Settings::setBackgroundStyle)},
        {Settings::kPrimaryWindowOverlayInsetsKey, applyOverlayInsets},
        {Settings::kPreferredLevelKey, numberField(&Settings::setPreferredLevel, false)},
        {Settings::kPreferredSceneHostIdentifierKey, stringField(&Settings::setPreferredSceneHostIdentifier)},
        {Settings::kPreferredInterfaceOrientationKey,
         orientationField(&Settings::setPreferredInterfaceOrientation)},
        {Settings::kOtherSettingsKey, applyOtherSettings},
    };
    return appliers;
}

} // namespace

// Works on top of what the record already holds: a field whose key is absent keeps its value.
void WKSMutableSceneClientSettings::applyDictionary(const Value& dictionary) {
    // Null counts as no settings and returns without a log line, unlike any other value that is
    // not a dictionary.
    if (dictionary.isNull()) {
        return;
    }
    if (!dictionary.isDictionary()) {
        WKLogScene().error("Ignoring client settings that are not a dictionary: got %@",
                           givenText(dictionary));
        return;
    }
    for (const auto& [key, value] : dictionary.dictionaryValue()) {
        auto applier = appliersByKey().find(key);
        if (applier == appliersByKey().end()) {
            // Rendered as a property-list string, so that a stray key cannot break the line.
            WKLogScene().error("Ignoring unknown client setting %@", Value(key).description());
            continue;
        }
        // A refused value leaves its field unchanged, because the appliers finish checking before
        // they call a setter.
        if (std::optional<std::string> refusal = applier->second(*this, value)) {
            // The key can be printed as it stands, because it matched one in the table. An
            // interface orientation of 7, for example, is reported with "expected an integer from
            // 0 to 4".
            WKLogScene().error("Ignoring client setting \"%@\": %@, got %@", key, *refusal, givenText(value));
        }
    }
}
