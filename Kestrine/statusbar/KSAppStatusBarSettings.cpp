/*
 * Wraps a keyed store of three optional values in typed getters, which fall back to a default when
 * the store yields no usable value. The setters sit in the mutable subclass and write to the same
 * store the inherited getters read. Copying goes through the constructor, which clones the store,
 * so objects don't share one. Each object also acts as its store's description provider, turning
 * keys and values into text.
 */
#include "statusbar/KSAppStatusBarSettings.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWEqualsBuilder.h"
#include "toolkit/TKLegibilitySettings.h"

KSAppStatusBarSettings::KSAppStatusBarSettings() : KSAppStatusBarSettings(nullptr) {}

KSAppStatusBarSettings::KSAppStatusBarSettings(const SWSettings* settings)
    : _settings(settings ? std::make_shared<SWMutableSettings>(*settings) : std::make_shared<SWMutableSettings>()) {
    // The raw `this` carries no ownership, so the destructor has to withdraw it.
    _settings->setDescriptionProvider(this);
}

KSAppStatusBarSettings::~KSAppStatusBarSettings() {
    // The store is held by shared pointer and could outlive this object; clearing the provider
    // keeps it from calling into a destroyed one.
    _settings->setDescriptionProvider(nullptr);
}

double KSAppStatusBarSettings::alpha() const {
    return _settings->objectForSetting(AlphaKey).asDouble().value_or(1.0);
}

std::int64_t KSAppStatusBarSettings::style() const {
    return _settings->objectForSetting(StyleKey).asInteger().value_or(-1);
}

std::shared_ptr<const TKLegibilitySettings> KSAppStatusBarSettings::legibilitySettings() const {
    return _settings->objectForSetting(LegibilitySettingsKey).objectValueAs<const TKLegibilitySettings>();
}

// Called on a mutable object, this still yields the plain base class without setters, which
// freezes the current values.
std::shared_ptr<KSAppStatusBarSettings> KSAppStatusBarSettings::copy() const {
    return std::make_shared<KSAppStatusBarSettings>(_settings.get());
}

std::shared_ptr<KSMutableAppStatusBarSettings> KSAppStatusBarSettings::mutableCopy() const {
    return std::make_shared<KSMutableAppStatusBarSettings>(_settings.get());
}

// Compares what the getters return, not which keys are present: settings with no alpha equal
// settings with alpha 1.0 written.
bool KSAppStatusBarSettings::isEqual(const Object& other) const {
    if (&other == this) {
        return true;
    }
    // Both sides get the same unsigned cast, so a style of -1 becomes 2^64-1 on each and still
    // matches, while different styles stay different.
    return SWEqualsBuilder<KSAppStatusBarSettings>(&other)
        .appendDoubleCounterpart(alpha(), &KSAppStatusBarSettings::alpha)
        .appendUnsignedIntegerCounterpart(static_cast<std::uint64_t>(style()), [](const KSAppStatusBarSettings& s) {
            return static_cast<std::uint64_t>(s.style());
        })
        .appendObjectCounterpart(legibilitySettings(), &KSAppStatusBarSettings::legibilitySettings)
        .isEqual();
}

std::string KSAppStatusBarSettings::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendDoubleWithName(alpha(), "alpha");
    builder.appendIntegerWithName(style(), "style");
    builder.appendObjectWithName(legibilitySettings(), "legibilitySettings");
    return builder.build();
}

std::optional<std::string> KSAppStatusBarSettings::keyDescriptionForSetting(SWSettingKey setting) const {
    switch (setting) {
    case AlphaKey:
        return "alpha";
    case StyleKey:
        return "style";
    case LegibilitySettingsKey:
        return "legibilitySettings";
    default:
        return std::nullopt;
    }
}

// The flag is ignored; only key and value decide the text. The fallbacks mirror the getters, so an
// alpha entry without a number prints as 1.0.
std::optional<std::string> KSAppStatusBarSettings::valueDescriptionForFlagObjectOfSetting(SWSettingFlag,
                                                                                         const Value& object,
                                                                                         SWSettingKey setting) const {
    switch (setting) {
    case AlphaKey:
        return SWDescriptionBuilder::stringForDouble(object.asDouble().value_or(1.0));
    case StyleKey:
        return std::to_string(object.asInteger().value_or(-1));
    case LegibilitySettingsKey:
        return SWDescriptionBuilder::descriptionForObject(object.objectValue());
    default:
        return std::nullopt;
    }
}

void KSMutableAppStatusBarSettings::setAlpha(double alpha) {
    _settings->setObjectForSetting(Value(alpha), AlphaKey);
}

// Passing -1 still writes a value under the key, although style() then reads the same as if it
// were unset.
void KSMutableAppStatusBarSettings::setStyle(std::int64_t style) {
    _settings->setObjectForSetting(Value(style), StyleKey);
}

void KSMutableAppStatusBarSettings::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> legibilitySettings) {
    // Constness is cast away only to fit Value; legibilitySettings() puts it back on reading. A
    // null argument becomes an empty Value, not one wrapping a null pointer.
    _settings->setObjectForSetting(
        legibilitySettings ? Value(std::const_pointer_cast<TKLegibilitySettings>(legibilitySettings)) : Value(),
        LegibilitySettingsKey);
}
