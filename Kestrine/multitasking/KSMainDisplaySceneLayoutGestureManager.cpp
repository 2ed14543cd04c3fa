/*
 * Turns pulls of two screen edges and drags of the divider into workspace transitions that follow
 * the finger. A gesture files a request: the validator drops it if the touch is already over, and
 * the provider creates the transaction and stores it in that gesture's slot. For a pull, the begin
 * callback then puts the views in place, updates move them with the distance, and the end runs an
 * animation whose completion finishes the transaction. The request's identifier ties these steps
 * together, also when a pull ends before its transaction begins.
 */
#include "multitasking/KSMainDisplaySceneLayoutGestureManager.h"

#include "base/KSShellServices.h"
#include "multitasking/KSFloatingDockController.h"
#include "multitasking/KSGrabberTongue.h"
#include "multitasking/KSSideAppSlideGestureWorkspaceTransaction.h"
#include "multitasking/KSSideSwitcherViewController.h"
#include "scenes/KSSceneEdgeReveal.h"
#include "switcher/KSMainWorkspaceSideSwitcherEntity.h"
#include "multitasking/KSAppResizeGestureWorkspaceTransaction.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSRootFolder.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool isPortraitLike(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::Portrait || orientation == TKInterfaceOrientation::PortraitUpsideDown;
}

// The validators ask this because a request may be looked at after the touch has ended, when an
// interactive transition would have nothing left to drive it.
bool isTracking(const TKGestureRecognizer& recognizer) {
    return recognizer.state() == TKGestureRecognizerState::Began ||
           recognizer.state() == TKGestureRecognizerState::Changed;
}

const std::shared_ptr<KSTrellisSettings>& trellisSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings();
}

std::shared_ptr<KSMainDisplayLayoutState> mainLayoutState(const std::shared_ptr<KSMainDisplaySceneLayoutViewController>& controller) {
    return controller ? controller->mainDisplayLayoutState() : nullptr;
}

std::optional<std::string> identifierOf(const std::shared_ptr<KSLayoutElement>& element) {
    return element ? element->identifier() : std::nullopt;
}

// An empty role is not the side switcher, so a caller that needs some other side element must test
// for that element as well.
bool isSideSwitcherIdentifier(const std::optional<std::string>& identifier) {
    return identifier && *identifier == KSMainWorkspaceSideSwitcherEntity::kIdentifier;
}

} // namespace

// Construction takes two steps because _setUp hands out shared pointers to the manager, which an
// object cannot give while its constructor runs and no shared_ptr owns it yet. A manager made by
// the constructor alone has no tongues, and the methods that dereference them would fail.
std::shared_ptr<KSMainDisplaySceneLayoutGestureManager> KSMainDisplaySceneLayoutGestureManager::withSceneLayoutViewController(
    const std::shared_ptr<KSMainDisplaySceneLayoutViewController>& controller) {
    auto manager = std::make_shared<KSMainDisplaySceneLayoutGestureManager>(controller);
    manager->_setUp();
    return manager;
}

KSMainDisplaySceneLayoutGestureManager::KSMainDisplaySceneLayoutGestureManager(
    const std::shared_ptr<KSMainDisplaySceneLayoutViewController>& controller)
    : _sceneViewController(controller) {
    KS_PARAMETER_ASSERT(controller);
}

// The observer is registered by address and has to go before the memory does. The tongues are
// invalidated so that one still held elsewhere neither asks nor reports any more. The null test
// covers a manager whose _setUp did not run.
KSMainDisplaySceneLayoutGestureManager::~KSMainDisplaySceneLayoutGestureManager() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    for (const auto& tongue : {_sideAppGrabberTongue, _sideSwitcherGrabberTongue}) {
        if (tongue) {
            tongue->invalidate();
        }
    }
}

void KSMainDisplaySceneLayoutGestureManager::_setUp() {
    const auto controller = sceneViewController();
    const auto self = sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    // The side application's tab sits on the edge where the side role is anchored; an anchor other
    // than Left gives the right edge. The choice is made once, as a tongue's edge is const.
    const TKRectEdge sideEdge =
        controller->anchorEdgeForSideLayoutRole() == KSAnchorEdge::Left ? TKRectEdgeLeft : TKRectEdgeRight;
    _sideAppGrabberTongue = std::make_shared<KSGrabberTongue>(self, sideEdge, KSSystemGestureTypeSideAppReveal);
    _sideSwitcherGrabberTongue =
        std::make_shared<KSGrabberTongue>(self, TKRectEdgeTop, KSSystemGestureTypeSideSwitcherReveal);

    // The callbacks below are held by recognizers and hooks that this manager itself owns. They
    // refer to it weakly, since a strong pointer in them would form a cycle and the destructor
    // would not run.
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf = self;
    const auto systemGestures = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    _resizeGestureRecognizer = std::make_shared<KSSceneResizeFangleGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto manager = weakSelf.lock()) {
                manager->_resizeGestureDidUpdate(recognizer);
            }
        });
    _resizeGestureRecognizer->setDelegate(self);
    KSSetStylusTouchesAllowed(*_resizeGestureRecognizer, false);
    systemGestures->addGestureRecognizerWithType(_resizeGestureRecognizer, KSSystemGestureTypeSceneResize);

    _sideSwitcherPressGestureRecognizer = std::make_shared<TKLongPressGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto manager = weakSelf.lock()) {
                manager->_sideSwitcherLongPress(recognizer);
            }
        });
    _sideSwitcherPressGestureRecognizer->setMinimumPressDuration(kSideSwitcherPressDuration);
    _sideSwitcherPressGestureRecognizer->setDelegate(self);
    KSSetStylusTouchesAllowed(*_sideSwitcherPressGestureRecognizer, false);
    systemGestures->addGestureRecognizerWithType(_sideSwitcherPressGestureRecognizer,
                                                 KSSystemGestureTypeSideSwitcherGrabberPress);

    // The icons are read anew at each call, and a link missing anywhere between the icon
    // controller and the dock folder gives an empty list. The dock may show under the same
    // conditions as a pull for the side application: a primary application is there and the side
    // role is free.
    _floatingDock = KSFloatingDockController::withHooks({
        .dockIcons =
            [] {
                const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
                const auto& model = icons ? icons->model() : nullptr;
                const auto dock = model && model->rootFolder() ? model->rootFolder()->dock() : nullptr;
                return dock ? dock->icons() : std::vector<std::shared_ptr<KSIcon>>{};
            },
        .mayShow =
            [weakSelf] {
                const auto self = weakSelf.lock();
                return self && self->grabberTongueOrPullEnabled(*self->_sideAppGrabberTongue);
            },
        .openBeside =
            [weakSelf](const std::shared_ptr<KSApplication>& application) {
                const auto self = weakSelf.lock();
                return self && self->_openBeside(application);
            },
    });

    // The toolkit tells of the keyboard's final frame before it moves, in
    // the main screen's fixed coordinates.
    NotificationCenter::defaultCenter()->addObserver(self, std::string(TKKeyboardWillChangeFrameNotification),
                                                     nullptr, [weakSelf](const Notification& notification) {
                                                         if (const auto manager = weakSelf.lock()) {
                                                             manager->_keyboardFrameDidChange(notification);
                                                         }
                                                     });
}

void KSMainDisplaySceneLayoutGestureManager::_requestTransition(const KSMainWorkspace::Builder& builder,
                                                                const KSMainWorkspace::Validator& validator) {
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(0, builder, validator);
}

// Returns true once the request has been handed over, not once the application is on screen: the
// validator may still turn it down. false means that the application has no workspace entity or
// cannot take the side role, and nothing was requested.
bool KSMainDisplaySceneLayoutGestureManager::_openBeside(const std::shared_ptr<KSApplication>& application) {
    const auto entity = KSWorkspaceApplication::entityForApplication(application);
    if (!entity || !entity->supportsLayoutRole(KSLayoutRole::Side)) {
        return false;
    }
    entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingPinSideApp);
    const auto builder = [entity, application](const KSMainWorkspace::Request& request) {
        request->setSource(KSActivationSource::SystemGesture);
        request->setEventLabelWithFormat("ActivateSideApplicationFromDock = {}", application->bundleIdentifier());
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            context.setApplicationForLayoutRole(entity, KSLayoutRole::Side);
        });
    };
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    // The layout is looked at again when the request is validated, since it may have changed after
    // the dock asked. Without the test for a free side role, this would replace a side application
    // that appeared meanwhile.
    const auto validator = [weakSelf](const KSMainWorkspace::Request&) {
        const auto self = weakSelf.lock();
        const auto state = self ? mainLayoutState(self->sceneViewController()) : nullptr;
        return state && state->elementWithRole(KSLayoutRole::Primary) && !state->elementWithRole(KSLayoutRole::Side);
    };
    _requestTransition(builder, validator);
    return true;
}

void KSMainDisplaySceneLayoutGestureManager::_keyboardFrameDidChange(const Notification& notification) {
    _effectiveKeyboardFrame = TKKeyboardFrameEndFromUserInfo(notification.userInfo());
}

// Call this once, before the tongues are used: they build their recognizers and tabs here and
// treat a second installation as a programming error. The view is kept because the side
// application's tongue takes its centre and its active width from the view's height.
void KSMainDisplaySceneLayoutGestureManager::installAccessoriesInView(const std::shared_ptr<TKView>& view) {
    _adornmentView = view;
    _sideAppGrabberTongue->installInViewWithColorStyle(view, 0);
    _sideSwitcherGrabberTongue->installInViewWithColorStyle(view, 1);
}

// Both tongues are told before the answers are combined. Joining the two calls with || would skip
// the second one whenever the first tab was showing.
bool KSMainDisplaySceneLayoutGestureManager::dismissGrabbersWithStyleAnimated(std::int64_t style, bool animated) {
    const bool sideApp = _sideAppGrabberTongue->dismissWithStyleAnimated(style, animated);
    const bool sideSwitcher = _sideSwitcherGrabberTongue->dismissWithStyleAnimated(style, animated);
    return sideApp || sideSwitcher;
}

std::shared_ptr<TKGestureRecognizer> KSMainDisplaySceneLayoutGestureManager::sideSwitcherRevealGesture() const {
    return _sideSwitcherGrabberTongue->edgePullGestureRecognizer();
}

// A side-application transaction answers alone when there is one; the side switcher's is asked
// only without it.
bool KSMainDisplaySceneLayoutGestureManager::anyLayoutGestureWaitingToComplete() const {
    if (_currentSideAppRevealWorkspaceTransaction) {
        return _currentSideAppRevealWorkspaceTransaction->waitingForGestureToComplete();
    }
    return _currentSideSwitcherRevealWorkspaceTransaction &&
           _currentSideSwitcherRevealWorkspaceTransaction->waitingForGestureToComplete();
}

// --- Rules

bool KSMainDisplaySceneLayoutGestureManager::_sidePullSucceeds(double velocity, double fraction) {
    // The first half rejects a pull moving back towards the edge unless three quarters are already
    // out; the second asks for a flick or at least a quarter out. At rest with 0.3 out both halves
    // hold and the pull succeeds, with 0.2 it fails. A fast flick back succeeds at 0.8 and fails
    // at 0.5.
    return (velocity >= 0 || fraction >= 0.75) && (std::fabs(velocity) > kMinimumFlickVelocity || fraction >= 0.25);
}

double KSMainDisplaySceneLayoutGestureManager::_rubberBandedProgress(double x) {
    // Up to 1 the progress follows the finger exactly; beyond that it gives way less and less and
    // approaches 2 without reaching it. Both branches give 1 at x = 1, so there is no jump. For x
    // = 2 the result is 2 - 1 / 1.55, about 1.35.
    return x <= 1 ? x : 2 - 1 / ((x - 1) * 0.55 + 1);
}

double KSMainDisplaySceneLayoutGestureManager::_effectiveValue(double x) {
    // Softens the overshoot of the settling animation. The branches meet at 1.12, since 0.57 / 1.5
    // is 0.38 and 1.5 - 0.38 is 1.12; larger values approach 1.5. A value of 2 becomes 1.5 - 0.57
    // / 2.38, about 1.26. Changing one constant alone would make the view jump at the joint.
    return x <= 1.12 ? x : 1.5 - 0.57 / (x + 0.38);
}

// Gives 1 for a pull that ended in success, 0 for one that failed, and kNotFound when no outcome
// was recorded early. An empty identifier also gives kNotFound, so callers can pass the stored
// optional as it is.
std::int64_t
KSMainDisplaySceneLayoutGestureManager::_sidePullGestureSucceededForRequestID(const std::optional<UUID>& requestID) const {
    if (!requestID) {
        return kNotFound;
    }
    const auto found = _transactionRequestUUIDToRevealGestureSuccess.find(*requestID);
    return found == _transactionRequestUUIDToRevealGestureSuccess.end() ? kNotFound : (found->second ? 1 : 0);
}

// An early outcome means that the finger lifted before the transaction existed. From then on
// neither updates nor another end may move the views, because transactionDidBegin finishes the
// transaction with the stored result.
bool KSMainDisplaySceneLayoutGestureManager::_hasEarlyOutcomeFor(const std::optional<UUID>& requestID) const {
    return _sidePullGestureSucceededForRequestID(requestID) != kNotFound;
}

// true means that the gesture is off. Whatever covers the layout or holds the screen, such as an
// alert, the app switcher or a lock state, blocks it, and a controller that does not exist counts
// as not showing. The side-application setting comes last and, when disabled, turns off each
// gesture that asks here.
bool KSMainDisplaySceneLayoutGestureManager::_disableGestureWithTypeForCommonReasons(KSSystemGestureType type) const {
    if (!KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureWithTypeAllowed(type)) {
        return true;
    }
    if (const auto notificationCenter = KSShellServices::current().notifications().notificationCenterControllerIfExists();
        notificationCenter && notificationCenter->isVisible()) {
        return true;
    }
    if (KSWorkspaceActiveAlert()) {
        return true;
    }
    if (const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
        alertItems && alertItems->visibleAlertItem()) {
        return true;
    }
    if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists(); ui && ui->isAppSwitcherShowing()) {
        return true;
    }
    if (KSShellServices::current().workspace().mainWorkspace()->providers().lockScreen->hasAnyLockState()) {
        return true;
    }
    return !trellisSettings()->enableSideApps();
}

// --- Layout questions

std::shared_ptr<KSLayoutElementContainerView> KSMainDisplaySceneLayoutGestureManager::_viewForRole(KSLayoutRole role) const {
    // Looked up afresh at each call and null for an empty role. During a switcher reveal the Side
    // role passes from the covered application to the side switcher, so code that needs the
    // covered view must fetch it before that or ask for the controller being transitioned from.
    const auto controller = sceneViewController();
    const auto element = controller ? controller->layoutElementControllerForLayoutRole(role) : nullptr;
    return element ? element->containerView() : nullptr;
}

bool KSMainDisplaySceneLayoutGestureManager::_sideElementIsSideSwitcher() const {
    const auto state = mainLayoutState(sceneViewController());
    return state && isSideSwitcherIdentifier(identifierOf(state->elementWithRole(KSLayoutRole::Side)));
}

bool KSMainDisplaySceneLayoutGestureManager::_isSidePinned() const {
    const auto state = mainLayoutState(sceneViewController());
    return state && state->sideAppPresentationStyle() == KSSideAppPresentationStyle::Pinned;
}

TKInterfaceOrientation KSMainDisplaySceneLayoutGestureManager::_layoutOrientation() const {
    const auto state = mainLayoutState(sceneViewController());
    return state ? state->interfaceOrientation() : TKInterfaceOrientation::Portrait;
}

// The length of the side view along the axis it slides on: its width in portrait, its height in
// landscape. 0 stands for no side view, and callers must test for it before they divide.
double KSMainDisplaySceneLayoutGestureManager::_sideViewExtent() const {
    const auto side = _viewForRole(KSLayoutRole::Side);
    if (!side) {
        return 0;
    }
    const Rect frame = side->frame();
    return isPortraitLike(_layoutOrientation()) ? frame.width() : frame.height();
}

bool KSMainDisplaySceneLayoutGestureManager::_wholeEdgeRequiredForApplicationInRole(KSLayoutRole role) const {
    // An application that hides its status bar makes the user pull the tab
    // out first, unless it chose how the edge behaves.
    const auto controller = sceneViewController();
    // The cast fails for an element that is not an application container. As with a missing scene
    // or missing settings, the answer is then false and the tab is not demanded for the whole
    // edge.
    const auto container = controller ? std::dynamic_pointer_cast<KSAppContainerViewController>(
                                            controller->layoutElementControllerForLayoutRole(role))
                                      : nullptr;
    const auto& scene = container ? container->scene() : nullptr;
    const auto& settings = scene ? scene->clientSettings() : nullptr;
    return settings && KSSceneRequiresGrabberBeforeNotificationCenter(*settings);
}

// --- Tongues

bool KSMainDisplaySceneLayoutGestureManager::grabberTongueOrPullEnabled(KSGrabberTongue& tongue) {
    const auto state = mainLayoutState(sceneViewController());
    if (!trellisSettings()->enableSideApps() || !state) {
        return false;
    }
    // The two tongues exclude each other. The side application's needs an empty side role next to
    // a primary application; the switcher's needs an occupied one that does not already hold the
    // switcher.
    const auto side = state->elementWithRole(KSLayoutRole::Side);
    if (&tongue == _sideAppGrabberTongue.get()) {
        return !_disableGestureWithTypeForCommonReasons(KSSystemGestureTypeSideAppReveal) &&
               state->elementWithRole(KSLayoutRole::Primary) && !side;
    }
    return !_disableGestureWithTypeForCommonReasons(KSSystemGestureTypeSideSwitcherReveal) && side &&
           !isSideSwitcherIdentifier(side->identifier());
}

// Each tongue follows the application in one role: the primary one for the side edge, the side one
// for the top edge.
bool KSMainDisplaySceneLayoutGestureManager::grabberTongueRequiredForWholeEdge(KSGrabberTongue& tongue) {
    return _wholeEdgeRequiredForApplicationInRole(&tongue == _sideAppGrabberTongue.get() ? KSLayoutRole::Primary
                                                                                         : KSLayoutRole::Side);
}

bool KSMainDisplaySceneLayoutGestureManager::grabberTongueRequiredOutsideGrabberFreeRegion(KSGrabberTongue& tongue) {
    return &tongue == _sideAppGrabberTongue.get();
}

// The tongue wants a position along its own edge: y for the side edge, so half the adornment
// view's height, and x for the top edge, so the middle of the side view. A side view that starts
// at x = 704 and is 320 wide puts the tab at 704 + 160 = 864.
std::optional<double> KSMainDisplaySceneLayoutGestureManager::grabberTongueCenterOnEdge(KSGrabberTongue& tongue) {
    if (&tongue == _sideAppGrabberTongue.get()) {
        return _adornmentView ? _adornmentView->bounds().height() / 2 : 0;
    }
    const Rect frame = _sideViewFrameInLayoutView();
    return frame.midX();
}

std::optional<double> KSMainDisplaySceneLayoutGestureManager::grabberTongueWidthOfGrabberFreeRegion(KSGrabberTongue& tongue) {
    // The setting counts the space on one side of the tab's centre, while the tongue wants the
    // whole width, hence the doubling: a setting of 50 gives a region 100 wide.
    return &tongue == _sideAppGrabberTongue.get() ? 2 * trellisSettings()->spaceAroundSideGrabberToAllowPullIn()
                                                  : kSideSwitcherGrabberFreeRegionWidth;
}

// The side edge is active over its full length, the top edge only along the width of the side
// view.
std::optional<double> KSMainDisplaySceneLayoutGestureManager::grabberTongueWidthOfActiveEdge(KSGrabberTongue& tongue) {
    if (&tongue == _sideAppGrabberTongue.get()) {
        return _adornmentView ? _adornmentView->bounds().height() : 0;
    }
    return _sideViewFrameInLayoutView().width();
}

// The side view's frame is relative to its superview, so it is converted to the controller's view.
// With no side view, or one without a superview, the empty rectangle makes both the centre and the
// active width 0.
Rect KSMainDisplaySceneLayoutGestureManager::_sideViewFrameInLayoutView() const {
    const auto side = _viewForRole(KSLayoutRole::Side);
    const auto controller = sceneViewController();
    const auto superview = side ? side->superview() : nullptr;
    if (!superview || !controller) {
        return Rect{};
    }
    return superview->convertRectToView(side->frame(), controller->view());
}

void KSMainDisplaySceneLayoutGestureManager::grabberTongueBeganPulling(KSGrabberTongue& tongue, double, double) {
    if (&tongue != _sideAppGrabberTongue.get()) {
        _sideSwitcherRevealGestureBegan();
        return;
    }
    // Without a side application to bring back (or with the primary one
    // remembered), the pull brings the side switcher instead.
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto sideAppState = sceneManager ? sceneManager->sideAppState() : nullptr;
    const auto remembered = sideAppState ? sideAppState->sideAppIdentifier() : std::nullopt;
    const auto state = mainLayoutState(sceneViewController());
    const auto primary = state ? identifierOf(state->elementWithRole(KSLayoutRole::Primary)) : std::nullopt;
    // With application A remembered and B as the primary one, A comes back; with A in both places
    // the side switcher comes instead.
    _sideAppRevealGestureBeganForActivationOfSideSwitcher(true, !remembered || remembered == primary);
}

void KSMainDisplaySceneLayoutGestureManager::grabberTongueUpdatedPulling(KSGrabberTongue& tongue, double distance,
                                                                         double) {
    if (&tongue == _sideAppGrabberTongue.get()) {
        _sideAppRevealGestureUpdatedWithDistance(distance);
    } else {
        _sideSwitcherRevealGestureUpdatedWithDistance(distance);
    }
}

void KSMainDisplaySceneLayoutGestureManager::grabberTongueEndedPulling(KSGrabberTongue& tongue, double distance,
                                                                       double velocity) {
    if (&tongue == _sideAppGrabberTongue.get()) {
        _finishSideAppRevealGestureWithVelocityDistanceForActivation(velocity, distance, true);
    } else {
        _finishSideSwitcherRevealGestureWithVelocityDistance(velocity, distance);
    }
}

void KSMainDisplaySceneLayoutGestureManager::grabberTongueCanceledPulling(KSGrabberTongue& tongue, double distance,
                                                                          double) {
    // A cancelled pull takes the same way out as an ended one, so that views, flags and
    // transaction are settled in one place. The fixed velocity replaces the measured one, which
    // then has no say in the outcome.
    grabberTongueEndedPulling(tongue, distance, kCancelledPullVelocity);
}

void KSMainDisplaySceneLayoutGestureManager::grabberTongueWillPresent(KSGrabberTongue&) {
    // The tab shows in the adornment container as the layout stands now.
    if (const auto layout = _sceneViewController.lock()) {
        layout->layoutAdornmentContainer();
    }
}

// --- Side-application reveal

void KSMainDisplaySceneLayoutGestureManager::_sideAppRevealGestureBeganForActivationOfSideSwitcher(bool,
                                                                                                   bool ofSideSwitcher) {
    // One reveal at a time. The flag covers the gesture, the identifiers cover a request or
    // transaction that outlives it; a new pull is ignored until transactionDidComplete or a
    // refusing validator has cleared them. Otherwise a second pull would overwrite the identifier
    // under which the first one's outcome is found.
    if (_sideAppRevealGestureIsActive || _lastSideAppRevealGestureTransactionRequestUUID ||
        _lastSideSwitcherRevealGestureTransactionRequestUUID) {
        return;
    }
    _sideAppRevealGestureIsActive = true;
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    const auto builder = [weakSelf, ofSideSwitcher](const KSMainWorkspace::Request& request) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        request->setEventLabel(std::string(kRevealSideAppLabel));
        request->setSource(KSActivationSource::SystemGesture);
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            std::shared_ptr<KSWorkspaceApplication> sideApp;
            // The remembered application is looked up again when the request is built. If it is
            // gone, has no workspace entity or cannot take the side role, sideApp stays null and
            // the side switcher is shown, as if it had been asked for.
            if (!ofSideSwitcher) {
                const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
                const auto sideAppState = sceneManager ? sceneManager->sideAppState() : nullptr;
                const auto identifier = sideAppState ? sideAppState->sideAppIdentifier() : std::nullopt;
                const auto application =
                    identifier
                        ? KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                              *identifier)
                        : nullptr;
                sideApp = application ? KSWorkspaceApplication::entityForApplication(application) : nullptr;
                if (sideApp && !sideApp->supportsLayoutRole(KSLayoutRole::Side)) {
                    sideApp.reset();
                }
            }
            if (sideApp) {
                context.setApplicationForLayoutRole(sideApp, KSLayoutRole::Side);
            } else {
                context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSMainWorkspaceSideSwitcherEntity>(),
                                               KSLayoutRole::Side);
                // Marks a side switcher that comes in by a pull of the side edge. The transaction
                // provider reads the flag to put the transaction in the side-application slot,
                // because this view slides in with the side tongue's distance, and then clears it.
                self->_sideSwitcherRevealGestureAsOverlayIsActive = true;
            }
        });
        // From here on the pull can be matched with its transaction: if the finger lifts before
        // that exists, the result is stored under this identifier.
        self->_lastSideAppRevealGestureTransactionRequestUUID = request->uniqueID();
    };
    const auto validator = [weakSelf](const KSMainWorkspace::Request& request) {
        const auto self = weakSelf.lock();
        if (!self) {
            return false;
        }
        const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        const auto layout = sceneManager ? sceneManager->layoutController() : nullptr;
        const auto current = layout ? layout->layoutState() : nullptr;
        // The finger may have lifted, or the primary application gone, since the pull began. A
        // refused request brings no transaction whose completion could clear the identifiers and
        // the flag, so they are cleared here; left set, they would block later pulls at the guard
        // above.
        if (!isTracking(*self->_sideAppGrabberTongue->edgePullGestureRecognizer()) || !current ||
            !current->elementWithRole(KSLayoutRole::Primary)) {
            self->_lastSideAppRevealGestureTransactionRequestUUID.reset();
            self->_lastSideSwitcherRevealGestureTransactionRequestUUID.reset();
            self->_sideAppRevealGestureIsActive = false;
            return false;
        }
        request->setTransactionProvider([weakSelf](const KSMainWorkspace::Request& request) {
            const auto self = weakSelf.lock();
            auto transaction = std::make_shared<KSSideAppSlideGestureWorkspaceTransaction>(request);
            // The provider has to return a transaction even when the manager is gone; that one
            // gets no recognizer and no observer here.
            if (!self) {
                return transaction;
            }
            transaction->setGestureRecognizer(self->_sideAppGrabberTongue->edgePullGestureRecognizer());
            const auto sideEntity = request->applicationContext()->entityForLayoutRole(KSLayoutRole::Side);
            const bool sideSwitcher = sideEntity && isSideSwitcherIdentifier(sideEntity->identifier());
            // The slot decides how the transaction is driven: the begin callback, the updates and
            // the end each look at their own slot. Once it is chosen, the overlay flag has done
            // its work.
            if (sideSwitcher && !self->_sideSwitcherRevealGestureAsOverlayIsActive) {
                self->_currentSideSwitcherRevealWorkspaceTransaction = transaction;
            } else {
                self->_sideSwitcherRevealGestureAsOverlayIsActive = false;
                self->_currentSideAppRevealWorkspaceTransaction = transaction;
            }
            transaction->addObserver(self);
            return transaction;
        });
        return true;
    };
    _requestTransition(builder, validator);
}

// The fraction is how much of the side view is out, 1 being all of it. The primary view is dimmed
// towards level 1 and the breadcrumb towards level 2; a role without a view is skipped.
void KSMainDisplaySceneLayoutGestureManager::_setDimmingForFraction(double fraction) {
    if (const auto primary = _viewForRole(KSLayoutRole::Primary)) {
        primary->setDimmingLevelWithPercent(1, fraction);
    }
    if (const auto breadcrumb = _viewForRole(KSLayoutRole::Breadcrumb)) {
        breadcrumb->setDimmingLevelWithPercent(2, fraction);
    }
}

void KSMainDisplaySceneLayoutGestureManager::_activateSideAppViewWithInitialPositionForActivation(double position,
                                                                                                  bool) {
    const auto controller = sceneViewController();
    const auto state = mainLayoutState(controller);
    const auto side = _viewForRole(KSLayoutRole::Side);
    if (!controller || !state || !side) {
        return;
    }
    const auto sideIdentifier = identifierOf(state->elementWithRole(KSLayoutRole::Side));
    side->sizeToFit();
    const Rect frame = controller->referenceFrameForIdentifierInLayoutState(sideIdentifier.value_or(""), state);
    const AffineTransform hidden = controller->transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        KSLayoutRole::Side, frame, AffineTransform::identity(), *state);
    // The frame is set under the identity transform, so that it is the plain resting place, and
    // the hiding transform is put on afterwards. The animation below then carries the view from
    // its hidden position to where the finger is now.
    side->setTransform(AffineTransform::identity());
    side->setFrame(frame);
    side->setHidden(false);
    side->setTransform(hidden);
    controller->sceneContainerView()->bringSubviewToFront(side);
    const bool showsSideSwitcher = isSideSwitcherIdentifier(sideIdentifier);
    const bool portrait = isPortraitLike(state->interfaceOrientation());
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    TKView::animateWithDurationAnimations(kActivationAnimationDuration, [=] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        const AffineTransform sliding = controller->slidingTransformForSideAppViewWithNewDistance(position);
        side->setTransform(sliding);
        // With an extent of 320 and a shift of 80 the view is three quarters out: 1 - 80 / 320 =
        // 0.75. The absolute value makes this work for either direction of the slide, and a zero
        // extent counts as nothing out.
        const double extent = portrait ? frame.width() : frame.height();
        const double shift = portrait ? sliding.tx : sliding.ty;
        self->_setDimmingForFraction(extent > 0 ? 1 - std::fabs(shift / extent) : 0);
        if (!showsSideSwitcher) {
            side->setWantsPinResizeGrabber(true);
        }
        self->dismissGrabbersWithStyleAnimated(1, false);
    });
}

void KSMainDisplaySceneLayoutGestureManager::_sideAppRevealGestureUpdatedWithDistance(double distance) {
    // Distances that arrive before the transaction exists are dropped; nothing is lost, since
    // transactionDidBegin asks the tongue for its current distance. After an early outcome the
    // pull is over and its result stands.
    if (!_currentSideAppRevealWorkspaceTransaction || _hasEarlyOutcomeFor(_lastSideAppRevealGestureTransactionRequestUUID)) {
        return;
    }
    const auto controller = sceneViewController();
    const auto side = _viewForRole(KSLayoutRole::Side);
    if (!controller || !side) {
        return;
    }
    const AffineTransform sliding = controller->slidingTransformForSideAppViewWithNewDistance(distance);
    side->setTransform(sliding);
    const Rect frame = side->frame();
    const bool portrait = isPortraitLike(_layoutOrientation());
    const double extent = portrait ? frame.width() : frame.height();
    const double fraction = extent > 0 ? 1 - std::fabs((portrait ? sliding.tx : sliding.ty) / extent) : 0;
    _setDimmingForFraction(fraction);
    // This is reported on each update past the threshold, not just on the first, so the
    // transaction may hear it many times in one pull.
    if (fraction > kSideAppActivationThreshold) {
        _currentSideAppRevealWorkspaceTransaction->notePassedSideAppActivationThreshold();
    }
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
        // The same value goes in as start and end, with no animation settings, so the adaptation
        // follows the finger. The clamp is for a view shifted by more than its own length: 400 on
        // an extent of 320 gives 1 - 1.25 = -0.25, which becomes 0.
        const double progress = std::clamp(fraction, 0.0, 1.0);
        whitePoint
            ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
                _currentSideAppRevealWorkspaceTransaction->transitionRequest(), progress, progress, nullptr, true);
    }
}

void KSMainDisplaySceneLayoutGestureManager::_finishSideAppRevealGestureWithVelocityDistanceForActivation(
    double velocity, double distance, bool) {
    // The pull is judged by the share of the side view that was drawn out: at rest, 100 of 320 is
    // 0.31 and succeeds, 60 of 320 is 0.19 and fails. Without a side view it cannot succeed.
    const double extent = _sideViewExtent();
    const bool hasSide = _viewForRole(KSLayoutRole::Side) != nullptr;
    const bool success = hasSide && _sidePullSucceeds(velocity, extent > 0 ? distance / extent : 0);
    if (!_currentSideAppRevealWorkspaceTransaction) {
        // The workspace has not begun the transaction yet: it finishes as soon as it begins.
        if (_lastSideAppRevealGestureTransactionRequestUUID) {
            _transactionRequestUUIDToRevealGestureSuccess[*_lastSideAppRevealGestureTransactionRequestUUID] = success;
        }
        // The flag goes down at once, but a stored identifier stays, so a new pull is still
        // refused until this request's transaction has completed.
        _sideAppRevealGestureIsActive = false;
        return;
    }
    if (_hasEarlyOutcomeFor(_lastSideAppRevealGestureTransactionRequestUUID)) {
        return;
    }
    const auto controller = sceneViewController();
    // Success sends the view fully out, failure back to its edge. The animation starts at the
    // finger's distance with the finger's velocity, so the motion carries on without a break when
    // the touch ends.
    const double target = success ? extent : 0;
    const auto animation =
        controller->newSideAppDynamicAnimationForTargetValueStartValueWithInitialVelocity(target, distance, velocity);
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    // The kind of side element and the transaction are both taken now: the role may hold another
    // element and the slot may be empty by the time the animation completes, while the completion
    // must finish this very transaction.
    const bool showsSideSwitcher = _sideElementIsSideSwitcher();
    const auto transaction = _currentSideAppRevealWorkspaceTransaction;
    animation->runWithValueApplierCompletion(
        [weakSelf, extent, showsSideSwitcher](double value) {
            const auto self = weakSelf.lock();
            const auto controller = self ? self->sceneViewController() : nullptr;
            const auto side = self ? self->_viewForRole(KSLayoutRole::Side) : nullptr;
            if (!side || extent <= 0) {
                return;
            }
            // The animated value may run past either end; the clamp keeps the view between hidden
            // and fully out.
            const double clamped = std::min(extent, std::max(value, 0.0));
            side->setTransform(controller->slidingTransformForSideAppViewWithNewDistance(clamped));
            const double fraction = clamped / extent;
            self->_setDimmingForFraction(fraction);
            // The grabber appears five times as fast as the view: at 32 of 320 the fraction is 0.1
            // and the grabber is at 0.5, and from a fifth of the way on it stays at 1.
            side->setWantsPinResizeGrabberWithPercent(!showsSideSwitcher, std::min(5 * fraction, 1.0));
        },
        [weakSelf, success, showsSideSwitcher, transaction](bool finished) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            const auto side = self->_viewForRole(KSLayoutRole::Side);
            const auto primary = self->_viewForRole(KSLayoutRole::Primary);
            const auto breadcrumb = self->_viewForRole(KSLayoutRole::Breadcrumb);
            // Only a successful pull whose animation finished, with the side view still there,
            // counts as revealed. The sliding transform is then removed, which leaves the view in
            // its own frame.
            const bool revealed = success && finished && side;
            if (revealed) {
                side->setTransform(AffineTransform::identity());
            }
            if (primary) {
                primary->setDimmingLevel(revealed ? 1 : 0);
            }
            if (breadcrumb) {
                breadcrumb->setDimmingLevel(revealed ? 2 : 1);
            }
            if (side) {
                side->setWantsPinResizeGrabber(revealed && !showsSideSwitcher);
            }
            self->_sideAppRevealGestureIsActive = false;
            transaction->finishWithCompletionType(success ? 1 : -1);
        });
    // The white point settles with the side application, once.
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
        whitePoint && extent > 0) {
        // The duration shrinks with the way left: a pull released at 96 of 320 that succeeds goes
        // from 0.3 to 1 and takes 0.5 * 0.7 = 0.35 s. The start is clamped because the distance
        // may exceed the view's extent.
        const double from = std::clamp(distance / extent, 0.0, 1.0);
        const double to = std::clamp(target / extent, 0.0, 1.0);
        whitePoint
            ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
                transaction->transitionRequest(), from, to,
                SWAnimationSettings::settingsWithDuration(0.5 * std::fabs(from - to)), true);
    }
}

// --- Side-switcher reveal

void KSMainDisplaySceneLayoutGestureManager::_sideSwitcherRevealGestureBegan() {
    if (_sideSwitcherRevealGestureIsActive || _lastSideSwitcherRevealGestureTransactionRequestUUID) {
        return;
    }
    _sideSwitcherRevealGestureIsActive = true;
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    const auto builder = [weakSelf](const KSMainWorkspace::Request& request) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        request->setSource(KSActivationSource::SystemGesture);
        request->setEventLabel(std::string(kRevealSideSwitcherLabel));
        self->_lastSideSwitcherRevealGestureTransactionRequestUUID = request->uniqueID();
        const auto state = mainLayoutState(self->sceneViewController());
        auto covered = state ? identifierOf(state->elementWithRole(KSLayoutRole::Side)) : std::nullopt;
        // If the side switcher already holds the side role, the application to cover is the one
        // kept as the inactive side. An identifier without a matching application leaves
        // application null, and then the inactive side is not set.
        if (isSideSwitcherIdentifier(covered)) {
            covered = identifierOf(state->elementWithRole(KSLayoutRole::ExternalInactiveSide));
        }
        const auto application =
            covered ? KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                          *covered)
                    : nullptr;
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            // The application being covered stays as the inactive side.
            if (application) {
                context.setEntityForLayoutRole(KSWorkspaceApplication::entityForApplication(application),
                                               KSLayoutRole::ExternalInactiveSide);
            }
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSMainWorkspaceSideSwitcherEntity>(),
                                           KSLayoutRole::Side);
        });
    };
    const auto validator = [weakSelf](const KSMainWorkspace::Request& request) {
        const auto self = weakSelf.lock();
        if (!self) {
            return false;
        }
        // The flag is tested along with the recognizer, because a pull that ends without a
        // transaction lowers it. A pull that is over in either sense is refused, and its traces
        // are cleared so that the next one can start.
        if (!isTracking(*self->_sideSwitcherGrabberTongue->edgePullGestureRecognizer()) ||
            !self->_sideSwitcherRevealGestureIsActive) {
            self->_lastSideSwitcherRevealGestureTransactionRequestUUID.reset();
            self->_sideSwitcherRevealGestureIsActive = false;
            return false;
        }
        // The covered view is taken now, while it still holds the side role; later the same lookup
        // would give the side switcher's view. The reference is weak so that the transaction does
        // not keep the view alive.
        const std::weak_ptr<KSLayoutElementContainerView> covered = self->_viewForRole(KSLayoutRole::Side);
        if (const auto view = covered.lock()) {
            view->setSideSwitcherGrabberPressed(true);
        }
        request->setTransactionProvider([weakSelf, covered](const KSMainWorkspace::Request& request) {
            auto transaction = std::make_shared<KSSideAppSlideGestureWorkspaceTransaction>(request);
            const auto self = weakSelf.lock();
            if (!self) {
                return transaction;
            }
            transaction->setGestureRecognizer(self->_sideSwitcherGrabberTongue->edgePullGestureRecognizer());
            self->_currentSideSwitcherRevealWorkspaceTransaction = transaction;
            // Takes back the pressed look set in the validator, whichever way the transaction
            // ended.
            transaction->setCompletionBlock([covered](bool) {
                if (const auto view = covered.lock()) {
                    view->setSideSwitcherGrabberPressed(false);
                }
            });
            transaction->addObserver(self);
            return transaction;
        });
        return true;
    };
    _requestTransition(builder, validator);
}

double KSMainDisplaySceneLayoutGestureManager::_progressForSideAppTransitionWithNewDistance(double distance) const {
    // The distance is measured against the switcher's height for its final item size, and going
    // beyond that meets resistance. With a height of 400, a distance of 200 gives 0.5, and 600
    // gives 1.5, which is drawn in to 2 - 1 / 1.275, about 1.22. A height of 0 gives 0.
    const double height =
        KSShellServices::current().multitasking().sideSwitcherViewController()->heightFromTopForFinalItemSize();
    return _rubberBandedProgress(height > 0 ? distance / height : 0);
}

void KSMainDisplaySceneLayoutGestureManager::_activateSideSwitcherViewWithInitialDistance(double distance) {
    const auto controller = sceneViewController();
    // The transition is already under way here, so the side role belongs to the switcher, and the
    // application being covered is reached as the controller transitioned from. Both must exist: a
    // switcher reveal without something to cover is a programming error.
    const auto coveredController = controller->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side);
    KS_ASSERT(coveredController, "Must have side app to activate side switcher interactively.");
    const auto sideSwitcherController = controller->sideLayoutElementController();
    KS_ASSERT(sideSwitcherController, "Must have side switcher view controller to activate interactively.");
    const auto state = mainLayoutState(controller);
    const auto sideSwitcherView = sideSwitcherController->containerView();
    sideSwitcherView->setTransform(AffineTransform::identity());
    sideSwitcherView->setFrame(controller->referenceFrameForIdentifierInLayoutState(
        KSMainWorkspaceSideSwitcherEntity::kIdentifier, state));
    sideSwitcherView->setHidden(false);

    const auto coveredIdentifier = coveredController->layoutElement()
                                       ? coveredController->layoutElement()->identifier().value_or("")
                                       : std::string();
    const auto item = KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, coveredIdentifier);
    const auto covered = std::dynamic_pointer_cast<KSAppContainerViewController>(coveredController);
    const auto sideSwitcher = KSShellServices::current().multitasking().sideSwitcherViewController();
    sideSwitcher->startTransitionWithDisplayItemPresentingFromDisplayMode(
        item, true, covered ? covered->displayMode() : KSAppViewDisplayMode::Automatic);
    controller->view()->bringSubviewToFront(sideSwitcherView);
    sideSwitcherView->setWantsPinResizeGrabber(true);
    // The covered element's own view is hidden because the switcher, which was given its display
    // item above, now takes its place.
    coveredController->containerView()->setHidden(true);
    const double progress = _progressForSideAppTransitionWithNewDistance(distance);
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    TKView::animateWithDurationAnimations(kActivationAnimationDuration, [=] {
        sideSwitcher->setTransitionProgress(progress);
        // The grabber runs opposite to the progress: at a progress of 0.25 it is still at 0.75.
        sideSwitcherView->setWantsPinResizeGrabberWithPercent(true, 1 - progress);
        if (const auto self = weakSelf.lock()) {
            self->dismissGrabbersWithStyleAnimated(1, false);
        }
    });
}

void KSMainDisplaySceneLayoutGestureManager::_sideSwitcherRevealGestureUpdatedWithDistance(double distance) {
    // As with the side application, distances before the transaction exists are dropped, and the
    // begin callback makes up for them.
    if (!_currentSideSwitcherRevealWorkspaceTransaction ||
        _hasEarlyOutcomeFor(_lastSideSwitcherRevealGestureTransactionRequestUUID)) {
        return;
    }
    const double progress = _progressForSideAppTransitionWithNewDistance(distance);
    KSShellServices::current().multitasking().sideSwitcherViewController()->setTransitionProgress(progress);
    if (const auto side = _viewForRole(KSLayoutRole::Side)) {
        side->setWantsPinResizeGrabberWithPercent(true, 1 - progress);
    }
}

void KSMainDisplaySceneLayoutGestureManager::_finishSideSwitcherRevealGestureWithVelocityDistance(double velocity,
                                                                                                  double) {
    const auto sideSwitcher = KSShellServices::current().multitasking().sideSwitcherViewController();
    // The decision uses the progress the switcher shows, not the distance. The rule is that of the
    // side pull with a lower bar: at rest a tenth is enough, so 0.12 succeeds here while 0.12 of a
    // side view would not.
    const double progress = sideSwitcher->transitionProgress();
    const bool success = (velocity >= 0 || progress >= 0.75) && (std::fabs(velocity) > kMinimumFlickVelocity ||
                                                                 progress >= 0.1);
    if (!_currentSideSwitcherRevealWorkspaceTransaction) {
        if (_lastSideSwitcherRevealGestureTransactionRequestUUID) {
            _transactionRequestUUIDToRevealGestureSuccess[*_lastSideSwitcherRevealGestureTransactionRequestUUID] =
                success;
        }
        _sideSwitcherRevealGestureIsActive = false;
        return;
    }
    if (_hasEarlyOutcomeFor(_lastSideSwitcherRevealGestureTransactionRequestUUID)) {
        return;
    }
    const auto controller = sceneViewController();
    const auto coveredController = controller->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side);
    const auto covered = coveredController ? coveredController->containerView() : nullptr;
    // A failed pull loses the pressed look at once instead of after the settling animation; a
    // successful one keeps it until the transaction completes.
    if (!success && covered) {
        covered->setSideSwitcherGrabberPressed(false);
    }
    sideSwitcher->prepareToEndTransitionAnimated(true);
    const auto animation = controller->_newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(
        success ? 1 : 0, progress, velocity);
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    const auto transaction = _currentSideSwitcherRevealWorkspaceTransaction;
    const std::weak_ptr<KSLayoutElementContainerView> weakCovered = covered;
    animation->runWithValueApplierCompletion(
        [weakSelf](double value) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // Negative values, from an animation that swings below its start, become 0. The upper
            // bound is not reached, as _effectiveValue stays below 1.5: a value of 1.3 becomes 1.5
            // - 0.57 / 1.68, about 1.16.
            const double effective = std::clamp(_effectiveValue(value), 0.0, 1.5);
            KSShellServices::current().multitasking().sideSwitcherViewController()->setTransitionProgress(effective);
            if (const auto side = self->_viewForRole(KSLayoutRole::Side)) {
                side->setWantsPinResizeGrabberWithPercent(true, 1 - effective);
            }
        },
        [weakSelf, weakCovered, success, transaction](bool) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (const auto side = self->_viewForRole(KSLayoutRole::Side)) {
                side->setWantsPinResizeGrabber(false);
            }
            if (const auto covered = weakCovered.lock()) {
                // The covered view gets its grabber back only when the pull failed and the view is
                // to be used again.
                covered->setWantsPinResizeGrabber(!success);
            }
            transaction->finishWithCompletionType(success ? 1 : -1);
            self->_sideSwitcherRevealGestureIsActive = false;
        });
}

void KSMainDisplaySceneLayoutGestureManager::_sideSwitcherLongPress(TKGestureRecognizer& recognizer) {
    // The press may end while a pull goes on, so the recognizer's state alone could release the
    // grabber in the middle of a reveal. The two flags keep the pressed look for as long as a
    // reveal is active.
    const bool pressed = isTracking(recognizer) || _sideSwitcherRevealGestureIsActive ||
                         _sideSwitcherRevealGestureAsOverlayIsActive;
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    TKView::animateWithDurationAnimations(kGrabberPressAnimationDuration, [weakSelf, pressed] {
        const auto self = weakSelf.lock();
        if (const auto side = self ? self->_viewForRole(KSLayoutRole::Side) : nullptr) {
            side->setSideSwitcherGrabberPressed(pressed);
        }
    });
}

// --- Transactions

void KSMainDisplaySceneLayoutGestureManager::transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) {
    const auto gestureTransaction = std::dynamic_pointer_cast<KSSystemGestureWorkspaceTransaction>(transaction);
    if (!gestureTransaction) {
        return;
    }
    const auto outcome = _sidePullGestureSucceededForRequestID(gestureTransaction->transitionRequest()->uniqueID());
    // The views are put in place even if the pull is already over, so that the finish below starts
    // from a transition that has been set up. A divider transaction matches neither slot and needs
    // nothing here.
    if (gestureTransaction == _currentSideAppRevealWorkspaceTransaction) {
        _activateSideAppViewWithInitialPositionForActivation(_sideAppGrabberTongue->distanceFromEdge(), true);
    } else if (gestureTransaction == _currentSideSwitcherRevealWorkspaceTransaction) {
        _activateSideSwitcherViewWithInitialDistance(_sideSwitcherGrabberTongue->distanceFromEdge());
    }
    // The recorded outcomes 1 and 0 are passed on as 1 and -1. With none recorded, the transaction
    // stays open until the settling animation finishes it.
    if (outcome != kNotFound) {
        // The gesture ended before the workspace began its transaction.
        gestureTransaction->finishWithCompletionType(outcome == 1 ? 1 : -1);
    }
}

void KSMainDisplaySceneLayoutGestureManager::transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) {
    // This local pointer keeps the transaction alive while its slot is emptied; the request's
    // identifier is still read from it after that.
    const auto gestureTransaction = std::dynamic_pointer_cast<KSSystemGestureWorkspaceTransaction>(transaction);
    if (!gestureTransaction) {
        return;
    }
    if (gestureTransaction == _currentSideAppRevealWorkspaceTransaction) {
        _currentSideAppRevealWorkspaceTransaction.reset();
    } else if (gestureTransaction == _currentSideSwitcherRevealWorkspaceTransaction) {
        // The switcher has to leave its transition whichever way it went; a completion type other
        // than 1 counts as failure.
        KSShellServices::current().multitasking().sideSwitcherViewController()->endTransitionWithSuccess(
            gestureTransaction->completionType() == 1);
        _currentSideSwitcherRevealWorkspaceTransaction.reset();
    } else if (gestureTransaction == _resizeGestureTransaction) {
        _resizeGestureTransaction.reset();
    }
    const UUID& requestID = gestureTransaction->transitionRequest()->uniqueID();
    // Clearing the identifier lets the next pull pass the guards. A divider's request matches
    // neither, and erasing an identifier without a recorded outcome does nothing.
    if (requestID == _lastSideAppRevealGestureTransactionRequestUUID) {
        _lastSideAppRevealGestureTransactionRequestUUID.reset();
    } else if (requestID == _lastSideSwitcherRevealGestureTransactionRequestUUID) {
        _lastSideSwitcherRevealGestureTransactionRequestUUID.reset();
    }
    _transactionRequestUUIDToRevealGestureSuccess.erase(requestID);
}

// --- The divider

void KSMainDisplaySceneLayoutGestureManager::_resizeGestureDidUpdate(TKGestureRecognizer& recognizer) {
    // Once a transaction exists it receives each further state, the end included, and this method
    // no longer acts on them itself.
    if (_resizeGestureTransaction) {
        _resizeGestureTransaction->systemGestureStateChanged(recognizer);
        return;
    }
    if (recognizer.state() == TKGestureRecognizerState::Began) {
        _resizeGestureBegan();
        return;
    }
    if (recognizer.state() != TKGestureRecognizerState::Cancelled) {
        // A divider moving without a transaction is ended.
        recognizer.setEnabled(false);
        recognizer.setEnabled(true);
    }
}

void KSMainDisplaySceneLayoutGestureManager::_resizeGestureBegan() {
    _startResizeTransactionWithLabelCheckGestureStatus(std::string(kResizeAppLabel), true);
}

void KSMainDisplaySceneLayoutGestureManager::_startResizeTransactionWithLabelCheckGestureStatus(
    const std::string& label, bool checkGestureStatus) {
    // A tab that is out slides back before the layout starts to change, also when a resize is
    // already running and nothing new is requested.
    dismissGrabbersWithStyleAnimated(0, true);
    if (_resizeGestureTransaction) {
        return;
    }
    const std::weak_ptr<KSMainDisplaySceneLayoutGestureManager> weakSelf =
        sharedFromThis<KSMainDisplaySceneLayoutGestureManager>();
    const auto builder = [label](const KSMainWorkspace::Request& request) {
        if (request) {
            request->setSource(KSActivationSource::SystemGesture);
            request->setEventLabel(label);
        }
    };
    const auto validator = [weakSelf, checkGestureStatus](const KSMainWorkspace::Request& request) {
        const auto self = weakSelf.lock();
        // With checkGestureStatus the request is dropped if the divider was released in the
        // meantime; passing false allows a resize that no finger drives.
        if (!self || (checkGestureStatus && !isTracking(*self->_resizeGestureRecognizer))) {
            return false;
        }
        request->setTransactionProvider([weakSelf](const KSMainWorkspace::Request& request) {
            const auto self = weakSelf.lock();
            auto transaction = std::make_shared<KSAppResizeGestureWorkspaceTransaction>(
                request, self ? self->sceneViewController() : nullptr);
            if (self) {
                transaction->addObserver(self);
                transaction->setGestureRecognizer(self->_resizeGestureRecognizer);
                // Filling the slot sends later recognizer updates to this transaction; observing
                // it is what empties the slot again on completion.
                self->_resizeGestureTransaction = transaction;
            }
            return transaction;
        });
        return true;
    };
    _requestTransition(builder, validator);
}

double KSMainDisplaySceneLayoutGestureManager::locationOfDividerForSceneResizeGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer&) {
    const auto controller = sceneViewController();
    const auto state = mainLayoutState(controller);
    if (!controller || !state) {
        return 0;
    }
    // The result is a fraction of the extent, counted from the left or the top. A side view 320
    // wide in a space 1024 wide gives 0.3125 when anchored left and 1 - 0.3125 = 0.6875 when
    // anchored right; a reversed layout direction mirrors the latter back to 0.3125. For top and
    // bottom anchors the same layout width is measured against the height.
    const Size bounds = controller->coordinateSpace()->bounds().size;
    const double width = controller->layoutSizeForRoleWithLayoutContext(KSLayoutRole::Side, static_cast<const KSLayoutState&>(*state)).width;
    double location = 0;
    switch (controller->anchorEdgeForSideLayoutRole()) {
    case KSAnchorEdge::Left: location = width / bounds.width; break;
    case KSAnchorEdge::Top: location = width / bounds.height; break;
    case KSAnchorEdge::Right: location = 1 - width / bounds.width; break;
    case KSAnchorEdge::Bottom: location = 1 - width / bounds.height; break;
    }
    return controller->shouldReverseLayoutDirection() ? 1 - location : location;
}

// Turns an offset in points into a fraction of the layout width, mirrored for a reversed layout
// direction: 256 of 1024 is 0.25, or 0.75 when reversed. Keep it the inverse of
// sceneResizeGestureRecognizerViewOffsetForLocation.
double KSMainDisplaySceneLayoutGestureManager::sceneResizeGestureRecognizerLocationForViewOffset(
    KSSceneResizeFangleGestureRecognizer&, double offset) {
    const auto controller = sceneViewController();
    const double width = controller ? controller->coordinateSpace()->bounds().width() : 0;
    const double location = width > 0 ? offset / width : 0;
    return controller && controller->shouldReverseLayoutDirection() ? 1 - location : location;
}

double KSMainDisplaySceneLayoutGestureManager::sceneResizeGestureRecognizerViewOffsetForLocation(
    KSSceneResizeFangleGestureRecognizer&, double location) {
    const auto controller = sceneViewController();
    const double width = controller ? controller->coordinateSpace()->bounds().width() : 0;
    return (controller && controller->shouldReverseLayoutDirection() ? 1 - location : location) * width;
}

double KSMainDisplaySceneLayoutGestureManager::heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer&) {
    return _isSidePinned() ? kPinnedDividerAreaHeight : TKScreen::mainScreen()->bounds().height();
}

TKInterfaceOrientation KSMainDisplaySceneLayoutGestureManager::interfaceOrientationForSceneResizeGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer&) {
    return _layoutOrientation();
}

// A pinned side view asks for a minimum hold before a single touch counts; otherwise a single
// touch needs none.
double KSMainDisplaySceneLayoutGestureManager::minimumDurationForSingleTouchForSceneResizeGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer&) {
    return _isSidePinned() ? kPinnedMinimumSingleTouchDuration : 0;
}

double KSMainDisplaySceneLayoutGestureManager::verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(
    KSSceneResizeFangleGestureRecognizer&) {
    const auto side = _viewForRole(KSLayoutRole::Side);
    const Rect grabber = side ? side->pinResizeGrabberFrame() : Rect{};
    const Rect screen = TKScreen::mainScreen()->bounds();
    // An empty frame stands for no grabber or for no side view at all, and the middle of the
    // screen is used. This return also guards the use of side below, since a null side comes with
    // an empty frame.
    if (grabber.width() == 0 && grabber.height() == 0) {
        return screen.midY();
    }
    // The grabber's frame is in the side view's own coordinates. It is taken to the window first
    // and then from portrait to the interface orientation, so that the result is vertical as the
    // user sees it.
    const Rect inWindow = side->convertRectToView(grabber, nullptr);
    const Rect oriented = TKRectFromPortraitToInterfaceOrientation(inWindow, screen.size, _layoutOrientation());
    return oriented.origin.y + oriented.height() / 2;
}

bool KSMainDisplaySceneLayoutGestureManager::
    sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        KSSceneResizeFangleGestureRecognizer&, double distance) {
    if (_isSidePinned()) {
        return false;
    }
    // A lone touch may wait for its partner on the primary application's
    // side of the divider (the distance is signed, interface-oriented).
    const auto controller = sceneViewController();
    const KSAnchorEdge edge = controller ? controller->anchorEdgeForSideLayoutRole() : KSAnchorEdge::Right;
    // With the side view on the right, a touch at a distance of -30 waits and one at 30 does not;
    // with the side view on the left the signs swap. Without a controller the right edge is
    // assumed.
    return edge == KSAnchorEdge::Right || edge == KSAnchorEdge::Bottom ? distance < 0 : distance > 0;
}

bool KSMainDisplaySceneLayoutGestureManager::sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(
    KSSceneResizeFangleGestureRecognizer&) {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto sideAppState = sceneManager ? sceneManager->sideAppState() : nullptr;
    if (sideAppState && isSideSwitcherIdentifier(sideAppState->sideAppIdentifier())) {
        return true;
    }
    const auto state = mainLayoutState(sceneViewController());
    const auto primary = state ? state->elementWithRole(KSLayoutRole::Primary) : nullptr;
    // More than a single touch is accepted only if pinning is enabled and the primary application
    // can be resized dynamically. Without a primary application the answer is true.
    return !(trellisSettings()->enablePinningSideApps() && primary &&
             primary->hasLayoutAttributes(KSLayoutAttributeDynamicResizing));
}

// --- Touch admission

bool KSMainDisplaySceneLayoutGestureManager::gestureRecognizerShouldReceiveTouch(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKTouch>& touch) {
    const bool divider = recognizer == _resizeGestureRecognizer;
    if (!divider && recognizer != _sideSwitcherPressGestureRecognizer) {
        return true;
    }
    // Each recognizer asks under its own gesture type, so one can be disallowed without the other.
    // Touches on the keyboard or on floating picture-in-picture content are left to those.
    if (_disableGestureWithTypeForCommonReasons(divider ? KSSystemGestureTypeSceneResize
                                                        : KSSystemGestureTypeSideSwitcherGrabberPress) ||
        _effectiveKeyboardFrame.containsPoint(touch->locationInView(recognizer->view())) ||
        KSTouchIsOverPictureInPicture(*touch, recognizer->view())) {
        return false;
    }
    const auto state = mainLayoutState(sceneViewController());
    const auto side = state ? state->elementWithRole(KSLayoutRole::Side) : nullptr;
    if (divider) {
        // The divider needs an element on each side of it. The exception is a side switcher in the
        // pinned style, for which the divider takes no touch.
        return state && state->elementWithRole(KSLayoutRole::Primary) && side &&
               !(_isSidePinned() && isSideSwitcherIdentifier(side->identifier()));
    }
    const auto sideView = _viewForRole(KSLayoutRole::Side);
    if (!sideView || sideView->sideSwitcherGrabberStyle() == 2) {
        return false;
    }
    // The strip along the top of the interface, as high as the status bar.
    const double height = TKStatusBar::heightForStyleOrientation(0, TKInterfaceOrientation::Portrait);
    RectEdge edge = RectEdge::MinY;
    switch (_layoutOrientation()) {
    case TKInterfaceOrientation::PortraitUpsideDown:
    case TKInterfaceOrientation::LandscapeRight:
        edge = RectEdge::MaxX;
        break;
    case TKInterfaceOrientation::LandscapeLeft:
        edge = RectEdge::MinX;
        break;
    default:
        break;
    }
    // The slice is cut inwards from the chosen edge of the side view's frame. In portrait, with a
    // frame that starts at y = 0 and a height of 20, it spans y from 0 to 20, and a press lower
    // down is refused.
    const Rect strip = sideView->frame().divide(height, edge).slice;
    return strip.containsPoint(touch->locationInView(recognizer->view()));
}

bool KSMainDisplaySceneLayoutGestureManager::gestureRecognizerShouldRequireFailureOfGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    // The divider waits until the pull of the side edge has failed, so that one drag does not
    // drive both. No other pair is given an order here.
    return recognizer == _resizeGestureRecognizer && otherRecognizer == _sideAppGrabberTongue->edgePullGestureRecognizer();
}
