#pragma once

#include "legacylock/KSLockScreenBulletinCell.h"

// A lock-screen row of a system alert: title up to 4 lines, body up to 8,
// and no unlock line.
class KSLockScreenSystemAlertCell final : public KSLockScreenBulletinCell {
public:
    using KSLockScreenBulletinCell::KSLockScreenBulletinCell;

    static double rowHeightForTitleBodyRowWidth(const std::optional<std::string>& title,
                                                const std::optional<std::string>& body, double rowWidth);
    bool wantsUnlockActionText() const override { return false; }
    void layoutSubviews() override;
};
