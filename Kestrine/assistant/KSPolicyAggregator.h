#pragma once

#include "lock/KSDeviceLockOutController.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSPolicyAggregatorCapability.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSDemoDefaults;
class KSLockScreenDefaults;
class KSRestartHost;
class KSSetupManager;
class KSUserSessionController;
class KSWorkspaceTransitionRequest;
class PWProfileConnection;
class UserDefaultsObservation;
class WKSDisplay;

// Posted on the default in-process centre, with the aggregator as object and
// no user info, when the device-management settings changed: the answers may
// have changed with them.
inline constexpr std::string_view KSPolicyAggregatorCapabilitiesChangedNotification =
    "KSPolicyAggregatorCapabilitiesChangedNotification";

// The capability policy of one display: whether a feature may be used right
// now, and whether a workspace transition may run. Every answer is worked out
// afresh from the shell's state (setup, sessions, lock state, calls, alerts,
// the cover), the device-management settings, the device's capabilities and
// the preferences; a refusal can come with a short reason for the log, never
// shown to the user. Every display's scene manager makes its own; no rule
// depends on the display, so all of them answer alike. Main thread only.
//
// The explanation slot of allowsCapabilityExplanation is written only on a
// refusal that has a reason; an allowed capability leaves it as it was.
class KSPolicyAggregator final : public Object {
public:
    // With the local defaults' demo group and the shell's restart host.
    explicit KSPolicyAggregator(std::shared_ptr<WKSDisplay> display);
    KSPolicyAggregator(std::shared_ptr<WKSDisplay> display, std::shared_ptr<KSDemoDefaults> demoDefaults,
                       const std::shared_ptr<KSRestartHost>& restart);
    ~KSPolicyAggregator() override;

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }

    bool allowsCapability(KSPolicyAggregatorCapability capability) {
        return allowsCapabilityExplanation(capability, nullptr);
    }
    // Numbers outside 1 to 23 are refused without a reason.
    bool allowsCapabilityExplanation(KSPolicyAggregatorCapability capability, std::string* explanation);

    // Refused while an exit is pending, unless the request brings up an
    // alert; in a login session only requests that bring up an alert pass.
    bool allowsTransitionRequest(const KSWorkspaceTransitionRequest& request);

    // Reads the store-demo application lock again.
    void reloadDemoDefaults();

    // The collaborators, fetched from the application object or their shared
    // instances on first use; one set here replaces the shared one.
    std::shared_ptr<KSUserSessionController> _userSessionController();
    void _setUserSessionController(std::shared_ptr<KSUserSessionController> controller) {
        _lazyUserSessionController = std::move(controller);
    }
    std::shared_ptr<PWProfileConnection> _profileConnection();
    void _setProfileConnection(std::shared_ptr<PWProfileConnection> connection) {
        _lazyProfileConnection = std::move(connection);
    }
    std::shared_ptr<KSSetupManager> _setupManager();
    void _setSetupManager(std::shared_ptr<KSSetupManager> manager) { _lazySetupManager = std::move(manager); }
    std::shared_ptr<KSUserAuthenticationController> _authenticationController();
    void _setAuthenticationController(std::shared_ptr<KSUserAuthenticationController> controller) {
        _lazyAuthenticationController = std::move(controller);
    }
    void _setDeviceLockOutController(std::shared_ptr<KSDeviceLockOutController> controller) {
        _lazyDeviceLockOutController = std::move(controller);
    }
    std::shared_ptr<KSLockScreenDefaults> _lockScreenDefaults();
    void _setLockScreenDefaults(std::shared_ptr<KSLockScreenDefaults> defaults) {
        _lazyLockScreenDefaults = std::move(defaults);
    }

private:
    using Explanation = std::string*;

    // Shared checks: no setup mode and no login session (F); F, and nothing
    // that keeps the notification and control centres away (N).
    bool _hasFullySetUpUserWithExplanation(Explanation explanation);
    bool _allowsNotificationOrControlCenterWithExplanation(Explanation explanation);
    // The lock screen's control and notification centres: a device-management
    // refusal, then the first unlock since boot, then the cover pages.
    bool _allowsLockScreenCenterWithExplanation(bool refusedByManagement, std::string_view managementReason,
                                                std::string_view oldLockScreenReason,
                                                Explanation explanation);

    bool _allowsCapabilitySuggestedApplicationWithExplanation(Explanation explanation);
    bool _allowsCapabilityLockScreenBulletinWithExplanation(Explanation explanation);
    bool _allowsCapabilityAssistantWithExplanation(Explanation explanation);
    bool _allowsCapabilitySystemGestureWithExplanation(Explanation explanation);
    bool _allowsCapabilityVoiceControlWithExplanation(Explanation explanation);
    bool _allowsCapabilityLockScreenCameraSupportedWithExplanation(Explanation explanation);
    bool _allowsCapabilityLockScreenCameraWithExplanation(Explanation explanation);
    bool _allowsCapabilityControlCenterWithExplanation(Explanation explanation);
    bool _allowsCapabilityLogoutWithExplanation(Explanation explanation);
    bool _allowsCapabilityLoginWindowWithExplanation(Explanation explanation);
    bool _allowsCapabilityHomeScreenEditingWithExplanation(Explanation explanation);
    bool _allowsCapabilityScreenshotWithExplanation(Explanation explanation);
    bool _allowsCapabilityCommandTabWithExplanation(Explanation explanation);
    bool _allowsCapabilityLockScreenControlCenterWithExplanation(Explanation explanation);
    bool _allowsCapabilityLockScreenNotificationCenterWithExplanation(Explanation explanation);
    bool _allowsCapabilityLockScreenTodayViewWithExplanation(Explanation explanation);
    bool _allowsCapabilityTodayViewWithExplanation(Explanation explanation);
    bool _allowsCapabilityLiftToWakeWithExplanation(Explanation explanation);

    // The states the rules share.
    bool _isInSetupMode();
    bool _isLoginSession();
    bool _isEphemeralMultiUserSession();
    bool _isDeviceBlocked();
    bool _isShowingModalAlert() const;
    bool _hasAuthenticatedSinceBoot();
    bool _isAuthenticated();
    bool _useFoyer();
    // The device-management setting says explicitly no.
    bool _isSettingExplicitlyRefused(std::string_view feature);
    // Why the assistant or voice control may not start for the calls, the
    // alerts and the cover; nothing when they may.
    std::optional<std::string> _callOrAlertRefusal(bool voiceControl) const;

    std::shared_ptr<WKSDisplay> _display;
    std::shared_ptr<KSUserSessionController> _lazyUserSessionController;
    std::shared_ptr<PWProfileConnection> _lazyProfileConnection;
    std::shared_ptr<KSSetupManager> _lazySetupManager;
    std::shared_ptr<KSUserAuthenticationController> _lazyAuthenticationController;
    std::shared_ptr<KSDeviceLockOutController> _lazyDeviceLockOutController;
    std::shared_ptr<KSLockScreenDefaults> _lazyLockScreenDefaults;
    std::optional<bool> _hasCameraCapability;
    std::weak_ptr<KSRestartHost> _restart;
    std::shared_ptr<KSDemoDefaults> _demoDefaults;
    bool _storeDemoAppLockEnabled = false;
    std::shared_ptr<UserDefaultsObservation> _demoDefaultsObservation;
    std::shared_ptr<Object> _effectiveSettingsObservation;

    std::shared_ptr<KSDeviceLockOutController> _deviceLockOutController();
};
