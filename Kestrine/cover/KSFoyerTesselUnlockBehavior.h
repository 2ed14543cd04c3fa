#pragma once

#include "lock/KSTesselUnlockBehavior.h"
#include "lock/KSTesselUnlockTrigger.h"

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <cstdint>
#include <memory>

class KSHomeHardwareButton;
class KSLockScreenTesselSettings;

// The cover's answer to the fingerprint sensor: it counts failed matches
// and picks the feedback of each from the fingerprint settings, turns a
// match into an unlock request whose intent its trigger decides (dismiss, or
// only authenticate), and relays the home button, screen off and significant
// interaction to the trigger. A success or a failure that waits for the home
// button is sent once the button is up. Main thread only.
class KSFoyerTesselUnlockBehavior final : public Object,
                                          public KSTesselUnlockBehavior,
                                          public KSTesselUnlockTriggerDelegate,
                                          public SWDescriptionProviding {
public:
    static std::shared_ptr<KSFoyerTesselUnlockBehavior>
    withTesselSettingsAndUnlockTrigger(std::shared_ptr<KSLockScreenTesselSettings> settings,
                                       std::shared_ptr<KSTesselUnlockTrigger> trigger);

    void handleBiometricEvent(std::uint64_t event) override;
    void menuButtonDown();
    void menuButtonUp();
    void significantUserInteractionDidOccur();
    // The trigger hears of it, then the failure count starts again.
    void screenOff();

    void tesselUnlockTriggerFired(KSTesselUnlockTrigger& trigger) override;

    std::shared_ptr<KSTesselUnlockBehaviorDelegate> tesselUnlockBehaviorDelegate() const override {
        return _tesselUnlockBehaviorDelegate.lock();
    }
    void setTesselUnlockBehaviorDelegate(const std::shared_ptr<KSTesselUnlockBehaviorDelegate>& delegate) override {
        _tesselUnlockBehaviorDelegate = delegate;
    }
    const std::shared_ptr<KSTesselUnlockTrigger>& trigger() const { return _trigger; }
    void _setHomeHardwareButton(std::shared_ptr<KSHomeHardwareButton> button) { _homeHardwareButton = std::move(button); }
    const std::shared_ptr<KSLockScreenTesselSettings>& tesselSettings() const { return _tesselSettings; }
    std::int64_t failedTesselUnlockAttempts() const { return _failedTesselUnlockAttempts; }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    explicit KSFoyerTesselUnlockBehavior(std::shared_ptr<KSLockScreenTesselSettings> settings)
        : _tesselSettings(std::move(settings)) {}
    void _handleTesselFailure();
    // Runs the block now, or once the home button is up.
    void _performWhenButtonUpIf(bool wait, std::function<void()> block);
    std::shared_ptr<const class KSLockScreenUnlockRequest> _unlockRequestWithIntent(std::int32_t intent) const;

    std::int64_t _failedTesselUnlockAttempts = 0;
    std::shared_ptr<KSLockScreenTesselSettings> _tesselSettings;
    std::shared_ptr<KSHomeHardwareButton> _homeHardwareButton;
    std::weak_ptr<KSTesselUnlockBehaviorDelegate> _tesselUnlockBehaviorDelegate;
    std::shared_ptr<KSTesselUnlockTrigger> _trigger;

    void _setTrigger(std::shared_ptr<KSTesselUnlockTrigger> trigger);
    // The injected button, else the application's.
    std::shared_ptr<KSHomeHardwareButton> _getHomeHardwareButton() const;
};
