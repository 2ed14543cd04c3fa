#pragma once

#include "legacylock/KSLockOverlayViewController.h"

#include <optional>
#include <string>

// The overlay shown while the device restores from a backup or resets: one
// line saying how far it has got.
class KSLockScreenResetRestoreViewController final : public KSLockOverlayViewController {
public:
    KSLockScreenResetRestoreViewController() = default;

    void loadView() override;
    void setResetRestoreText(const std::optional<std::string>& text);
};
