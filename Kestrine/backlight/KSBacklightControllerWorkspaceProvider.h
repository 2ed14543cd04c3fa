#pragma once

#include "workspace/KSBacklightWorkspaceProvider.h"

#include <memory>

class KSBacklightController;
class KSOrientationLockManager;
class KSShellServices;

// The backlight's side of the main workspace, over the shell's backlight
// controller and orientation lock manager, reached through the services the
// workspace is made with.
class KSBacklightControllerWorkspaceProvider final : public KSBacklightWorkspaceProvider {
public:
    explicit KSBacklightControllerWorkspaceProvider(KSShellServices& services) : _services(services) {}

    float autoLockTime() const override;
    float autoDimTime() const override;
    bool screenIsOn() const override;
    bool screenIsOnIfMade() const override;
    void resetIdleTimer() override;
    void resetIdleTimerAndUndimForSource(KSBacklightChangeSource source) override;
    bool isPendingScreenUnblankAfterCACommit() const override;
    void setMinimumBrightnessLevel(bool animated, float level) override;

    void setOrientationLockOverrideEnabledForReason(bool enabled, const std::string& reason) override;
    void enableOrientationLockOverrideForReasonSuggestOrientation(const std::string& reason,
                                                                 TKInterfaceOrientation orientation) override;
    bool orientationLockOverrideEnabled() const override;
    TKInterfaceOrientation userLockOrientation() const override;
    void restoreOrientationLockFromPrefs() override;

private:
    std::shared_ptr<KSBacklightController> _backlightController() const;
    std::shared_ptr<KSOrientationLockManager> _orientationLockManager() const;

    KSShellServices& _services;
};
