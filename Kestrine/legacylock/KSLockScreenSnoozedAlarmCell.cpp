#include "legacylock/KSLockScreenSnoozedAlarmCell.h"

#include "legacylock/KSSnoozedAlarmDateLabel.h"


#include "graphics/TKColor.h"

namespace {
constexpr double kCountdownGap = 6;
} // namespace

KSLockScreenSnoozedAlarmCell::~KSLockScreenSnoozedAlarmCell() {
    setFireDate(std::nullopt);
}

double KSLockScreenSnoozedAlarmCell::rowHeight() {
    return KSNotificationCellScreenScale() >= 2 ? 45.5 : 45.0;
}

void KSLockScreenSnoozedAlarmCell::setFireDate(std::optional<Date> date) {
    if (_countdownLabel) {
        _countdownLabel->prepareForReuse();
        _countdownLabel->removeFromSuperview();
        _countdownLabel = nullptr;
    }
    if (!date)
        return;
    _countdownLabel = std::make_shared<KSSnoozedAlarmDateLabel>();
    _countdownLabel->setEndDateWithTimeZone(date, std::nullopt);
    _countdownLabel->setDelegate(sharedFromThis<KSLockScreenSnoozedAlarmCell>());
    _countdownLabel->setTextColor(defaultColorForRole(TextRole::Secondary));
    _countdownLabel->setBackgroundColor(TKColor::clearColor());
    _countdownLabel->setFont(defaultFontForRole(TextRole::Secondary));
    realContentView()->addSubview(_countdownLabel);
    setNeedsLayout();
    setNeedsDisplay();
}

void KSLockScreenSnoozedAlarmCell::setContentAlpha(double alpha) {
    KSLockScreenBulletinCell::setContentAlpha(alpha);
    if (_countdownLabel)
        _countdownLabel->setAlpha(alpha);
}

void KSLockScreenSnoozedAlarmCell::dateLabelDidChange(TKLabel& label) {
    label.sizeToFit();
    setNeedsDisplay();
}

void KSLockScreenSnoozedAlarmCell::layoutSubviews() {
    KSLockScreenBulletinCell::layoutSubviews();
    if (!_countdownLabel)
        return;
    _countdownLabel->sizeToFit();
    Rect frame = _countdownLabel->frame();
    if (const auto primary = primaryLabel()) {
        frame.origin.x = _isRightToLeft() ? primary->frame().minX() - kCountdownGap - frame.width()
                                          : primary->frame().maxX() + kCountdownGap;
    }
    frame.origin.y =
        _yPositionForBaseline(bounds(), firstLineBaselineOffsetFromTop(), *_countdownLabel->font());
    _countdownLabel->setFrame(frame);
}
