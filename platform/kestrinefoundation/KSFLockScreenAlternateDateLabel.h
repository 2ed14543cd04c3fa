#pragma once

#include "toolkit/TKLabel.h"

#include "foundation/Date.h"

#include <memory>
#include <optional>
#include <string>

class TKLegibilitySettings;

// The date in the user's overlay calendar (a lunar calendar, say), shown under
// the date of the lock screen and the today view. The overlay calendar is a
// calendar preference, a calendar name ("chinese", "hebrew", "islamic"); none
// or an empty one shows no alternate date. Main thread.
class KSFLockScreenAlternateDateLabel : public TKLabel {
public:
    static constexpr const char* kCalendarPreferencesDomain = "com.orvane.calendar";
    static constexpr const char* kOverlayCalendarKey = "OverlayCalendar";
    // Posted system-wide when the overlay calendar changes.
    static constexpr const char* kOverlayCalendarChangedNotification = "com.orvane.calendar.overlayCalendarChanged";

    static std::optional<std::string> overlayCalendar();
    static bool showAlternateDate() { return overlayCalendar().has_value(); }

    KSFLockScreenAlternateDateLabel(std::shared_ptr<const TKLegibilitySettings> settings, double strength);

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    double strength() const { return _strength; }

    // Shows the date's month and day in the overlay calendar (nothing without one).
    void setDate(Date date);

private:
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _strength;
};
