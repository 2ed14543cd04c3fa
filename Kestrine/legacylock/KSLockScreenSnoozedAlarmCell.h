#pragma once

#include "legacylock/KSLockScreenBulletinCell.h"

#include <memory>
#include <optional>

class KSSnoozedAlarmDateLabel;

// A one-line lock-screen row of a snoozed alarm: the clock's icon, the title
// and, right after it, the countdown until the alarm sounds again.
class KSLockScreenSnoozedAlarmCell final : public KSLockScreenBulletinCell {
public:
    using KSLockScreenBulletinCell::KSLockScreenBulletinCell;
    ~KSLockScreenSnoozedAlarmCell() override;

    static double rowHeight();
    bool wantsUnlockActionText() const override { return false; }
    // Replaces the countdown (none for nullopt).
    void setFireDate(std::optional<Date> date);
    const std::shared_ptr<KSSnoozedAlarmDateLabel>& countdownLabel() const { return _countdownLabel; }
    void setContentAlpha(double alpha) override;
    void dateLabelDidChange(TKLabel& label) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<KSSnoozedAlarmDateLabel> _countdownLabel;
};
