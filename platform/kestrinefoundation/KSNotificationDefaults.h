#pragma once

#include "foundation/Value.h"
#include "kestrinefoundation/KSAbstractDefaults.h"

#include <optional>
#include <string>
#include <vector>

// Badges, alarms and banners.
// Stored in the shell's own domain, each under its property's name.
class KSNotificationDefaults final : public KSAbstractDefaults {
public:
    std::optional<std::vector<std::string>> displayIDsWithBadgingEnabled() const;
    void setDisplayIDsWithBadgingEnabled(const std::optional<std::vector<std::string>>& value);
    Value legacyAlarmList() const;
    bool shouldTestBannerPlayTextTone() const;

private:
    void _bindAndRegisterDefaults() override;
};
