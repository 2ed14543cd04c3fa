#pragma once

#include "alerts/KSAlertManagerDelegate.h"
#include "car/KSCorvidScreenControllerObserver.h"
#include "car/KSCorvidWindowDelegate.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "roadlink/RLCarDevice.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <cstdint>
#include <memory>

class KSAlertManager;
class KSAssistantWindow;
class KSCarDisplaySettings;
class KSCorvidAnimationWindow;
class KSCorvidIconWindow;
class KSCorvidLockOutViewController;
class KSCorvidLockOutWindow;
class KSCorvidNotificationWindow;
class KSCorvidSessionConfiguration;
class KSCorvidStatusBarWindow;
class TKScreen;
class WKDisplayLayoutElement;
class WKSDisplay;

// Why a car screen is locked out.
enum class KSCorvidLockOutMode : std::int64_t {
    Unknown = 0, // not worked out yet
    None = 1,    // the car home screen is built
    PasscodeLocked = 2,
    AssistantOff = 3,
    ThermalTrap = 4,
    PasscodeBlocked = 5,
    SetupShowing = 6,
};

// One connected car screen. It decides whether the screen is locked out and
// why, owns the windows the shell puts on it (the lock-out and animation
// windows always; the launcher, assistant, status-bar and banner windows and
// the car alert stack while it is not locked out), and tells its observers
// when its state changes. The main workspace connects it when it is ready and
// disconnects it when it stops being active. Main thread only.
class KSCorvidScreenController final : public Object,
                                       public KSAlertManagerDelegate,
                                       public TKSettingsKeyObserver,
                                       public RLCarDeviceDelegate,
                                       public KSCorvidWindowDelegate {
public:
    static constexpr const char* kClientIdentifier = "com.orvane.kestrine";

    // The configuration is required. Made locked out (state 2) with only the
    // lock-out and animation windows; the car screen manager then calls
    // `_noteInitializationCompleted`.
    static std::shared_ptr<KSCorvidScreenController>
    withConfiguration(std::shared_ptr<KSCorvidSessionConfiguration> configuration);
    // Use withConfiguration.
    explicit KSCorvidScreenController(std::shared_ptr<KSCorvidSessionConfiguration> configuration);
    ~KSCorvidScreenController() override;

    KSCorvidScreenControllerState state() const;
    KSCorvidLockOutMode lockOutMode() const { return _lockOutMode; }
    const std::shared_ptr<KSCorvidSessionConfiguration>& sessionConfiguration() const {
        return _configuration;
    }
    const std::shared_ptr<WKSDisplay>& dizDisplay() const { return _dizDisplay; }
    const std::shared_ptr<TKScreen>& screen() const { return _screen; }
    // The car alert stack; nullptr while locked out.
    const std::shared_ptr<KSAlertManager>& alertManager() const { return _alertManager; }
    bool isConnected() const { return _connected; }
    // The car shows the phone's interface (not its own).
    bool isExternalDeviceScreenAvailable() const { return _externalDeviceScreenAvailable; }

    const std::shared_ptr<KSCorvidLockOutWindow>& lockoutWindow() const { return _lockOutWindow; }
    const std::shared_ptr<KSCorvidLockOutViewController>& lockOutViewController() const {
        return _lockOutViewController;
    }
    const std::shared_ptr<KSCorvidAnimationWindow>& animationWindow() const { return _animationWindow; }
    const std::shared_ptr<KSCorvidIconWindow>& iconWindow() const { return _iconWindow; }
    const std::shared_ptr<KSCorvidStatusBarWindow>& statusBarWindow() const { return _statusBarWindow; }
    const std::shared_ptr<KSCorvidNotificationWindow>& notificationWindow() const {
        return _notificationWindow;
    }
    const std::shared_ptr<KSAssistantWindow>& assistantWindow() const { return _veskaWindow; }
    // Published for the car display while the screen is locked out.
    const std::shared_ptr<WKDisplayLayoutElement>& lockOutLayoutElement() const {
        return _lockOutLayoutElement;
    }

    std::shared_ptr<KSCorvidScreenControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSCorvidScreenControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    // Held weakly, each once.
    void addObserver(const std::shared_ptr<KSCorvidScreenControllerObserver>& observer);
    void removeObserver(const KSCorvidScreenControllerObserver* observer);

    // Tears everything down for good (state 3) and reports the change.
    void invalidate();

    // By the car screen manager right after making the controller.
    void _noteInitializationCompleted();
    // By the car connect transaction as it begins: a screen waiting for it
    // becomes active.
    void _noteConnectSetupCompleted();
    // By the car disconnect transaction as it completes.
    void _noteDisconnectCompleted();
    // Works the lock-out mode out again; nothing while the delegate asks to wait.
    void _updateLockOutMode();
    // The known and paired flags and the layout identifier of the vehicle, from
    // the paired vehicles whose certificate matches the car's.
    void _updateVehicleInfo();

    // KSAlertManagerDelegate: car alerts stand beside the status bar, at the
    // car alert window's level.
    Rect sceneFrameForAlerts(const std::shared_ptr<TKScreen>& screen) const override;
    double sceneLevelForAlerts() const override;
    // TKSettingsKeyObserver: any car display setting.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override;
    // KSCorvidWindowDelegate: nothing handles a stray back press yet.
    void corvidWindowDidTriggerUnhandledBack(const std::shared_ptr<KSWindow>&) override {}

    std::string description() const override;

private:
    enum ScreenState : std::int64_t { ScreenLockedOut = 0, ScreenWaitingForConnect = 1, ScreenConnected = 2 };

    void _initWithConfiguration();
    KSCorvidLockOutMode _computedLockOutMode() const;
    void _buildHomeScreen();
    void _tearDownAndInvalidate(bool invalidate);
    void _tearDownSceneManagerIfAppropriate();
    void _hideWindowsForSetup(bool hidden);
    void _didChangeFromState(KSCorvidScreenControllerState previousState);
    void _setLockOutModeOnViewController();

    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
    const std::shared_ptr<WKSDisplay> _dizDisplay;
    std::shared_ptr<TKScreen> _screen;
    std::shared_ptr<KSCarDisplaySettings> _settings;
    ObserverList<KSCorvidScreenControllerObserver> _observers;
    bool _connected = false;
    std::int64_t _screenState = ScreenLockedOut;
    KSCorvidLockOutMode _lockOutMode = KSCorvidLockOutMode::Unknown;
    std::shared_ptr<KSCorvidLockOutViewController> _lockOutViewController;
    std::shared_ptr<KSCorvidLockOutWindow> _lockOutWindow;
    std::shared_ptr<WKDisplayLayoutElement> _lockOutLayoutElement;
    std::shared_ptr<KSCorvidAnimationWindow> _animationWindow;
    std::shared_ptr<KSCorvidIconWindow> _iconWindow;
    std::shared_ptr<KSCorvidStatusBarWindow> _statusBarWindow;
    std::shared_ptr<KSCorvidNotificationWindow> _notificationWindow;
    std::shared_ptr<KSAssistantWindow> _veskaWindow;
    std::shared_ptr<KSAlertManager> _alertManager;
    std::shared_ptr<RLCarDevice> _externalDevice;
    bool _externalDeviceScreenAvailable = false;
    std::shared_ptr<WKDisplayLayoutElement> _oemScreenLayoutElement;
    std::weak_ptr<KSCorvidScreenControllerDelegate> _delegate;
    bool _observingNotifications = false;
};
