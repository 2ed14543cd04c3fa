#include "multitasking/KSPIPController.h"

#include "base/KSShellServices.h"
#include "multitasking/KSPIPContainerViewController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "assistant/KSAssistantController.h"
#include "banners/KSBulletinWindowNotifications.h"
#include "base/KSActiveInterfaceOrientationFollowingWindow.h"
#include "base/KSDefaults.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSTracePointSink.h"
#include "homescreen/KSDockIconListView.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSPrototypeController.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "hoverglass/HGPictureInPictureApplication.h"
#include "hoverglass/HGPictureInPictureViewController.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTracePointControllerWillBeMade = 730083336;
constexpr std::uint32_t kTracePointControllerMade = 730083340;

// The library's answer, kept for the process (the registry starts it afresh in tests).
struct PictureInPictureSupport {
    bool supported;
};

// The window's root: its view lets every touch that hits no container through.
class PassThroughRootViewController final : public TKViewController {
public:
    void loadView() override { setView(std::make_shared<KSFTouchPassThroughView>()); }
};

std::vector<std::shared_ptr<KSPIPContainerViewController>>
containersOf(const std::shared_ptr<TKViewController>& root) {
    std::vector<std::shared_ptr<KSPIPContainerViewController>> containers;
    if (!root)
        return containers;
    for (const auto& child : root->childViewControllers()) {
        if (auto container = std::dynamic_pointer_cast<KSPIPContainerViewController>(child)) {
            containers.push_back(std::move(container));
        }
    }
    return containers;
}

} // namespace

bool KSPIPController::isPictureInPictureSupported() {
    return SharedInstance<PictureInPictureSupport>::get([] {
               return std::make_shared<PictureInPictureSupport>(
                   PictureInPictureSupport{HGPictureInPictureController::isPictureInPictureSupported()});
           })
        ->supported;
}

bool KSPIPController::isAutoPictureInPictureSupported() {
    return KSShellServices::current().base().localDefaults()->pipDefaults()->allowAutoPIP() &&
           isPictureInPictureSupported();
}

std::shared_ptr<KSPIPController> KSMultitaskingServices::pipController() {
    KS_ASSERT_MAIN_THREAD();
    if (!KSPIPController::isPictureInPictureSupported())
        return nullptr;
    return _made(_pipController, [] {
        KSTracePoint(kTracePointControllerWillBeMade);
        auto controller = KSPIPController::create();
        KSTracePoint(kTracePointControllerMade);
        return controller;
    });
}

std::shared_ptr<KSPictureInPictureUnderLock>
KSMultitaskingServices::pictureInPictureUnderLockIfExists() const {
    return _existing(_pipController);
}

std::shared_ptr<KSPIPController> KSPIPController::create() {
    auto made = std::make_shared<KSPIPController>();
    made->_init();
    return made;
}

KSPIPController::KSPIPController()
    : _pictureInPictureController(std::make_shared<HGPictureInPictureController>()) {}

void KSPIPController::_init() {
    const auto self = sharedFromThis<KSPIPController>();
    _pictureInPictureController->setDelegate(self);

    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSPIPController> weakSelf = self;
    const auto observe = [&](std::string_view name,
                             std::function<void(KSPIPController&, const Notification&)> handler) {
        center->addObserver(self, std::string(name), nullptr,
                            [weakSelf, handler](const Notification& notification) {
                                if (const auto controller = weakSelf.lock())
                                    handler(*controller, notification);
                            });
    };
    observe(KSAggregateLockStateDidChangeNotification, &KSPIPController::_lockStateDidChange);
    observe(KSMainDisplaySceneManager::kAppSwitcherQuitAppNotification,
            &KSPIPController::_appSwitcherWillQuitApp);
    observe(TKKeyboardWillChangeFrameNotification, &KSPIPController::_keyboardWillChangeFrame);
    observe(TKKeyboardWillHideNotification, &KSPIPController::_keyboardWillDisappear);
    observe(TKKeyboardWillRotateNotification, &KSPIPController::_keyboardWillRotate);
    observe(KSBulletinWindowWillPresentBulletinNotification, &KSPIPController::_bulletinWillPresent);
    observe(KSBulletinWindowWillDismissBulletinNotification, &KSPIPController::_bulletinWillDismiss);
    // The main switcher hides the floating content while it shows.
    observe(KSUIAppSwitcherRevealedNotification, [](KSPIPController& controller, const Notification&) {
        controller.setPictureInPictureWindowHiddenWithReason(true, std::string(kAppSwitcherHiddenReason));
    });
    observe(KSUIAppSwitcherObscuredNotification, [](KSPIPController& controller, const Notification&) {
        controller.setPictureInPictureWindowHiddenWithReason(false, std::string(kAppSwitcherHiddenReason));
    });

    KSShellServices::current().controlCenter().controlCenterController()->addObserver(self);
    KSShellServices::current().controlCenter().controlCenterController()->addRevealObserver(self);
    if (const auto alertManager = KSWorkspaceMainAlertManager())
        alertManager->addObserver(self);
    KSShellServices::current().alerts().alertItemsController()->addObserver(self);
    KSShellServices::current().assistant().assistantController()->addObserver(self);

    _pictureInPictureInsetsForSource[KSPIPInsetsSource::Dock] = {0, 0, KSDockIconListView::defaultHeight(),
                                                                 0};
}

KSPIPController::~KSPIPController() {
    if (const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists()) {
        controlCenter->removeObserver(this);
        controlCenter->removeRevealObserver(this);
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto alertManager = KSWorkspaceMainAlertManager())
        alertManager->removeObserver(this);
    // The alert-items controller holds its observers weakly: this one simply drops out of its list.
}

// --- Hiding

void KSPIPController::setPictureInPictureWindowHiddenWithReason(bool hidden, const std::string& reason) {
    const bool present = _pictureInPictureWindowHiddenReasons.contains(reason);
    if (hidden == present)
        return;
    if (hidden) {
        _pictureInPictureWindowHiddenReasons.insert(reason);
    } else {
        _pictureInPictureWindowHiddenReasons.erase(reason);
    }
    const std::size_t count = _pictureInPictureWindowHiddenReasons.size();
    if ((hidden && count == 1) || (!hidden && count == 0)) {
        _managePictureInPictureWindowVisibilityAnimated(true);
    }
}

bool KSPIPController::isPictureInPictureWindowVisible() const {
    return _pictureInPictureWindow && _pictureInPictureWindowHiddenReasons.empty();
}

void KSPIPController::_managePictureInPictureWindowVisibilityAnimated(bool animated) {
    const auto window = _pictureInPictureWindow;
    if (!window)
        return;
    const bool show = _pictureInPictureWindowHiddenReasons.empty();
    if (show)
        window->setHidden(false);
    const std::weak_ptr<KSPIPController> weakSelf = sharedFromThis<KSPIPController>();
    const std::weak_ptr<KSActiveInterfaceOrientationFollowingWindow> weakWindow = window;
    TKView::animateWithDurationAnimationsCompletion(
        animated ? kVisibilityAnimationDuration : 0, [&] { window->setAlpha(show ? 1 : 0); },
        [weakSelf, weakWindow](bool) {
            const auto self = weakSelf.lock();
            const auto hiding = weakWindow.lock();
            // Hidden only if a reason still holds now: a show within the fade wins.
            if (self && hiding && !self->_pictureInPictureWindowHiddenReasons.empty())
                hiding->setHidden(true);
        });
}

// --- Level

TKWindowLevel KSPIPController::_pictureInPictureWindowLevel() const {
    const TKWindowLevel lockScreen = KSPrototypeController::kLockScreenWindowLevel;
    if (KSWorkspaceActiveAlert())
        return lockScreen - 1;
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
    const bool notificationCenterVisible = notificationCenter && notificationCenter->isVisible();
    const bool alertItemVisible = alertItems && alertItems->hasVisibleAlert();
    const bool assistantVisible = KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen);
    if (assistantVisible || notificationCenterVisible || !alertItemVisible) {
        // Above the control centre while it is fully up, unless the assistant is.
        const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
        return controlCenter && controlCenter->isPresented() && !assistantVisible ? lockScreen + 41
                                                                                 : lockScreen + 30;
    }
    return TKWindowLevelAlert - 1;
}

void KSPIPController::_managePictureInPictureWindowLevel() {
    const TKWindowLevel level = _pictureInPictureWindowLevel();
    if (_pictureInPictureWindow)
        _pictureInPictureWindow->setWindowLevel(level);
    for (const auto& container : containersOf(_rootViewController())) {
        container->setDisplayLayoutElementLevel(level);
    }
}

void KSPIPController::alertManagerDidCreateAlertWindow(const Manager&,
                                                       const std::shared_ptr<KSAlertWindow>&) {
    _managePictureInPictureWindowLevel();
}

void KSPIPController::alertManagerDidTearDownAlertWindow(const Manager&,
                                                         const std::shared_ptr<KSAlertWindow>&) {
    _managePictureInPictureWindowLevel();
}

void KSPIPController::alertItemsControllerDidActivateAlertItem(const KSAlertItemsController&,
                                                               const std::shared_ptr<KSAlertItem>&) {
    _managePictureInPictureWindowLevel();
}

void KSPIPController::alertItemsControllerDidDeactivateAlertItemForReason(const KSAlertItemsController&,
                                                                          const std::shared_ptr<KSAlertItem>&,
                                                                          KSAlertItemDeactivateReason) {
    _managePictureInPictureWindowLevel();
}

void KSPIPController::assistantViewWillAppear(const std::shared_ptr<KSAssistantController>&, KSAssistantViewType) {
    _managePictureInPictureWindowLevel();
}

void KSPIPController::assistantViewDidDisappear(const std::shared_ptr<KSAssistantController>&, KSAssistantViewType) {
    _managePictureInPictureWindowLevel();
}

void KSPIPController::controlCenterWillPresent() {
    _managePictureInPictureWindowLevel();
}

void KSPIPController::controlCenterDidDismiss() {
    _managePictureInPictureWindowLevel();
}

void KSPIPController::controlCenterRevealedHeightDidChange(double height) {
    applyPictureInPictureInsetsFromSourceDuration({0, 0, height, 0}, KSPIPInsetsSource::ControlCenter, 0);
}

// --- Insets and margin

void KSPIPController::applyPictureInPictureInsetsFromSourceDuration(const EdgeInsets& insets,
                                                                    KSPIPInsetsSource source,
                                                                    double duration) {
    if (!KSWorkspaceIsSystemBootComplete())
        return;
    _pictureInPictureInsetsForSource[source] = insets;
    _updatePictureInPictureOverlayInsetsWithDuration(isPictureInPictureWindowVisible() ? duration : 0);
}

void KSPIPController::_updatePictureInPictureOverlayInsetsWithDuration(double duration) {
    const auto stored = [&](KSPIPInsetsSource source) -> std::optional<EdgeInsets> {
        const auto found = _pictureInPictureInsetsForSource.find(source);
        if (found == _pictureInPictureInsetsForSource.end())
            return std::nullopt;
        return found->second;
    };
    double top = 0;
    double bottom = 0;
    const auto takeMaximum = [&](const std::optional<EdgeInsets>& insets) {
        if (!insets)
            return;
        top = std::max(top, insets->top);
        bottom = std::max(bottom, insets->bottom);
    };

    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto layoutController = sceneManager ? sceneManager->layoutController() : nullptr;
    const auto layoutState = layoutController ? layoutController->layoutState() : nullptr;
    if (layoutState && layoutState->elementWithRole(KSLayoutRole::Primary)) {
        takeMaximum(stored(KSPIPInsetsSource::PrimaryApplication));
        if (layoutState->elementWithRole(KSLayoutRole::Side))
            takeMaximum(stored(KSPIPInsetsSource::SideApplication));
    } else {
        takeMaximum(stored(KSPIPInsetsSource::Dock));
    }
    for (const auto source : {KSPIPInsetsSource::ControlCenter, KSPIPInsetsSource::Search,
                              KSPIPInsetsSource::Keyboard, KSPIPInsetsSource::Bulletin}) {
        takeMaximum(stored(source));
    }
    _setPictureInPictureWindowMarginAnimationDurationAnimationOptions({top, 0, bottom, 0}, duration, 0);
}

void KSPIPController::_setPictureInPictureWindowMarginAnimationDurationAnimationOptions(
    const EdgeInsets& margin, double duration, TKViewAnimationOptions options) {
    if (margin == _windowMargin)
        return;
    _windowMargin = margin;
    if (!_pictureInPictureWindow)
        return;
    for (const auto& container : containersOf(_rootViewController())) {
        container->setContentViewPaddingAnimationDurationAnimationOptions(margin, duration, options);
    }
}

// --- Notifications

void KSPIPController::_lockStateDidChange(const Notification& notification) {
    const auto lockState =
        static_cast<std::uint64_t>(notification.userInfo()[KSAggregateLockStateKey].integerValue());
    // The lock manager hides the window as it locks the interface; it shows
    // again only once nothing of the lock is left and no alert is up.
    if (lockState != 0 || KSWorkspaceActiveAlert())
        return;
    setPictureInPictureWindowHiddenWithReason(false, std::string(kLockScreenHiddenReason));
}

void KSPIPController::_appSwitcherWillQuitApp(const Notification& notification) {
    if (!_pictureInPictureWindow)
        return;
    const auto active = _pictureInPictureController->activePictureInPictureApplication();
    const Value& bundleIdentifier =
        notification.userInfo()[KSMainDisplaySceneManager::kAppSwitcherQuitAppBundleIdentifierKey];
    if (active && bundleIdentifier.isString() &&
        bundleIdentifier.stringValue() == active->bundleIdentifier()) {
        setPictureInPictureWindowHiddenWithReason(true, std::string(kSwitcherAppExitHiddenReason));
    }
}

namespace {

bool keyboardMovesForRotation(const Notification& notification) {
    const Value& fromRotation = notification.userInfo()[TKKeyboardFromRotationUserInfoKey];
    return fromRotation.boolValue();
}

} // namespace

void KSPIPController::_keyboardWillChangeFrame(const Notification& notification) {
    // A rotation's frame change is handled by its own will-rotate notice.
    if (!keyboardMovesForRotation(notification))
        _adjustPIPInsetsForKeyboardFrameChangeNotification(notification);
}

void KSPIPController::_keyboardWillRotate(const Notification& notification) {
    _adjustPIPInsetsForKeyboardFrameChangeNotification(notification);
}

void KSPIPController::_keyboardWillDisappear(const Notification& notification) {
    if (keyboardMovesForRotation(notification))
        return;
    applyPictureInPictureInsetsFromSourceDuration(
        {}, KSPIPInsetsSource::Keyboard,
        notification.userInfo()[TKKeyboardAnimationDurationUserInfoKey].doubleValue());
}

void KSPIPController::_adjustPIPInsetsForKeyboardFrameChangeNotification(const Notification& notification) {
    const Value& userInfo = notification.userInfo();
    const Rect frame = TKKeyboardFrameEndFromUserInfo(userInfo);
    const double duration = userInfo[TKKeyboardAnimationDurationUserInfoKey].doubleValue();
    const double screenHeight = TKScreen::mainScreen()->bounds().size.height;
    // A keyboard that does not reach the bottom (floating or split) takes no room.
    const double bottom = SWFloatLessThanFloat(frame.maxY(), screenHeight) ? 0 : screenHeight - frame.minY();
    applyPictureInPictureInsetsFromSourceDuration({0, 0, std::max(0.0, bottom), 0},
                                                  KSPIPInsetsSource::Keyboard, duration);
}

namespace {

// How long the banner takes to come or go: its animator's answer, asked
// without a transition context.
double bulletinAnimationDuration(const Notification& notification) {
    const auto animator = std::dynamic_pointer_cast<TKViewControllerAnimatedTransitioning>(
        notification.userInfo()[KSBulletinPresentationAnimatorKey].objectValue());
    return animator ? animator->transitionDuration(nullptr) : 0;
}

} // namespace

void KSPIPController::_bulletinWillPresent(const Notification& notification) {
    const Rect frame = KSBulletinPresentationFrameFromUserInfo(notification.userInfo());
    applyPictureInPictureInsetsFromSourceDuration({frame.height(), 0, 0, 0}, KSPIPInsetsSource::Bulletin,
                                                  bulletinAnimationDuration(notification));
}

void KSPIPController::_bulletinWillDismiss(const Notification& notification) {
    applyPictureInPictureInsetsFromSourceDuration({0, 0, 0, 0}, KSPIPInsetsSource::Bulletin,
                                                  bulletinAnimationDuration(notification));
}

// --- The library

std::shared_ptr<const HGPictureInPictureApplication>
KSPIPController::_applicationWithProcessIdentifier(std::int32_t processIdentifier) const {
    for (const auto& application : _pictureInPictureController->pictureInPictureApplications()) {
        if (application->processIdentifier() == processIdentifier)
            return application;
    }
    return nullptr;
}

bool KSPIPController::shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(
    std::int32_t processIdentifier) const {
    return _pictureInPictureController->shouldStartPictureInPictureForApplicationEnteringBackground(
        _applicationWithProcessIdentifier(processIdentifier));
}

void KSPIPController::
    startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
        std::int32_t processIdentifier, bool animated, StartCompletion completion) {
    _pictureInPictureController
        ->startPictureInPictureForApplicationEnteringBackgroundAnimatedCompletionHandler(
            _applicationWithProcessIdentifier(processIdentifier), animated, std::move(completion));
}

void KSPIPController::pictureInPictureInterruptionBegan() {
    _pictureInPictureController->pictureInPictureInterruptionBegan();
}

void KSPIPController::pictureInPictureInterruptionEnded() {
    _pictureInPictureController->pictureInPictureInterruptionEnded();
}

void KSPIPController::hideForLockScreen() {
    setPictureInPictureWindowHiddenWithReason(true, std::string(kLockScreenHiddenReason));
    pictureInPictureInterruptionBegan();
}

void KSPIPController::showAfterLockScreen() {
    setPictureInPictureWindowHiddenWithReason(false, std::string(kLockScreenHiddenReason));
    pictureInPictureInterruptionEnded();
}

// --- Hosting

void KSPIPController::_checkMainThread(const std::string& proem) const {
    if (!DispatchQueue::isMainThread() && KSLogCommon().isEnabled(LogLevel::Debug)) {
        KSLogCommon().error("%@ needs to be invoked on the main thread!", proem);
    }
}

std::shared_ptr<TKViewController> KSPIPController::_rootViewController() const {
    if (!_pictureInPictureWindow)
        return nullptr;
    return std::dynamic_pointer_cast<TKViewController>(_pictureInPictureWindow->rootViewController());
}

void KSPIPController::pictureInPictureControllerDidCreatePictureInPictureViewController(
    HGPictureInPictureController&, const std::shared_ptr<HGPictureInPictureViewController>& viewController) {
    _checkMainThread(KSFLoggingMethodProem(this));
    _createWindowAndRootViewControllerIfNeeded();
    const auto root = _rootViewController();
    const auto container = KSPIPContainerViewController::withPictureInPictureViewController(viewController);
    container->setContentViewPaddingAnimationDurationAnimationOptions(_windowMargin, 0, 0);
    container->setDisplayLayoutElementLevel(_pictureInPictureWindow->windowLevel());
    root->addChildViewController(container);
    const auto rootView = root->view();
    const auto containerView = container->view();
    containerView->setFrame(rootView->bounds());
    containerView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    rootView->addSubview(containerView);
    container->didMoveToParentViewController(root);
}

void KSPIPController::pictureInPictureControllerWillDestroyPictureInPictureViewController(
    HGPictureInPictureController&, const std::shared_ptr<HGPictureInPictureViewController>& viewController) {
    _checkMainThread(KSFLoggingMethodProem(this));
    for (const auto& container : containersOf(_rootViewController())) {
        if (container->pictureInPictureViewController() != viewController)
            continue;
        container->willMoveToParentViewController(nullptr);
        container->view()->removeFromSuperview();
        container->removeFromParentViewController();
        break;
    }
    _destroyWindowAndRootViewControllerIfPossible();
}

void KSPIPController::_createWindowAndRootViewControllerIfNeeded() {
    KSLogCommon().info("%@", KSFLoggingMethodProem(this));
    _checkMainThread(KSFLoggingMethodProem(this));
    if (_pictureInPictureWindow)
        return;
    _pictureInPictureWindow =
        KSActiveInterfaceOrientationFollowingWindow::withScreenDebugNameRootViewController(
            nullptr, std::string(kWindowDebugName), std::make_shared<PassThroughRootViewController>());
    _pictureInPictureWindow->setPassesTouchesThrough(true);
    _pictureInPictureWindow->setHidden(false);
    _pictureInPictureWindow->setBackgroundColor(TKColor::clearColor());
    _managePictureInPictureWindowVisibilityAnimated(false);
    _managePictureInPictureWindowLevel();
}

void KSPIPController::_destroyWindowAndRootViewControllerIfPossible() {
    _checkMainThread(KSFLoggingMethodProem(this));
    const auto root = _rootViewController();
    if (_pictureInPictureWindow && root && root->childViewControllers().empty()) {
        _pictureInPictureWindow->setHidden(true);
        _pictureInPictureWindow = nullptr;
        _pictureInPictureWindowHiddenReasons.clear();
    }
    KSLogCommon().info("%@", KSFLoggingMethodProem(this));
}

bool KSPIPController::_pointInside(const Point& point) const {
    if (!_pictureInPictureWindow)
        return false;
    const Rect frame = _pictureInPictureWindow->frame();
    const Point clamped{std::max(frame.minX(), std::min(point.x, frame.maxX() - 1)), point.y};
    return _pictureInPictureWindow->hitTestWithEvent(clamped, nullptr) != nullptr;
}
