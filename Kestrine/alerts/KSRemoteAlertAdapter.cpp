#include "alerts/KSRemoteAlertAdapter.h"

#include "alerts/KSAlertWorkspaceHosts.h"
#include "alerts/KSAlertImpersonation.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSRemoteAlertAdapterDelegate.h"
#include "alerts/KSRemoteAlertHostViewController.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSBacklightChangeSource.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "telephony/KSInCallAlertManager.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSRemoteAlertActivationContext.h"
#include "kestrineservices/KSSRemoteAlertConfiguration.h"
#include "kestrineuiservices/KSUIRemoteAlertButtonAction.h"
#include "kestrineuiservices/KSUIRemoteAlertServiceInterface.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKView.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>

namespace {

// The in-call service shows calls with the white point of a dimmed screen.
constexpr std::int64_t kInCallWhitePointAdaptivityStyle = 3;
// The lock source of a remote alert that locks the device as it goes.
constexpr const char* kTerminationEventName = "remoteAlertDidTerminateWithError";

bool flagOption(const Value& options, std::string_view key) {
    const Value& value = options[key];
    return value.isNumber() || value.isBoolean() ? value.boolValue() : false;
}

std::int64_t numberOption(const Value& options, std::string_view key) {
    const Value& value = options[key];
    return value.isNumber() ? static_cast<std::int32_t>(value.integerValue()) : 0;
}

std::optional<std::string> stringOption(const Value& options, std::string_view key) {
    const Value& value = options[key];
    return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

std::shared_ptr<KSRemoteAlertHostViewController>
hostViewControllerOf(std::shared_ptr<TKViewController> controller) {
    auto host = std::dynamic_pointer_cast<KSRemoteAlertHostViewController>(controller);
    KS_ASSERT(host != nullptr, "the viewController must be a KSRemoteAlertHostViewController");
    return host;
}

} // namespace

void KSRemoteAlertAdapter::_requestWithConfigurationCompletion(
    const KSSRemoteAlertConfiguration& configuration, Completion completion, Maker maker) {
    Value options;
    if (configuration.userInfo()) {
        options.set(std::string(KSSUIRemoteAlertOptionUserInfo), Value(*configuration.userInfo()));
    }
    if (configuration.impersonatedRoadlinkAppIdentifier()) {
        options.set(std::string(KSSUIRemoteAlertOptionImpersonatesApplicationBundleID),
                    Value(*configuration.impersonatedRoadlinkAppIdentifier()));
    }
    _requestWithServiceNameServiceClassOptionsCompletion(configuration.serviceName(),
                                                         configuration.viewControllerClassName(), options,
                                                         std::move(completion), std::move(maker));
}

void KSRemoteAlertAdapter::_requestWithServiceNameServiceClassOptionsCompletion(
    const std::string& serviceName, const std::string& serviceClass, const Value& options,
    Completion completion, Maker maker) {
    KS_ASSERT(!serviceName.empty(), "must provide a serviceName");
    KS_ASSERT(!serviceClass.empty(), "must provide a serviceClass");
    KS_ASSERT(completion != nullptr, "must provide a completionHandler");
    TKRemoteViewController::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler<
        KSRemoteAlertHostViewController>(
        serviceClass, serviceName,
        [serviceName, serviceClass, options, completion = std::move(completion),
         maker = std::move(maker)](const std::shared_ptr<KSRemoteAlertHostViewController>& host,
                                   const std::shared_ptr<const TKViewServiceError>& error) {
            if (!host) {
                KSLogCommon().info(
                    "%s error requesting <%@:%@> -> %@",
                    "KSRemoteAlertAdapter _requestWithServiceName:serviceClass:options:completion:",
                    serviceName, serviceClass, error ? error->description() : std::string("(null)"));
                completion(nullptr, error);
                return;
            }
            host->setServiceClassName(serviceClass);
            const auto adapter = maker(host);
            adapter->_applyOptions(options);
            host->setDelegate(std::static_pointer_cast<KSRemoteAlertHostViewControllerDelegate>(adapter));
            KSLogCommon().info(
                "%s connected to %@",
                "KSRemoteAlertAdapter _requestWithServiceName:serviceClass:options:completion:",
                host->description());
            completion(adapter, nullptr);
        });
}

KSRemoteAlertAdapter::KSRemoteAlertAdapter(std::shared_ptr<TKViewController> viewController)
    : KSAlertAdapter(viewController), _remoteAlertHostViewController(hostViewControllerOf(viewController)),
      _whitePointAdaptivityStyle(_remoteAlertHostViewController->serviceBundleIdentifier() ==
                                         kInCallServiceBundleIdentifier
                                     ? kInCallWhitePointAdaptivityStyle
                                     : 0) {}

KSRemoteAlertAdapter::~KSRemoteAlertAdapter() {
    _remoteAlertHostViewController->setDelegate(nullptr);
    _cleanUpIdleTimerReasons();
}

void KSRemoteAlertAdapter::_applyOptions(const Value& options) {
    _setImpersonatedApplicationBundleID(
        stringOption(options, KSSUIRemoteAlertOptionImpersonatesApplicationBundleID));
    _setDismissWithHomeButton(flagOption(options, KSSUIRemoteAlertOptionDismissWithHomeButton));
    _setWantsWallpaperTunnelImmediately(flagOption(options, KSSUIRemoteAlertOptionWantsWallpaperTunnel),
                                        false);
    _setDismissalAnimationStyle(numberOption(options, KSSUIRemoteAlertOptionDismissalAnimationStyle));
    _setLaunchingInterfaceOrientation(
        numberOption(options, KSSUIRemoteAlertOptionLaunchingInterfaceOrientation));
    setRequestedBackgroundStyle(numberOption(options, KSSUIRemoteAlertOptionInitialBackgroundStyle));
    _setHasTranslucentBackground(flagOption(options, KSSUIRemoteAlertOptionHasTranslucentBackground));
    _setSuppressesVeska(flagOption(options, KSSUIRemoteAlertOptionSuppressVeska));
    setActivatedForVeska(flagOption(options, KSSUIRemoteAlertOptionActivateForAssistant));
    if (options[KSSUIRemoteAlertOptionStatusBarStyle].isNumber()) {
        _setCustomStatusBarStyle(numberOption(options, KSSUIRemoteAlertOptionStatusBarStyle));
    }
    if (const Value& userInfo = options[KSSUIRemoteAlertOptionUserInfo]; userInfo.isDictionary()) {
        if (const auto service = _serviceProxy())
            service->setUserInfo(userInfo.dictionaryValue());
    }
    if (const auto identifier = stringOption(options, KSSUIRemoteAlertOptionActivityContinuationIdentifier)) {
        if (const auto uuid = UUID::withUUIDString(*identifier))
            noteActivatedForActivityContinuationWithIdentifier(*uuid);
    }
    _setShouldDisableFadeInAnimation(flagOption(options, KSSUIRemoteAlertOptionDisableFadeInAnimation));
}

std::string KSRemoteAlertAdapter::serviceBundleIdentifier() const {
    return _remoteAlertHostViewController->serviceBundleIdentifier();
}

void KSRemoteAlertAdapter::setRequestedBackgroundStyle(std::int64_t style) {
    if (style == _requestedBackgroundStyle)
        return;
    _requestedBackgroundStyle = style;
    std::erase_if(_requestedBackgroundStyleObservers, [](const auto& observer) { return observer.expired(); });
    // A copy: an observer may stop or start observing.
    for (const auto& weakObserver : std::vector(_requestedBackgroundStyleObservers)) {
        if (const auto observer = weakObserver.lock())
            (*observer)();
    }
}

std::shared_ptr<const std::function<void()>>
KSRemoteAlertAdapter::observeRequestedBackgroundStyle(std::function<void()> observer) {
    auto held = std::make_shared<const std::function<void()>>(std::move(observer));
    _requestedBackgroundStyleObservers.push_back(held);
    return held;
}

std::shared_ptr<KSUIRemoteAlertServiceInterface> KSRemoteAlertAdapter::_serviceProxy() const {
    return _remoteAlertHostViewController->serviceViewControllerProxy<KSUIRemoteAlertServiceInterface>();
}

// --- Operations for the workspace and the animations

void KSRemoteAlertAdapter::prepareForActivationWithContextCompletion(
    const std::shared_ptr<const KSSRemoteAlertActivationContext>& context, std::function<void()> completion) {
    const auto service =
        _remoteAlertHostViewController
            ->serviceViewControllerProxyWithErrorHandler<KSUIRemoteAlertServiceInterface>(
                [completion](const std::shared_ptr<const TKViewServiceError>& error) {
                    KSLogCommon().error(
                        "%s failed to get service view controller from the remote alert host view "
                        "controller%@",
                        "KSRemoteAlertAdapter prepareForActivationWithContext:completion:",
                        error ? error->description() : std::string());
                    if (completion)
                        completion();
                });
    if (!service)
        return;
    if (context) {
        auto& actions = _remoteAlertHostViewController->alertActions();
        actions.insert(actions.end(), context->actions().begin(), context->actions().end());
    }
    service->prepareForActivationWithContextCompletion(context, [completion] {
        if (completion)
            completion();
    });
}

void KSRemoteAlertAdapter::setActivationHandlerDeactivationHandler(Handler activationHandler,
                                                                   Handler deactivationHandler) {
    if (!_clientActivationHandler)
        _clientActivationHandler = std::move(activationHandler);
    if (!_clientDeactivationHandler)
        _clientDeactivationHandler = std::move(deactivationHandler);
}

bool KSRemoteAlertAdapter::handleButtonActions(const ButtonActions& actions) {
    const auto service = _serviceProxy();
    if (!service)
        return false;
    auto& pending = _remoteAlertHostViewController->alertActions();
    pending.insert(pending.end(), actions.begin(), actions.end());
    service->handleButtonActions(actions);
    return true;
}

void KSRemoteAlertAdapter::noteButtonActionResponseRecieved(
    const std::shared_ptr<KSUIRemoteAlertButtonAction>& action) {
    auto& pending = _remoteAlertHostViewController->alertActions();
    if (const auto found = std::find(pending.begin(), pending.end(), action); found != pending.end()) {
        pending.erase(found);
    }
}

void KSRemoteAlertAdapter::noteActivatedForActivityContinuationWithIdentifier(const UUID& identifier) {
    if (const auto service = _serviceProxy())
        service->noteActivatedForActivityContinuationWithIdentifier(identifier);
}

bool KSRemoteAlertAdapter::handleDoubleHeightStatusBarTap() {
    if (const auto service = _serviceProxy())
        service->handleDoubleHeightStatusBarTap();
    return true;
}

void KSRemoteAlertAdapter::setWantsToManageStatusBarAtActivation(bool wants) {
    _wantsToManageStatusBarAtActivation = wants;
    _updateStatusBarAssertion();
}

void KSRemoteAlertAdapter::setCanManageStatusBarVisibility(bool can) {
    _canManageStatusBarVisibility = can;
    _updateStatusBarAssertion();
}

void KSRemoteAlertAdapter::synchronizeAnimationsInActions(const std::function<void()>& actions) {
    _remoteAlertHostViewController->synchronizeAnimationsInActions(actions);
}

void KSRemoteAlertAdapter::_terminate() {
    KSLogCommon().info("%s %@ -> %@", "KSRemoteAlertAdapter _terminate", description(),
                       _remoteAlertHostViewController->description());
    _remoteAlertHostViewController->disconnect();
}

// --- Matching

bool KSRemoteAlertAdapter::matchesRemoteAlertServiceOptions(const std::string& serviceName,
                                                            const Value& options) const {
    const Value& className = options[KSSUIRemoteAlertOptionViewControllerClass];
    return className.isString() && serviceBundleIdentifier() == serviceName &&
           _remoteAlertHostViewController->serviceClassName() == className.stringValue();
}

bool KSRemoteAlertAdapter::matchesAnyInCallService() const {
    return serviceBundleIdentifier() == kInCallServiceBundleIdentifier;
}

bool KSRemoteAlertAdapter::matchesInCallUIService() const {
    Value options;
    options.set(std::string(KSSUIRemoteAlertOptionViewControllerClass),
                Value(std::string(kInCallServiceViewControllerClassName)));
    return matchesRemoteAlertServiceOptions(std::string(kInCallServiceBundleIdentifier), options);
}

// --- Full-screen alert

void KSRemoteAlertAdapter::loadView() {
    KSAlertAdapter::loadView();
    _remoteAlertHostViewController->view()->setClipsToBounds(false);
}

TKInterfaceOrientation KSRemoteAlertAdapter::preferredInterfaceOrientationForPresentation() const {
    if (_desiredLaunchingInterfaceOrientation >= 1 && _desiredLaunchingInterfaceOrientation <= 4) {
        return static_cast<TKInterfaceOrientation>(_desiredLaunchingInterfaceOrientation);
    }
    return KSAlertAdapter::preferredInterfaceOrientationForPresentation();
}

std::uint64_t KSRemoteAlertAdapter::statusBarStyleOverridesToCancel() const {
    return _dontCancelStatusBarStyleOverrides ? 0
                                              : ~static_cast<std::uint64_t>(_desiredStatusBarStyleOverrides);
}

void KSRemoteAlertAdapter::activate() {
    KSAlertAdapter::activate();
    if (auto handler = std::move(_clientActivationHandler)) {
        _clientActivationHandler = nullptr;
        handler(true);
    }
    if (const auto delegate = _remoteAlertAdapterDelegate.lock())
        delegate->remoteAlertAdapterDidActivate(_selfAdapter());
}

void KSRemoteAlertAdapter::willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                             TimeInterval) {
    _setStatusBarOrientationIfHomeScreenDoesNotRotate(orientation, true);
}

void KSRemoteAlertAdapter::_setStatusBarOrientationIfHomeScreenDoesNotRotate(TKInterfaceOrientation orientation,
                                                                             bool animated) {
    if (KSHomeScreenRotationStyle() != 0)
        return;
    const auto& host = KSAlertOrientationHost();
    if (const auto window = host ? host->statusBarWindow() : nullptr) {
        window->setOrientationAnimationParameters(
            orientation, animated ? std::optional(TKStatusBarAnimationParameters::defaultParameters()) : std::nullopt);
    }
}

void KSRemoteAlertAdapter::deactivate() {
    _userRequestedHomeButtonDismissal = false;
    _dontCancelStatusBarStyleOverrides = false;
    _setStatusBarOrientationIfHomeScreenDoesNotRotate(TKInterfaceOrientation::Portrait, false);
    KSAlertAdapter::deactivate();
    if (boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly)) {
        return;
    }
    if (auto handler = std::move(_clientDeactivationHandler)) {
        _clientDeactivationHandler = nullptr;
        handler(true);
    }
    if (const auto delegate = _remoteAlertAdapterDelegate.lock()) {
        delegate->remoteAlertAdapterDidDeactivate(_selfAdapter());
    }
}

double KSRemoteAlertAdapter::autoLockTime() const {
    return _requestedAutoLockTime > 0 ? _requestedAutoLockTime : KSAlertAdapter::autoLockTime();
}

std::int64_t KSRemoteAlertAdapter::statusBarStyle() const {
    return _hasCustomStatusBarStyle ? _customStatusBarStyle : KSAlertAdapter::statusBarStyle();
}

std::shared_ptr<const TKLegibilitySettings> KSRemoteAlertAdapter::legibilitySettings() const {
    return std::make_shared<TKLegibilitySettings>(statusBarStyle() == 0 ? 2 : 1, nullptr);
}

bool KSRemoteAlertAdapter::_shouldDismissSwitcherOnActivation() const {
    return _dismissalAnimationStyle != 2 || KSAlertAdapter::_shouldDismissSwitcherOnActivation();
}

// --- Hardware buttons

bool KSRemoteAlertAdapter::_sendButtonEvent(std::uint64_t event) {
    const auto service = _serviceProxy();
    if (!service)
        return false;
    return handleButtonActions({std::make_shared<KSUIRemoteAlertButtonAction>(event, nullptr, nullptr)});
}

bool KSRemoteAlertAdapter::handleMenuButtonTap() {
    if (_wantsEvent(KSUIRemoteAlertButtonEventHome)) {
        return _sendButtonEvent(KSUIRemoteAlertButtonEventHome);
    }
    if (_dismissWithHomeButton) {
        _userRequestedHomeButtonDismissal = true;
        dismissAlert();
    }
    // The home button goes no further while the alert is in front.
    return true;
}

bool KSRemoteAlertAdapter::handleLockButtonPressed() {
    if (!_wantsEvent(KSUIRemoteAlertButtonEventLock) || !_serviceProxy())
        return false;
    const auto inCall = KSShellServices::current().telephony().inCallAlertManager();
    if (inCall->currentActiveInCallAlert().get() != this)
        return false;
    if (_isInCallUIService()) {
        // The call's own screen: the in-call manager waits for its answer.
        inCall->handleLockButtonPressed(false);
    } else {
        _sendButtonEvent(KSUIRemoteAlertButtonEventLock);
    }
    return true;
}

bool KSRemoteAlertAdapter::handleVolumeUpButtonPressed() {
    return _wantsEvent(KSUIRemoteAlertButtonEventVolumeUp) &&
           _sendButtonEvent(KSUIRemoteAlertButtonEventVolumeUp);
}

bool KSRemoteAlertAdapter::handleVolumeDownButtonPressed() {
    return _wantsEvent(KSUIRemoteAlertButtonEventVolumeDown) &&
           _sendButtonEvent(KSUIRemoteAlertButtonEventVolumeDown);
}

bool KSRemoteAlertAdapter::handleHeadsetButtonPressed(bool longPress) {
    if (!_wantsEvent(KSUIRemoteAlertButtonEventHeadsetShortPress))
        return false;
    return _sendButtonEvent(longPress ? KSUIRemoteAlertButtonEventHeadsetLongPress
                                      : KSUIRemoteAlertButtonEventHeadsetShortPress);
}

// --- Requests from the service

void KSRemoteAlertAdapter::_setWantsWallpaperTunnelImmediately(bool wants, bool immediately) {
    _wantsWallpaperTunnel = wants;
    if (!immediately)
        return;
    const auto self = _selfAdapter();
    const bool shown = _isActiveAlert() || KSWorkspaceContainsAlert(self);
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    if (shown && !(controller && controller->isAppSwitcherShowing())) {
        setWallpaperTunnelActive(wants);
    }
}

void KSRemoteAlertAdapter::remoteAlertWantsToSetBackgroundStyleWithDuration(std::int64_t style,
                                                                            TimeInterval duration) {
    setRequestedBackgroundStyle(style);
    setBackgroundStyleWithAnimationFactory(
        style, duration > 0 ? SWUIAnimationFactory::factoryWithDuration(duration) : nullptr);
}

void KSRemoteAlertAdapter::_setDismissalAnimationStyle(std::int64_t style) {
    if (style == _dismissalAnimationStyle)
        return;
    const std::int64_t previous = _dismissalAnimationStyle;
    _dismissalAnimationStyle = style;
    const auto items = KSShellServices::current().alerts().alertItemsControllerIfExists();
    if (!items)
        return;
    if (previous == 2 && style == 1) {
        if (shouldPendAlertItemsWhileActive()) {
            items->setForceAlertsToPendForReason(true, reasonForPendingAlerts());
            items->moveActiveUnlockedAlertsToPendingWithAnimation(true);
        }
    } else if (previous == 1 && style == 2) {
        items->setForceAlertsToPendForReason(false, reasonForPendingAlerts());
    }
}

void KSRemoteAlertAdapter::remoteAlertWantsToSetDesiredStatusBarStyleOverrides(std::uint32_t overrides) {
    _desiredStatusBarStyleOverrides = overrides;
    if (KSWorkspaceActiveAlert().get() == this) {
        // The effective style follows from the overrides; the status-bar
        // assertion carries it to the application's status bar.
        _acquireStatusBarAssertionIfActive();
    }
}

void KSRemoteAlertAdapter::remoteAlertWantsToSetIdleTimerDisabledForReason(bool disabled,
                                                                           const std::string& reason) {
    if (disabled && KSWorkspaceActiveAlert().get() != this)
        return;
    if (disabled) {
        _idleTimerDisabledReasons.insert(reason);
    } else {
        _idleTimerDisabledReasons.erase(reason);
    }
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(disabled, reason);
    if (const auto lockScreen = _lockScreenViewController()) {
        if (disabled) {
            lockScreen->addIdleTimerDisabledAssertionReason(reason);
        } else {
            lockScreen->removeIdleTimerDisabledAssertionReason(reason);
        }
    }
}

std::shared_ptr<KSLockScreenViewControllerBase> KSRemoteAlertAdapter::_lockScreenViewController() {
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockManager ? lockManager->lockScreenViewController() : nullptr;
}

void KSRemoteAlertAdapter::remoteAlertWantsToSetAutoLockDuration(TimeInterval duration) {
    _requestedAutoLockTime = duration;
    if (KSWorkspaceActiveAlert().get() != this)
        return;
    KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
        KSBacklightChangeSourceFullScreenAlert);
    if (const auto lockScreen = _lockScreenViewController()) {
        lockScreen->resetIdleTimerForAlert();
    }
}

void KSRemoteAlertAdapter::remoteAlertWantsToSetStatusBarHiddenWithDuration(bool hidden, TimeInterval) {
    if (_wantsToShowStatusBar == !hidden)
        return;
    _wantsToShowStatusBar = !hidden;
    _updateStatusBarAssertion();
}

void KSRemoteAlertAdapter::_updateStatusBarAssertion() {
    if (!managesOwnStatusBarAtActivation() && _canManageStatusBarVisibility) {
        _acquireStatusBarAssertionIfActive();
    }
}

void KSRemoteAlertAdapter::remoteAlertWantsToSetWhitePointAdaptivityStyle(std::int64_t style) {
    if (style == _whitePointAdaptivityStyle) {
        return;
    }
    _whitePointAdaptivityStyle = style;
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
        whitePoint->updateWhitePointAdaptationStrength();
    }
}

void KSRemoteAlertAdapter::remoteAlertWantsToLockUIAndDismiss() {
    _dismissOnUILock = true;
    auto& pending = _remoteAlertHostViewController->alertActions();
    if (!pending.empty()) {
        for (const auto& action : pending)
            action->invalidate();
        pending.clear();
        return;
    }
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::AfterCall,
                                                                                {.forceLock = true});
}

void KSRemoteAlertAdapter::remoteAlertDidRequestDismissal() {
    const auto self = _selfAdapter();
    _didTerminateWithError(nullptr);
    if (const auto delegate = _remoteAlertAdapterDelegate.lock())
        delegate->remoteAlertAdapterDidRequestDismissal(self);
}

void KSRemoteAlertAdapter::remoteAlertDidTerminateWithError(
    const std::shared_ptr<const TKViewServiceError>& error) {
    const auto self = _selfAdapter();
    _didTerminateWithError(error);
    if (const auto delegate = _remoteAlertAdapterDelegate.lock()) {
        delegate->remoteAlertAdapterDidTerminateWithError(self, error);
    }
}

void KSRemoteAlertAdapter::_didTerminateWithError(const std::shared_ptr<const TKViewServiceError>& error) {
    KSLogCommon().info("%s %@ -> %@", "KSRemoteAlertAdapter _didTerminateWithError:", description(),
                       error ? error->description() : std::string("(null)"));
    _setRequestedDismissal(true);
    std::weak_ptr<KSRemoteAlertAdapter> weakSelf = _selfAdapter();
    WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(kTerminationEventName, [weakSelf, error] {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            KSAlertRemoveFromImpersonatedAppIfNecessary(self);
            self->_impersonatedApplicationBundleID.reset();
            const auto inCall = KSShellServices::current().telephony().inCallAlertManager();
            if (self->_isInCallUIService() && inCall->currentActiveInCallAlert() == self) {
                inCall->noteActivatedInCallAlert(nullptr);
            }
            self->_cleanUpIdleTimerReasons();
            const auto frontmost = KSWorkspaceFrontmostApplication();
            if (error && error->isInterfaceError() && frontmost &&
                frontmost->bundleIdentifier() == self->serviceBundleIdentifier()) {
                KSWorkspaceActivateKestrine();
                return;
            }
            self->dismissAlert();
        }));
}

void KSRemoteAlertAdapter::_cleanUpIdleTimerReasons() {
    if (_idleTimerDisabledReasons.empty())
        return;
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    const auto lockScreen = _lockScreenViewController();
    for (const auto& reason : _idleTimerDisabledReasons) {
        if (backlight)
            backlight->setIdleTimerDisabledForReason(false, reason);
        if (lockScreen)
            lockScreen->removeIdleTimerDisabledAssertionReason(reason);
    }
    _idleTimerDisabledReasons.clear();
}
