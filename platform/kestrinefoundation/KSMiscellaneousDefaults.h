#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

#include <cstdint>
#include <optional>
#include <string>

// Preferences that belong to no other group.
// Stored in the shell's own domain, each under its property's name.
class KSMiscellaneousDefaults final : public KSAbstractDefaults {
public:
    std::optional<std::string> carrierDebuggingAlertVersion() const;
    void setCarrierDebuggingAlertVersion(const std::optional<std::string>& value);
    bool fakeDuoloTriggers() const;
    void setFakeDuoloTriggers(bool value);
    double backlightLevel() const;
    void setBacklightLevel(double value);
    bool showStackshotUIFeedback() const;
    std::int64_t dataPlanActivationPromptCount() const;
    void setDataPlanActivationPromptCount(std::int64_t value);

private:
    void _bindAndRegisterDefaults() override;
};
