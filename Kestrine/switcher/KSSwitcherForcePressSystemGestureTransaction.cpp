/*
 * Runs the firm-press gesture into the app switcher, from the first touch to the last layout pass.
 * While the finger is down, its force and position become transition parameters for the
 * presentation controller. Letting go, a cancel or a full press leads to
 * _endInteractionWithParametersVelocity, which chooses between staying in the switcher, going on
 * to the next item and going back. When requiresAdditionalAnimation holds, a dismissal controller
 * and a second layout pass follow. The scene-layout transaction hands in completions, which are
 * held until the matching animation is done.
 */
#include "switcher/KSSwitcherForcePressSystemGestureTransaction.h"

#include "applications/KSSnapshotImageUtilities.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSStateDescriptions.h"
#include "base/KSWindowHost.h"
#include "car/KSCorvidScreenManager.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSSwitcherForcePressSystemGestureRecognizer.h"
#include "switcher/KSUIDismissSwitcherAnimationController.h"
#include "switcher/KSUIPresentSwitcherAnimationController.h"
#include "alerts/KSAlert.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "alerts/KSAlertManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "analytics/AnalyticsCounters.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWMutableSpringAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKHapticEngine.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayoutDirection.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

// The scene-layout pass neither waits for nor synchronises with the scene updates.
constexpr std::uint64_t kLayoutOptions = KSSceneLayoutWorkspaceTransaction::kOptionNotSynchronized |
                                         KSSceneLayoutWorkspaceTransaction::kOptionDoesNotWaitForSceneUpdates;
// The dismissal spring's epsilon when the gesture goes back where it came from.
constexpr double kCancelDismissalEpsilon = 0.01;
constexpr double kBumpDimming = 0.1;
// Beginning from the current state lets a new animation take over where a running one stands, so a
// crossing or a release in mid-animation does not make the card jump.
constexpr TKViewAnimationOptions kInteractiveAnimationOptions =
    TKViewAnimationOptionAllowUserInteraction | TKViewAnimationOptionBeginFromCurrentState;

std::shared_ptr<KSAppSwitcherSettings> switcherSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
}

// Works in single precision, so the results carry about seven digits and should be compared with a
// tolerance.
float singleSqrt(double value) {
    return std::sqrt(static_cast<float>(value));
}

bool reduceMotionEnabled() {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    return accessibility && accessibility->isReduceMotionEnabled();
}

// The initial velocity is a fraction of the whole distance per second, which is why callers divide
// points by the width of the screen.
std::shared_ptr<SWUIAnimationFactory> springFactory(double mass, double stiffness, double damping, double epsilon,
                                                    double initialVelocity) {
    auto settings = std::make_shared<SWMutableSpringAnimationSettings>(mass, stiffness, damping, epsilon);
    settings->setInitialVelocity(initialVelocity);
    return SWUIAnimationFactory::factoryWithSettings(settings);
}

void setCounter(const std::string& key) {
    AnalyticsCounters::sharedInstance()->setValueForScalarKey(key, 1);
}

} // namespace

KSSwitcherForcePressSystemGestureTransaction::KSSwitcherForcePressSystemGestureTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSSystemGestureWorkspaceTransaction(std::move(request)), _switcherSettings(switcherSettings()) {
    const auto& context = transitionRequest()->applicationContext();
    const auto previous =
        context ? std::dynamic_pointer_cast<KSMainDisplayLayoutState>(context->previousLayoutState()) : nullptr;
    // The switcher learns which layout and alert it is entered from before any animation exists.
    // The layout is null when the request has no application context or its previous state is of
    // another type.
    KSShellServices::current().switcher().mainSwitcherViewController()->_setPreviousLayoutStateWithTopAlert(
        previous, KSAlert::fromWorkspace(KSWorkspaceActiveAlert()));
    // Starts as a floor under the finger's position; _noteInteractionProgress lowers it to 0 once
    // the finger has really passed the minimum.
    _minNormalizedTranslation = _switcherSettings->minTranslation();
}

KSSwitcherForcePressSystemGestureTransaction::~KSSwitcherForcePressSystemGestureTransaction() {
    // Covers a transaction that goes away without finishing. After a normal finish the lock is
    // already released and the call returns early.
    _setOrientationLocked(false);
}

void KSSwitcherForcePressSystemGestureTransaction::_setOrientationLocked(bool locked) {
    // Acting only on a change pairs each lock with one release under the same reason.
    if (_orientationLocked == locked)
        return;
    _orientationLocked = locked;
    if (const auto manager = KSShellServices::current().backlight().orientationLockManagerIfExists())
        manager->setLockOverrideEnabledForReason(locked, std::string(kOrientationLockReason));
    if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists())
        ui->setAllowIconRotationForReason(!locked, std::string(kOrientationLockReason));
}

// --- Beginning

void KSSwitcherForcePressSystemGestureTransaction::_begin() {
    // This milestone is held for as long as the gesture is undecided; _finishWithCompletionType
    // removes it.
    addMilestone(std::string(kFinishedTrackingGestureMilestone));
    _setOrientationLocked(true);
    _sceneLayoutTransaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(transitionRequest());
    // The delegate and options are set before the child is added and the base class begins, so the
    // first layout callback already finds them.
    _sceneLayoutTransaction->setDelegate(std::static_pointer_cast<KSSceneLayoutWorkspaceTransactionDelegate>(
        sharedFromThis<KSSwitcherForcePressSystemGestureTransaction>()));
    _sceneLayoutTransaction->setOptions(kLayoutOptions);
    addChildTransaction(_sceneLayoutTransaction);
    KSSystemGestureWorkspaceTransaction::_begin();
}

void KSSwitcherForcePressSystemGestureTransaction::_setupAnimation() {
    _presentAnimationController = std::make_shared<KSUIPresentSwitcherAnimationController>(transitionRequest(), true);
    // The controller is observed here but not started until _beginAnimation adds it as a child, so
    // its finish cannot be missed.
    _presentAnimationController->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
        sharedFromThis<KSSwitcherForcePressSystemGestureTransaction>()));
}

void KSSwitcherForcePressSystemGestureTransaction::_beginAnimation() {
    addChildTransaction(_presentAnimationController);
}

// --- The finger

void KSSwitcherForcePressSystemGestureTransaction::systemGestureStateChanged(TKGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    KSLogSystemGestureAppSwitcher().info(
        "KSSwitcherForcePressSystemGestureTransaction: gesture: %p state: %{public}@",
        static_cast<const void*>(&recognizer), KSGestureRecognizerStateDescription(state).value_or("unknown"));
    // Once the press has gone through, the outcome is settled, and the finger's later moves, its
    // lifting or a cancel must not end the interaction a second time.
    if (_didPop)
        return;
    switch (state) {
    case TKGestureRecognizerState::Began: {
        _didAnimateToInitialPosition = false;
        if (_switcherSettings->playInitialHaptic())
            TKHapticEngine::sharedInstance()->playPattern(std::string(kInitialFeedbackPattern));
        // Without canPop no progress object is attached, and position and speed alone decide the
        // outcome. A recognizer of another type leaves the object without any force readings.
        if (_switcherSettings->canPop()) {
            _forceObserver = std::make_shared<TKInteractionProgress>();
            _forceObserver->addProgressObserver(std::static_pointer_cast<TKInteractionProgressObserver>(
                sharedFromThis<KSSwitcherForcePressSystemGestureTransaction>()));
            if (auto* press = dynamic_cast<KSSwitcherForcePressSystemGestureRecognizer*>(&recognizer))
                press->setForceProgress(_forceObserver);
        }
        break;
    }
    case TKGestureRecognizerState::Changed:
        _updateInteractionProgressWithGesture(recognizer);
        break;
    case TKGestureRecognizerState::Ended:
        _endInteractionWithGesture(recognizer);
        break;
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        _cancelInteractionWithGesture();
        break;
    default:
        break;
    }
}

KSSwitcherForcePressSystemGestureTransaction::Position
KSSwitcherForcePressSystemGestureTransaction::_positionOfGesture(TKGestureRecognizer& gesture) const {
    Position position;
    const auto& layout = layoutController();
    const auto view = layout ? layout->view() : nullptr;
    if (!view)
        return position;
    position.width = view->bounds().width();
    position.x = gesture.locationInView(view).x;
    // Each mirroring flips x across the width: 300 of 375 becomes 75. When both conditions hold,
    // the second flip brings x back to 300 and mirrored back to where it started.
    if (TKApplicationUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft) {
        position.x = position.width - position.x;
        position.mirrored = !position.mirrored;
    }
    const auto& host = KSShellServices::current().base().windowHost();
    if (host && host->activeInterfaceOrientation() == TKInterfaceOrientation::PortraitUpsideDown) {
        position.x = position.width - position.x;
        position.mirrored = !position.mirrored;
    }
    return position;
}

double KSSwitcherForcePressSystemGestureTransaction::_commitLine() const {
    const double line = _switcherSettings->commitToNextAppTranslation();
    // A setting of 0 counts as unset and becomes 0.8, which also keeps progressForForce from
    // dividing by 0.
    return line == 0 ? 0.8 : line;
}

double KSSwitcherForcePressSystemGestureTransaction::progressForPosition(double x, double width) const {
    const double p = _switcherSettings->translateProgress();
    // For widths of 2 or more this keeps t between 1 and width - 1, so neither t nor width - t is
    // 0 as a divisor below.
    const double t = std::min(std::max(width * _commitLine(), 1.0), width - 1);
    double floor = 0;
    double progress = 0;
    if (x < t) {
        floor = p * singleSqrt(width * _minNormalizedTranslation / t);
        progress = p * singleSqrt(std::max(x, 0.0) / t);
    } else {
        progress = p * singleSqrt(std::max(1 - (x - t) / (width - t), 0.0));
    }
    return std::min(std::max(floor, progress), 1.0);
}

double KSSwitcherForcePressSystemGestureTransaction::progressForForce(double percentComplete) const {
    // Full force gives the same value as the floor in progressForPosition, so the card does not
    // jump when the finger takes over from the force. With a minimum of 0.2, a line of 0.8 and a
    // translateProgress of 0.5, full force gives sqrt(0.25) * 0.5 = 0.25 and half force 0.125.
    const double progress = percentComplete * singleSqrt(_minNormalizedTranslation / _commitLine()) *
                            _switcherSettings->translateProgress();
    return std::min(std::max(progress, 0.0), 1.0);
}

void KSSwitcherForcePressSystemGestureTransaction::_noteInteractionProgress(TKGestureRecognizer* gesture) {
    const double p = _switcherSettings->translateProgress();
    double raw = 0;
    double normalized = 0;
    Position position;
    if (gesture) {
        position = _positionOfGesture(*gesture);
        raw = position.width > 0 ? position.x / position.width : 0;
        // After the finger has truly passed the minimum the floor is dropped, so moving back
        // towards the edge can take the card all the way down again.
        if (_didAnimateToInitialPosition && raw > _switcherSettings->minTranslation())
            _minNormalizedTranslation = 0;
        normalized = std::min(std::max(_minNormalizedTranslation, raw), 1.0);
        _currentTransitionParameters.progress = progressForPosition(position.x, position.width);
    } else {
        _currentTransitionParameters.progress = progressForForce(_forceObserver ? _forceObserver->percentComplete() : 0);
    }
    // Stretches the progress from the range 0 to p onto 0 to 1: progress 0.25 with p 0.5 gives
    // 0.5. With p at 0 there is nothing to divide by and the value is 1.
    _currentTransitionParameters.cornerRadiusProgress = p > 0 ? std::min(_currentTransitionParameters.progress / p, 1.0) : 1;

    _currentVelocity = Point{};
    if (auto* pan = gesture ? dynamic_cast<TKPanGestureRecognizer*>(gesture) : nullptr) {
        _currentVelocity = pan->velocityInView(nullptr);
        // The speed is turned like the position, so that a positive x means moving away from the
        // starting edge in mirrored layouts too. A gesture that is not a pan leaves the speed at
        // 0.
        if (position.mirrored)
            _currentVelocity.x = -_currentVelocity.x;
    }
    if (gesture && _presentAnimationController && _presentAnimationController->canTransitionWithTranslation()) {
        // Decided anew at each update: beyond maxPopTranslation the finger moves the card and
        // force updates are ignored, and moving back below it lets the force take over again.
        _isPanning = raw > _switcherSettings->maxPopTranslation();
        if (_isPanning) {
            _currentTransitionParameters.initialItemTranslation = normalized;
            return;
        }
    } else {
        _isPanning = false;
    }
    // While force drives the progress and the finger is not panning, the translation keeps its
    // last value, though the progress has been updated.
    if (!_switcherSettings->forceDrivesInitialProgress())
        _currentTransitionParameters.initialItemTranslation = normalized;
}

void KSSwitcherForcePressSystemGestureTransaction::_updateInteractionProgressWithGesture(TKGestureRecognizer& gesture) {
    _noteInteractionProgress(&gesture);
    KSLogSystemGestureAppSwitcher().debug("Gesture changed percentage: %f", _currentTransitionParameters.progress);
    // When force drives and the finger is not panning, the position is noted but not applied;
    // interactionProgressDidUpdate moves the card instead.
    if (_isPanning || !_switcherSettings->forceDrivesInitialProgress())
        _updateInteractionParameters(_currentTransitionParameters);
}

void KSSwitcherForcePressSystemGestureTransaction::interactionProgressDidUpdate(TKInteractionProgress& progress) {
    // Drops updates from an observer that is no longer current, keeps the force from competing
    // with a pan, and lets the press go through just once.
    if (&progress != _forceObserver.get() || _isPanning || _didPop)
        return;
    if (progress.percentComplete() < 1) {
        if (_switcherSettings->forceDrivesInitialProgress()) {
            _noteInteractionProgress(nullptr);
            _updateInteractionParameters(_currentTransitionParameters);
        }
        return;
    }
    // Has to be set before the interaction ends, because _endInteractionWithParametersVelocity
    // reads it to commit without looking at distance or speed.
    _didPop = true;
    _noteInteractionProgress(nullptr);
    _endInteractionWithParametersVelocity(KSSwitcherTransitionParameters{1, 1, 0, 0}, Point{});
    if (_switcherSettings->playCommitHaptic())
        TKHapticEngine::sharedInstance()->playPattern(std::string(kCommitFeedbackPattern));
    // Comes last, and progress must not be used after it: the teardown gives up this transaction's
    // reference and the recognizer's to the very object that is calling.
    _tearDownForceObserver();
}

void KSSwitcherForcePressSystemGestureTransaction::_updateInteractionParameters(KSSwitcherTransitionParameters parameters) {
    if (!_presentAnimationController)
        return;
    // A controller that cannot move by translation gets 0, which is then also the value compared
    // with the commit line below.
    if (!_presentAnimationController->canTransitionWithTranslation())
        parameters.initialItemTranslation = 0;
    // The first update that follows the finger is animated, because the card has to catch up with
    // a finger that is already some way in. Later updates are set directly. While force drives the
    // progress there is no such gap, so those updates count as tracking from the start.
    const bool tracking = (!_isPanning && _switcherSettings->forceDrivesInitialProgress()) || _didAnimateToInitialPosition;
    const auto controller = _presentAnimationController;
    if (!tracking) {
        _didAnimateToInitialPosition = true;
        const std::weak_ptr<KSSwitcherForcePressSystemGestureTransaction> weakSelf =
            sharedFromThis<KSSwitcherForcePressSystemGestureTransaction>();
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            TKAnimation::kDefaultDuration, 0, TKViewAnimationOptionAllowUserInteraction,
            [controller, parameters] { controller->setTransitionParameters(parameters); },
            [weakSelf](bool) {
                // _endInteractionWithParametersVelocity accepts this flag in place of a
                // translation beyond the minimum. The weak reference keeps a pending animation
                // from holding the transaction alive.
                if (const auto self = weakSelf.lock())
                    self->_didFinishAnimatingToInitialPosition = true;
            });
        return;
    }
    const bool beyond = parameters.initialItemTranslation > _switcherSettings->commitToNextAppTranslation();
    // Mirrors the setting around 1: a scale of 1.05 gives 0.95, so progress 0.5 becomes 0.475
    // beyond the line.
    const double popScale = 2 - _switcherSettings->nextAppPopScale();
    KSSwitcherTransitionParameters applied = parameters;
    if (beyond) {
        applied.progress *= popScale;
        applied.dimming = kBumpDimming;
    } else {
        applied.dimming = 0;
    }
    // As long as the finger stays on one side of the line, values are applied at once so that the
    // card keeps up with it.
    if (_didBump == beyond) {
        controller->setTransitionParameters(applied);
        return;
    }
    // Crossing the line swells or settles the card with an animation.
    _didBump = beyond;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        TKAnimation::kDefaultDuration, 0, kInteractiveAnimationOptions,
        [controller, applied] { controller->setTransitionParameters(applied); }, nullptr);
}

// --- Letting go

void KSSwitcherForcePressSystemGestureTransaction::_tearDownForceObserver() {
    if (!_forceObserver)
        return;
    _forceObserver->removeProgressObserver(std::static_pointer_cast<TKInteractionProgressObserver>(
        sharedFromThis<KSSwitcherForcePressSystemGestureTransaction>()));
    // The recognizer has a reference of its own and would go on feeding force into the old object.
    if (auto* press = dynamic_cast<KSSwitcherForcePressSystemGestureRecognizer*>(gestureRecognizer().get()))
        press->setForceProgress(nullptr);
    _forceObserver = nullptr;
}

void KSSwitcherForcePressSystemGestureTransaction::_endInteractionWithGesture(TKGestureRecognizer& gesture) {
    // The force is cut off before the last position is noted, so a late force update cannot
    // replace the parameters the outcome is judged by.
    _tearDownForceObserver();
    _noteInteractionProgress(&gesture);
    _endInteractionWithParametersVelocity(_currentTransitionParameters, _currentVelocity);
}

void KSSwitcherForcePressSystemGestureTransaction::_cancelInteractionWithGesture() {
    _tearDownForceObserver();
    // With zero translation and speed the projected end is 0, which does not pass a minimum of 0
    // or more, so the gesture goes back where it came from.
    _endInteractionWithParametersVelocity(KSSwitcherTransitionParameters{0, 0, 0, 0}, Point{});
}

void KSSwitcherForcePressSystemGestureTransaction::_endInteractionWithParametersVelocity(
    const KSSwitcherTransitionParameters& parameters, const Point& velocity) {
    const auto& layout = layoutController();
    const auto view = layout ? layout->view() : nullptr;
    const Rect frame = view ? view->convertRectToView(view->bounds(), nullptr) : Rect{};
    const double width = frame.width();
    const double t = parameters.initialItemTranslation;
    _currentVelocity = velocity;

    const double sign = velocity.x > 0 ? 1 : -1;
    const float speed = static_cast<float>(velocity.x);
    // This is the stopping distance v * v / (2 * a), with the sign put back because squaring loses
    // it, divided by the screen's scale. If the deceleration were 1000, a speed of 800 at scale 2
    // would give 640000 / 2000 / 2 = 160.
    double throwDistance = sign * static_cast<double>(speed * speed) / (2 * kThrowDeceleration) /
                           TKScreen::mainScreen()->scale();
    const double additional = _switcherSettings->additionalThrowDisplacement();
    // Shortens throws away from the edge, but not below 0: with width 400 and a setting of 0.25, a
    // throw of 160 becomes 60. Throws back towards the edge keep their full length.
    if (velocity.x > 0 && additional > 0)
        throwDistance = std::max(throwDistance - width * additional, 0.0);

    bool beyondEdge = false;
    bool passed = true;
    if (!_didPop) {
        // Where the finger would come to rest: translation 0.3 of a width of 400 plus a throw of
        // 60 gives 180. With a frame starting at 0 and a minimum of 0.1 that passes the line at 40
        // but not the far edge at 400.
        const double projected = t * width + throwDistance;
        beyondEdge = projected > frame.maxX();
        passed = projected > frame.minX() + width * _switcherSettings->minTranslation();
    }
    // A throw that passes the line is not enough by itself. The card must also have finished its
    // first animation, or the finger must have moved beyond the minimum, so a quick flick right at
    // the start goes back.
    _didCommitToSwitcher =
        _didPop || (passed && (_didFinishAnimatingToInitialPosition || t > _switcherSettings->minTranslation()));
    // Both alternatives require _didCommitToSwitcher, so the next item is never chosen without it.
    // That leaves three outcomes, one for each counter below.
    _didCommitToNextDisplayItem = (beyondEdge && _didCommitToSwitcher) ||
                                  (_didCommitToSwitcher && t >= _switcherSettings->commitToNextAppTranslation());

    if (_didCommitToSwitcher && _didCommitToNextDisplayItem) {
        setCounter("com.orvane.kestrine.multitasking.systemgesture.SphelShowSwitcher.completion.previousapp");
    } else if (_didCommitToSwitcher) {
        setCounter("com.orvane.kestrine.multitasking.systemgesture.SphelShowSwitcher.completion.appswitcher");
    } else if (!_didCommitToNextDisplayItem) {
        setCounter("com.orvane.kestrine.multitasking.systemgesture.SphelShowSwitcher.cancelled");
    }

    // Has to come before _beginDismissal, which builds its controller from transitionRequest() and
    // needs the application context that may be replaced here.
    if (requiresAdditionalAnimation())
        _makeDismissTransitionRequest();
    // When going on to the next item, this call is made inside the animation block of
    // _beginDismissal instead.
    if (!_didCommitToNextDisplayItem && _presentAnimationController)
        _presentAnimationController->endInteractionWithCommitment(_didCommitToSwitcher);

    const bool staying = _didCommitToSwitcher && !_didCommitToNextDisplayItem;
    // The first three targets are 1, 1, 0 for staying, 0, 0, 1 for the next item and 0, 0, 0 for
    // going back. The dimming stays as the finger left it.
    _currentTransitionParameters = KSSwitcherTransitionParameters{
        staying ? 1.0 : 0.0, staying ? 1.0 : 0.0, _didCommitToNextDisplayItem ? 1.0 : 0.0, parameters.dimming};

    if (requiresAdditionalAnimation()) {
        // A dismissal runs its spring whatever the motion setting; reduced motion is asked about
        // only when the presentation finishes by itself.
        _beginDismissal();
    } else if (reduceMotionEnabled()) {
        _crossfadeToParameters(_currentTransitionParameters);
    } else if (const auto controller = _presentAnimationController) {
        // The spring starts at the finger's speed in screen widths per second: 800 points a second
        // across 400 points gives 2. Without a width it starts at rest.
        const auto factory = springFactory(_switcherSettings->presentAnimationMass(),
                                           _switcherSettings->presentAnimationStiffness(),
                                           _switcherSettings->presentAnimationDamping(), 0,
                                           width > 0 ? std::abs(velocity.x / width) : 0);
        // Copied into locals so that the blocks keep this outcome and do not need the transaction
        // when they run.
        const auto target = _currentTransitionParameters;
        const bool success = _didCommitToSwitcher;
        SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
            factory, 0, kInteractiveAnimationOptions, [controller, target] { controller->setTransitionParameters(target); },
            [controller, success](bool) { controller->endTransitionWithSuccess(true, success, nullptr); });
    }
}

void KSSwitcherForcePressSystemGestureTransaction::_makeDismissTransitionRequest() {
    const auto switcher = KSShellServices::current().switcher().mainSwitcherViewController();
    if (_didCommitToNextDisplayItem) {
        const auto& content = switcher->contentViewController();
        // Without a next item the switcher keeps the item it was already going to return to.
        if (auto next = content ? content->nextDisplayItem() : nullptr)
            switcher->setReturnToDisplayItem(std::move(next));
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    auto request = workspace->createRequestWithOptions(0);
    switcher->_configureRequestForDismissalWithEventLabel(request, std::string(kDismissEventLabel));
    // An alert cannot serve as the application context, so a request for one leaves the running
    // request alone; the end of the first layout pass deals with it.
    if (!request->alertContext())
        transitionRequest()->setApplicationContext(request->applicationContext());
    // Kept until the first layout pass ends, where its presence means that a second pass has to
    // follow.
    _dismissTransitionRequest = std::move(request);
}

void KSSwitcherForcePressSystemGestureTransaction::_beginDismissal() {
    _dismissAnimationController =
        std::make_shared<KSUIDismissSwitcherAnimationController>(transitionRequest(), nullptr, true);
    // Observed before it is added as a child, so its finish reaches
    // animationControllerDidFinishAnimation even if it comes at once.
    _dismissAnimationController->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
        sharedFromThis<KSSwitcherForcePressSystemGestureTransaction>()));
    addChildTransaction(_dismissAnimationController);

    const auto& layout = layoutController();
    const double width = layout && layout->view() ? layout->view()->bounds().width() : 0;
    const auto factory = springFactory(
        _switcherSettings->dismissAnimationMass(), _switcherSettings->dismissAnimationStiffness(),
        _switcherSettings->dismissAnimationDamping(),
        _didCommitToNextDisplayItem ? _switcherSettings->dismissAnimationEpsilon() : kCancelDismissalEpsilon,
        width > 0 ? std::abs(_currentVelocity.x / width) : 0);
    const auto present = _presentAnimationController;
    const auto dismiss = _dismissAnimationController;
    const auto target = _currentTransitionParameters;
    const bool toNext = _didCommitToNextDisplayItem;
    const std::weak_ptr<KSSwitcherForcePressSystemGestureTransaction> weakSelf =
        sharedFromThis<KSSwitcherForcePressSystemGestureTransaction>();
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        factory, 0, kInteractiveAnimationOptions,
        [present, dismiss, target, toNext] {
            // The presentation is closed before the dismissal gets its target, so control of the
            // card passes from one controller to the other within a single animation.
            if (toNext)
                present->endInteractionWithCommitment(false);
            present->endTransitionWithSuccess(false, false, nullptr);
            dismiss->setTransitionParameters(target);
        },
        [weakSelf, dismiss](bool) {
            // The layout into the switcher is completed before the dismissal is ended, since the
            // layout out of it depends on that. The later call from
            // animationControllerDidFinishAnimation then finds nothing left to run.
            if (const auto self = weakSelf.lock())
                self->_performPresentLayoutCompletion();
            dismiss->endTransitionWithSuccess(false, nullptr);
        });
}

void KSSwitcherForcePressSystemGestureTransaction::_crossfadeToParameters(const KSSwitcherTransitionParameters& parameters) {
    const auto& layout = layoutController();
    const auto view = layout ? layout->view() : nullptr;
    std::shared_ptr<TKImageView> picture;
    if (view) {
        // The picture has to be taken before the parameters change. It covers the view while the
        // controller jumps to its end state below, and then fades out; without a view the change
        // is a plain cut.
        picture = std::make_shared<TKImageView>(KSCreateScreenSnapshotImage());
        picture->setFrame(view->bounds());
        view->addSubview(picture);
    }
    if (const auto controller = _presentAnimationController) {
        controller->setTransitionParameters(parameters);
        controller->endTransitionWithSuccess(true, _didCommitToSwitcher, nullptr);
    }
    if (!picture)
        return;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        TKAnimation::kDefaultDuration, 0, TKViewAnimationOptionAllowUserInteraction, [picture] { picture->setAlpha(0); },
        [picture](bool) { picture->removeFromSuperview(); });
}

// --- The layout transitions

void KSSwitcherForcePressSystemGestureTransaction::_performPresentLayoutCompletion() {
    if (!_presentLayoutCompletion)
        return;
    auto completion = std::move(_presentLayoutCompletion);
    // Cleared before it is called, because the completion can lead back into this transaction and
    // must not be found pending. The flag set next tells
    // transactionPerformTransitionWithCompletion that any later request belongs to the dismissal.
    _presentLayoutCompletion = nullptr;
    _didPerformPresentLayoutCompletion = true;
    completion();
}

void KSSwitcherForcePressSystemGestureTransaction::_performDismissLayoutCompletion() {
    if (!_dismissLayoutCompletion)
        return;
    auto completion = std::move(_dismissLayoutCompletion);
    _dismissLayoutCompletion = nullptr;
    completion();
}

void KSSwitcherForcePressSystemGestureTransaction::transactionPerformTransitionWithCompletion(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Completion completion) {
    if (transaction != _sceneLayoutTransaction)
        return;
    // Both layout passes come from the same transaction, so they are told apart by state: the
    // first request is the way into the switcher, the second the way out, and a request made while
    // both places are taken is completed at once.
    if (!_presentLayoutCompletion && !_didPerformPresentLayoutCompletion) {
        // The layout into the switcher waits for the presentation.
        _presentLayoutCompletion = std::move(completion);
    } else if (!_dismissLayoutCompletion) {
        _dismissLayoutCompletion = std::move(completion);
        // If the dismissal finished animating before its layout asked,
        // animationControllerDidFinishAnimation has already run and will not release this
        // completion, so both are run here in order.
        if (_dismissAnimationController && _dismissAnimationController->isFinishedAnimating()) {
            _performPresentLayoutCompletion();
            _performDismissLayoutCompletion();
        }
    } else if (completion) {
        completion();
    }
}

void KSSwitcherForcePressSystemGestureTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    if (controller == _presentAnimationController) {
        // Under a dismissal the presentation stays alive until the dismissal is done.
        if (requiresAdditionalAnimation()) {
            _presentAnimationController->addMilestone(std::string(kKeepPresentationAnimationAliveMilestone));
        } else {
            _performPresentLayoutCompletion();
        }
    } else if (controller == _dismissAnimationController) {
        // The order matters: the layout into the switcher has to complete before the one that
        // leaves it.
        _performPresentLayoutCompletion();
        _performDismissLayoutCompletion();
        if (_presentAnimationController)
            _presentAnimationController->removeMilestone(std::string(kKeepPresentationAnimationAliveMilestone));
    }
}

void KSSwitcherForcePressSystemGestureTransaction::transactionDidEndLayoutTransitionWithContinuation(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) {
    const auto& ended = transaction->transitionContext();
    const auto primary = ended ? ended->entityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    const std::string identifier = primary ? primary->identifier().value_or("(null)") : std::string("(null)");
    Logger& log = KSLogSystemGestureAppSwitcher();
    // With a dismissal this method runs twice. The first time it finds the request and continues
    // with its context; the second time the request is gone and the transaction finishes. Without
    // a dismissal the first call already takes the finishing path.
    if (_dismissTransitionRequest) {
        log.info("Layout transition to %@ complete; pending continuation...", identifier);
        const auto request = std::move(_dismissTransitionRequest);
        // Cleared before the continuation runs, because that can lead back here and the second
        // pass would be taken for the first.
        _dismissTransitionRequest = nullptr;
        std::shared_ptr<KSWorkspaceApplicationTransitionContext> next;
        if (const auto& alert = request->alertContext()) {
            next = std::make_shared<KSWorkspaceApplicationTransitionContext>();
            // The way to an alert leads through the home screen: the layout goes there first, and
            // _alertToGoTo is brought up after the second pass.
            next->setEntityForLayoutRole(std::make_shared<KSWorkspaceHomeScreenEntity>(), KSLayoutRole::Primary);
            _alertToGoTo = alert->alertToActivate()
                               ? KSAlert::fromWorkspace(alert->alertToActivate()->alert())
                               : nullptr;
        } else {
            // _makeDismissTransitionRequest has already put the dismissal's context into the
            // running request.
            next = transitionRequest()->applicationContext();
        }
        continuation(next, 0);
        const auto corvid = KSShellServices::current().car().corvidScreenManagerIfExists();
        if (corvid && corvid->isCorvidActive() && _didCommitToNextDisplayItem) {
            const auto workspace = KSShellServices::current().workspace().mainWorkspace();
            workspace->executeTransitionRequest(workspace->createRequestWithOptions(0));
        }
        return;
    }
    log.info("Layout transition to %@ complete; ending it now.", identifier);
    continuation(nullptr, 0);
    const auto manager = KSWorkspaceMainAlertManager();
    const auto active = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
    if (_alertToGoTo) {
        // An alert that is already active is not activated again. With no alert to go to, the
        // active one is taken down, but only when an application has come up as primary.
        if (manager && _alertToGoTo != active)
            addChildTransaction(KSAlertChangeTransaction::withAlertManagerToAlert(manager, _alertToGoTo));
        _alertToGoTo = nullptr;
    } else if (manager && active && primary && primary->isApplicationEntity()) {
        addChildTransaction(KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(manager, active, false));
    }
    finishWithCompletionType(requiresAdditionalAnimation() ? -1 : 1);
    // The icons are torn down when an application or an alert ends up in the primary place; after
    // a return to the home screen they are still needed.
    if (primary && (primary->isApplicationEntity() || primary->isAlertEntity())) {
        if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists())
            ui->tearDownIconListAndBar();
    }
}

// --- Finishing

void KSSwitcherForcePressSystemGestureTransaction::_finishWithCompletionType(std::int64_t completionType) {
    // Rotation is given back and the milestone from _begin removed before the base class finishes,
    // so neither outlasts the gesture.
    _setOrientationLocked(false);
    removeMilestone(std::string(kFinishedTrackingGestureMilestone));
    KSSystemGestureWorkspaceTransaction::_finishWithCompletionType(completionType);
}

void KSSwitcherForcePressSystemGestureTransaction::_didComplete() {
    // Cutting the delegate and both observers stops late callbacks from reaching a transaction
    // that has completed.
    if (_sceneLayoutTransaction)
        _sceneLayoutTransaction->setDelegate({});
    // Observers were registered through this base class, and with several bases its address can
    // differ from this, so the cast is needed to remove the same pointer.
    const auto* self = static_cast<const KSUIAnimationControllerObserver*>(this);
    if (_presentAnimationController)
        _presentAnimationController->removeObserver(self);
    if (_dismissAnimationController)
        _dismissAnimationController->removeObserver(self);
    KSSystemGestureWorkspaceTransaction::_didComplete();
}
