#pragma once

#include "workspace/KSBacklightWorkspaceProvider.h"

// The backlight's side of the main workspace, over the shell's backlight
// controller and orientation lock manager.
class KSBacklightControllerWorkspaceProvider final : public KSBacklightWorkspaceProvider {
public:
    float autoLockTime() const override;
    float autoDimTime() const override;
    bool screenIsOn() const override;
    bool screenIsOnIfMade() const override;
    void resetIdleTimer() override;
    void resetIdleTimerAndUndimForSource(KSBacklightChangeSource source) override;

    void setOrientationLockOverrideEnabledForReason(bool enabled, const std::string& reason) override;
    void enableOrientationLockOverrideForReasonSuggestOrientation(const std::string& reason,
                                                                 TKInterfaceOrientation orientation) override;
    TKInterfaceOrientation userLockOrientation() const override;
    void restoreOrientationLockFromPrefs() override;
};
