#pragma once

#include "backlight/KSScreenConnectionHandler.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenControllerObserver.h"
#include "car/KSCorvidScreenManagerObserver.h"
#include "hardware/KSCorvidScreenActivity.h"
#include "lock/KSLockScreenUnlockAttemptHandler.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class KSSStatusBarStyleOverridesAssertion;
class KSCorvidScreenController;
class KSFAuthenticationAssertion;
class KSLockScreenDisableAssertion;
class KSSpuriousScreenUndimmingAssertion;
class RunLoopTimer;

// Posted by the accessory transport when a wired car connection is coming,
// before the car's display is reported.
inline constexpr std::string_view XAPNotificationCorvidUSBSwitch = "XAPNotificationCorvidUSBSwitch";

// Where a car display enters the shell: it claims every car display that
// connects, makes its session configuration and one screen controller, keeps
// the current controller (observers hear when it changes), and holds the
// shell-wide effects of a car connection: the spurious-undimming assertion,
// the authentication assertion while the vehicle is not paired, and the
// connection prompt on the phone. Exists only on a device that supports a car
// display. A registry singleton; main thread only, but for the class-level
// attached flag.
class KSCorvidScreenManager final : public Object,
                                    public KSScreenConnectionHandler,
                                    public KSCorvidScreenActivity,
                                    public KSLockScreenUnlockAttemptHandler,
                                    public KSCorvidScreenControllerDelegate {
public:
    static constexpr double kEarlyConnectionExpiry = 10.0;
    static constexpr double kPasscodePromptIdleDuration = 20.0;

    // nullptr, every time, on a device without car support. Made on first
    // call, registering with the screen manager, which offers it the
    // displays already connected.

    // Made and set up in one call, registered with `screenManager`, which
    // offers it the displays already connected. `place` is handed the
    // manager before its set-up, so that what the set-up reaches finds it.
    static std::shared_ptr<KSCorvidScreenManager>
    create(KSScreenManager& screenManager,
           const std::function<void(const std::shared_ptr<KSCorvidScreenManager>&)>& place);
    // Use create().
    KSCorvidScreenManager();
    ~KSCorvidScreenManager() override;

    // Held weakly.
    void addObserver(const std::shared_ptr<KSCorvidScreenManagerObserver>& observer) {
        _observers.add(observer);
    }
    void removeObserver(const KSCorvidScreenManagerObserver* observer) { _observers.remove(observer); }

    const std::shared_ptr<KSCorvidScreenController>& currentScreenController() const {
        return _currentScreenController;
    }
    // The current controller while it is active, or nullptr.
    std::shared_ptr<KSCorvidScreenController> activeScreenController() const;
    bool isCorvidActive() const override { return activeScreenController() != nullptr; }
    bool corvidScreenIsAttached() const { return _currentScreenController != nullptr; }
    bool isGeoSupported() const { return _geoSupported; }
    std::shared_ptr<KSCorvidScreenController>
    screenControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) const;
    bool isEarlyCorvidConnection() const { return _earlyCorvidConnection; }
    // The phone's status bar shows the car connection: a bound car display or
    // an early connection holds its style override.
    bool shouldShowRoadlinkStatusBarItem() const {
        return _roadlinkStatusBarStyleOverrideAssertion || _earlyRoadlinkStatusBarStyleOverrideAssertion;
    }
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& roadlinkStatusBarStyleOverrideAssertion() const {
        return _roadlinkStatusBarStyleOverrideAssertion;
    }
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& earlyRoadlinkStatusBarStyleOverrideAssertion() const {
        return _earlyRoadlinkStatusBarStyleOverrideAssertion;
    }
    bool hasShownConnectedAlert() const { return _hasShownConnectedAlert; }

    // KSLockScreenUnlockAttemptHandler, around a passcode check of the lock
    // manager: the prompt waits for the outcome; true from handleUnlockAttempt
    // drops that unlock attempt.
    void prepareToHandleUnlockAttempt() override;
    bool handleUnlockAttempt() override;
    // The connection prompt step; true when it was taken now.
    bool promptRelockUIIfAppropriate();

    // KSScreenConnectionHandler: car displays only.
    bool screenManagerShouldBindConnectionHandlerToScreenWithDisplay(
        const std::shared_ptr<KSScreenManager>& manager, const std::shared_ptr<TKScreen>& screen,
        const std::shared_ptr<WKSDisplay>& display) override;
    void screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
        const std::shared_ptr<KSScreenManager>& manager, std::int64_t event,
        const std::shared_ptr<TKScreen>& screen, const std::shared_ptr<WKSDisplay>& display) override;

    // KSCorvidScreenControllerDelegate.
    bool
    corvidScreenControllerShouldDelayUpdateLockoutMode(const KSCorvidScreenController& controller) override;
    void
    corvidScreenControllerWantsRelockUI(const std::shared_ptr<KSCorvidScreenController>& controller) override;

    // "controllers", "currentController", "observers", "screenDimmingAssertion",
    // "unlockAssertion", "earlyUnlockAssertion" (each only when there is one).
    std::string description() const override;

private:
    void _initObservations();
    void _updateGeoSupport();
    void _connectDisplay(const std::shared_ptr<TKScreen>& screen, const std::shared_ptr<WKSDisplay>& display);
    void _disconnectDisplay(const std::shared_ptr<WKSDisplay>& display);
    void _setCurrentController(const std::shared_ptr<KSCorvidScreenController>& controller);
    void _earlyCorvidConnected();
    void _clearEarlyConnectState();
    void _clearPromptState();
    void _promptConnectionSteps();
    void _pairedVehiclesChanged();
    void _takeUnpairedVehicleAssertions();
    void _postConnectedStatusChanged() const;
    // A new car-connection style override of the phone's status bar, asked for at once.
    static std::shared_ptr<KSSStatusBarStyleOverridesAssertion> _acquireRoadlinkStatusBarStyleOverride();
    static void _invalidate(std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion);

    // By display identifier.
    std::map<std::string, std::shared_ptr<KSCorvidScreenController>> _displayToControllerMap;
    std::shared_ptr<KSCorvidScreenController> _currentScreenController;
    ObserverList<KSCorvidScreenManagerObserver> _observers;
    std::shared_ptr<KSSpuriousScreenUndimmingAssertion> _spuriousScreenUndimmingAssertion;
    std::shared_ptr<KSFAuthenticationAssertion> _deviceLockDisableAssertion;
    std::shared_ptr<KSLockScreenDisableAssertion> _lockScreenDisableAssertion;
    std::shared_ptr<KSFAuthenticationAssertion> _earlyConnectDeviceLockDisableAssertion;
    std::shared_ptr<RunLoopTimer> _earlyConnectExpiryTimer;
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> _roadlinkStatusBarStyleOverrideAssertion;
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> _earlyRoadlinkStatusBarStyleOverrideAssertion;
    bool _hasShownConnectedAlert = false;
    bool _delayShowingConnectedAlert = false;
    bool _geoSupported = false;
    bool _earlyCorvidConnection = false;
    bool _delayUpdatingLockOutMode = false;
};
