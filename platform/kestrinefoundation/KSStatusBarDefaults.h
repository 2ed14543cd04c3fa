#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <optional>
#include <string>
#include <vector>

// What the status bars show.
// Stored in the shell's own domain, each under its property's name.
class KSStatusBarDefaults final : public KSAbstractDefaults {
public:
    bool suppressStatusBarOverrideForScreenSharing() const;
    bool showOptimalCellDataForRoadlink() const;
    bool showProblemReportItemForRoadlink() const;
    bool showRSSI() const;
    bool showGSMRSSI() const;
    bool showBatteryPercentage() const;
    bool showBatteryLevel() const;
    std::optional<std::vector<std::string>> countryCodesShowingEmergencyOnlyStatus() const;

private:
    void _bindAndRegisterDefaults() override;
};
