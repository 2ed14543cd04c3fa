/*
 * Extends the toolkit's legibility settings with a vibrancy flag and a background colour hint:
 * equality, hash and description each take the base class's answer first and add their own part to
 * it.
 */
#include "kestrineui/KSLockScreenLegibilitySettings.h"

#include "graphics/TKColor.h"

#include <functional>
#include <utility>

KSLockScreenLegibilitySettings::KSLockScreenLegibilitySettings(std::int64_t style,
                                                               std::shared_ptr<const TKColor> contentColor,
                                                               bool vibrancyDisabled,
                                                               std::shared_ptr<const TKColor> backgroundColorHint)
    : TKLegibilitySettings(style, std::move(contentColor)),
      _vibrancyDisabled(vibrancyDisabled),
      _backgroundColorHint(std::move(backgroundColorHint)) {}

bool KSLockScreenLegibilitySettings::isEqual(const Object& other) const {
    if (!TKLegibilitySettings::isEqual(other))
        return false;
    // The cast holds only if the base comparison has refused objects of another class, so that
    // check must stay first.
    const auto& settings = static_cast<const KSLockScreenLegibilitySettings&>(other);
    return settings._vibrancyDisabled == _vibrancyDisabled &&
           ObjectsEqual(settings._backgroundColorHint.get(), _backgroundColorHint.get());
}

std::size_t KSLockScreenLegibilitySettings::hash() const {
    // The hint is left out: equal settings still hash alike, and settings that differ only in the
    // hint share a hash.
    return TKLegibilitySettings::hash() ^ (std::hash<bool>()(_vibrancyDisabled) << 1);
}

std::string KSLockScreenLegibilitySettings::description() const {
    auto text = TKLegibilitySettings::description();
    // Drops the base text's last character, so that the new fields stand before the closing ">"
    // added below. The base text must not be empty.
    text.pop_back();
    return text + "; vibrancyDisabled = " + (_vibrancyDisabled ? "1" : "0") +
           "; backgroundColorHint = " + (_backgroundColorHint ? _backgroundColorHint->description() : "(null)") + ">";
}
