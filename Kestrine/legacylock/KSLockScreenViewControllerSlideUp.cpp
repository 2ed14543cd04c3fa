// The older lock screen as host of its slide-up controllers (the camera from
// the bottom-right grabber, a suggested application from the bottom-left
// one) and of the hint manager, and its answers to the notification and
// control centres' system gestures.
#include "base/KSShellServices.h"
#include "base/KSDeviceClass.h"
#include "legacylock/KSLockScreenViewController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "assistant/KSPolicyAggregator.h"
#include "backlight/KSBacklightController.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSResourceImage.h"
#include "controlcenter/KSControlCenterController.h"
#include "legacylock/KSLockScreenHintManager.h"
#include "legacylock/KSLockScreenNotificationCell.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSBaseStatusBarChangeAssertion.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "toolkit/TKWindow.h"

#include <algorithm>

namespace {

using Capability = KSPolicyAggregatorCapability;

// A missing coordinator, manager or aggregator counts as a refusal, so features stay off until the
// policy can actually be asked.
bool policyAllows(Capability capability) {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager = coordinator ? coordinator->mainDisplaySceneManager() : nullptr;
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    return policy && policy->allowsCapability(capability);
}

bool isTabletIdiom() { return KSDeviceIsTablet(); }

// The pointers returned here and below are used only for comparing identity. They carry no
// ownership and should not be stored.
const Object* notificationCenterObject() {
    return KSShellServices::current().notifications().notificationCenterControllerIfExists().get();
}
const Object* controlCenterObject() {
    return KSShellServices::current().controlCenter().controlCenterControllerIfExists().get();
}

// The centres as the hint manager sees them (nullptr for one that is not a presenting controller).
const KSCoordinatedPresenting* asPresenting(const Object* object) {
    // The cast brings both sides of a comparison to the same base type before their addresses are
    // compared. Null stays null, so a missing centre cannot match a controller that exists.
    return dynamic_cast<const KSCoordinatedPresenting*>(object);
}

// A grabber counts as visible when its view exists and nothing hides it; a null view is never
// visible.
bool isVisibleGrabber(const std::shared_ptr<KSSlideUpAppGrabberView>& grabber, bool hidden) {
    return grabber && !hidden;
}

} // namespace

// MARK: - Camera and suggested application

void KSLockScreenViewController::_createCameraControllerIfNecessary() {
    // The controller is made at most once. Creating it needs the capability for a supported
    // camera, while showing its grabber needs a different one, checked in
    // _addCameraGrabberIfNecessary.
    if (_cameraController || !policyAllows(Capability::LockScreenCameraSupported))
        return;
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    _cameraController = KSLockScreenSlideUpToAppController::create();
    _cameraController->setDelegate(_self());
    // Without an application controller the target application is null, and the controller is
    // still set up with its image and URL.
    _cameraController->setTargetAppWithAppSuggestion(applications ? applications->cameraApplication() : nullptr,
                                                     nullptr);
    _cameraController->setGrabberViewImage(KSResourceImageNamed("legacylock", kCameraGrabberImageName));
    _cameraController->setTargetURL(std::string(kCameraLaunchURL));
}

// Registers a controller afresh with the hint manager after its grabber has been set up.
void KSLockScreenViewController::_refreshCoordinatedPresentingController(
    const std::shared_ptr<KSCoordinatedPresenting>& controller) {
    // Until the hint manager has a lock screen view there is nothing to refresh; enabling the
    // manager adds the controllers together with the view.
    if (!_hintManager || !_hintManager->lockScreenView())
        return;
    // Removing first keeps a controller that is already registered from being added twice.
    _hintManager->removeCoordinatedPresentingController(controller);
    _hintManager->addCoordinatedPresentingController(controller);
}

void KSLockScreenViewController::_addCameraGrabberIfNecessary() {
    if (!_cameraController || !policyAllows(Capability::LockScreenCamera))
        return;
    // The camera does not force its view to be set again, unlike the bottom-left grabber, which
    // forces it whenever a view exists.
    _cameraController->setLockScreenViewForce(lockScreenViewIfLoaded(), false);
    _refreshCoordinatedPresentingController(_cameraController);
}

namespace {

// The older lock screen offers the notification and control centres only
// where the policy allows them on the lock screen; the cover pages off, it
// does not (the centres of the cover pages replaced them).
constexpr const char* kNotificationCenterGrabberRequester = "NotificationCenterController";
// The policy hides the grabbers under these names and not under the active plug-in's, so each can
// lift its own hiding without touching the other's.
constexpr const char* kControlCenterGrabberRequester = "ControlCenterController";
constexpr const char* kTopGrabberStatusBarReason = "LockScreenTopGrabber";

} // namespace

// Applies the policy in both directions, hiding a grabber or lifting the hiding, so it can be
// called again after any policy change.
void KSLockScreenViewController::_updateTopAndBottomGrabbersForPolicy() {
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    const bool notificationCenter = policyAllows(Capability::LockScreenNotificationCenter);
    view->grabbers().setTopGrabberHiddenForRequester(!notificationCenter,
                                                     kNotificationCenterGrabberRequester);
    // The status bar takes touches exactly when the policy withholds the top grabber, since both
    // lie at the top edge.
    _setStatusBarUserInteractionEnabledForTopGrabber(!notificationCenter);
    view->grabbers().setBottomGrabberHiddenForRequester(!policyAllows(Capability::LockScreenControlCenter),
                                                        kControlCenterGrabberRequester);
}

void KSLockScreenViewController::_notificationCenterWillPresent() {
    const auto view = lockScreenViewIfLoaded();
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
    // The grabber can be shared only when the screen's view, its top grabber and the centre all
    // exist.
    if (!view || !view->grabbers().topGrabberView() || !notificationCenter)
        return;
    // The registered blocks hold both controllers weakly, so the registration does not extend the
    // life of either.
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    const std::weak_ptr<KSNotificationCenterController> weakCenter = notificationCenter;
    // The centre pulls down from this screen's grabber; while it is out the
    // screen stays lit as long as with notifications on it.
    notificationCenter->registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
        view->grabbers().topGrabberView(),
        [] {
            if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists())
                backlight->resetLockScreenIdleTimerWithDuration(
                    KSBacklightController::kDefaultLockScreenDimIntervalWhenNotificationsPresent);
        },
        [weakSelf] {
            // While the centre is out, the screen's own grabber is hidden under the policy's name.
            // The completion block recomputes the policy under the same name and so lifts this
            // hiding if the grabber is allowed.
            const auto self = weakSelf.lock();
            if (const auto shown = self ? self->lockScreenViewIfLoaded() : nullptr)
                shown->grabbers().setTopGrabberHiddenForRequester(true, kNotificationCenterGrabberRequester);
        },
        [weakSelf, weakCenter](const std::shared_ptr<KSUIChevronView>&) {
            // The sharing ends before the grabber is restored to the screen.
            if (const auto center = weakCenter.lock())
                center->unregisterSharedGrabberView();
            // The grabber shows again where the policy lets it.
            if (const auto self = weakSelf.lock())
                self->_updateTopAndBottomGrabbersForPolicy();
        });
}

// For the screen-off mode grabbers are only ever hidden here, not shown. One that is already
// hidden is left alone, whoever hid it.
void KSLockScreenViewController::_updateGrabbersForScreenOffMode() {
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return;
    if (!view->grabbers().isTopGrabberHidden() && !policyAllows(Capability::LockScreenNotificationCenter))
        view->grabbers().setTopGrabberHiddenForRequester(true, kNotificationCenterGrabberRequester);
    if (!view->grabbers().isBottomGrabberHidden() && !policyAllows(Capability::LockScreenControlCenter))
        view->grabbers().setBottomGrabberHiddenForRequester(true, kControlCenterGrabberRequester);
}

// The assertion doubles as the record of the current state: asking for the same state twice does
// nothing, and each disabling is matched by one enabling.
void KSLockScreenViewController::_setStatusBarUserInteractionEnabledForTopGrabber(bool enabled) {
    const auto manager = KSShellServices::current().statusBar().appStatusBarManager();
    if (!enabled && !_topGrabberStatusBarAssertion) {
        // The top grabber takes the touches at the top edge.
        manager->setStatusBarUserInteractionEnabled(false);
        _topGrabberStatusBarAssertion =
            std::make_shared<KSDisableAppStatusBarUserInteractionChangesAssertion>(kTopGrabberStatusBarReason);
    } else if (enabled && _topGrabberStatusBarAssertion) {
        // The order is the reverse of the one above. The interaction setting is changed while no
        // assertion is held: before it is taken on the way in, and after it is invalidated on the
        // way out.
        _topGrabberStatusBarAssertion->invalidate();
        _topGrabberStatusBarAssertion = nullptr;
        manager->setStatusBarUserInteractionEnabled(true);
    }
}

void KSLockScreenViewController::_addBottomLeftGrabberIfNecessaryForAutoUnlock(bool forAutoUnlock) {
    // The bottom-left grabber is skipped for an automatic unlock, and when there is no controller
    // or the policy refuses suggestions.
    if (forAutoUnlock || !_bottomLeftAppController || !policyAllows(Capability::SuggestedApplication))
        return;
    const auto view = lockScreenViewIfLoaded();
    // Setting the view is forced whenever one is loaded, so the grabber is redone for a changed
    // suggestion even though the view is the same.
    _bottomLeftAppController->setLockScreenViewForce(view, view != nullptr);
    _refreshCoordinatedPresentingController(_bottomLeftAppController);
}

void KSLockScreenViewController::_addSlideUpGrabbersIfNecessary() {
    _addCameraGrabberIfNecessary();
    _addBottomLeftGrabberIfNecessaryForAutoUnlock(false);
}

void KSLockScreenViewController::_handleSuggestedAppChanged(const Value& userInfo) {
    // A suggestion that arrives during an unlock is ignored, so the grabber does not change under
    // the user's finger or the animation.
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (manager && manager->isUIUnlocking())
        return;
    // User info that is no dictionary gives a null suggestion, which is not an early exit: it goes
    // on to clear the current target.
    auto suggestion = userInfo.isDictionary() ? userInfo[kNewSuggestedAppKey].objectValueAs<KSBestAppSuggestion>()
                                              : nullptr;
    // A suggestion not meant for the lock screen is treated like none at all.
    if (suggestion && !suggestion->isEligibleForLockScreen())
        suggestion = nullptr;
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = suggestion && applications
                                 ? applications->applicationWithBundleIdentifier(suggestion->bundleIdentifier())
                                 : nullptr;
    // Application and suggestion are passed as a pair. If the suggested bundle identifier finds no
    // application, both are null, so the controller is not given a suggestion it has no
    // application for.
    if (_bottomLeftAppController)
        _bottomLeftAppController->setTargetAppWithAppSuggestion(application, application ? suggestion : nullptr);
    // The grabber is set up again after the target has changed, so that it follows the new
    // application.
    _addBottomLeftGrabberIfNecessaryForAutoUnlock(false);
}

void KSLockScreenViewController::activateCameraAnimated(bool animated) {
    // Without a camera controller, for instance where the policy reports no supported camera, the
    // request does nothing.
    if (_cameraController)
        _cameraController->presentTargetAppAnimated(animated);
}

// MARK: - Slide-up delegate

void KSLockScreenViewController::prepareForSlideUpAppLaunchAnimated(bool animated) {
    // Only a launch without animation needs the deactivation flags; they are set before the launch
    // so that it finds them.
    if (animated)
        return;
    setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAfterNextLaunch);
    setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertDisableAnimating);
}

std::int64_t KSLockScreenViewController::presentingControllerIdentifierForController(
    KSLockScreenSlideUpToAppController& controller) {
    // The controllers are told apart by address. Each has its fixed identifier, and a controller
    // that is neither gets 0.
    if (&controller == _cameraController.get())
        return 2;
    if (&controller == _bottomLeftAppController.get())
        return 6;
    return 0;
}

void KSLockScreenViewController::addGrabberViewToLockScreenViewForController(
    const std::shared_ptr<TKView>& grabber, const std::shared_ptr<KSLockScreenView>& view,
    KSLockScreenSlideUpToAppController& controller) {
    if (!view)
        return;
    // A view that is not an application grabber casts to null, and the null is what the grabber
    // slot then receives.
    const auto appGrabber = std::dynamic_pointer_cast<KSSlideUpAppGrabberView>(grabber);
    // The controller decides the slot. This has to agree with
    // grabberViewInLockScreenViewForController, which reads the same slots back.
    if (&controller == _cameraController.get())
        view->grabbers().setCameraGrabberView(appGrabber);
    else if (&controller == _bottomLeftAppController.get())
        view->grabbers().setBottomLeftGrabberView(appGrabber);
}

std::shared_ptr<TKView> KSLockScreenViewController::grabberViewInLockScreenViewForController(
    const std::shared_ptr<KSLockScreenView>& view, KSLockScreenSlideUpToAppController& controller) {
    if (!view)
        return nullptr;
    // A grabber is looked up in the slot where addGrabberViewToLockScreenViewForController put it;
    // an unknown controller has none.
    if (&controller == _cameraController.get())
        return view->grabbers().cameraGrabberView();
    if (&controller == _bottomLeftAppController.get())
        return view->grabbers().bottomLeftGrabberView();
    return nullptr;
}

void KSLockScreenViewController::adjustWallpaperForVerticalScrollPercentage(double percentage) {
    _adjustLockScreenWallpaperAlphaForPercentScrolledScrollViewTracking(percentage, true);
}

bool KSLockScreenViewController::controllerShouldUseAdditionalTopPadding(KSLockScreenSlideUpToAppController& controller) {
    return &controller == _cameraController.get();
}

bool KSLockScreenViewController::controllerShouldInvertVerticalPadding(KSLockScreenSlideUpToAppController& controller) {
    return &controller == _bottomLeftAppController.get();
}

// The two controllers exclude each other: while one has an active unlock action context, the other
// is blocked. A missing counterpart blocks nothing.
bool KSLockScreenViewController::isAnotherSlideUpControllerBlockingController(
    KSLockScreenSlideUpToAppController& controller) {
    if (&controller == _cameraController.get())
        return _bottomLeftAppController && _bottomLeftAppController->hasActiveUnlockActionContext();
    if (&controller == _bottomLeftAppController.get())
        return _cameraController && _cameraController->hasActiveUnlockActionContext();
    return false;
}

void KSLockScreenViewController::passcodeViewDidBecomeActiveForController(bool active,
                                                                          KSLockScreenSlideUpToAppController&) {
    // An active passcode view takes over the touches, so hint gestures stop while it is up and are
    // enabled again afterwards if conditions allow.
    _setHintManagerEnabledIfPossible(!active);
}

std::shared_ptr<TKViewController> KSLockScreenViewController::viewControllerToUseAsParent() {
    return sharedFromThis<TKViewController>();
}

bool KSLockScreenViewController::lockScreenIsActive() {
    return KSWorkspaceActiveAlert().get() == this;
}

bool KSLockScreenViewController::isAllowingWallpaperBlurUpdates() {
    // Wallpaper blur updates pause while either slide-up controller shows its passcode view.
    return !(_cameraController && _cameraController->isShowingPasscodeView()) &&
           !(_bottomLeftAppController && _bottomLeftAppController->isShowingPasscodeView());
}

// MARK: - Hints

bool KSLockScreenViewController::_isActiveAlert() const { return KSWorkspaceActiveAlert().get() == this; }

// The result also fixes the direction of the hint in hintDisplacementForController: 1 and 2 give a
// positive displacement, 4 a negative one.
std::uint64_t KSLockScreenViewController::hintEdgeForController(const KSCoordinatedPresenting* controller) const {
    if (!controller)
        return 0;
    if (controller == asPresenting(notificationCenterObject()))
        return 1;
    const auto view = lockScreenViewIfLoaded();
    // The notification list may be missing, in which case its cast gives null; the controller is
    // known to be non-null by now, so the two cannot match by accident.
    if ((view && controller == view.get()) ||
        controller == dynamic_cast<const KSCoordinatedPresenting*>(_notificationController.get()))
        return 2;
    // Everything else ends up here, including the control centre, the camera and the suggested
    // application.
    return 4;
}

// Picks a distance by controller and device, then a sign by edge. The camera keeps the 30 and, at
// edge 4, gets -30. The control centre gets -28 on a tablet and -25 elsewhere. The notification
// list gets 30 on a tablet and 24 elsewhere, both positive.
double KSLockScreenViewController::hintDisplacementForController(const KSCoordinatedPresenting* controller) const {
    if (!controller)
        return 0;
    double displacement = 30;
    const auto view = lockScreenViewIfLoaded();
    if (controller == asPresenting(controlCenterObject()))
        displacement = isTabletIdiom() ? 28 : 25;
    else if ((view && controller == view.get()) ||
             controller == dynamic_cast<const KSCoordinatedPresenting*>(_notificationController.get()))
        displacement = isTabletIdiom() ? 30 : 24;
    const std::uint64_t edge = hintEdgeForController(controller);
    return edge == 1 || edge == 2 ? displacement : -displacement;
}

bool KSLockScreenViewController::isPresentationEnabledForPresentingControllerLocationInWindow(
    const std::shared_ptr<KSCoordinatedPresenting>& controller, const Point& location) const {
    // Nothing may be presented unless this screen is the active alert and shows its main page.
    // Rejecting null here also keeps the comparisons below from matching members that are not set.
    if (!controller || !_isActiveAlert() || !isMainPageVisible())
        return false;
    const auto* c = controller.get();
    const auto view = lockScreenViewIfLoaded();
    if (c == asPresenting(notificationCenterObject())) {
        // The notification centre needs the consent of both the banner window and the active
        // plug-in.
        const auto bulletinWindow = KSShellServices::current().banners().bulletinWindowControllerIfExists();
        return bulletinWindow && bulletinWindow->allowsShowNotificationsGesture() &&
               !_activePluginRestricts(KSLockScreenPlugin::kCapabilityNotificationCenter);
    }
    // The control centre is refused here whatever its grabber or the plug-in says.
    if (c == asPresenting(controlCenterObject()))
        return false;
    // A camera that exists is not enough: its grabber must be visible and the plug-in must not
    // restrict it.
    if (c == _cameraController.get())
        return view &&
               isVisibleGrabber(view->grabbers().cameraGrabberView(),
                                view->grabbers().isCameraGrabberHidden()) &&
               !_activePluginRestricts(KSLockScreenPlugin::kCapabilityCamera);
    // For the suggested application the visible grabber is the whole test; no plug-in capability
    // is consulted.
    if (c == _bottomLeftAppController.get())
        return view && isVisibleGrabber(view->grabbers().bottomLeftGrabberView(),
                                        view->grabbers().isBottomLeftGrabberHidden());
    if (view && c == view.get()) {
        // The screen itself can be presented unless the active plug-in's presentation style is 1.
        const auto plugin = activeLockScreenPlugin();
        return !plugin || plugin->appearance()->presentationStyle() != 1;
    }
    if (_notificationController && c == dynamic_cast<const KSCoordinatedPresenting*>(_notificationController.get())) {
        // The list answers for itself only while it is a child of this controller and has
        // something in it.
        if (_notificationController->parentViewController().get() != this || !_notificationController->hasAnyContent())
            return false;
        // This is the one case that uses the location: the touch must fall on a cell that has an
        // action to offer.
        const auto cell = _notificationController->cellAtTouchLocation(location);
        return cell && cell->lockScreenActionContext();
    }
    return false;
}

// Bouncing is narrower than presenting: whatever may not be presented may not bounce, and the
// notification centre also needs its top grabber showing.
bool KSLockScreenViewController::isBounceEnabledForPresentingControllerLocationInWindow(
    const std::shared_ptr<KSCoordinatedPresenting>& controller, const Point& location) const {
    if (!isPresentationEnabledForPresentingControllerLocationInWindow(controller, location))
        return false;
    const auto* c = controller.get();
    const auto view = lockScreenViewIfLoaded();
    if (c == asPresenting(notificationCenterObject()))
        return view && !view->grabbers().isTopGrabberHidden();
    if (c == asPresenting(controlCenterObject()))
        return view && !view->grabbers().isBottomGrabberHidden();
    // The remaining controllers need no further test, as the presentation check has already judged
    // them. That check also rejects null, so unset members cannot match here.
    return c == _cameraController.get() || c == _bottomLeftAppController.get() || (view && c == view.get()) ||
           c == dynamic_cast<const KSCoordinatedPresenting*>(_notificationController.get());
}

// Switches hint gestures on or off. Switching off can merely pause them or also detach the view;
// switching on resumes a paused manager or registers everything again.
void KSLockScreenViewController::_setHintManagerEnabledIfPossibleRemovingLockScreenView(bool enabled,
                                                                                       bool removingView) {
    if (!_hintManager)
        return;
    const auto view = lockScreenViewIfLoaded();
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // Lost mode and a missing view count as switching off, even when the caller asked to enable.
    if (!enabled || !view || (manager && manager->isInLostMode())) {
        // Detaching the view makes the next enabling register all controllers again, while a pause
        // keeps them and is cheaper to undo.
        if (removingView)
            _hintManager->setLockScreenView(nullptr);
        else
            _hintManager->setGestureHandlingEnabled(false);
        return;
    }
    const Point zero{0, 0};
    // The zero point stands in for a touch, which works because none of these candidates looks at
    // the location. The notification list does, so it is not among them.
    const std::vector<std::shared_ptr<KSCoordinatedPresenting>> candidates{
        std::dynamic_pointer_cast<KSCoordinatedPresenting>(
            KSShellServices::current().notifications().notificationCenterControllerIfExists()),
        KSShellServices::current().controlCenter().controlCenterControllerIfExists(), _cameraController,
        _bottomLeftAppController, view};
    const bool any = std::any_of(candidates.begin(), candidates.end(), [&](const auto& candidate) {
        return isPresentationEnabledForPresentingControllerLocationInWindow(candidate, zero);
    });
    // With nothing to present the manager stays in whatever state it was in.
    if (!any)
        return;
    // The same view means the controllers were registered before, so resuming is enough and none
    // is added twice.
    if (_hintManager->lockScreenView() == view) {
        _hintManager->setGestureHandlingEnabled(true);
        return;
    }
    // The view is set before the controllers are added, because the helpers in this class treat a
    // manager without a view as not ready for them.
    _hintManager->setLockScreenView(view);
    _hintManager->addCoordinatedPresentingController(view);
    if (_cameraController)
        _hintManager->addCoordinatedPresentingController(_cameraController);
    if (_bottomLeftAppController)
        _hintManager->addCoordinatedPresentingController(_bottomLeftAppController);
    // An empty list is not registered; addCoordinatedPresentingController can add one later, once
    // the view is set.
    if (_notificationController && _notificationController->hasAnyContent()) {
        if (const auto list = std::dynamic_pointer_cast<KSCoordinatedPresenting>(_notificationController))
            _hintManager->addCoordinatedPresentingController(list);
    }
}

void KSLockScreenViewController::addCoordinatedPresentingController(
    const std::shared_ptr<KSCoordinatedPresenting>& controller) {
    // Without a view the request is dropped, not queued. Enabling the hint manager registers the
    // current controllers itself.
    if (_hintManager && _hintManager->lockScreenView())
        _hintManager->addCoordinatedPresentingController(controller);
}

void KSLockScreenViewController::removeCoordinatedPresentingController(
    const std::shared_ptr<KSCoordinatedPresenting>& controller) {
    // The guard matches the one for adding, so a controller is removed only where it could have
    // been added.
    if (_hintManager && _hintManager->lockScreenView())
        _hintManager->removeCoordinatedPresentingController(controller);
}

void KSLockScreenViewController::resetCoordinatedPresentingController(
    const std::shared_ptr<KSCoordinatedPresenting>& controller) {
    // Resetting follows the same rule: with no view set there is no hint in progress to reset.
    if (_hintManager && _hintManager->lockScreenView())
        _hintManager->resetCoordinatedPresentingController(controller);
}

// MARK: - System gestures

bool KSLockScreenViewController::isSystemGesturePermittedForPresentingController(const Object* controller) const {
    // The null check matters because a missing centre is also null and would otherwise equal a
    // null controller.
    const bool centre = controller && (controller == notificationCenterObject() || controller == controlCenterObject());
    // While this screen is the active alert it handles both centres itself, so their system
    // gestures are refused. Other controllers are permitted, and so are the centres when another
    // alert is active.
    return !(centre && _isActiveAlert());
}

// Refuses system gestures that would collide with the camera or suggested application grabber, and
// leaves the answer to the base class when no grabber is on screen.
bool KSLockScreenViewController::allowSystemGestureAtLocation(const Point& location) const {
    const auto view = lockScreenViewIfLoaded();
    if (!view)
        return KSLockScreenViewControllerBase::allowSystemGestureAtLocation(location);
    const auto bottomLeft = view->grabbers().bottomLeftGrabberView();
    const auto camera = view->grabbers().cameraGrabberView();
    // A grabber that exists but is in no window cannot be touched, so it must not block gestures.
    const bool bottomLeftShown = bottomLeft && bottomLeft->window();
    const bool cameraShown = camera && camera->window();
    if (!bottomLeftShown && !cameraShown)
        return KSLockScreenViewControllerBase::allowSystemGestureAtLocation(location);
    const double height = view->bounds().size.height;
    // The touch is tested half a screen lower than it is, and at most one point above the bottom
    // edge. With a height of 600, a touch at 100 is tested at 400 and one at 500 at 599 instead of
    // 800. A grabber from 540 down thus claims touches from 240 on.
    const Point probe{location.x, std::min(location.y + height / 2, height - 1)};
    const auto inside = [&](const std::shared_ptr<KSSlideUpAppGrabberView>& grabber) {
        // The probe is in the screen view's coordinates and must be converted to the grabber's own
        // before the test.
        return grabber->pointInsideWithEvent(view->convertPointToView(probe, grabber), nullptr);
    };
    // The shown flags are tested first because inside() dereferences the grabber, which may be
    // null.
    return !((bottomLeftShown && inside(bottomLeft)) || (cameraShown && inside(camera)));
}

// The lock HUD and the bottom grabber are hidden under the same requester, so they go and come
// back together. Without a loaded view the request is not remembered, and the caller has to repeat
// it once there is one.
void KSLockScreenViewController::setLockHUDAndBottomGrabberHiddenForRequester(bool hidden,
                                                                              const std::string& requester) {
    if (const auto view = lockScreenViewIfLoaded()) {
        view->setLockHUDHiddenForRequester(hidden, requester);
        view->grabbers().setBottomGrabberHiddenForRequester(hidden, requester);
    }
}
