#pragma once

#include "settings/KSLockScreenTesselFailureSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include <memory>

// How the cover answers the fingerprint sensor: the feedback of the first
// five failed matches in a row (the fifth for every later one too), and
// whether a success waits for the home button to come up.
class KSLockScreenTesselSettings : public KSUISettingsSubclass<KSLockScreenTesselSettings> {
public:
    Child<KSLockScreenTesselFailureSettings> firstFailureSettings{this, "firstFailureSettings"};
    Child<KSLockScreenTesselFailureSettings> secondFailureSettings{this, "secondFailureSettings"};
    Child<KSLockScreenTesselFailureSettings> thirdFailureSettings{this, "thirdFailureSettings"};
    Child<KSLockScreenTesselFailureSettings> fourthFailureSettings{this, "fourthFailureSettings"};
    Child<KSLockScreenTesselFailureSettings> fifthFailureSettings{this, "fifthFailureSettings"};
    Setting<bool> passcodeRequiredEventsCountAsFailures{this, "passcodeRequiredEventsCountAsFailures"};
    Setting<bool> flashRedOnPasscodeRequiredEvents{this, "flashRedOnPasscodeRequiredEvents"};
    Setting<bool> successFeedbackWaitsUntilButtonUp{this, "successFeedbackWaitsUntilButtonUp"};
    Setting<double> slowPressDuration{this, "slowPressDuration"};

    // The lock shakes on every failure; vibration and the passcode from the
    // third, waiting for the button from the fourth.
    void setDefaultValues() override;

    // "Tessel Failure Settings": a drill-down to each failure, the passcode
    // events' two switches, the match's switch and the slow-press field. No
    // "Restore Defaults" row.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
