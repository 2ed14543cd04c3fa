#pragma once

#include "legacylock/KSLockScreenTimerViewController.h"

#include <memory>

class KSFoyerViewController;

// The countdown line under the cover's date: it owns the timer view
// controller and shows its line as the date's subtitle only while the timer
// runs and its end date is ahead, the cover being its presenter meanwhile.
// Made and owned by the cover's root controller once the controller has its
// shared handle. Main thread only.
class KSFoyerCountdown final : public KSLockScreenTimerViewControllerDelegate {
public:
    explicit KSFoyerCountdown(KSFoyerViewController& foyer);
    KSFoyerCountdown(const KSFoyerCountdown&) = delete;
    KSFoyerCountdown& operator=(const KSFoyerCountdown&) = delete;

    // Enabled except in screen-off mode.
    const std::shared_ptr<KSLockScreenTimerViewController>& timerViewController() const {
        return _timerViewController;
    }

    void timerControllerDidStartTimer(KSLockScreenTimerViewController& controller) override;
    void timerControllerDidStopTimer(KSLockScreenTimerViewController& controller) override;

private:
    void _transitionToVisibleAnimated(bool visible, bool animated);

    KSFoyerViewController& _foyer;
    std::shared_ptr<KSLockScreenTimerViewController> _timerViewController;
};
