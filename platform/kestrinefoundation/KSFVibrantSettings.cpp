/*
 * Builds immutable tint settings and compares them by content, so two objects made separately from
 * equal parts are interchangeable as values.
 */
#include "kestrinefoundation/KSFVibrantSettings.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"

#include <functional>

namespace {

template <class T> bool equalObjects(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    // Two nulls are equal and one null is not; the pointer test also spares isEqual for a shared
    // object.
    return a == b || (a && b && a->isEqual(*b));
}

} // namespace

std::shared_ptr<const KSFVibrantSettings>
KSFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
    std::shared_ptr<const TKColor> referenceColor, double referenceContrast,
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings) {
    return std::make_shared<const KSFVibrantSettings>(std::move(referenceColor), referenceContrast,
                                                      std::move(legibilitySettings));
}

KSFVibrantSettings::KSFVibrantSettings(std::shared_ptr<const TKColor> referenceColor, double referenceContrast,
                                       std::shared_ptr<const TKLegibilitySettings> legibilitySettings)
    : _referenceColor(std::move(referenceColor)), _referenceContrast(referenceContrast),
      _legibilitySettings(std::move(legibilitySettings)) {}

std::int64_t KSFVibrantSettings::style() const {
    // Both parts are needed: a reference colour without legibility settings also gives 0.
    return _referenceColor && _legibilitySettings ? _legibilitySettings->style() : 0;
}

bool KSFVibrantSettings::isEqual(const Object& other) const {
    // An object of another class, TKVibrantSettings included, gives null here and is unequal.
    const auto* settings = dynamic_cast<const KSFVibrantSettings*>(&other);
    return settings && equalObjects(_referenceColor, settings->_referenceColor) &&
           _referenceContrast == settings->_referenceContrast &&
           equalObjects(_legibilitySettings, settings->_legibilitySettings);
}

// Equal settings have equal contrasts, so their hashes agree as required. Settings that differ
// only in colour or legibility share a hash, and isEqual tells them apart.
std::size_t KSFVibrantSettings::hash() const { return std::hash<double>()(_referenceContrast); }
