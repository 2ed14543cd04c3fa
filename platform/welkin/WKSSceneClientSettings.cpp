/*
 * Copies, compares, hashes and describes a scene client's settings record. Equality and
 * description both rest on WKSSceneClientSettingsDiff: no changed fields between two records means
 * equal, and the fields changed from a default record are the ones described. A field the diff
 * does not report would therefore be missed by both. The mutable subclass adds setters but no
 * data, so the methods here serve both kinds of record.
 */
#include "welkin/WKSSceneClientSettings.h"

#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneClientSettingsDiff.h"

#include "sillwork/SWHashBuilder.h"

std::shared_ptr<const WKSSceneClientSettings> WKSSceneClientSettings::copy() const {
    // Constructs the base class from *this, so a copy of a mutable record is a plain immutable one
    // that later setter calls on the original do not reach.
    return std::make_shared<const WKSSceneClientSettings>(*this);
}

std::shared_ptr<WKSMutableSceneClientSettings> WKSSceneClientSettings::mutableCopy() const {
    return std::make_shared<WKSMutableSceneClientSettings>(*this);
}

Value WKSSceneClientSettings::otherSettingForKey(std::string_view key) const {
    const auto found = _otherSettings.find(key);
    return found == _otherSettings.end() ? Value() : found->second;
}

void WKSSceneClientSettings::setOtherSettingForKey(const std::string& key, Value value) {
    // Null is not stored here, so a key set to null and a key never set leave the same dictionary.
    if (value.isNull()) {
        _otherSettings.erase(key);
    } else {
        _otherSettings[key] = std::move(value);
    }
}

bool WKSSceneClientSettings::isEqual(const Object& other) const {
    // The cast is to the base class, so a mutable record can equal an immutable one; an object of
    // another type gives null and is unequal.
    const auto* settings = dynamic_cast<const WKSSceneClientSettings*>(&other);
    return settings != nullptr &&
           WKSSceneClientSettingsDiff::changedFieldsFromSettingsToSettings(*this, *settings).empty();
}

// The fields that most often tell records apart; equal records agree on them.
std::size_t WKSSceneClientSettings::hash() const {
    // Two records that differ only in, say, background style share a hash, and isEqual must tell
    // them apart. A field added here must be one the diff compares, or equal records could hash
    // differently.
    return SWHashBuilder()
        .appendInteger(_statusBarStyle)
        .appendBool(_statusBarHidden)
        .appendInteger(static_cast<std::int64_t>(_interfaceOrientation))
        .appendDouble(_preferredLevel)
        .appendString(_preferredSceneHostIdentifier)
        .hash();
}

// The fields that differ from default client settings, so that a
// description shows what the client set.
SWDescriptionBuilder WKSSceneClientSettings::succinctDescriptionBuilder() const {
    using Field = WKSSceneClientSettingsField;
    SWDescriptionBuilder builder(this);
    // The old side is a fresh default record, so a status bar style of 5 is listed, and one set
    // back to 0 is not.
    for (Field field :
         WKSSceneClientSettingsDiff::changedFieldsFromSettingsToSettings(WKSSceneClientSettings(), *this)) {
        const std::string_view name = WKSSceneClientSettingsDiff::nameForField(field);
        // There is no default case: a new field needs its own case here, or it adds nothing to the
        // description.
        switch (field) {
        case Field::StatusBarStyle:
            builder.appendIntegerWithName(_statusBarStyle, name);
            break;
        case Field::StatusBarHidden:
            builder.appendBoolWithName(_statusBarHidden, name);
            break;
        case Field::StatusBarContextID:
            builder.appendUnsignedIntegerWithName(_statusBarContextID, name);
            break;
        case Field::DefaultStatusBarStyle:
            builder.appendIntegerWithName(_defaultStatusBarStyle, name);
            break;
        case Field::DefaultStatusBarHidden:
            builder.appendBoolWithName(_defaultStatusBarHidden, name);
            break;
        case Field::DefaultPNGName:
            builder.appendStringWithName(_defaultPNGName, name);
            break;
        case Field::DefaultPNGExpirationTime:
            builder.appendDoubleWithName(_defaultPNGExpirationTime, name);
            break;
        case Field::CompatibilityMode:
            builder.appendIntegerWithName(_compatibilityMode, name);
            break;
        case Field::DeviceOrientationEventsEnabled:
            builder.appendBoolWithName(_deviceOrientationEventsEnabled, name);
            break;
        case Field::InterfaceOrientation:
            builder.appendIntegerWithName(static_cast<std::int64_t>(_interfaceOrientation), name);
            break;
        case Field::SupportedInterfaceOrientations:
            builder.appendUnsignedIntegerWithName(_supportedInterfaceOrientations, name);
            break;
        case Field::IdleTimerDisabled:
            builder.appendBoolWithName(_idleTimerDisabled, name);
            break;
        case Field::ProximityDetectionModes:
            builder.appendUnsignedIntegerWithName(_proximityDetectionModes, name);
            break;
        case Field::ControlCenterRevealMode:
            builder.appendIntegerWithName(_controlCenterRevealMode, name);
            break;
        case Field::NotificationCenterRevealMode:
            builder.appendIntegerWithName(_notificationCenterRevealMode, name);
            break;
        case Field::BackgroundStyle:
            builder.appendIntegerWithName(_backgroundStyle, name);
            break;
        case Field::PrimaryWindowOverlayInsets:
            builder.appendStringWithName(_primaryWindowOverlayInsets.description(), name);
            break;
        case Field::PreferredLevel:
            builder.appendDoubleWithName(_preferredLevel, name);
            break;
        case Field::PreferredSceneHostIdentifier:
            builder.appendStringWithName(_preferredSceneHostIdentifier, name);
            break;
        case Field::PreferredInterfaceOrientation:
            builder.appendIntegerWithName(static_cast<std::int64_t>(_preferredInterfaceOrientation), name);
            break;
        case Field::OtherSettings:
            // The dictionary is wrapped in a Value to use that type's description.
            builder.appendStringWithName(Value(_otherSettings).description(), name);
            break;
        }
    }
    return builder;
}
