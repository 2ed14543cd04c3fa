/*
 * Declares the controller that puts up the too-hot overlay and keeps the view it built, so that
 * repeated loads reuse it.
 */
#pragma once

#include "legacylock/KSLockOverlayViewController.h"

#include <memory>
#include <string>

class KSLockScreenTemperatureWarningView;

// The overlay of a device too hot to use.
class KSLockScreenTemperatureWarningViewController final : public KSLockOverlayViewController {
public:
    KSLockScreenTemperatureWarningViewController() = default;

    void loadView() override;
    std::string slideToUnlockText() const;

private:
    std::shared_ptr<KSLockScreenTemperatureWarningView> _warningView;
};
