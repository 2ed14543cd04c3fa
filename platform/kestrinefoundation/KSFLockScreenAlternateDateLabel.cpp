/*
 * Turns a date into month and day text by formatting it with a locale that names the overlay
 * calendar. The preference is read again on each setDate, so a changed calendar shows only once
 * setDate is called again.
 */
#include "kestrinefoundation/KSFLockScreenAlternateDateLabel.h"

#include "toolkit/TKLegibilitySettings.h"
#include "foundation/DateFormatter.h"
#include "foundation/Locale.h"
#include "foundation/UserDefaults.h"

std::optional<std::string> KSFLockScreenAlternateDateLabel::overlayCalendar() {
    const auto calendar = UserDefaults::forDomain(kCalendarPreferencesDomain)->stringForKey(kOverlayCalendarKey);
    // A calendar name is lower-case letters and hyphens; anything else is no calendar.
    if (!calendar || calendar->empty() ||
        calendar->find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string::npos) {
        return std::nullopt;
    }
    return calendar;
}

KSFLockScreenAlternateDateLabel::KSFLockScreenAlternateDateLabel(std::shared_ptr<const TKLegibilitySettings> settings,
                                                                 double strength)
    : _strength(strength) {
    setLegibilitySettings(std::move(settings));
}

void KSFLockScreenAlternateDateLabel::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    // Settings that are null or have no content colour leave the text colour as it was.
    if (_legibilitySettings && _legibilitySettings->contentColor()) {
        setTextColor(_legibilitySettings->contentColor());
    }
}

void KSFLockScreenAlternateDateLabel::setDate(Date date) {
    const auto calendar = overlayCalendar();
    if (!calendar) {
        setText({});
        return;
    }
    DateFormatter formatter;
    // With the locale "en_US" and the calendar "hebrew" this gives "en_US@calendar=hebrew"; the
    // name check in overlayCalendar keeps "@", "=" and ";" out of the added part.
    formatter.setLocale(Locale(Locale::currentLocale().localeIdentifier() + "@calendar=" + *calendar));
    formatter.setDateFormat("MMMM d");
    setText(formatter.stringFromDate(date));
}
