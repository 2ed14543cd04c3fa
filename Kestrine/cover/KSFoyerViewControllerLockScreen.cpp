#include "base/KSShellServices.h"
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerCountdown.h"

#include "cover/KSFoyerHostedAppViewController.h"

#include "cover/KSFoyerAction.h"
#include "cover/KSFoyerCameraPageViewController.h"
#include "cover/KSFoyerDeviceBlockViewController.h"
#include "cover/KSFoyerEmergencyDialerViewController.h"
#include "cover/KSFoyerEvent.h"
#include "cover/KSFoyerHomeButtonShowPasscodeRecognizer.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationListViewController.h"
#include "cover/KSFoyerPasscodeViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerResetRestoreViewController.h"
#include "cover/KSFoyerSetupViewController.h"
#include "cover/KSFoyerSlidingPresentationViewController.h"
#include "cover/KSFoyerTemperatureWarningViewController.h"
#include "cover/KSFoyerTesselUnlockBehavior.h"
#include "cover/KSFoyerView.h"
#include "hardware/KSCoordinatedPresenting.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSUserAuthenticationController.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMediaController.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceLockOut.h"

#include "animations/KSScreenFadeAnimationController.h"
#include "foundation/Date.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "rearward/RWSTouchInjector.h"
#include "sillwork/SWChildViewControllers.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include <algorithm>
#include <string>
#include <typeinfo>

namespace {

const char* yesOrNo(bool value) { return value ? "YES" : "NO"; }

std::shared_ptr<KSFoyerEvent> eventWithValue(KSFoyerEventType type, Value value) {
    auto event = KSFoyerEvent::eventWithType(type);
    event->setValue(std::move(value));
    return event;
}

} // namespace

// MARK: - Alert answers

std::shared_ptr<KSAlertView> KSFoyerViewController::alertDisplayViewWithSize(const Size& size) {
    view();
    const auto root = foyerView();
    root->setFrame(Rect{root->frame().origin, size});
    return root;
}

bool KSFoyerViewController::suppressesNotificationCenter() const {
    return _behaviors.activeBehavior() && _behaviors.activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityNotificationCenter);
}

bool KSFoyerViewController::suppressesControlCenter() const {
    return _behaviors.activeBehavior() && _behaviors.activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityControlCenter);
}

bool KSFoyerViewController::isSystemGesturePermittedForPresentingController(const Object* controller) const {
    if (suppressesControlCenter()) {
        return false;
    }
    // Only the control centre presents over the cover by a system gesture.
    const auto* presenting = dynamic_cast<const KSCoordinatedPresenting*>(controller);
    return presenting &&
           presenting->coordinatedPresentingControllerIdentifier() == KSCoordinatedPresentingControlCenterIdentifier;
}

// MARK: - Buttons

bool KSFoyerViewController::handleMenuButtonTap() {
    return handleEventType(KSFoyerEventType::HomeButton) || KSLockScreenViewControllerBase::handleMenuButtonTap();
}

bool KSFoyerViewController::handleLockButtonPressed() {
    return handleEventType(KSFoyerEventType::LockButton) || KSLockScreenViewControllerBase::handleLockButtonPressed();
}

bool KSFoyerViewController::handleVolumeUpButtonPressed() {
    return handleEventType(KSFoyerEventType::VolumeUpButton) ||
           KSLockScreenViewControllerBase::handleVolumeUpButtonPressed();
}

bool KSFoyerViewController::handleVolumeDownButtonPressed() {
    return handleEventType(KSFoyerEventType::VolumeDownButton) ||
           KSLockScreenViewControllerBase::handleVolumeDownButtonPressed();
}

bool KSFoyerViewController::handleHeadsetButtonPressed(bool held) {
    return handleEventType(held ? KSFoyerEventType::HeadsetButtonHeld : KSFoyerEventType::HeadsetButton) ||
           KSLockScreenViewControllerBase::handleHeadsetButtonPressed(held);
}

void KSFoyerViewController::handleBiometricEvent(std::uint64_t event) {
    KSLockScreenViewControllerBase::handleBiometricEvent(event);
    if (event == KSUIBiometricEventFingerOn) {
        handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer), _self());
        handleEventType(KSFoyerEventType::FingerOn);
    }
    if (_fingerprint.tesselUnlockBehavior()) {
        _fingerprint.tesselUnlockBehavior()->handleBiometricEvent(event);
    }
    if (_fingerprint.homeButtonShowPasscodeRecognizer()) {
        _fingerprint.homeButtonShowPasscodeRecognizer()->handleBiometricEvent(event);
    }
}

void KSFoyerViewController::noteMenuButtonDown() {
    if (_fingerprint.tesselUnlockBehavior()) {
        _fingerprint.tesselUnlockBehavior()->menuButtonDown();
    }
}

void KSFoyerViewController::noteMenuButtonUp() {
    if (_fingerprint.tesselUnlockBehavior()) {
        _fingerprint.tesselUnlockBehavior()->menuButtonUp();
    }
}

std::shared_ptr<KSHomeButtonShowPasscodeRecognizer>
KSFoyerViewController::createHomeButtonShowPasscodeRecognizerForHomeButtonPress() {
    return _fingerprint.createHomeButtonShowPasscodeRecognizer();
}

// MARK: - Passcode and authentication

// MARK: - Device-state cards

void KSFoyerViewController::noteDeviceBlockedStatusUpdated() {
    _deviceCards.update();
}

bool KSFoyerViewController::isShowingOverheatUI() const {
    return _layers.isPresentingModalViewControllerWithIdentifier(
        Object::demangledName(typeid(KSFoyerTemperatureWarningViewController)));
}

bool KSFoyerViewController::isPasscodeLockVisible() const {
    return _layers.isPresentingModalViewControllerWithIdentifier(KSFoyerPasscodeViewController::kFoyerIdentifier);
}

void KSFoyerViewController::setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated,
                                                                     KSLockScreenViewControllerBase::Completion completion) {
    if (!visible) {
        _layers.dismissModalViewControllersWithIdentifierAnimatedCompletion(KSFoyerPasscodeViewController::kFoyerIdentifier,
                                                                     animated, std::move(completion));
        return;
    }
    if (isPasscodeLockVisible() || isUnlockDisabled()) {
        return;
    }
    _layers.presentModalViewControllerAnimatedCompletion(std::make_shared<KSFoyerPasscodeViewController>(), animated,
                                                  std::move(completion));
}

void KSFoyerViewController::setAuthenticated(bool authenticated) {
    KSLockScreenViewControllerBase::setAuthenticated(authenticated);
    if (_fingerprint.homeButtonShowPasscodeRecognizer()) {
        _fingerprint.homeButtonShowPasscodeRecognizer()->noteAuthenticated(authenticated);
    }
    routeEvent(eventWithValue(KSFoyerEventType::AuthenticationChanged, Value(authenticated)));
    _behaviors.updateActiveBehaviorsForReason("UserAuthenticationChanged");
}

// MARK: - UI unlock

bool KSFoyerViewController::isUnlockDisabled() const {
    const bool disabled = _behaviors.activeBehavior() && _behaviors.activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityUnlock);
    if (disabled) {
        KSLogFoyer().debug("[UnlockDisabled] Returning YES because KSFoyerCapabilityUnlock is restricted.");
    }
    return disabled;
}

bool KSFoyerViewController::canUIUnlockFromSource(KSUnlockSource source) const {
    auto& log = KSLogFoyer();
    log.debug("[Unlock] Can unlock from source %d?", KSUnlockSourceValue(source));
    if (isUnlockDisabled()) {
        log.debug("[Unlock] Returning NO because unlock is disabled.");
        return false;
    }
    if (_slideUpToAppController && _slideUpToAppController->isSliding() &&
        _transitions.liveSource() == static_cast<const KSFoyerViewTransitionSource*>(_slideUpToAppController.get())) {
        log.debug("[Unlock] Returning NO because the slide up to app controller is sliding.");
        return false;
    }
    const auto answer = [&log](bool result, const char* reason) {
        if (reason) {
            log.debug("[Unlock] Returning %@ because %@.", yesOrNo(result), reason);
        } else {
            log.debug("[Unlock] Returning %@.", yesOrNo(result));
        }
        return result;
    };
    switch (source) {
    case KSUnlockSource::Keyboard:
    case KSUnlockSource::Cover:
    case KSUnlockSource::NotificationCenter:
    case KSUnlockSource::Plugin:
    case KSUnlockSource::Workspace:
    case KSUnlockSource::Notification:
    case KSUnlockSource::AppUnlock:
    case KSUnlockSource::DaemonRequest:
    case KSUnlockSource::DaemonRequestWithPasscode:
    case KSUnlockSource::DeviceUnlockRequest:
        return answer(true, nullptr);
    case KSUnlockSource::HomeButton:
        if (wouldHandleButtonEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::HomeButton))) {
            return answer(false, "the home button is being handled manually");
        }
        return answer(true, nullptr);
    case KSUnlockSource::Tessel:
        if (isPasscodeLockVisible()) {
            return answer(true, "we're showing the passcode UI");
        }
        if (_behaviors.activeBehavior() && _behaviors.activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityTapmark)) {
            return answer(false, "KSFoyerCapabilityTapmark is restricted");
        }
        return answer(true, nullptr);
    default:
        return answer(false, nullptr);
    }
}

bool KSFoyerViewController::canBeDeactivatedForUIUnlockFromSource(KSUnlockSource) const {
    return !(_behaviors.activeBehavior() && _behaviors.activeBehavior()->areRestrictedCapabilities(KSFoyerCapabilityUnlock));
}

void KSFoyerViewController::prepareForUIUnlock() {
    KSLockScreenViewControllerBase::prepareForUIUnlock();
    _behaviors.listenForDisplayLayoutChanges(false);
}

void KSFoyerViewController::finishUIUnlockFromSource(KSUnlockSource source) {
    KS_ASSERT(canBeDeactivatedForUIUnlockFromSource(source),
              "Invalid condition not satisfying: [[self activeBehavior] "
              "areRestrictedCapabilities:KSFoyerCapabilityUnlock] == NO");
    handleEventType(KSFoyerEventType::Unlock);
    KSLockScreenViewControllerBase::finishUIUnlockFromSource(source);
    // The passcode goes with the unlock.
    setPasscodeLockVisibleAnimatedCompletion(false, false, nullptr);
}

bool KSFoyerViewController::shouldAutoUnlockForSource(KSUnlockSource source) const {
    if (source != KSUnlockSource::Cover || _layers.modalPresentationController()->hasContent()) {
        return false;
    }
    const auto content = _pages.mainPageViewController() ? _pages.mainPageViewController()->contentViewController() : nullptr;
    const auto list = content ? content->notificationListViewController() : nullptr;
    return !list || !list->hasContent();
}

bool KSFoyerViewController::shouldUnlockUIOnKeyDownEvent() const {
    if (isPasscodeLockVisible() || _layers.modalPresentationController()->hasContent()) {
        return false;
    }
    return !isHostingAnApp();
}

// MARK: - Backlight and screen-off mode

void KSFoyerViewController::setBacklightLevel(double level) {
    if (level == backlightLevel()) {
        return;
    }
    KSLockScreenViewControllerBase::setBacklightLevel(level);
    routeEvent(eventWithValue(KSFoyerEventType::BacklightChanged, Value(level)));
}

void KSFoyerViewController::setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock) {
    if (_screenOffMode == screenOff) {
        return;
    }
    _screenOffMode = screenOff;
    KSLockScreenViewControllerBase::setInScreenOffModeForAutoUnlock(screenOff, forAutoUnlock);
    if (screenOff) {
        _charging->transitionToVisibleShowBatteryAnimated(false, false, false);
        _layers.dismissAppBelowFoyerCompletion(false, nullptr);
        if (const auto view = foyerView()) {
            view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
        }
        if (_fingerprint.tesselUnlockBehavior()) {
            _fingerprint.tesselUnlockBehavior()->screenOff();
        }
        _transitions.cancelRunningTransition();
        _countdown->timerViewController()->setEnabled(false);
    } else {
        if (!KSShellServices::current().screenFadeAnimationController()->isFadeInAnimationInProgress() &&
            _dateViewController) {
            if (const auto date = _dateViewController->dateViewIfExists()) {
                date->setDate(Date::now());
            }
        }
        handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer), _self());
        _countdown->timerViewController()->setEnabled(true);
    }
    _compositor.updateActiveAppearanceForReason(screenOff ? "ScreenOff" : "ScreenOn");
    handleEventType(_screenOffMode ? KSFoyerEventType::ScreenOff : KSFoyerEventType::ScreenOn);
}

bool KSFoyerViewController::wantsLockScreenIdleTimer() const {
    return !_behaviors.activeBehavior() || _behaviors.activeBehavior()->idleTimerDuration() != KSFoyerIdleTimerDuration::Unlocked;
}

// MARK: - What the cover shows

bool KSFoyerViewController::isMainPageVisible() const {
    const auto visible = _pages.visiblePageViewController();
    return visible && visible == std::static_pointer_cast<KSFoyerPageViewController>(_pages.mainPageViewController());
}

bool KSFoyerViewController::isMakingEmergencyCall() const {
    return _layers.isPresentingModalViewControllerWithIdentifier(KSFoyerEmergencyDialerViewController::kFoyerIdentifier);
}

bool KSFoyerViewController::isShowingMediaControls() const {
    const auto content = _pages.mainPageViewController() ? _pages.mainPageViewController()->contentViewController() : nullptr;
    return content && content->isShowingMediaControls();
}

void KSFoyerViewController::launchEmergencyDialer() {
    if (isMakingEmergencyCall()) {
        return;
    }
    _layers.presentModalViewControllerAnimatedCompletion(std::make_shared<KSFoyerEmergencyDialerViewController>(), true,
                                                  nullptr);
}

void KSFoyerViewController::exitEmergencyDialerAnimated(bool animated) {
    _layers.dismissModalViewControllersWithIdentifierAnimatedCompletion(
        KSFoyerEmergencyDialerViewController::kFoyerIdentifier, animated, nullptr);
}

void KSFoyerViewController::activateCameraAnimatedWithActions(bool animated, KSAppViewController::Actions actions) {
    // Over an application that was just dismissed the scroll does not animate.
    animated = !_layers.dismissAppBelowFoyerCompletion(animated, nullptr) && animated;
    const std::uint64_t index = _pages.indexOfCameraPage();
    if (index == static_cast<std::uint64_t>(KSFoyerNoPage)) {
        return;
    }
    const auto camera = std::dynamic_pointer_cast<KSFoyerCameraPageViewController>(_pages.pageViewControllerAtIndex(index));
    if (camera) {
        camera->setActionsToDeliver(std::move(actions));
    }
    const std::weak_ptr<KSFoyerCameraPageViewController> weakCamera = camera;
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    auto scroll = [weakSelf, weakCamera, index, animated] {
        const auto self = weakSelf.lock();
        const auto view = self ? self->foyerView() : nullptr;
        if (!view) {
            return;
        }
        view->scrollToPageAtIndexAnimatedWithCompletion(index, animated, [weakCamera](bool) {
            if (const auto camera = weakCamera.lock()) {
                camera->setActionsToDeliver({});
            }
        });
    };
    if (isPasscodeLockVisible()) {
        setPasscodeLockVisibleAnimatedCompletion(false, true, std::move(scroll));
    } else {
        scroll();
    }
}

void KSFoyerViewController::didCompleteTransitionOutOfLockScreen() {
    _transitions.cancelRunningTransition();
}

// MARK: - Workspace requests

bool KSFoyerViewController::_canHandleTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const {
    const auto main = std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(request);
    if (!main || !main->display() || !main->display()->isMainDisplay()) {
        return false;
    }
    switch (main->source()) {
    case KSActivationSource::Quesa:
    case KSActivationSource::NotificationCenter:
    case KSActivationSource::ControlCenter:
    case KSActivationSource::Veska:
    case KSActivationSource::WKSystemService:
    case KSActivationSource::Accessibility:
    case KSActivationSource::Widget:
        break;
    default:
        return false;
    }
    const auto context = main->applicationContext();
    if (!context || context->isBackground() || context->entities().size() > 1) {
        return false;
    }
    const auto application = context->activatingApplication();
    if (!application || !application->application() ||
        !KSWorkspaceIsApplicationAllowedDuringLockOut(*application->application())) {
        return false;
    }
    const auto settings = application->activationSettings();
    const bool fromService = settings && settings->boolForActivationSetting(kKSAppActivationSettingFromSystemServiceRequest);
    const bool trusted =
        settings && settings->boolForActivationSetting(kKSAppActivationSettingFromTrustedSystemServiceRequest);
    return !fromService || trusted;
}

bool KSFoyerViewController::handleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    if (!_canHandleTransitionRequest(request)) {
        return false;
    }
    const auto context = request->applicationContext();
    const auto application = context->activatingApplication();
    const bool camera = application->bundleIdentifier() == KSApplicationController::kCameraApplicationBundleIdentifier;
    // The camera shows on its page; without one the cover leaves it to the workspace.
    if (camera && _pages.indexOfCameraPage() == static_cast<std::uint64_t>(KSFoyerNoPage)) {
        return false;
    }
    request->finalize();
    _transitions.cancelRunningTransition();
    const auto main = std::static_pointer_cast<KSMainWorkspaceTransitionRequest>(request);
    KSLogFoyer().log("Handling transition request for %@ from %@...", application->bundleIdentifier().value_or(""),
                     std::string(KSActivationSourceName(static_cast<std::int64_t>(main->source())).value_or("")));
    if (camera) {
        activateCameraAnimatedWithActions(true, application->actions());
    } else {
        _layers.activateAppBelowFoyerWithActions(application, application->actions());
    }
    context->sendActivationResultErrorCodeReason(0, std::string());
    return true;
}

// MARK: - Hosting applications

bool KSFoyerViewController::isHostingAnApp() const {
    const auto hosters = applicationHosters();
    return std::any_of(hosters.begin(), hosters.end(), [](const auto& hoster) { return hoster->isHostingAnApp(); });
}

std::shared_ptr<KSApplication> KSFoyerViewController::hostedApp() const {
    for (const auto& hoster : applicationHosters()) {
        if (auto application = hoster->hostedApp()) {
            return application;
        }
    }
    return nullptr;
}

void KSFoyerViewController::hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) {
    for (const auto& hoster : applicationHosters()) {
        if (hoster->isHostingAnApp()) {
            hoster->hostedAppWillRotateToInterfaceOrientation(orientation);
        }
    }
}
