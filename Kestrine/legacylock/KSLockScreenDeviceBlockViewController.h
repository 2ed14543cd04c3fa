#pragma once

#include "legacylock/KSLockOverlayViewController.h"

#include <memory>
#include <string>

class SWTimer;

// The overlay of a device blocked after too many wrong passcodes: how long
// the block lasts, counted down by the second while it is on screen.
class KSLockScreenDeviceBlockViewController final : public KSLockOverlayViewController {
public:
    static constexpr double kUpdateInterval = 1;

    KSLockScreenDeviceBlockViewController() = default;
    ~KSLockScreenDeviceBlockViewController() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Starts the countdown (also when the lock screen fades in).
    void start();
    bool isCountingDown() const;
    std::string slideToUnlockText() const;

private:
    void _updateSubtitle();

    std::shared_ptr<SWTimer> _blockTimer;
};
