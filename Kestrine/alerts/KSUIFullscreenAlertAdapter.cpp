#include "alerts/KSUIFullscreenAlertAdapter.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertView.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationLifecycle.h"
#include "applications/KSApplicationScenes.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSStateSettings.h"
#include "base/KSShellServices.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUIFullscreenAlertController.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"

#include <map>
#include <utility>

std::shared_ptr<KSUIFullscreenAlertAdapter> KSUIFullscreenAlertAdapter::withAlertController(
    const std::shared_ptr<KSUIFullscreenAlertController>& controller) {
    auto adapter = std::make_shared<KSUIFullscreenAlertAdapter>(controller);
    const std::weak_ptr<KSUIFullscreenAlertAdapter> weakAdapter = adapter;
    const auto center = NotificationCenter::defaultCenter();
    const auto observe = [&](std::string_view name, void (KSUIFullscreenAlertAdapter::*handler)()) {
        center->addObserver(adapter, std::string(name), controller,
                            [weakAdapter, handler](const Notification&) {
                                if (const auto self = weakAdapter.lock()) {
                                    ((*self).*handler)();
                                }
                            });
    };
    observe(KSPluginFullscreenAlertDidAnimateInNotification,
            &KSUIFullscreenAlertAdapter::_pluginViewDidAnimatedIn);
    observe(KSPluginFullscreenAlertAnimatedOutNotification,
            &KSUIFullscreenAlertAdapter::_pluginViewAnimatedOut);
    observe(KSPluginFullscreenAlertUpdateForTransparentDismissNotification,
            &KSUIFullscreenAlertAdapter::_updateForTransparentDismiss);
    return adapter;
}

namespace {

constexpr float kSlidingDisplayDuration = 0.3f;
// Under which the application beneath is hosted as the alert turns transparent.
constexpr const char* kSuspendedApplicationRequester = "LaunchSuspend";

// The adapter of each controller the UI library asked to show.
std::map<std::shared_ptr<KSUIFullscreenAlertController>, std::shared_ptr<KSUIFullscreenAlertAdapter>>&
adaptersByController() {
    static std::map<std::shared_ptr<KSUIFullscreenAlertController>, std::shared_ptr<KSUIFullscreenAlertAdapter>> table;
    return table;
}

} // namespace

void KSUIFullscreenAlertAdapter::activateAlertForController(
    const std::shared_ptr<KSUIFullscreenAlertController>& controller, bool animated, bool animateCurrentDisplayOut,
    bool /*withDelay*/, bool isSlidingDisplay) {
    KS_PARAMETER_ASSERT(controller != nullptr);
    const auto adapter = withAlertController(controller);
    if (!animated) {
        adapter->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
    }
    if (animateCurrentDisplayOut) {
        adapter->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateOthersSuspension);
        if (isSlidingDisplay) {
            const double start = Clock::current().mediaTime() + kSlidingDisplayDuration;
            adapter->setObjectForActivationSetting(Value(static_cast<double>(kSlidingDisplayDuration)),
                                                   kKSAppActivationSettingAnimationDurationForOthersSuspension);
            adapter->setObjectForActivationSetting(Value(start), kKSAppActivationSettingAnimationStartForOthersSuspension);
            controller->setAnimationStartTime(start);
        }
    }
    adaptersByController()[controller] = adapter;
    KSWorkspaceActivateAlert(adapter);
}

void KSUIFullscreenAlertAdapter::deactivateAlertForController(
    const std::shared_ptr<KSUIFullscreenAlertController>& controller, bool animated,
    std::int32_t animateOldDisplayInWithStyle, bool isSlidingDisplay) {
    const auto adapter = adapterForController(controller);
    if (!adapter) {
        return;
    }
    if (!adapter->boolForStateSetting(kKSStateSettingFinishedLaunchingFrontmost)) {
        // Not on screen yet: the same call is replayed once it is.
        controller->setPendingDeactivationInvocation(
            [weakController = std::weak_ptr(controller), animated, animateOldDisplayInWithStyle, isSlidingDisplay] {
                if (const auto strong = weakController.lock()) {
                    deactivateAlertForController(strong, animated, animateOldDisplayInWithStyle, isSlidingDisplay);
                }
            });
        return;
    }
    const auto manager = KSWorkspaceMainAlertManager();
    const std::size_t alertCount = manager->allAlerts().size();
    if (!(KSWorkspaceActiveAlert() == adapter && alertCount < 2)) {
        animated = false;
        animateOldDisplayInWithStyle = 0;
    }
    const bool afterNextLaunch = !animated && (alertCount > 1 || KSWorkspaceForegroundPrimaryApplication() != nullptr);
    adapter->setFlagForDeactivationSetting(SWSettingFlagForBool(afterNextLaunch),
                                           kKSDeactivationSettingAlertAfterNextLaunch);
    if (animateOldDisplayInWithStyle == 1) {
        adapter->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAnimateOthersResumption);
    }
    // What comes back beneath a sliding alert waits for it to slide away.
    const auto sliding = std::dynamic_pointer_cast<KSUISlidingFullscreenAlertController>(controller);
    if (animateOldDisplayInWithStyle != 0 && isSlidingDisplay && sliding) {
        adapter->setObjectForDeactivationSetting(Value(sliding->animationDelayForOthersActivation()),
                                                 kKSDeactivationSettingAlertAnimationDelayForOthersActivation);
        adapter->setObjectForDeactivationSetting(Value(static_cast<double>(kSlidingDisplayDuration)),
                                                 kKSDeactivationSettingAnimationDurationForOthersActivation);
    }
    KSWorkspaceDeactivateAlert(adapter);
    adaptersByController().erase(controller);
}

std::shared_ptr<KSUIFullscreenAlertAdapter>
KSUIFullscreenAlertAdapter::adapterForController(const std::shared_ptr<KSUIFullscreenAlertController>& controller) {
    const auto& table = adaptersByController();
    const auto found = table.find(controller);
    return found == table.end() ? nullptr : found->second;
}

void KSUIFullscreenAlertAdapter::displayDidDisappear() {
    KSAlertAdapter::displayDidDisappear();
    if (display() && display()->superview()) {
        return;
    }
    if (const auto view = std::dynamic_pointer_cast<KSUIFullscreenAlertViewAdapter>(display())) {
        view->removeRevealedApplication();
    }
    auto& table = adaptersByController();
    if (const auto found = table.find(_controller); found != table.end() && found->second.get() == this) {
        table.erase(found);
    }
}

KSUIFullscreenAlertAdapter::KSUIFullscreenAlertAdapter(
    const std::shared_ptr<KSUIFullscreenAlertController>& controller)
    : KSAlertAdapter(controller), _controller(controller) {}

KSUIFullscreenAlertAdapter::~KSUIFullscreenAlertAdapter() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSUIFullscreenAlertAdapter::_post(const char* name) {
    NotificationCenter::defaultCenter()->post(name, sharedFromThis<KSUIFullscreenAlertAdapter>());
}

void KSUIFullscreenAlertAdapter::_prepareAnimation(bool& animating, ControllerStep willAnimate,
                                                   const char* began) {
    animating = true;
    ((*_controller).*willAnimate)();
    _post(began);
}

void KSUIFullscreenAlertAdapter::_runAnimation(bool& animating, ControllerStep animate, const char* began) {
    const bool wasAnimating = std::exchange(animating, true);
    if (!wasAnimating) {
        _post(began);
    }
    ((*_controller).*animate)();
}

void KSUIFullscreenAlertAdapter::prepareViewToAnimateIn() {
    _prepareAnimation(_animatingActivation, &KSUIFullscreenAlertController::viewWillAnimateIn,
                      kAnimationInBeganNotification);
}

void KSUIFullscreenAlertAdapter::animateViewIn() {
    _runAnimation(_animatingActivation, &KSUIFullscreenAlertController::animateViewIn,
                  kAnimationInBeganNotification);
}

void KSUIFullscreenAlertAdapter::_pluginViewDidAnimatedIn() {
    _animatingActivation = false;
    _post(kAnimationInEndedNotification);
}

void KSUIFullscreenAlertAdapter::prepareViewToAnimateOut() {
    _prepareAnimation(_animatingDeactivation, &KSUIFullscreenAlertController::viewWillAnimateOut,
                      kAnimationOutBeganNotification);
}

void KSUIFullscreenAlertAdapter::animateViewOut() {
    _runAnimation(_animatingDeactivation, &KSUIFullscreenAlertController::animateViewOut,
                  kAnimationOutBeganNotification);
}

void KSUIFullscreenAlertAdapter::_pluginViewAnimatedOut() {
    _animatingDeactivation = false;
    if (const auto view = std::dynamic_pointer_cast<KSUIFullscreenAlertViewAdapter>(display())) {
        view->viewAnimatedOut();
    }
    _post(kAnimationOutEndedNotification);
}

void KSUIFullscreenAlertAdapter::_updateForTransparentDismiss() {
    if (const auto view = std::dynamic_pointer_cast<KSUIFullscreenAlertViewAdapter>(display())) {
        view->updateKestrineInPreparationForTransparentDismiss();
    }
}

bool KSUIFullscreenAlertAdapter::currentlyAnimatingDeactivation() const {
    return _animatingDeactivation || KSAlert::currentlyAnimatingDeactivation();
}

bool KSUIFullscreenAlertAdapter::viewIsReadyToBeRemoved() const {
    return _controller->viewIsReadyToBeRemoved();
}

void KSUIFullscreenAlertAdapter::setViewShouldAnimateIn(bool animateIn) {
    _controller->setShouldAnimateIn(animateIn);
}

bool KSUIFullscreenAlertAdapter::allowsEventOnlySuspension() const {
    return _controller->allowSuspension();
}

bool KSUIFullscreenAlertAdapter::hasTranslucentBackground() const {
    return _controller->hasTranslucentBackground();
}

bool KSUIFullscreenAlertAdapter::allowsStackingOfAlert(const std::shared_ptr<KSAlert>& alert) const {
    const auto other = std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(alert);
    return other && _controller->allowStackingOfAlert(other->_controller);
}

std::shared_ptr<KSAlertView> KSUIFullscreenAlertAdapter::alertDisplayViewWithSize(const Size& size) {
    return std::make_shared<KSUIFullscreenAlertViewAdapter>(Rect{{0, 0}, size});
}

void KSUIFullscreenAlertAdapter::setDisplay(std::shared_ptr<KSAlertView> display) {
    KS_ASSERT(!display || std::dynamic_pointer_cast<KSUIFullscreenAlertViewAdapter>(display) != nullptr,
              "display must be a KSUIFullscreenAlertViewAdapter");
    KSAlertAdapter::setDisplay(std::move(display));
}

void KSUIFullscreenAlertAdapter::viewWillAppear(bool animated) {
    KSAlertAdapter::viewWillAppear(animated);
    if (_controller->shouldAnimateIn()) {
        prepareViewToAnimateIn();
        animateViewIn();
    }
}

bool KSUIFullscreenAlertAdapter::handleMenuButtonTap() {
    return _controller->handleMenuButtonTap();
}

bool KSUIFullscreenAlertAdapter::handleLockButtonPressed() {
    return _controller->handleLockButtonPressed();
}

bool KSUIFullscreenAlertAdapter::handleVolumeUpButtonPressed() {
    return _controller->handleVolumeUpButtonPressed();
}

bool KSUIFullscreenAlertAdapter::handleVolumeDownButtonPressed() {
    return _controller->handleVolumeDownButtonPressed();
}

bool KSUIFullscreenAlertAdapter::handleHeadsetButtonPressed(bool longPress) {
    return _controller->handleHeadsetButtonPressed(longPress);
}

void KSUIFullscreenAlertAdapter::handleAutoLock() {
    _controller->handleAutoLock();
}

void KSUIFullscreenAlertAdapter::setFlagForStateSetting(SWSettingFlag flag, std::uint32_t setting) {
    KSAlertAdapter::setFlagForStateSetting(flag, setting);
    if (setting == kKSStateSettingFinishedLaunchingFrontmost && flag == SWSettingFlagYes) {
        DispatchQueue::main()->async(
            [controller = _controller] { controller->didFinishLaunchingFrontmost(); });
    }
}

std::shared_ptr<KSUIFullscreenAlertAdapter> KSUIFullscreenAlertViewAdapter::_adapter() const {
    return std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(alert());
}

void KSUIFullscreenAlertViewAdapter::setAlert(std::shared_ptr<KSAlert> alert) {
    KS_ASSERT(!alert || std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(alert) != nullptr,
              "alert must be a KSUIFullscreenAlertAdapter");
    KSAlertViewAdapter::setAlert(std::move(alert));
}

bool KSUIFullscreenAlertViewAdapter::isReadyToBeRemovedFromView() const {
    const auto adapter = _adapter();
    return !adapter || adapter->viewIsReadyToBeRemoved();
}

bool KSUIFullscreenAlertViewAdapter::shouldAnimateIconsIn() const {
    return !KSShellServices::current().lock().lockScreenManager()->isUILocked() &&
           KSWorkspaceFrontmostApplication() == nullptr;
}

void KSUIFullscreenAlertViewAdapter::viewAnimatedOut() {
    _animatingOut = false;
    _revealedContentBeneathForDismiss = false;
}

void KSUIFullscreenAlertViewAdapter::removeRevealedApplication() {
    const auto hostView = _revealedHostView.lock();
    const auto shownIn = _revealedHostViewWindow.lock();
    if (hostView && shownIn && hostView->superview() == shownIn) {
        hostView->removeFromSuperview();
    }
    _revealedHostView.reset();
    _revealedHostViewWindow.reset();
}

void KSUIFullscreenAlertViewAdapter::updateKestrineInPreparationForTransparentDismiss() {
    if (KSShellServices::current().lock().lockScreenManager()->isUILocked() || _revealedContentBeneathForDismiss) {
        return;
    }
    _revealedContentBeneathForDismiss = true;
    const auto home = KSShellServices::current().homeScreen().uiControllerIfExists();
    bool revealed = false;
    // An application suspended for events only beneath the alert shows
    // through it, in the home screen's window.
    const auto frontmost = KSWorkspaceFrontmostApplication();
    const auto state = frontmost ? frontmost->lifecycle().activationState() : KSApplicationActivationState::NotRunning;
    const auto scene = state == KSApplicationActivationState::DeactivatingEventsOnly ||
                               state == KSApplicationActivationState::DeactivatedEventsOnly
                           ? frontmost->scenes().mainScene()
                           : nullptr;
    if (scene && home && home->window()) {
        if (const auto hostView = scene->hostManager()->hostViewForRequester(kSuspendedApplicationRequester)) {
            home->window()->addSubview(hostView);
            hostView->setHidden(false);
            _revealedHostView = hostView;
            _revealedHostViewWindow = home->window();
            revealed = true;
        }
    }
    if (home && shouldAnimateIconsIn()) {
        home->restoreContentAndUnscatterIconsAnimated(false);
        revealed = true;
    }
    if (const auto shownIn = window(); revealed && shownIn) {
        shownIn->setBackgroundColor(nullptr);
    }
}

void KSUIFullscreenAlertViewAdapter::dismiss() {
    setUserInteractionEnabled(false);
    const auto adapter = _adapter();
    if (adapter && adapter->boolForDeactivationSetting(kKSDeactivationSettingAlertAnimateOthersResumption) &&
        adapter->alertController()->view()->alpha() != 0) {
        _animatingOut = true;
        adapter->prepareViewToAnimateOut();
        adapter->animateViewOut();
        return;
    }
    if (adapter) {
        viewAnimatedOut();
    }
}

void KSUIFullscreenAlertViewAdapter::setShouldAnimateIn(bool animateIn) {
    KSAlertViewAdapter::setShouldAnimateIn(animateIn);
    if (const auto adapter = _adapter()) {
        adapter->setViewShouldAnimateIn(animateIn);
    }
}
