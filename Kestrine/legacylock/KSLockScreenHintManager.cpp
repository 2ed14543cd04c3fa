/*
 * Runs the older lock screen's edge hints: a tap or press makes the controller under the finger
 * peek out and go back, and a pan pulls it out. Three local recognizers on the lock screen view
 * pass the gate in _shouldHintGestureBegin, which picks a controller by zone and rank and makes it
 * active; their handlers then drive its transition. Registered controllers can bring recognizers
 * of their own, which report through the presentingController methods and join the same sequence.
 * Both routes share one gesture state, one active controller and its cached edge, which
 * _resetAndReenable clears for the next touch.
 */
#include "legacylock/KSLockScreenHintManager.h"

#include "assistant/KSPolicyAggregator.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenNotificationListView.h"
#include "legacylock/KSLockScreenSlideUpToAppController.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKSpringAnimation.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using State = KSLockScreenHintGestureState;

// Values of a controller's hintEdge. The right edge has no constant: the else and default branches
// below treat whatever is not top, left or bottom as the right edge.
constexpr std::uint64_t kEdgeTop = 1;
constexpr std::uint64_t kEdgeLeft = 2;
constexpr std::uint64_t kEdgeBottom = 4;
// Controller identifiers from highest to lowest rank: notification centre, camera, bottom-left
// app, control centre, notification list, lock screen view. The view stands last because its zone
// is its whole bounds; placed earlier, it would claim touches meant for the smaller zones.
constexpr std::array<std::int64_t, 6> kPriorityOrder{1, 2, 6, 3, 4, 5};
// Stands for no remembered pan start. A touch inside a view whose bounds start at zero has no
// negative coordinates, so it cannot be mistaken for this.
constexpr Point kNoPanLocation{-1, -1};

// Kinds are told apart by dynamic cast, so a subclass counts as its base kind, whether it is a
// local recognizer or one a controller brings.
bool isTap(const TKGestureRecognizer& g) { return dynamic_cast<const TKTapGestureRecognizer*>(&g) != nullptr; }
bool isLongPress(const TKGestureRecognizer& g) {
    return dynamic_cast<const TKLongPressGestureRecognizer*>(&g) != nullptr;
}
bool isPan(const TKGestureRecognizer& g) { return dynamic_cast<const TKPanGestureRecognizer*>(&g) != nullptr; }

bool stateIn(State state, std::initializer_list<State> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

std::int64_t platformState(const TKGestureRecognizer& g) { return static_cast<std::int64_t>(g.state()); }

// Infinite, not-a-number and subnormal coordinates count as 0.
double sanitized(double value) {
    return std::isfinite(value) && std::fabs(value) >= std::numeric_limits<double>::min() ? value : 0;
}

// Looks at the view the touch landed on, not at its superviews. A null touch counts as not on a
// control.
bool touchIsOnControl(const std::shared_ptr<TKTouch>& touch) {
    return touch && std::dynamic_pointer_cast<TKControl>(touch->view()) != nullptr;
}

// Null as soon as one link of the chain is absent; _updateGrabbersForController then leaves a
// hidden grabber hidden.
std::shared_ptr<KSPolicyAggregator> mainPolicy() {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager = coordinator ? coordinator->mainDisplaySceneManager() : nullptr;
    return manager ? manager->policyAggregator() : nullptr;
}

std::string yesNo(bool value) { return value ? "YES" : "NO"; }

} // namespace

std::string KSLockScreenHintGestureStateName(std::int64_t state) {
    // Indexed by the state's number, so the order must follow the enumerators: 3 gives the
    // Pressing name, while -1 and 10 give "[Invalid]".
    static constexpr std::array<const char*, 10> kNames{
        "KSLockScreenHintGestureStateNone",        "KSLockScreenHintGestureStateTapped",
        "KSLockScreenHintGestureStateEndingTap",   "KSLockScreenHintGestureStatePressing",
        "KSLockScreenHintGestureStatePressed",     "KSLockScreenHintGestureStateEndingPress",
        "KSLockScreenHintGestureStateCancellingPress", "KSLockScreenHintGestureStatePanning",
        "KSLockScreenHintGestureStateEndingPan",   "KSLockScreenHintGestureStateCancellingPan",
    };
    return state >= 0 && state < static_cast<std::int64_t>(kNames.size()) ? kNames[static_cast<std::size_t>(state)]
                                                                          : "[Invalid]";
}

KSLockScreenHintManager::KSLockScreenHintManager() = default;

// Observing needs sharedFromThis, which works once a shared pointer owns the object, so it cannot
// be done in the constructor. Instances are to be made here, or they miss the notification
// centre's dismissals.
std::shared_ptr<KSLockScreenHintManager> KSLockScreenHintManager::create() {
    auto manager = std::make_shared<KSLockScreenHintManager>();
    manager->_startObserving();
    return manager;
}

KSLockScreenHintManager::~KSLockScreenHintManager() {
    if (_observerToken)
        NotificationCenter::defaultCenter()->removeObserver(_observerToken);
    // The control centre is looked up again and not created for this; if it is gone, there is
    // nothing to unregister from.
    if (_observingControlCenter) {
        if (const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists())
            controlCenter->removeObserver(this);
    }
    _cancelTapPeriodElapsed();
    // The view can outlive the manager, so the recognizers are taken off it here.
    for (const auto& gesture : _localGestures()) {
        if (const auto view = gesture->view())
            view->removeGestureRecognizer(gesture);
    }
}

void KSLockScreenHintManager::_startObserving() {
    // A separate token stands for the observer, so the destructor can unregister with it when
    // sharedFromThis no longer works. The block holds the manager weakly and so does not keep it
    // alive.
    _observerToken = std::make_shared<Object>();
    const std::weak_ptr<KSLockScreenHintManager> weakSelf = sharedFromThis<KSLockScreenHintManager>();
    NotificationCenter::defaultCenter()->addObserver(
        _observerToken, std::string(KSNotificationCenterControllerDidDismissNotification), nullptr,
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock())
                self->notificationCenterDidDismiss();
        });
}

// MARK: - The lock-screen view

void KSLockScreenHintManager::setLockScreenView(const std::shared_ptr<KSLockScreenView>& view) {
    // When one view replaces another, the same recognizers move across and the registrations stay.
    // The old view is also freed of this manager's request to hide its grabbers, which might still
    // be in force from a pan.
    if (view != _lockScreenView) {
        if (_lockScreenView) {
            for (const auto& gesture : _localGestures())
                _lockScreenView->removeGestureRecognizer(gesture);
            _lockScreenView->grabbers().setTopGrabberHiddenForRequester(false, kGrabberRequester);
            _lockScreenView->grabbers().setBottomGrabberHiddenForRequester(false, kGrabberRequester);
        }
        _lockScreenView = view;
        if (_lockScreenView)
            _installLocalGestures();
    }
    // Clearing the view ends the whole arrangement, and this part runs even when the view was
    // already null. Registrations go too, so controllers have to be added again after a new view
    // is set.
    if (!_lockScreenView) {
        // The running transition is ended before the reset, because _resetGestureSequence forgets
        // both the controller and the edge that are needed here.
        if (const auto controller = activeController()) {
            const std::uint64_t edge = activeHintEdge();
            const Point velocity = (edge == kEdgeTop || edge == kEdgeBottom) ? Point{1, -1} : Point{-1, 1};
            controller->endTransitionWithVelocityWasCancelledCompletion(velocity, false, nullptr);
        }
        _resetGestureSequence();
        _removeAllGestures();
    }
}

void KSLockScreenHintManager::_installLocalGestures() {
    // Recognizers are made once and then reused; after _removeAllGestures has dropped them, the
    // next view gets new ones.
    if (!_tapGesture && !_longPressGesture && !_panGesture) {
        const std::weak_ptr<KSLockScreenHintManager> weakSelf = sharedFromThis<KSLockScreenHintManager>();
        // Turns a member handler into an action that holds the manager weakly, so the recognizers,
        // which the manager owns, do not own it in return.
        const auto target = [weakSelf](void (KSLockScreenHintManager::*handler)(
                                const std::shared_ptr<TKGestureRecognizer>&)) {
            return [weakSelf, handler](TKGestureRecognizer& recognizer) {
                if (const auto self = weakSelf.lock())
                    (self.get()->*handler)(recognizer.sharedFromThis<TKGestureRecognizer>());
            };
        };
        const std::vector<TKTouchType> fingers{TKTouchType::Direct, TKTouchType::Indirect};
        _tapGesture = std::make_shared<KSLockScreenHintTapGestureRecognizer>();
        _tapGesture->setNumberOfTapsRequired(1);
        _tapGesture->setMaximumSingleTapDuration(kTapPeriod);
        _tapGesture->addTargetAction(nullptr, target(&KSLockScreenHintManager::_handleTap));
        _longPressGesture = std::make_shared<KSLockScreenHintLongPressGestureRecognizer>();
        // With no minimum duration the press begins at touch down. Telling a tap from a press is
        // then left to _handlePress, which measures the tap period itself.
        _longPressGesture->setMinimumPressDuration(0);
        _longPressGesture->addTargetAction(nullptr, target(&KSLockScreenHintManager::_handlePress));
        _panGesture = std::make_shared<KSLockScreenHintPanGestureRecognizer>();
        _panGesture->setMaximumNumberOfTouches(1);
        _panGesture->addTargetAction(nullptr, target(&KSLockScreenHintManager::_handlePan));
        for (const auto& gesture : _localGestures())
            gesture->setAllowedTouchTypes(fingers);
        if (const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists()) {
            controlCenter->addObserver(sharedFromThis<KSLockScreenHintManager>());
            _observingControlCenter = true;
        }
    }
    const auto delegate = std::static_pointer_cast<TKGestureRecognizerDelegate>(sharedFromThis<KSLockScreenHintManager>());
    for (const auto& gesture : _localGestures()) {
        _lockScreenView->addGestureRecognizer(gesture);
        gesture->setDelegate(delegate);
        // _gestures holds local and registered recognizers together and is what the delegate
        // methods consult. The test keeps a recognizer from being listed twice when it moves to
        // another view.
        if (!_isInGestures(gesture.get()))
            _gestures.push_back(gesture);
    }
    // The press tolerates one point more than the pan needs to start: with a hysteresis of 10 it
    // allows 11. A finger that has moved far enough for a pan has then not yet moved too far for
    // the press.
    _longPressGesture->setAllowableMovement(_panGesture->_hysteresis() + 1);
    setGestureHandlingEnabled(true);
}

void KSLockScreenHintManager::_removeAllGestures() {
    KS_ASSERT_MAIN_THREAD();
    // The controllers' recognizers live on after this, so their wait for the local tap has to be
    // undone while _tapGesture still exists.
    for (const auto& registration : _registrations) {
        for (const auto& gesture : registration.gestures) {
            if (_tapGesture)
                gesture->removeFailureRequirement(_tapGesture);
        }
    }
    _registrations.clear();
    _gestures.clear();
    for (const auto& gesture : _localGestures()) {
        if (const auto view = gesture->view())
            view->removeGestureRecognizer(gesture);
        gesture->setDelegate(nullptr);
        gesture->removeTarget(nullptr);
    }
    _tapGesture.reset();
    _longPressGesture.reset();
    _panGesture.reset();
    // Set directly, since there is no local recognizer left to switch off. It also lets the setter
    // in the next _installLocalGestures see a change and switch the new recognizers on.
    _gestureHandlingEnabled = false;
}

// Leaves out recognizers that do not exist, so callers can loop without null checks; before the
// first view and after a teardown the list is empty.
std::vector<std::shared_ptr<TKGestureRecognizer>> KSLockScreenHintManager::_localGestures() const {
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestures;
    if (_tapGesture)
        gestures.push_back(_tapGesture);
    if (_longPressGesture)
        gestures.push_back(_longPressGesture);
    if (_panGesture)
        gestures.push_back(_panGesture);
    return gestures;
}

bool KSLockScreenHintManager::_isLocalGesture(const TKGestureRecognizer* recognizer) const {
    return recognizer && (recognizer == _tapGesture.get() || recognizer == _longPressGesture.get() ||
                          recognizer == _panGesture.get());
}

bool KSLockScreenHintManager::_isInGestures(const TKGestureRecognizer* recognizer) const {
    return std::any_of(_gestures.begin(), _gestures.end(),
                       [recognizer](const auto& gesture) { return gesture.get() == recognizer; });
}

// MARK: - Enabling

void KSLockScreenHintManager::setGestureHandlingEnabled(bool enabled) {
    if (enabled == _gestureHandlingEnabled)
        return;
    // This flag also closes the presentingController methods: while it is false, registered
    // controllers' recognizers get no touches through this manager and their reports are ignored.
    _gestureHandlingEnabled = enabled;
    _setLocalGesturesEnabled(enabled);
}

void KSLockScreenHintManager::_setLocalGestureEnabled(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                                      bool enabled) {
    if (!recognizer)
        return;
    KSLogLockScreenHint().debug("%@ local gesture (%@)", enabled ? "Enabling" : "Disabling", recognizer->description());
    recognizer->setEnabled(enabled);
    if (enabled)
        return;
    // Switching a recognizer off also forgets what was noted for its touch: the press's chosen
    // delay or the pan's starting point. Otherwise the next touch would be judged by the previous
    // one's values.
    if (recognizer == _longPressGesture)
        _didEvaluatePressDelay = false;
    else if (recognizer == _panGesture)
        _initialPanLocationInViewSpace = kNoPanLocation;
}

void KSLockScreenHintManager::_setLocalGesturesEnabled(bool enabled) {
    for (const auto& gesture : _localGestures())
        _setLocalGestureEnabled(gesture, enabled);
}

void KSLockScreenHintManager::setGuestGestureActive(bool active) {
    // While a controller's own recognizer drives the sequence, the local ones are off, so that two
    // handlers do not move the same controller.
    _guestGestureActive = active;
    _setLocalGesturesEnabled(!active);
}

void KSLockScreenHintManager::_resetGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    // Switching a local recognizer off and on drops its current touch and, through
    // _setLocalGestureEnabled, the values noted for it.
    if (_isLocalGesture(recognizer.get())) {
        _setLocalGestureEnabled(recognizer, false);
        _setLocalGestureEnabled(recognizer, true);
        return;
    }
    // A registered recognizer is reset through its controller, which may have its own way to
    // cancel and re-enable it. One that belongs to neither group is switched off and on directly.
    // Expired controllers are passed over.
    for (const auto& registration : _registrations) {
        const auto controller = registration.controller.lock();
        if (!controller)
            continue;
        if (std::find(registration.gestures.begin(), registration.gestures.end(), recognizer) !=
            registration.gestures.end()) {
            controller->cancelGestureRecognizer(recognizer);
            controller->reenableGestureRecognizer(recognizer);
            return;
        }
    }
    recognizer->setEnabled(false);
    recognizer->setEnabled(true);
}

void KSLockScreenHintManager::_reenableAllGestures() {
    // Undoes _cancelGuestGesturesExceptForController at the end of a sequence. The registered
    // recognizers are re-enabled whatever the flag says; the local ones stay off while gesture
    // handling is disabled.
    for (const auto& registration : _registrations) {
        if (const auto controller = registration.controller.lock()) {
            for (const auto& gesture : registration.gestures)
                controller->reenableGestureRecognizer(gesture);
        }
    }
    if (_gestureHandlingEnabled)
        _setLocalGesturesEnabled(true);
}

void KSLockScreenHintManager::_cancelGuestGesturesExceptForController(const KSCoordinatedPresenting* except) {
    // A null exception spares no controller, which is what happens when a handler runs without an
    // active one.
    for (const auto& registration : _registrations) {
        const auto controller = registration.controller.lock();
        if (!controller || controller.get() == except)
            continue;
        for (const auto& gesture : registration.gestures) {
            KSLogLockScreenHint().debug("%s: canceling gesture %@ on controller %ld", __func__, gesture->description(),
                                        controller->coordinatedPresentingControllerIdentifier());
            controller->cancelGestureRecognizer(gesture);
        }
    }
}

// MARK: - Registering

void KSLockScreenHintManager::addCoordinatedPresentingController(
    const std::shared_ptr<KSCoordinatedPresenting>& controller) {
    using Operation = KSCoordinatedPresentingOperation;
    // These five operations are called later without asking again, so a controller that lacks one
    // of them is refused here. Null and a controller that is already registered are refused too.
    const bool answers =
        controller && controller->respondsToCoordinatedPresentingOperation(Operation::PresentingDelegate) &&
        controller->respondsToCoordinatedPresentingOperation(Operation::Gestures) &&
        controller->respondsToCoordinatedPresentingOperation(Operation::CancelGestureRecognizer) &&
        controller->respondsToCoordinatedPresentingOperation(Operation::ReenableGestureRecognizer) &&
        controller->respondsToCoordinatedPresentingOperation(Operation::TapExcludedViews);
    if (!answers || _registration(controller.get())) {
        KSLogLockScreenHint().debug("Failed to add coordinated presenting controller (%ld)",
                                    controller ? controller->coordinatedPresentingControllerIdentifier() : 0);
        return;
    }
    controller->setPresentingDelegate(sharedFromThis<KSLockScreenHintManager>());
    // The recognizers are read once and kept with the registration. If the controller's set
    // changes later, resetCoordinatedPresentingController has to read it again.
    Registration registration{controller, controller.get(), controller->gestures(), {}};
    for (const auto& gesture : registration.gestures) {
        if (!_isInGestures(gesture.get()))
            _gestures.push_back(gesture);
        // A controller's tap waits until the local tap has failed. That does not block it:
        // _shouldHintGestureBegin turns the local tap down when the chosen controller has a tap of
        // its own, and then the controller's tap can go on. The requirement is made here, so the
        // local tap must already exist, which means after setLockScreenView.
        if (_tapGesture && isTap(*gesture))
            gesture->requireGestureRecognizerToFail(_tapGesture);
    }
    // Conflicting recognizers are optional. A press that starts over one of their views gets a
    // delay in gestureRecognizerShouldReceiveTouch.
    if (controller->respondsToCoordinatedPresentingOperation(Operation::ConflictingGestures))
        registration.conflictingGestures = controller->conflictingGestures();
    _registrations.push_back(std::move(registration));
}

void KSLockScreenHintManager::removeCoordinatedPresentingController(
    const std::shared_ptr<KSCoordinatedPresenting>& controller) {
    KS_ASSERT_MAIN_THREAD();
    const auto found = std::find_if(_registrations.begin(), _registrations.end(),
                                    [&](const Registration& r) { return r.key == controller.get(); });
    if (found == _registrations.end())
        return;
    // The failure requirement is taken back along with the listing, or the recognizer would keep
    // waiting for a tap recognizer it no longer has to do with.
    for (const auto& gesture : found->gestures) {
        if (_tapGesture)
            gesture->removeFailureRequirement(_tapGesture);
        std::erase(_gestures, gesture);
    }
    _registrations.erase(found);
}

void KSLockScreenHintManager::resetCoordinatedPresentingController(
    const std::shared_ptr<KSCoordinatedPresenting>& controller) {
    if (!_registration(controller.get()))
        return;
    // Removing first is necessary, because adding refuses a controller that is still registered.
    removeCoordinatedPresentingController(controller);
    addCoordinatedPresentingController(controller);
}

bool KSLockScreenHintManager::isCoordinatedPresentingControllerRegistered(
    const KSCoordinatedPresenting* controller) const {
    return _registration(controller) != nullptr;
}

const KSLockScreenHintManager::Registration*
KSLockScreenHintManager::_registration(const KSCoordinatedPresenting* controller) const {
    for (const auto& registration : _registrations) {
        // The key is a bare address. Testing the weak pointer as well keeps a new object that
        // happens to get a dead controller's address from passing for it. The result points into
        // _registrations and holds until that vector changes.
        if (registration.key == controller && !registration.controller.expired())
            return &registration;
    }
    return nullptr;
}

std::shared_ptr<KSCoordinatedPresenting>
KSLockScreenHintManager::_registeredController(const KSCoordinatedPresenting* controller) const {
    const auto registration = _registration(controller);
    return registration ? registration->controller.lock() : nullptr;
}

std::uint64_t KSLockScreenHintManager::activeHintEdge() {
    // Zero means not asked yet. The first answer is kept for the rest of the sequence, so the edge
    // stays the same until _resetGestureSequence clears it.
    if (_activeHintEdge == 0) {
        if (const auto controller = activeController())
            _activeHintEdge = controller->hintEdge();
    }
    return _activeHintEdge;
}

void KSLockScreenHintManager::setGestureState(State state) {
    // Any change is accepted here; the gate and the handlers decide which changes may happen.
    if (state == _gestureState)
        return;
    KSLogLockScreenHint().debug("%s: Transitioning from '%@' to '%@'", __func__,
                                KSLockScreenHintGestureStateName(static_cast<std::int64_t>(_gestureState)),
                                KSLockScreenHintGestureStateName(static_cast<std::int64_t>(state)));
    _gestureState = state;
}

// MARK: - Choosing a controller

std::shared_ptr<KSLockScreenViewController> KSLockScreenHintManager::_lockScreenViewController() const {
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return manager ? std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController())
                   : nullptr;
}

std::shared_ptr<KSCoordinatedPresenting> KSLockScreenHintManager::_controllerForIdentifier(std::int64_t identifier) const {
    // Numbers stand for fixed controllers: 1 notification centre, 2 camera, 3 control centre, 4
    // notification list, 5 lock screen view, 6 bottom-left app. Those that come from the lock
    // screen controller are null while it does not exist.
    const auto lockScreen = _lockScreenViewController();
    std::shared_ptr<KSCoordinatedPresenting> controller;
    switch (identifier) {
    case 1:
        controller = std::dynamic_pointer_cast<KSCoordinatedPresenting>(
            KSShellServices::current().notifications().notificationCenterControllerIfExists());
        break;
    case 2:
        controller = lockScreen ? lockScreen->lockScreenCameraController() : nullptr;
        break;
    case 3:
        controller = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
        break;
    case 4:
        controller = lockScreen ? std::dynamic_pointer_cast<KSCoordinatedPresenting>(lockScreen->notificationController())
                                : nullptr;
        break;
    case 5:
        controller = _lockScreenView;
        break;
    case 6:
        controller = lockScreen ? lockScreen->lockScreenBottomLeftAppController() : nullptr;
        break;
    default:
        KSLogLockScreenHint().debug("Invalid coordinated presenting controller identifier (%ld)", identifier);
        return nullptr;
    }
    // The object found must report the number it was looked up by; otherwise it counts as absent,
    // and ranking by identifier stays consistent.
    return controller && controller->coordinatedPresentingControllerIdentifier() == identifier ? controller : nullptr;
}

std::optional<Rect> KSLockScreenHintManager::_zoneForIdentifier(std::int64_t identifier) const {
    if (!_lockScreenView)
        return std::nullopt;
    // Zones are in the lock screen view's coordinates, as are the points that
    // controllerForLocation tests against them.
    const Rect bounds = _lockScreenView->bounds();
    // A grabber's zone is its frame changed by its hit-test insets. The conversion starts from the
    // superview because a frame is given in superview coordinates, so a grabber that is in no view
    // has no zone.
    const auto grabberZone = [this](const std::shared_ptr<KSSlideUpAppGrabberView>& grabber) -> std::optional<Rect> {
        if (!grabber || !grabber->superview())
            return std::nullopt;
        const Rect frame = grabber->superview()->convertRectToView(grabber->frame(), _lockScreenView);
        return grabber->hitTestEdgeInsets().insetRect(frame);
    };
    switch (identifier) {
    case 1: {
        // A strip along the top as high as the controller's hint: a displacement of 30 makes a
        // strip from 0 to 30.
        const auto controller = _controllerForIdentifier(1);
        return Rect{0, 0, bounds.size.width, controller ? controller->hintDisplacement() : 0};
    }
    case 2:
        return grabberZone(_lockScreenView->grabbers().cameraGrabberView());
    case 3: {
        // A strip along the bottom that leaves the right end to the camera. In a view of 320 by
        // 568, with a displacement of -30 and a camera zone 50 wide, it starts at y 538 and is 270
        // wide. The displacement is signed, because hints from the bottom move up, so its size is
        // what counts here.
        const auto controller = _controllerForIdentifier(3);
        const double d = controller ? std::fabs(controller->hintDisplacement()) : 0;
        const auto camera = grabberZone(_lockScreenView->grabbers().cameraGrabberView());
        const double cameraWidth = camera ? camera->size.width : 0;
        return Rect{0, bounds.size.height - d, bounds.size.width - cameraWidth, d};
    }
    case 4: {
        const auto controller = _controllerForIdentifier(4);
        const auto lockScreen = _lockScreenViewController();
        // The list takes part once its controller is registered; without that its area falls to
        // the lock screen view.
        if (!controller || !_registration(controller.get()) || !lockScreen || !lockScreen->notificationController())
            return std::nullopt;
        const auto& listView = lockScreen->notificationController()->notificationView();
        if (!listView)
            return std::nullopt;
        // The list's scrollable region, in the lock-screen view.
        return listView->convertRectToView(listView->scrollableRegion(), _lockScreenView);
    }
    case 5:
        return bounds;
    case 6:
        return grabberZone(_lockScreenView->grabbers().bottomLeftGrabberView());
    default:
        KSLogLockScreenHint().debug("Invalid coordinated presenting controller priority (%ld)", identifier);
        return std::nullopt;
    }
}

std::shared_ptr<KSCoordinatedPresenting> KSLockScreenHintManager::controllerForLocation(const Point& point,
                                                                                          bool forPresentation) {
    const auto lockScreen = _lockScreenViewController();
    if (!_lockScreenView || !lockScreen)
        return nullptr;
    const Point inWindow = _lockScreenView->convertPointToView(point, nullptr);
    // The first controller in rank order whose zone holds the point, that exists and that the lock
    // screen allows is taken. A touch on the camera grabber thus goes to the camera, ahead of the
    // view; if the camera is not allowed at that moment, the search goes on and can end at the
    // lock screen view, whose zone covers the same point.
    for (const std::int64_t identifier : kPriorityOrder) {
        const auto zone = _zoneForIdentifier(identifier);
        // A press between the date and slide to unlock belongs to the moving photo.
        const bool contains = zone && zone->containsPoint(point) &&
                              !(identifier == 5 && _lockScreenView->shimraGestureZone().containsPoint(point));
        KSLogLockScreenHint().debug("%s: Zone (%@) %@ contain location (%@) for controller with ID '%ld'", __func__,
                                    zone ? zone->description() : std::string("none"), contains ? "does" : "doesn't",
                                    point.description(), identifier);
        if (!contains)
            continue;
        const auto controller = _controllerForIdentifier(identifier);
        if (!controller)
            continue;
        // Pulling a controller out and making it bounce are allowed separately, so a place can
        // offer a hint for a tap or press where a pan would present nothing, or the reverse.
        const bool enabled = forPresentation
                                 ? lockScreen->isPresentationEnabledForPresentingControllerLocationInWindow(controller, inWindow)
                                 : lockScreen->isBounceEnabledForPresentingControllerLocationInWindow(controller, inWindow);
        if (enabled)
            return controller;
    }
    return nullptr;
}

std::shared_ptr<KSCoordinatedPresenting>
KSLockScreenHintManager::_controllerForGesture(const std::shared_ptr<TKGestureRecognizer>& gesture) {
    // A pan is judged by where the finger came down, because it has already moved when the pan
    // asks to begin. With a strip 30 high, a finger that landed at 10 and is now at 35 still
    // belongs to the strip.
    const bool pan = gesture == _panGesture;
    const Point point = pan ? _initialPanLocationInViewSpace : gesture->locationInView(_lockScreenView);
    return controllerForLocation(point, pan);
}

int KSLockScreenHintManager::compareControllerIdentifiers(std::int64_t a, std::int64_t b) {
    // The result is 1 when a ranks ahead of b and -1 when it ranks behind. For 1 and 3 the
    // positions are 0 and 3, which gives 1; for 5 and 4 they are 5 and 4, which gives -1. An
    // identifier outside the list takes position 6, behind the listed ones, and two of those give
    // 0.
    std::size_t ia = kPriorityOrder.size();
    std::size_t ib = kPriorityOrder.size();
    for (std::size_t i = 0; i < kPriorityOrder.size(); ++i) {
        if (kPriorityOrder[i] == a)
            ia = std::min(ia, i);
        else if (kPriorityOrder[i] == b)
            ib = std::min(ib, i);
    }
    return ia < ib ? 1 : (ia > ib ? -1 : 0);
}

std::shared_ptr<TKGestureRecognizer> KSLockScreenHintManager::_gestureLike(const KSCoordinatedPresenting* controller,
                                                                           const TKGestureRecognizer& gesture) const {
    const auto registration = _registration(controller);
    if (!registration)
        return nullptr;
    // The first kind that fits the given gesture decides. The answer is the controller's first
    // recognizer of that kind, or null when it has none or is not registered.
    for (const auto kind : {isTap, isLongPress, isPan}) {
        if (!kind(gesture))
            continue;
        for (const auto& own : registration->gestures) {
            if (kind(*own))
                return own;
        }
        return nullptr;
    }
    return nullptr;
}

std::shared_ptr<TKGestureRecognizer> KSLockScreenHintManager::_tapGestureForActiveController() const {
    const auto controller = activeController();
    // When the active controller handles taps itself, its tap is the one that competes with the
    // press; otherwise it is the local tap, which can be null after a teardown.
    if (controller && _tapGesture) {
        const auto own = _gestureLike(controller.get(), *_tapGesture);
        if (own && isTap(*own))
            return own;
    }
    return _tapGesture;
}

bool KSLockScreenHintManager::_controllerExcludesViewsForGesture(
    const KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& gesture) const {
    const auto registered = _registeredController(controller);
    if (!registered)
        return false;
    // The gesture's point is converted for each excluded view in turn and hit-tested there, so the
    // views can sit anywhere in the tree.
    for (const auto& view : registered->tapExcludedViews()) {
        if (view && view->hitTestWithEvent(gesture->locationInView(view), nullptr))
            return true;
    }
    return false;
}

// MARK: - The gate

bool KSLockScreenHintManager::_shouldHintGestureBegin(const std::shared_ptr<TKGestureRecognizer>& gesture) {
    const bool tap = gesture == _tapGesture;
    const bool press = gesture == _longPressGesture;
    // A tap may interrupt a press hint or one that is going back, but not a tap hint still on its
    // way out. A press needs an idle state or a hint that is already going back. A pan may take
    // over from taps and presses, and is refused while a cancelled press or an earlier pan is
    // being finished.
    bool allowed = tap     ? stateIn(_gestureState, {State::None, State::EndingTap, State::Pressing, State::Pressed,
                                                    State::EndingPress})
                   : press ? stateIn(_gestureState, {State::None, State::EndingTap, State::EndingPress})
                           : !stateIn(_gestureState, {State::CancellingPress, State::EndingPan, State::CancellingPan});
    const auto active = activeController();
    std::shared_ptr<KSCoordinatedPresenting> controller;
    if (allowed) {
        controller = _controllerForGesture(gesture);
        allowed = controller != nullptr;
    }
    // Another controller can take an ongoing sequence over if it ranks higher. With the control
    // centre (3) active, a gesture for the notification centre (1) passes; with 1 active, one for
    // 3 is refused.
    if (allowed && active && active != controller)
        allowed = compareControllerIdentifiers(controller->coordinatedPresentingControllerIdentifier(),
                                               active->coordinatedPresentingControllerIdentifier()) == 1;
    // A controller with its own recognizer of this kind handles the gesture itself, so the local
    // one gives way.
    if (allowed && _gestureLike(controller.get(), *gesture))
        allowed = false;
    // A press can also be refused by the place it lands on or by the controller itself. The
    // controller's answer is asked for when it offers that operation; otherwise the press is
    // allowed.
    if (allowed && press) {
        if (_controllerExcludesViewsForGesture(controller.get(), gesture))
            allowed = false;
        else if (controller->respondsToCoordinatedPresentingOperation(
                     KSCoordinatedPresentingOperation::ShouldBeginHintForGesture))
            allowed = controller->shouldBeginHintForGesture(gesture);
    }
    const auto id = [](const std::shared_ptr<KSCoordinatedPresenting>& c) {
        return c ? c->coordinatedPresentingControllerIdentifier() : 0;
    };
    if (allowed) {
        KSLogLockScreenHint().info(
            "%s: Allowing gesture (%@) to begin (obtained controller: %ld, current controller: %ld).", __func__,
            gesture->description(), id(controller), id(active));
        // The controller being replaced is remembered, so that _handlePan sees the change and
        // _handlePress can still send it back.
        _previousActiveController = _activeController;
        _activeController = controller;
        // The tap period counts from here, the moment the press is let through.
        if (press)
            _initialTouchTimeStamp = Date::now();
        return true;
    }
    KSLogLockScreenHint().info("%s: Not allowing gesture (%@) to begin due to current gesture state (%@) or "
                               "controller (obtained controller: %ld, current controller: %ld).",
                               __func__, gesture->description(),
                               KSLockScreenHintGestureStateName(static_cast<std::int64_t>(_gestureState)),
                               id(controller), id(active));
    // After a refusal the noted delay or starting point is dropped, so that the next touch is
    // judged afresh.
    if (press)
        _didEvaluatePressDelay = false;
    else if (gesture == _panGesture)
        _initialPanLocationInViewSpace = kNoPanLocation;
    return false;
}

// MARK: - Recognizer delegate

bool KSLockScreenHintManager::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // The gate applies to the local recognizers; others that have this manager as their delegate
    // may begin.
    if (_isLocalGesture(recognizer.get()))
        return _shouldHintGestureBegin(recognizer);
    return true;
}

bool KSLockScreenHintManager::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                                                  const std::shared_ptr<TKTouch>& touch) {
    // Controls keep their touches: a tap or press that lands on one is not treated as a hint,
    // whether the recognizer is local or a controller's.
    if ((isTap(*recognizer) || isLongPress(*recognizer)) && touchIsOnControl(touch))
        return false;
    // The delay has to be set before the press starts timing, so it is chosen when the touch
    // arrives. It is chosen once and then kept until the press is switched off or refused, or the
    // sequence is reset; a second finger does not change it.
    if (recognizer == _longPressGesture && !_didEvaluatePressDelay) {
        bool overConflicting = false;
        for (const auto& registration : _registrations) {
            for (const auto& gesture : registration.conflictingGestures) {
                const auto view = gesture->view();
                if (view && touch && view->pointInsideWithEvent(touch->locationInView(view), nullptr))
                    overConflicting = true;
            }
        }
        _longPressGesture->setMinimumPressDuration(overConflicting ? kConflictingPressDelay : 0);
        _didEvaluatePressDelay = true;
        return true;
    }
    if (recognizer == _panGesture) {
        if (touchIsOnControl(touch))
            return false;
        // Outside gestures wait for this pan to fail; one that starts where no
        // controller would present must not hold back the moving photo's press.
        if (_lockScreenView && _lockScreenView->shimraGestureRecognizer() && touch &&
            !controllerForLocation(touch->locationInView(_lockScreenView), true))
            return false;
        // The first touch's place is kept and later touches leave it alone, because
        // _controllerForGesture uses it to pick the controller.
        if (_initialPanLocationInViewSpace == kNoPanLocation && touch)
            _initialPanLocationInViewSpace = touch->locationInView(_lockScreenView);
    }
    return true;
}

bool KSLockScreenHintManager::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKGestureRecognizer>& other) {
    // Recognizers in _gestures may run together with each other and with outside ones, since a
    // press has to be able to turn into a pan without lifting the finger. Two taps are the
    // exception: otherwise one touch would be answered twice.
    if (!_isInGestures(recognizer.get()) && !_isInGestures(other.get()))
        return false;
    return !(isTap(*recognizer) && isTap(*other));
}

bool KSLockScreenHintManager::gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKGestureRecognizer>& other) {
    // Outside recognizers wait for a hint pan to fail, so a pull from an edge wins over them.
    if (isPan(*recognizer) && _isInGestures(recognizer.get()) && !_isInGestures(other.get()))
        return true;
    // Other taps likewise wait for the local tap, the same order that
    // addCoordinatedPresentingController sets up for registered ones.
    return recognizer == _tapGesture && isTap(*other);
}

// MARK: - Guest gestures

bool KSLockScreenHintManager::presentingControllerGestureRecognizerShouldReceiveTouch(
    KSCoordinatedPresenting*, const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKTouch>& touch) {
    // Controllers' recognizers follow the same touch rules as the local ones, so their taps and
    // presses on controls are turned down as well.
    if (!_gestureHandlingEnabled)
        return false;
    return gestureRecognizerShouldReceiveTouch(recognizer, touch);
}

bool KSLockScreenHintManager::presentingControllerGestureRecognizerShouldBegin(
    KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (!_gestureHandlingEnabled)
        return false;
    if (!isTap(*recognizer))
        return true;
    const auto active = activeController();
    // A controller's tap may begin when no other controller is active and no hint is on its way
    // out. If nothing was active, its controller becomes active now, so that later gestures are
    // ranked against it.
    const bool may = (!active || active.get() == controller) &&
                     stateIn(_gestureState, {State::None, State::EndingTap, State::EndingPress});
    if (may && !active)
        _activeController = _registeredController(controller);
    return may;
}

void KSLockScreenHintManager::presentingControllerWillHandleGesture(
    KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (!_gestureHandlingEnabled)
        return;
    const auto active = activeController();
    // Another controller owns the sequence, so this report must not move its state.
    if (active && active.get() != controller)
        return;
    const auto registered = _registeredController(controller);
    if (!registered)
        return;
    _activeController = registered;
    // Two moments count: a tap that has ended and a pan that has just begun. Other states leave
    // the sequence as it is, apart from making the controller active.
    if (isTap(*recognizer) && recognizer->state() == TKGestureRecognizerState::Ended) {
        setGuestGestureActive(true);
        setGestureState(State::Tapped);
    } else if (isPan(*recognizer) && recognizer->state() == TKGestureRecognizerState::Began) {
        // The state is read before it changes, because it tells whether the pan grew out of a
        // press. It is set to Panning before the local recognizers go off, so a press cancelled by
        // that finds no press left to dismiss.
        const State previous = _gestureState;
        setGestureState(State::Panning);
        setGuestGestureActive(true);
        if (stateIn(previous, {State::Pressing, State::Pressed, State::EndingPress})) {
            // The press hint has already moved the controller, so its animation is stopped and the
            // controller can take the place it reached as the pan's starting boundary, if it
            // offers that.
            registered->abortAnimatedTransition();
            if (registered->respondsToCoordinatedPresentingOperation(
                    KSCoordinatedPresentingOperation::TreatCurrentPositionAsBoundaryForGesture))
                registered->treatCurrentPositionAsBoundaryForGesture(recognizer);
        }
    }
}

void KSLockScreenHintManager::presentingControllerDidFinishPresentation(KSCoordinatedPresenting* controller) {
    if (!_gestureHandlingEnabled)
        return;
    const auto active = activeController();
    // Ends a sequence that a controller's own recognizer drove. Those the local recognizers drive
    // are ended by their own handlers, so a report that arrives during one is ignored.
    if (_guestGestureActive && active && active.get() == controller)
        _resetAndReenable();
}

bool KSLockScreenHintManager::_isConflictingGestureOfController(const KSCoordinatedPresenting* controller,
                                                                const std::shared_ptr<TKGestureRecognizer>& recognizer) const {
    const auto registration = _registration(controller);
    // False while gesture handling is off, so the two callbacks below then do nothing.
    return _gestureHandlingEnabled && registration &&
           std::find(registration->conflictingGestures.begin(), registration->conflictingGestures.end(), recognizer) !=
               registration->conflictingGestures.end();
}

void KSLockScreenHintManager::presentingControllerConflictingGestureDidBegin(
    KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // Once the conflicting gesture runs, the press is held off; the matching end callback resets
    // the sequence and brings it back.
    if (_isConflictingGestureOfController(controller, recognizer))
        _setLocalGestureEnabled(_longPressGesture, false);
}

void KSLockScreenHintManager::presentingControllerConflictingGestureDidEnd(
    KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_isConflictingGestureOfController(controller, recognizer))
        _resetAndReenable();
}

// MARK: - Dismissals of the two centres

void KSLockScreenHintManager::notificationCenterDidDismiss() {
    // Held in a local variable because the reset clears the active controller, which the grabber
    // update still needs. The update has to come after the reset: it shows a grabber again when
    // the state is None.
    const auto active = activeController();
    if (!active || active->coordinatedPresentingControllerIdentifier() != 1)
        return;
    _resetAndReenable();
    _updateGrabbersForController(active);
}

void KSLockScreenHintManager::controlCenterDidDismiss() {
    const auto active = activeController();
    // The same steps as for the notification centre, with the top grabber coming back instead of
    // the bottom one.
    if (!active || active->coordinatedPresentingControllerIdentifier() != 3)
        return;
    _resetAndReenable();
    _updateGrabbersForController(active);
}

void KSLockScreenHintManager::_updateGrabbersForController(const std::shared_ptr<KSCoordinatedPresenting>& controller) {
    if (!controller || !_lockScreenView)
        return;
    const std::int64_t identifier = controller->coordinatedPresentingControllerIdentifier();
    if (identifier != 1 && identifier != 3)
        return;
    // Each centre governs the other's grabber: pulling the notification centre hides the bottom
    // one, pulling the control centre hides the top one.
    const bool notificationCenter = identifier == 1;
    const bool otherHidden = notificationCenter ? _lockScreenView->grabbers().isBottomGrabberHidden()
                                                : _lockScreenView->grabbers().isTopGrabberHidden();
    // Left empty when nothing is to change, so that no animation starts. Hiding happens during a
    // pan, showing in the idle state, and showing also needs the policy's consent; in the states
    // between them the grabbers stay as they are.
    std::optional<bool> hide;
    if (_gestureState == State::Panning && !otherHidden) {
        hide = true;
    } else if (_gestureState == State::None && otherHidden) {
        const auto policy = mainPolicy();
        const auto capability = notificationCenter ? KSPolicyAggregatorCapability::LockScreenNotificationCenter
                                                   : KSPolicyAggregatorCapability::LockScreenControlCenter;
        if (policy && policy->allowsCapability(capability))
            hide = false;
    }
    if (!hide)
        return;
    const auto view = _lockScreenView;
    const bool hidden = *hide;
    TKView::animateWithDurationAnimations(kGrabberAnimationDuration, [view, hidden, notificationCenter] {
        if (notificationCenter)
            view->grabbers().setBottomGrabberHiddenForRequester(hidden, kGrabberRequester);
        else
            view->grabbers().setTopGrabberHiddenForRequester(hidden, kGrabberRequester);
    });
}

// MARK: - The sequence

// The timer that waits out the tap period fires when it has run its whole
// length: that moment counts as elapsed (dates a tenth of a second apart
// differ by a hair less in floating point), or the press would wait again
// for no time at all, without end.
bool KSLockScreenHintManager::_hasTapPeriodElapsed() const {
    constexpr double kDateResolution = 1e-6;
    // Without a time stamp the period counts as not elapsed, so _handleTap does not turn a tap
    // down when no press was timed.
    return _initialTouchTimeStamp &&
           Date::now().timeIntervalSinceDate(*_initialTouchTimeStamp) + kDateResolution >= kTapPeriod;
}

void KSLockScreenHintManager::_scheduleTapPeriodElapsed(double delay) {
    // One timer at most is pending; a new wait replaces the old one.
    _cancelTapPeriodElapsed();
    const std::weak_ptr<KSLockScreenHintManager> weakSelf = sharedFromThis<KSLockScreenHintManager>();
    _tapPeriodTimer = RunLoopTimer::withTimeInterval(delay, false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            // Cleared before the call, because _tapPeriodElapsed runs _handlePress, which may
            // schedule a new timer; clearing afterwards would lose it.
            self->_tapPeriodTimer = nullptr;
            self->_tapPeriodElapsed();
        }
    });
    // Common modes let the timer fire while the run loop is tracking touches, which is just when a
    // finger is down.
    RunLoop::main().addTimerForMode(_tapPeriodTimer, RunLoopMode::Common);
}

void KSLockScreenHintManager::_cancelTapPeriodElapsed() {
    if (_tapPeriodTimer) {
        _tapPeriodTimer->invalidate();
        _tapPeriodTimer = nullptr;
    }
}

// Moves the touch straight onto the controller's edge. In a view of 320 by 568, a touch at (100,
// 540) becomes (100, 568) for the bottom, (0, 540) for the left and (320, 540) for the right.
Point KSLockScreenHintManager::_edgePoint(const Point& location, std::uint64_t edge) const {
    const Size size = _lockScreenView ? _lockScreenView->bounds().size : Size{};
    Point point;
    if (edge == kEdgeTop)
        point = {location.x, 0};
    else if (edge == kEdgeLeft)
        point = {0, location.y};
    else if (edge == kEdgeBottom)
        point = {location.x, size.height};
    else
        point = {size.width, location.y};
    return {sanitized(point.x), sanitized(point.y)};
}

// The displacement is signed and added as it is: from (100, 568) at the bottom, -30 gives (100,
// 538), while at the top +30 leads down from 0 to 30.
Point KSLockScreenHintManager::_hintPoint(const Point& edgePoint, std::uint64_t edge, double displacement) const {
    if (edge == kEdgeTop || edge == kEdgeBottom)
        return {edgePoint.x, edgePoint.y + displacement};
    return {edgePoint.x + displacement, edgePoint.y};
}

Point KSLockScreenHintManager::_returnVelocity(const Point& edgePoint, std::uint64_t edge) {
    if (edge == kEdgeTop || edge == kEdgeBottom)
        return {edgePoint.x, edgePoint.y - 1};
    return {edgePoint.x - 1, edgePoint.y};
}

void KSLockScreenHintManager::_presentForTapOrPress(const std::shared_ptr<TKGestureRecognizer>& gesture,
                                                    const std::function<void(const Point& hintPoint)>& block,
                                                    bool abort) {
    const auto controller = activeController();
    if (!controller || !gesture)
        return;
    const std::uint64_t edge = activeHintEdge();
    // The hint runs from the edge and not from the finger, so it has the same length wherever in
    // the zone the touch lands.
    const Point p = _edgePoint(gesture->locationInView(_lockScreenView), edge);
    const Point q = _hintPoint(p, edge, controller->hintDisplacement());
    // An idle controller starts a presentation, and the block runs when it reports that it has
    // begun. If it is already moving, its animation is stopped and the block runs at once, without
    // a second begin. With abort false, a moving controller is left alone and the block does not
    // run.
    if (!controller->isPresentingControllerTransitioning()) {
        controller->beginPresentationWithTouchLocationPresentationBegunHandler(p, [block, q] { block(q); });
    } else if (abort) {
        KSLogLockScreenHint().debug("%s: Aborting current animation for controller %ld.", __func__,
                                    controller->coordinatedPresentingControllerIdentifier());
        controller->abortAnimatedTransition();
        block(q);
    }
}

void KSLockScreenHintManager::_handleTap(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const auto controller = activeController();
    // While a controller's recognizer drives the sequence, the local tap is ignored unless that
    // controller has a tap of its own.
    if (_guestGestureActive && controller && !_gestureLike(controller.get(), *recognizer))
        return;
    // The gate's states are tested again, as the state can change between the tap's beginning and
    // its end. A touch held beyond the tap period belongs to the press.
    if (recognizer->state() != TKGestureRecognizerState::Ended ||
        !stateIn(_gestureState, {State::None, State::EndingTap, State::Pressing, State::Pressed, State::EndingPress}) ||
        _hasTapPeriodElapsed())
        return;
    // The state changes before the press is reset, so a cancelled press no longer finds Pressing
    // and does not start a dismissal against the tap hint.
    setGestureState(State::Tapped);
    _resetGesture(_longPressGesture);
    _resetGesture(_panGesture);
    _cancelGuestGesturesExceptForController(controller.get());
    _showTapHint();
}

void KSLockScreenHintManager::_animateControllerToPoint(const std::shared_ptr<const TKBasicAnimation>& prototype,
                                                       TKViewAnimationOptions options,
                                                       const std::shared_ptr<KSCoordinatedPresenting>& controller,
                                                       const Point& point, AnimationCompletion completion) {
    // The animation holds both objects weakly; if either is gone when it ends, the completion is
    // skipped, so completions can use both without checks.
    const std::weak_ptr<KSLockScreenHintManager> weakSelf = sharedFromThis<KSLockScreenHintManager>();
    const std::weak_ptr<KSCoordinatedPresenting> weakController = controller;
    TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(
        prototype, 0, options,
        [weakController, point] {
            if (const auto c = weakController.lock())
                c->updateTransitionWithTouchLocationVelocity(point, {0, 0});
        },
        [weakSelf, weakController, completion = std::move(completion)](bool finished) {
            const auto self = weakSelf.lock();
            const auto c = weakController.lock();
            if (self && c)
                completion(*self, c, finished);
        });
}

void KSLockScreenHintManager::_showTapHint() {
    const auto controller = activeController();
    if (!controller)
        return;
    double largest = 0;
    // Durations follow the distance, so hints of different length move at the same speed. With the
    // centres at 30 and -40 the largest is 40; a controller with a hint of 20 gets half of both
    // durations.
    for (const std::int64_t identifier : {1, 3}) {
        if (const auto centre = _controllerForIdentifier(identifier))
            largest = std::max(largest, std::fabs(centre->hintDisplacement()));
    }
    // Without either centre the hint keeps its standard length.
    const double ratio = largest > 0 ? std::fabs(controller->hintDisplacement()) / largest : 1;
    const auto timing = TKMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0);
    const auto prototype = [timing](double duration) {
        auto animation = TKViewAnimation::basicPrototype(duration, 0);
        animation->setTimingFunction(timing);
        return animation;
    };
    const auto out = prototype(kTapOutDuration * ratio);
    const auto back = prototype(kTapBackDuration * ratio);
    // Read before _presentForTapOrPress, which itself starts a transition. A controller that was
    // already moving is then animated on from where it is.
    const bool wasTransitioning = controller->isPresentingControllerTransitioning();
    const std::weak_ptr<KSLockScreenHintManager> weakSelf = sharedFromThis<KSLockScreenHintManager>();
    const auto endBack = [](KSLockScreenHintManager& self, const std::shared_ptr<KSCoordinatedPresenting>& c,
                            const Point& p0, std::uint64_t edge, bool finished) {
        const bool active = self.activeController() == c;
        // If the controller is still active but the state has moved on, or the animation was cut
        // short, another gesture has the transition and this step must not end it.
        if (active && !(finished && self._gestureState == State::EndingTap))
            return;
        c->endTransitionWithVelocityWasCancelledCompletion(_returnVelocity(p0, edge), false, nullptr);
        if (!active)
            self._resetAndReenable();
    };
    const auto goBack = [back, endBack](KSLockScreenHintManager& self, const std::shared_ptr<KSCoordinatedPresenting>& c,
                                        bool finished) {
        // The same check between the way out and the way back: the hint returns by itself while
        // the state is still Tapped, or when its controller is no longer the active one.
        if (self.activeController() == c && !(finished && self._gestureState == State::Tapped))
            return;
        self.setGestureState(State::EndingTap);
        const std::uint64_t edge = self._activeHintEdge;
        const Point p0 =
            self._edgePoint(self._tapGesture ? self._tapGesture->locationInView(self._lockScreenView) : Point{}, edge);
        self._animateControllerToPoint(back, TKViewAnimationOptionBeginFromCurrentState, c, p0,
                                       [endBack, p0, edge](KSLockScreenHintManager& manager,
                                                           const std::shared_ptr<KSCoordinatedPresenting>& c2,
                                                           bool done) { endBack(manager, c2, p0, edge, done); });
    };
    // Three linked steps: out to the hint point, back to the edge, then the end of the transition.
    // Abort is true, so a tap takes over a hint that is still moving.
    _presentForTapOrPress(
        _tapGesture,
        [weakSelf, out, wasTransitioning, goBack, controller = std::weak_ptr(controller)](const Point& q) {
            const auto self = weakSelf.lock();
            const auto c = controller.lock();
            if (self && c)
                self->_animateControllerToPoint(out, wasTransitioning ? TKViewAnimationOptionBeginFromCurrentState : 0,
                                                c, q, goBack);
        },
        true);
}

void KSLockScreenHintManager::_handlePress(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // The state on entry decides what follows; the branches change _gestureState and still use the
    // old value.
    const State s = _gestureState;
    const auto controller = activeController();
    const bool pressing = stateIn(s, {State::Pressing, State::Pressed, State::EndingPress});
    switch (recognizer->state()) {
    case TKGestureRecognizerState::Began:
        KSLogLockScreenHint().debug("%s: state=TKGestureRecognizerStateBegan", __func__);
        // A press without a delay gets here right at touch down, so the hint waits for the rest of
        // the tap period. With a period of 0.1 s and 0.03 s gone, the timer is set for 0.07 s.
        if (_hasTapPeriodElapsed()) {
            setGestureState(State::Pressing);
            _cancelGuestGesturesExceptForController(controller.get());
            _showPressHint(s != State::None);
        } else {
            const double elapsed =
                _initialTouchTimeStamp ? Date::now().timeIntervalSinceDate(*_initialTouchTimeStamp) : 0;
            _scheduleTapPeriodElapsed(std::max(kTapPeriod - elapsed, 0.0));
        }
        break;
    case TKGestureRecognizerState::Changed:
        KSLogLockScreenHint().debug("%s: state=TKGestureRecognizerStateChanged", __func__);
        // A finger that moves after the period can get here before the timer fires; the timer is
        // cancelled so that the hint is not started twice.
        if (s == State::None && _hasTapPeriodElapsed()) {
            _cancelTapPeriodElapsed();
            setGestureState(State::Pressing);
            _cancelGuestGesturesExceptForController(controller.get());
            _showPressHint(false);
        }
        break;
    case TKGestureRecognizerState::Ended:
        KSLogLockScreenHint().debug("%s: state=TKGestureRecognizerStateEnded", __func__);
        if (s == State::Pressing) {
            const auto tap = _tapGestureForActiveController();
            const bool tapPossible = tap && tap->isEnabled() &&
                                     platformState(*tap) <= static_cast<std::int64_t>(TKGestureRecognizerState::Changed);
            // A tap recognizer at or below Changed has not finished yet and can still succeed.
            // Dropping the time stamp keeps _handleTap from turning it down as too late.
            if (!_hasTapPeriodElapsed() && tapPossible) {
                _initialTouchTimeStamp.reset();
            } else {
                KSLogLockScreenHint().debug(
                    "Tap gesture not possible (state=%ld), disabled (enabled=%@), or period has elapsed (%@).",
                    tap ? platformState(*tap) : 0, yesNo(tap && tap->isEnabled()), yesNo(_hasTapPeriodElapsed()));
            }
        }
        if (pressing) {
            setGestureState(State::EndingPress);
            // In Pressing the hint is still on its way out and has to be stopped first; in Pressed
            // it is at rest.
            _dismissForPress(controller, s == State::Pressing);
        }
        break;
    default:
        KSLogLockScreenHint().debug("%s: state=%ld", __func__, platformState(*recognizer));
        _cancelTapPeriodElapsed();
        if (pressing) {
            // The state is set before the pan is reset and the dismissal begins, so that the
            // completion in _dismissForPress recognizes its own sequence.
            setGestureState(State::CancellingPress);
            _resetGesture(_panGesture);
            _dismissForPress(controller, s == State::Pressing);
        } else {
            // No press hint is running, but the gate may have replaced a controller that still had
            // one; that controller is sent back here.
            const auto previous = previousActiveController();
            if (previous && previous != controller)
                _dismissForPress(previous, false);
        }
        break;
    }
}

void KSLockScreenHintManager::_tapPeriodElapsed() {
    // The tap is dropped first, as the touch is now a press. Then _handlePress is run again with
    // the recognizer's current state; with the period over, its Began or Changed branch shows the
    // hint.
    _resetGesture(_tapGestureForActiveController());
    if (_longPressGesture)
        _handlePress(_longPressGesture);
}

void KSLockScreenHintManager::_showPressHint(bool fromCurrentState) {
    const std::weak_ptr<KSLockScreenHintManager> weakSelf = sharedFromThis<KSLockScreenHintManager>();
    const std::weak_ptr<KSCoordinatedPresenting> weakController = activeController();
    _presentForTapOrPress(
        _longPressGesture,
        [weakSelf, weakController, fromCurrentState](const Point& q) {
            const auto self = weakSelf.lock();
            const auto c = weakController.lock();
            if (!self || !c)
                return;
            auto spring = std::make_shared<TKSpringAnimation>();
            // With these values critical damping would be 2 * sqrt(350), about 37.4. A damping of
            // 20 is about 0.53 of that, so the hint swings a little past its point before it
            // settles.
            spring->setMass(1);
            spring->setStiffness(350);
            spring->setDamping(20);
            self->_animateControllerToPoint(
                spring, fromCurrentState ? TKViewAnimationOptionBeginFromCurrentState : 0, c, q,
                [](KSLockScreenHintManager& manager, const std::shared_ptr<KSCoordinatedPresenting>&, bool) {
                    // A release, pan or tap during the animation has already changed the state,
                    // and must not be set back to Pressed.
                    if (manager._gestureState != State::Pressing)
                        return;
                    manager.setGestureState(State::Pressed);
                    // The hint stands fully out, so lifting the finger now ends a press; the tap
                    // is reset so that it does not fire as well.
                    manager._resetGesture(manager._tapGesture);
                });
        },
        false);
}

void KSLockScreenHintManager::_dismissForPress(const std::shared_ptr<KSCoordinatedPresenting>& controller, bool abort) {
    // Without a controller there is nothing to animate, and so no completion that would reset the
    // sequence; it is done at once.
    if (!controller) {
        _resetAndReenable();
        return;
    }
    if (abort)
        controller->abortAnimatedTransition();
    // Asked of the controller itself and not read from the cached edge, since this may be the
    // previous controller with an edge of its own.
    const std::uint64_t edge = controller->hintEdge();
    const Point p = _edgePoint(_longPressGesture ? _longPressGesture->locationInView(_lockScreenView) : Point{}, edge);
    constexpr TKViewAnimationOptions kOptions =
        TKViewAnimationOptionAllowUserInteraction | TKViewAnimationOptionBeginFromCurrentState;
    _animateControllerToPoint(
        TKViewAnimation::basicPrototype(kPressDismissalDuration, kOptions), kOptions, controller, p,
        [p, edge](KSLockScreenHintManager& manager, const std::shared_ptr<KSCoordinatedPresenting>& c, bool finished) {
            const bool active = manager.activeController() == c;
            // For the active controller, an animation cut short or a state that has left the press
            // means that another gesture took over, so the transition is left to it.
            if (active && (!finished || !stateIn(manager._gestureState, {State::EndingPress, State::CancellingPress})))
                return;
            c->endTransitionWithVelocityWasCancelledCompletion(_returnVelocity(p, edge), false, nullptr);
            // When another controller has become active meanwhile, this one's transition ends but
            // the newer sequence keeps its state.
            if (active)
                manager._resetAndReenable();
        });
}

Point KSLockScreenHintManager::_clampedPanLocation(const Point& location) const {
    const auto controller = activeController();
    if (!controller || !_lockScreenView)
        return location;
    // Keeps the controller at least as far out as its hint while the finger is near the edge. In a
    // view 568 high with a displacement of -30 at the bottom, y is held to 538 or less, so a
    // finger at 560 counts as 538 and one at 400 is unchanged. At the top, a displacement of 30
    // holds y to 30 or more.
    const double d = controller->hintDisplacement();
    const Size size = _lockScreenView->bounds().size;
    Point point = location;
    switch (_activeHintEdge ? _activeHintEdge : controller->hintEdge()) {
    case kEdgeBottom:
        point.y = std::min(point.y, size.height + d);
        break;
    case kEdgeLeft:
        point.x = std::max(point.x, d);
        break;
    case kEdgeTop:
        point.y = std::max(point.y, d);
        break;
    default:
        point.x = std::min(point.x, size.width + d);
        break;
    }
    return point;
}

void KSLockScreenHintManager::_handlePan(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_guestGestureActive)
        return;
    const State s = _gestureState;
    const auto controller = activeController();
    const auto pan = std::dynamic_pointer_cast<TKPanGestureRecognizer>(recognizer);
    const bool changedController = previousActiveController() && previousActiveController() != controller;
    switch (recognizer->state()) {
    case TKGestureRecognizerState::Began:
        // Begins at once from the idle state alone. A pan that takes over from a tap or press is
        // picked up in the Changed branch, which knows how to stop the running hint.
        if (s != State::None)
            break;
        setGestureState(State::Panning);
        _updateGrabbersForController(controller);
        // Off for the rest of the pan; _resetAndReenable switches it on again at the end.
        _setLocalGestureEnabled(_longPressGesture, false);
        _cancelGuestGesturesExceptForController(controller.get());
        if (controller)
            controller->beginPresentationWithTouchLocationPresentationBegunHandler(
                recognizer->locationInView(_lockScreenView), nullptr);
        break;
    case TKGestureRecognizerState::Changed:
        setGestureState(State::Panning);
        _updateGrabbersForController(controller);
        _resetGesture(_tapGesture);
        _resetGesture(_longPressGesture);
        _cancelGuestGesturesExceptForController(controller.get());
        if (!controller)
            break;
        // Taking over from a hint of the same controller stops that animation, so that the finger
        // and the animation do not both set its position.
        if (stateIn(s, {State::Tapped, State::EndingTap, State::Pressing, State::Pressed, State::EndingPress}) &&
            !changedController)
            controller->abortAnimatedTransition();
        // A new presentation is begun when the tap hint was already going back or another
        // controller took over. From Pressed with the same controller the running transition is
        // simply continued. The changed controller stays remembered through the pan, so the test
        // for Panning keeps this from starting again with each move.
        if (s != State::Panning && s != State::EndingPan && (s == State::EndingTap || changedController))
            controller->beginPresentationWithTouchLocationPresentationBegunHandler(
                recognizer->locationInView(_lockScreenView), nullptr);
        controller->updateTransitionWithTouchLocationVelocity(
            _clampedPanLocation(recognizer->locationInView(_lockScreenView)),
            pan ? pan->velocityInView(_lockScreenView) : Point{});
        break;
    default: {
        // Anything but a normal end is passed on as a cancelled transition, together with the
        // finger's last velocity.
        const bool ended = recognizer->state() == TKGestureRecognizerState::Ended;
        setGestureState(ended ? State::EndingPan : State::CancellingPan);
        if (stateIn(s, {State::Panning, State::EndingPan, State::CancellingPan})) {
            _updateGrabbersForController(controller);
            _resetGesture(_tapGesture);
            _resetGesture(_longPressGesture);
            _cancelGuestGesturesExceptForController(controller.get());
        }
        if (!controller) {
            _resetAndReenable();
            break;
        }
        const std::weak_ptr<KSLockScreenHintManager> weakSelf = sharedFromThis<KSLockScreenHintManager>();
        const std::weak_ptr<KSCoordinatedPresenting> weakController = controller;
        controller->endTransitionWithVelocityWasCancelledCompletion(
            pan ? pan->velocityInView(_lockScreenView) : Point{}, !ended, [weakSelf, weakController](bool) {
                const auto self = weakSelf.lock();
                const auto c = weakController.lock();
                // The completion can come after another controller has taken over; resetting then
                // would wipe out the newer sequence.
                if (self && c && self->activeController() == c)
                    self->_resetAndReenable();
            });
        break;
    }
    }
}

void KSLockScreenHintManager::_resetGestureSequence() {
    KSLogLockScreenHint().debug("%s: Resetting gesture sequence", __func__);
    // The timer goes first, or it could fire later and run the press handler against a cleared
    // sequence.
    _cancelTapPeriodElapsed();
    setGestureState(State::None);
    // Cleared directly, without switching the local recognizers on; _resetAndReenable does that
    // next. When the view is being cleared, the recognizers are about to be removed and need no
    // switching on.
    _guestGestureActive = false;
    _previousActiveController.reset();
    _activeController.reset();
    _activeHintEdge = 0;
    _initialTouchTimeStamp.reset();
    _initialPanLocationInViewSpace = kNoPanLocation;
    _didEvaluatePressDelay = false;
}

void KSLockScreenHintManager::_resetAndReenable() {
    // Reset comes before re-enabling, so that a recognizer that comes back on meets the idle
    // state, with no active controller and no remembered touch.
    _resetGestureSequence();
    _reenableAllGestures();
}
