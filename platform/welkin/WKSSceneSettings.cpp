/*
 * Copies, compares, hashes and describes scene settings records. Equality and description both
 * build on the field comparison in WKSSceneSettingsDiff, so a field added there counts for
 * equality at once, but needs its own case in the switch below to be printed. The hash picks its
 * fields by itself.
 */
#include "welkin/WKSSceneSettings.h"

#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSettingsDiff.h"

#include "sillwork/SWHashBuilder.h"

namespace {

// Sets iterate in sorted order, so the text doesn't depend on the order of insertion: "b" and "a"
// give "(a, b)", and an empty set gives "()".
std::string joined(const std::set<std::string>& strings) {
    std::string text;
    for (const std::string& string : strings) {
        text += (text.empty() ? "" : ", ") + string;
    }
    return "(" + text + ")";
}

} // namespace

std::shared_ptr<const WKSSceneSettings> WKSSceneSettings::copy() const {
    return std::make_shared<const WKSSceneSettings>(*this);
}

std::shared_ptr<WKSMutableSceneSettings> WKSSceneSettings::mutableCopy() const {
    return std::make_shared<WKSMutableSceneSettings>(*this);
}

bool WKSSceneSettings::isEqual(const Object& other) const {
    // The cast also accepts derived classes, which lets a mutable record equal an immutable one;
    // an object of another type gives null and compares unequal.
    const auto* settings = dynamic_cast<const WKSSceneSettings*>(&other);
    return settings != nullptr &&
           WKSSceneSettingsDiff::changedFieldsFromSettingsToSettings(*this, *settings).empty();
}

// The fields that most often tell records apart; equal records agree on them.
std::size_t WKSSceneSettings::hash() const {
    // Leaving fields out costs only collisions: two records that differ just in _occluded share a
    // hash, yet isEqual tells them apart.
    return SWHashBuilder()
        .appendRect(_frame)
        .appendInteger(static_cast<std::int64_t>(_interfaceOrientation))
        .appendDouble(_level)
        .appendBool(_backgrounded)
        .hash();
}

// The fields that differ from default settings, so that a description shows
// what was set.
SWDescriptionBuilder WKSSceneSettings::succinctDescriptionBuilder() const {
    using Field = WKSSceneSettingsField;
    SWDescriptionBuilder builder(this);
    // Yields the fields in comparison order. A record with level 5 that is also backgrounded
    // prints level and then backgrounded; an untouched record adds no fields. The temporary
    // default record may end before the loop body runs, as the list holds only enum values.
    for (Field field : WKSSceneSettingsDiff::changedFieldsFromSettingsToSettings(WKSSceneSettings(), *this)) {
        const std::string_view name = WKSSceneSettingsDiff::nameForField(field);
        switch (field) {
        case Field::Frame:
            builder.appendRectWithName(_frame, name);
            break;
        case Field::InterfaceOrientation:
            builder.appendIntegerWithName(static_cast<std::int64_t>(_interfaceOrientation), name);
            break;
        case Field::Level:
            builder.appendDoubleWithName(_level, name);
            break;
        case Field::Backgrounded:
            builder.appendBoolWithName(_backgrounded, name);
            break;
        case Field::Occluded:
            builder.appendBoolWithName(_occluded, name);
            break;
        case Field::IgnoreOcclusionReasons:
            builder.appendStringWithName(joined(_ignoreOcclusionReasons), name);
            break;
        case Field::DisplayIdentity:
            // The default record has no display, so a field listed here should have one; the null
            // check spares the dereference from depending on that.
            builder.appendStringWithName(_displayIdentity ? _displayIdentity->identifier() : "(null)", name);
            break;
        case Field::UnderLock:
            builder.appendBoolWithName(_underLock, name);
            break;
        case Field::DeviceOrientationEventsEnabled:
            builder.appendBoolWithName(_deviceOrientationEventsEnabled, name);
            break;
        case Field::CanShowAlerts:
            builder.appendBoolWithName(_canShowAlerts, name);
            break;
        case Field::StatusBarStyleOverridesToSuppress:
            builder.appendUnsignedIntegerWithName(_statusBarStyleOverridesToSuppress, name);
            break;
        case Field::ForcedStatusBarForegroundTransparent:
            builder.appendBoolWithName(_forcedStatusBarForegroundTransparent, name);
            break;
        }
    }
    return builder;
}
