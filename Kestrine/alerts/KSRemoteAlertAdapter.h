#pragma once

#include "alerts/KSAlertAdapter.h"
#include "alerts/KSRemoteAlertHostViewControllerDelegate.h"

#include "foundation/UUID.h"
#include "foundation/Value.h"
#include "kestrineservices/KSSRemoteAlertOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSLockScreenViewControllerBase;
class KSRemoteAlertAdapterDelegate;
class KSSRemoteAlertActivationContext;
class KSSRemoteAlertConfiguration;
class KSUIRemoteAlertButtonAction;
class KSUIRemoteAlertServiceInterface;
class TKViewServiceError;
class KSRemoteAlertHostViewController;

// The full-screen alert that shows a view controller of another process (a
// view service) through a remote view. Once shown it forwards the hardware
// buttons the service asked for, lets the service steer the status bar, the
// idle timer, the auto-lock time, the background style, the wallpaper
// tunnel, banners, stacking and its own dismissal, and dismisses itself when
// the service asks or ends. Main thread only.
class KSRemoteAlertAdapter : public KSAlertAdapter, public KSRemoteAlertHostViewControllerDelegate {
public:
    using Completion = std::function<void(const std::shared_ptr<KSRemoteAlertAdapter>& adapter,
                                          const std::shared_ptr<const TKViewServiceError>& error)>;
    using Handler = std::function<void(bool)>;
    using ButtonActions = std::vector<std::shared_ptr<KSUIRemoteAlertButtonAction>>;

    // The in-call service and the class of its remote-alert view controller.
    static constexpr std::string_view kInCallServiceBundleIdentifier = "com.orvane.incallservice";
    static constexpr std::string_view kInCallServiceViewControllerClassName =
        "InCallRemoteAlertViewController";

    // The service's view-controller class comes from the options
    // (KSSUIRemoteAlertOptionViewControllerClass).
    template <class Adapter = KSRemoteAlertAdapter>
    static void requestRemoteViewServiceOptionsCompletion(const std::string& serviceName,
                                                          const Value& options, Completion completion) {
        const Value& className = options[KSSUIRemoteAlertOptionViewControllerClass];
        _requestWithServiceNameServiceClassOptionsCompletion(
            serviceName, className.isString() ? className.stringValue() : "", options, std::move(completion),
            _makerOf<Adapter>());
    }
    template <class Adapter = KSRemoteAlertAdapter>
    static void requestWithConfigurationCompletion(const KSSRemoteAlertConfiguration& configuration,
                                                   Completion completion) {
        _requestWithConfigurationCompletion(configuration, std::move(completion), _makerOf<Adapter>());
    }

    // The view controller must be a KSRemoteAlertHostViewController.
    explicit KSRemoteAlertAdapter(std::shared_ptr<TKViewController> viewController);
    ~KSRemoteAlertAdapter() override;

    const std::shared_ptr<KSRemoteAlertHostViewController>& remoteAlertHostViewController() const {
        return _remoteAlertHostViewController;
    }
    std::shared_ptr<KSRemoteAlertAdapterDelegate> remoteAlertAdapterDelegate() const {
        return _remoteAlertAdapterDelegate.lock();
    }
    void setRemoteAlertAdapterDelegate(const std::shared_ptr<KSRemoteAlertAdapterDelegate>& delegate) {
        _remoteAlertAdapterDelegate = delegate;
    }

    std::int64_t dismissalAnimationStyle() const { return _dismissalAnimationStyle; }
    bool userRequestedHomeButtonDismissal() const { return _userRequestedHomeButtonDismissal; }
    bool slidesOffAfterHomeButtonDismissal() const override {
        return _dismissalAnimationStyle == 2 && _userRequestedHomeButtonDismissal;
    }
    bool wantsWallpaperTunnel() const { return _wantsWallpaperTunnel; }
    bool dismissOnUILock() const { return _dismissOnUILock; }
    bool disablesFadeInAnimation() const { return _disableFadeInAnimation; }
    std::uint64_t desiredButtonEvents() const { return _desiredButtonEvents; }
    const std::set<std::string>& idleTimerDisabledReasons() const { return _idleTimerDisabledReasons; }
    std::string serviceBundleIdentifier() const;
    // The background style the service asked for last.
    std::int64_t requestedBackgroundStyle() const { return _requestedBackgroundStyle; }
    // A change runs each observer of the style still held.
    void setRequestedBackgroundStyle(std::int64_t style);
    // Observes requestedBackgroundStyle for as long as the answer is held.
    std::shared_ptr<const std::function<void()>>
    observeRequestedBackgroundStyle(std::function<void()> observer);
    void setActivatedForVeska(bool activated) { _activatedForVeska = activated; }
    bool isBeingPresentedObscured() const { return _beingPresentedObscured; }
    void setBeingPresentedObscured(bool obscured) { _beingPresentedObscured = obscured; }

    // The service hears of the coming activation; the completion (if any)
    // runs when it has answered, or at once when it cannot be reached.
    void prepareForActivationWithContextCompletion(
        const std::shared_ptr<const KSSRemoteAlertActivationContext>& context,
        std::function<void()> completion);
    // Each is kept only when none is kept yet; each runs once, with true.
    void setActivationHandlerDeactivationHandler(Handler activationHandler, Handler deactivationHandler);
    // true when the service could be reached.
    bool handleButtonActions(const ButtonActions& actions);
    void noteButtonActionResponseRecieved(const std::shared_ptr<KSUIRemoteAlertButtonAction>& action);
    void noteActivatedForActivityContinuationWithIdentifier(const UUID& identifier);
    // Handed to the service; true.
    bool handleDoubleHeightStatusBarTap() override;
    void setWantsToManageStatusBarAtActivation(bool wants);
    void setCanManageStatusBarVisibility(bool can);
    bool canManageStatusBarVisibility() const { return _canManageStatusBarVisibility; }
    // Until the next deactivation the alert cancels no status-bar style overrides.
    void noteShouldStopDisablingStatusBarOverrides() { _dontCancelStatusBarStyleOverrides = true; }
    void synchronizeAnimationsInActions(const std::function<void()>& actions);
    // Disconnects the remote view; its termination dismisses the alert.
    void _terminate();

    // --- Full-screen alert
    bool matchesRemoteAlertServiceOptions(const std::string& serviceName,
                                          const Value& options) const override;
    bool matchesAnyInCallService() const override;
    bool matchesInCallUIService() const override;
    bool isRemote() const override { return true; }
    void loadView() override;
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    // Instead of the base's: while the home screen does not rotate, the
    // status bar turns with the alert.
    void willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                           TimeInterval duration) override;
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>&) const override {
        return _allowsAlertStacking;
    }
    bool showsKestrineStatusBar() const override { return _wantsToShowStatusBar; }
    std::uint64_t statusBarStyleOverridesToCancel() const override;
    void activate() override;
    void deactivate() override;
    bool managesOwnStatusBarAtActivation() const override { return _wantsToManageStatusBarAtActivation; }
    double autoLockTime() const override;
    std::int64_t statusBarStyle() const override;
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override;
    bool handleMenuButtonTap() override;
    bool hasTranslucentBackground() const override {
        return _hasTranslucentBackground || _wantsWallpaperTunnel;
    }
    bool handleLockButtonPressed() override;
    bool handleVolumeUpButtonPressed() override;
    bool handleVolumeDownButtonPressed() override;
    bool handleHeadsetButtonPressed(bool longPress) override;
    bool suppressesNotificationCenter() const override { return _dismissalAnimationStyle != 2; }
    bool suppressesControlCenter() const override { return _dismissalAnimationStyle != 2; }
    bool suppressesVeska() const override { return _suppressesVeska; }
    bool activatedForVeska() const override { return _activatedForVeska; }
    bool _shouldDismissSwitcherOnActivation() const override;
    std::optional<std::string> _impersonatesApplicationWithBundleID() const override {
        return _impersonatedApplicationBundleID;
    }
    std::string displayLayoutElementIdentifier() const override { return serviceBundleIdentifier(); }
    std::int64_t preferredWhitePointAdaptivityStyle() const override { return _whitePointAdaptivityStyle; }

    // --- KSRemoteAlertHostViewControllerDelegate
    void remoteAlertDidRequestDismissal() override;
    void remoteAlertDidTerminateWithError(const std::shared_ptr<const TKViewServiceError>& error) override;
    void remoteAlertWantsToAllowBanners(bool allows) override { setSuppressesBanners(!allows); }
    void remoteAlertWantsToUpdateAllowedHardwareButtonEvents(std::int64_t events) override {
        _desiredButtonEvents = static_cast<std::uint64_t>(events);
    }
    void remoteAlertWantsWallpaperTunnelActive(bool active) override {
        _setWantsWallpaperTunnelImmediately(active, true);
    }
    void remoteAlertWantsToSetBackgroundStyleWithDuration(std::int64_t style, TimeInterval duration) override;
    void remoteAlertWantsMenuButtonDismissal(bool dismissal) override { _dismissWithHomeButton = dismissal; }
    void remoteAlertWantsToAllowAlertStacking(bool allows) override { _allowsAlertStacking = allows; }
    void remoteAlertWantstoSetDismissalAnimationStyle(std::int64_t style) override {
        _setDismissalAnimationStyle(style);
    }
    void remoteAlertWantsToSetDesiredStatusBarStyleOverrides(std::uint32_t overrides) override;
    void remoteAlertWantsToSetIdleTimerDisabledForReason(bool disabled, const std::string& reason) override;
    void remoteAlertWantsToSetAutoLockDuration(TimeInterval duration) override;
    void remoteAlertWantsToSetStatusBarHiddenWithDuration(bool hidden, TimeInterval duration) override;
    void remoteAlertWantsToDismissOnUILock(bool dismiss) override { _dismissOnUILock = dismiss; }
    void remoteAlertWantsToDisableFadeInAnimation(bool disable) override {
        _disableFadeInAnimation = disable;
    }
    void remoteAlertWantsToLockUIAndDismiss() override;
    void remoteAlertWantsToSetWhitePointAdaptivityStyle(std::int64_t style) override;

    // Setters of the creating request's options.
    void _setImpersonatedApplicationBundleID(std::optional<std::string> bundleID) {
        _impersonatedApplicationBundleID = std::move(bundleID);
    }
    void _setDismissWithHomeButton(bool dismiss) { _dismissWithHomeButton = dismiss; }
    void _setLaunchingInterfaceOrientation(std::int64_t orientation) {
        _desiredLaunchingInterfaceOrientation = orientation;
    }
    void _setHasTranslucentBackground(bool translucent) { _hasTranslucentBackground = translucent; }
    void _setSuppressesVeska(bool suppresses) { _suppressesVeska = suppresses; }
    void _setCustomStatusBarStyle(std::int64_t style) {
        _hasCustomStatusBarStyle = true;
        _customStatusBarStyle = style;
    }
    void _setShouldDisableFadeInAnimation(bool disable) { _disableFadeInAnimation = disable; }

private:
    using Maker = std::function<std::shared_ptr<KSRemoteAlertAdapter>(
        std::shared_ptr<KSRemoteAlertHostViewController>)>;
    template <class Adapter> static Maker _makerOf() {
        return [](std::shared_ptr<KSRemoteAlertHostViewController> host) {
            return std::make_shared<Adapter>(std::move(host));
        };
    }
    static void _requestWithConfigurationCompletion(const KSSRemoteAlertConfiguration& configuration,
                                                    Completion completion, Maker maker);
    static void _requestWithServiceNameServiceClassOptionsCompletion(const std::string& serviceName,
                                                                     const std::string& serviceClass,
                                                                     const Value& options,
                                                                     Completion completion, Maker maker);
    void _applyOptions(const Value& options);
    std::shared_ptr<KSRemoteAlertAdapter> _selfAdapter() { return sharedFromThis<KSRemoteAlertAdapter>(); }
    std::shared_ptr<KSUIRemoteAlertServiceInterface> _serviceProxy() const;
    // Sends one button action for `event` with no handler; false without a service.
    bool _sendButtonEvent(std::uint64_t event);
    bool _wantsEvent(std::uint64_t event) const { return (_desiredButtonEvents & event) != 0; }
    bool _isInCallUIService() const { return matchesInCallUIService(); }
    // The lock screen's controller (the cover's keeps idle-timer reasons of its own); nullptr when none.
    static std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenViewController();
    // The shell's status bar drawn for `orientation`, only while the home screen does not rotate.
    static void _setStatusBarOrientationIfHomeScreenDoesNotRotate(TKInterfaceOrientation orientation,
                                                                  bool animated);
    void _updateStatusBarAssertion();
    void _cleanUpIdleTimerReasons();
    void _didTerminateWithError(const std::shared_ptr<const TKViewServiceError>& error);

    const std::shared_ptr<KSRemoteAlertHostViewController> _remoteAlertHostViewController;
    std::weak_ptr<KSRemoteAlertAdapterDelegate> _remoteAlertAdapterDelegate;
    std::optional<std::string> _impersonatedApplicationBundleID;
    bool _dismissWithHomeButton = false;
    bool _userRequestedHomeButtonDismissal = false;
    std::uint64_t _desiredButtonEvents = 0;
    bool _wantsWallpaperTunnel = false;
    bool _hasTranslucentBackground = false;
    std::int64_t _requestedBackgroundStyle = 0;
    std::vector<std::weak_ptr<const std::function<void()>>> _requestedBackgroundStyleObservers;
    bool _allowsAlertStacking = false;
    std::int64_t _dismissalAnimationStyle = 0;
    bool _disableFadeInAnimation = false;
    std::set<std::string> _idleTimerDisabledReasons;
    double _requestedAutoLockTime = -1;
    bool _hasCustomStatusBarStyle = false;
    std::int64_t _customStatusBarStyle = 0;
    std::uint32_t _desiredStatusBarStyleOverrides = 0;
    bool _wantsToShowStatusBar = true;
    bool _wantsToManageStatusBarAtActivation = false;
    bool _canManageStatusBarVisibility = true;
    bool _suppressesVeska = false;
    bool _activatedForVeska = false;
    bool _dismissOnUILock = false;
    std::int64_t _desiredLaunchingInterfaceOrientation = 0;
    bool _dontCancelStatusBarStyleOverrides = false;
    Handler _clientActivationHandler;
    Handler _clientDeactivationHandler;
    std::int64_t _whitePointAdaptivityStyle = 0;
    bool _beingPresentedObscured = false;

    friend class KSRemoteAlertAdapterTestApi;

    // Stores the wish; with `immediately`, while the alert is shown by the
    // main workspace and the app switcher is not showing, opens or closes the tunnel.
    void _setWantsWallpaperTunnelImmediately(bool wants, bool immediately);
    void _setDismissalAnimationStyle(std::int64_t style);
};
