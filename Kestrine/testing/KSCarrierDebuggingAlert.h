#pragma once

#include "alerts/KSDismissOnlyAlertItem.h"

// Tells an engineer on a carrier's test device that debugging information
// is being gathered. Once shown, it stays away for the rest of the system
// build it appeared on.
class KSCarrierDebuggingAlert final : public KSDismissOnlyAlertItem {
public:
    KSCarrierDebuggingAlert(std::string title, std::string body)
        : KSDismissOnlyAlertItem(std::move(title), std::move(body)) {}

    // The version last recorded is the system build's.
    static bool haveShownAlert();
    // Records the system build's version.
    static void noteAlertShownForCurrentBuild();

    void didActivate() override;
};
