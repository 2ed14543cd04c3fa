/*
 * Moves the car display from its previous primary entity to the next one and holds completion back
 * until the chosen animation has ended. _beginAnimation picks a transition case from the two
 * entities and the screen controller's now playing state, builds a controller for it and adds that
 * as a child transaction, or changes the top display directly when there is none.
 * _animationController identifies the current animation, and observer callbacks from another
 * controller are ignored. Two flags pair each "will animate" notice with its "did" notice: the
 * source hears at the animation's end, the target when the whole transaction completes. The main
 * screen callbacks deal with launches that fail or leave the car's application unchanged.
 */
#include "car/KSCorvidAppToAppWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "animations/KSUIAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "car/KSUICorvidDosidoAnimation.h"
#include "car/KSUICorvidDosidoNowPlayingAnimation.h"
#include "car/KSUICorvidZoomDownAppToHomeAnimation.h"
#include "car/KSUICorvidZoomUpAppFromHomeAnimation.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceEntity.h"

#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "welkin/WKApplicationUpdateScenesTransaction.h"
#include "welkin/WKUpdateSceneTransaction.h"

#include <fmt/format.h>

#include <utility>

namespace {

// How long the car's top display changes when no animation carries it.
constexpr double kTopDisplayChangeDuration = 0.25;

// A now playing entity can yield an application here too, so a non-null result does not prove that
// the entity is an application entity; isApplication answers that.
std::shared_ptr<KSWorkspaceApplication>
applicationEntityOf(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    return entity ? entity->workspaceApplication() : nullptr;
}

// A null entity stands for the launcher, so it is simply not an application.
bool isApplication(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    return entity && entity->isApplicationEntity();
}

bool isNowPlaying(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    return entity && entity->isCorvidNowPlayingEntity();
}

// There is no default label, so a compiler can warn when a new enumerator lacks a name; the last
// return only catches values outside the enumeration.
const char* caseName(KSCorvidAnimationCase animationCase) {
    switch (animationCase) {
    case KSCorvidAnimationCase::None:
        return "none";
    case KSCorvidAnimationCase::AppToApp:
        return "AppToApp";
    case KSCorvidAnimationCase::AppToNowPlaying:
        return "AppToNowPlaying";
    case KSCorvidAnimationCase::AppToLauncher:
        return "AppToLauncher";
    case KSCorvidAnimationCase::LauncherToApp:
        return "LauncherToApp";
    case KSCorvidAnimationCase::NowPlayingToApp:
        return "NowPlayingToApp";
    case KSCorvidAnimationCase::NowPlayingToNowPlaying:
        return "NowPlayingToNowPlaying";
    case KSCorvidAnimationCase::NowPlayingToLauncher:
        return "NowPlayingToLauncher";
    case KSCorvidAnimationCase::LauncherToNowPlaying:
        return "LauncherToNowPlaying";
    }
    return "none";
}

} // namespace

KSCorvidAppToAppWorkspaceTransaction::KSCorvidAppToAppWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidToAppWorkspaceTransaction(std::move(request)) {}

// The previous entity comes from the request, not from the screen controller, so it stays tied to
// this transition. It is nullptr when the request has no application context.
std::shared_ptr<KSWorkspaceEntity> KSCorvidAppToAppWorkspaceTransaction::fromEntity() const {
    const auto& context = transitionRequest()->applicationContext();
    return context ? context->previousEntityForLayoutRole(KSLayoutRole::Primary) : nullptr;
}

// The order of the checks decides the result: disabled animation, then same application, then the
// source, then the target. For example, application A to now playing of B gives AppToNowPlaying,
// while a null source with application B as target gives NowPlayingToApp if now playing is on
// screen and LauncherToApp if it is not.
KSCorvidAnimationCase KSCorvidAppToAppWorkspaceTransaction::setupAnimationFromTo(
    const std::shared_ptr<KSWorkspaceEntity>& from, const std::shared_ptr<KSWorkspaceEntity>& to) const {
    const auto& context = transitionRequest()->applicationContext();
    if (context && context->animationDisabled()) {
        return KSCorvidAnimationCase::None;
    }
    // This is the controller's current state. It tells the launcher and now playing apart when the
    // source is not an application entity, since nullptr alone cannot.
    const bool showingNowPlaying = corvidScreenController()->isShowingNowPlaying();
    const auto fromApplication = applicationEntityOf(from);
    const auto toApplication = applicationEntityOf(to);
    // The applications are compared, not the entities, so application A and now playing of A can
    // match. Such a pair moves only if now playing still has to appear, and it then uses the
    // launcher's zoom even though the source may be an application.
    if (KSWorkspaceEntitiesAreAnalogous(fromApplication, toApplication)) {
        return isNowPlaying(to) && !showingNowPlaying ? KSCorvidAnimationCase::LauncherToNowPlaying
                                                      : KSCorvidAnimationCase::None;
    }
    // An application source settles the case without looking at the now playing state. A target
    // that is neither an application nor now playing counts as the launcher.
    if (isApplication(from)) {
        if (isApplication(to)) {
            return KSCorvidAnimationCase::AppToApp;
        }
        return isNowPlaying(to) ? KSCorvidAnimationCase::AppToNowPlaying
                                : KSCorvidAnimationCase::AppToLauncher;
    }
    if (isApplication(to)) {
        return showingNowPlaying ? KSCorvidAnimationCase::NowPlayingToApp
                                 : KSCorvidAnimationCase::LauncherToApp;
    }
    if (isNowPlaying(to)) {
        return showingNowPlaying ? KSCorvidAnimationCase::NowPlayingToNowPlaying
                                 : KSCorvidAnimationCase::LauncherToNowPlaying;
    }
    // Neither side is an application and the target is not now playing, so the target is the
    // launcher. If now playing is not showing either, nothing moves.
    return showingNowPlaying ? KSCorvidAnimationCase::NowPlayingToLauncher : KSCorvidAnimationCase::None;
}

std::shared_ptr<KSWorkspaceApplication> KSCorvidAppToAppWorkspaceTransaction::_fromApplicationEntity() const {
    return applicationEntityOf(fromEntity());
}

std::shared_ptr<KSWorkspaceApplication> KSCorvidAppToAppWorkspaceTransaction::_toApplicationEntity() const {
    return applicationEntityOf(toEntity());
}

// The case is recorded before the controller is built and stays recorded if the creator returns
// nullptr, so debugDescription can name a transition that ran without animation.
std::shared_ptr<KSUIAnimationController> KSCorvidAppToAppWorkspaceTransaction::_setupAnimation() {
    _animationCase = setupAnimationFromTo(fromEntity(), toEntity());
    return _newAnimationForCase(_animationCase);
}

// Each case goes to its own virtual creator, so a subclass can replace one transition without
// touching how the case is chosen. A new enumerator needs a branch here as well as in caseName.
std::shared_ptr<KSUIAnimationController>
KSCorvidAppToAppWorkspaceTransaction::_newAnimationForCase(KSCorvidAnimationCase animationCase) {
    switch (animationCase) {
    case KSCorvidAnimationCase::None:
        return nullptr;
    case KSCorvidAnimationCase::AppToApp:
        return _newAnimationFromAppToApp();
    case KSCorvidAnimationCase::AppToNowPlaying:
        return _newAnimationFromAppToNowPlaying();
    case KSCorvidAnimationCase::AppToLauncher:
        return _newAnimationFromAppToLauncher();
    case KSCorvidAnimationCase::LauncherToApp:
        return _newAnimationFromLauncherToApp();
    case KSCorvidAnimationCase::NowPlayingToApp:
        return _newAnimationFromNowPlayingToApp();
    case KSCorvidAnimationCase::NowPlayingToNowPlaying:
        return _newAnimationFromNowPlayingToNowPlaying();
    case KSCorvidAnimationCase::NowPlayingToLauncher:
        return _newAnimationFromNowPlayingToLauncher();
    case KSCorvidAnimationCase::LauncherToNowPlaying:
        return _newAnimationFromLauncherToNowPlaying();
    }
    return nullptr;
}

std::shared_ptr<KSUIAnimationController> KSCorvidAppToAppWorkspaceTransaction::_newAnimationFromAppToApp() {
    return KSUICorvidDosidoAnimation::fromAppToAppCorvidScreenController(
        _fromApplicationEntity(), _toApplicationEntity(), corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToAppWorkspaceTransaction::_newAnimationFromAppToNowPlaying() {
    return KSUICorvidDosidoNowPlayingAnimation::fromAppToNowPlayingWithCorvidScreenController(
        _fromApplicationEntity(), corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToAppWorkspaceTransaction::_newAnimationFromNowPlayingToApp() {
    return KSUICorvidDosidoNowPlayingAnimation::fromNowPlayingToAppCorvidScreenController(
        _toApplicationEntity(), corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToAppWorkspaceTransaction::_newAnimationFromNowPlayingToNowPlaying() {
    return KSUICorvidDosidoNowPlayingAnimation::fromNowPlayingToNowPlayingWithCorvidScreenController(
        corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToAppWorkspaceTransaction::_newAnimationFromAppToLauncher() {
    // Without a source application there is nothing to zoom down; nullptr makes _beginAnimation
    // change the top display directly.
    const auto from = _fromApplicationEntity();
    return from ? std::make_shared<KSUICorvidZoomDownAppToHomeAnimation>(from, nullptr,
                                                                         corvidScreenController())
                : nullptr;
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToAppWorkspaceTransaction::_newAnimationFromLauncherToApp() {
    return std::make_shared<KSUICorvidZoomUpAppFromHomeAnimation>(_toApplicationEntity(), nullptr,
                                                                  corvidScreenController());
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToAppWorkspaceTransaction::_newAnimationFromNowPlayingToLauncher() {
    // This case is chosen from the controller's now playing state, not from the source entity, so
    // the source application can be missing here. The result is then the same direct change as
    // above.
    const auto from = _fromApplicationEntity();
    return from ? std::make_shared<KSUICorvidZoomDownNowPlayingToHomeAnimation>(from, nullptr,
                                                                                corvidScreenController())
                : nullptr;
}

std::shared_ptr<KSUIAnimationController>
KSCorvidAppToAppWorkspaceTransaction::_newAnimationFromLauncherToNowPlaying() {
    return KSUICorvidZoomUpNowPlayingFromHomeAnimation::
        withActivatingAppAlertImpersonatorCorvidScreenController(_toApplicationEntity(), nullptr,
                                                                 corvidScreenController());
}

// The order matters here: set the now playing application, choose the new animation, drop the old
// one, and only then store and start the new one.
void KSCorvidAppToAppWorkspaceTransaction::_beginAnimation() {
    // The animations that lead from an application or now playing to now playing receive no target
    // application, only the screen controller, so the controller has to know it before they are
    // built. It is set on the path without animation too.
    if (const auto to = toEntity(); isNowPlaying(to)) {
        corvidScreenController()->setNowPlayingForWorkspaceApplication(to->workspaceApplication());
    }
    auto animation = _setupAnimation();
    // This must come before the new milestone and controller are set below; later it would detach
    // this observer from the new animation and satisfy its milestone at once.
    _cleanUpAnimation();
    // No milestone is added on this path, so completion does not wait for the 0.25 second change
    // of the top display.
    if (!animation) {
        if (isAuditHistoryEnabled()) {
            _addAuditHistoryItem("Running without animation.");
        }
        _updateTopDisplayWithAnimationFactory(
            SWUIAnimationFactory::factoryWithDuration(kTopDisplayChangeDuration));
        corvidScreenController()->cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
        return;
    }
    if (isAuditHistoryEnabled()) {
        _addAuditHistoryItem(fmt::format("Running animation: {}", animation->className()));
    }
    // The milestone and _animationController are both set before the child is added, so a callback
    // that arrives while the child starts finds its controller recognised and its milestone in
    // place.
    addMilestone(kAnimationFinishedMilestone);
    _animationController = animation;
    // The car's top display changes with the animation's own timing.
    const std::weak_ptr<KSCorvidAppToAppWorkspaceTransaction> weakSelf =
        sharedFromThis<KSCorvidAppToAppWorkspaceTransaction>();
    const std::weak_ptr<KSViewControllerTransitionContext> weakTransition =
        animation->transitionCoordinator();
    // The block holds weak references because this transaction owns the animation; a strong
    // capture could keep the two alive through each other. If the transaction is gone by then, the
    // block does nothing.
    animation->transitionCoordinator()->animateAlongsideTransitionCompletion(
        [weakSelf, weakTransition](const TKViewControllerTransitionCoordinator&) {
            const auto self = weakSelf.lock();
            const auto transition = weakTransition.lock();
            if (self) {
                // The top display is still updated when the coordinator has gone, just with no
                // animation factory.
                self->_updateTopDisplayWithAnimationFactory(
                    transition ? transition->transitionAnimationFactory() : nullptr);
            }
        },
        nullptr);
    // Observing starts before the child is added, so the will-begin notice cannot be missed.
    // _cleanUpAnimation undoes this registration.
    animation->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
        sharedFromThis<KSCorvidAppToAppWorkspaceTransaction>()));
    addChildTransaction(animation);
}

// Can be called repeatedly: the exchange empties the field, so the observer is removed once per
// animation, while the milestone is satisfied whether or not an animation was set.
void KSCorvidAppToAppWorkspaceTransaction::_cleanUpAnimation() {
    if (const auto animation = std::exchange(_animationController, nullptr)) {
        animation->removeObserver(this);
    }
    satisfyMilestone(kAnimationFinishedMilestone);
}

void KSCorvidAppToAppWorkspaceTransaction::animationControllerWillBeginAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller, bool willAnimate) {
    // A controller that was replaced or dropped may still report; acting on it would send notices
    // for the wrong animation.
    if (controller != _animationController) {
        return;
    }
    const auto target = _toApplicationEntity();
    if (willAnimate) {
        // The flags are set even if an application record is missing, so the code that clears them
        // checks the records again.
        _animatedActivation = true;
        if (const auto record = target ? target->application() : nullptr) {
            record->lifecycle().willAnimateActivationOnCorvidScreenController(corvidScreenController());
        }
        _animatedDeactivation = true;
        if (const auto source = _fromApplicationEntity(); source && source->application()) {
            source->application()->lifecycle().willAnimateDeactivationOnCorvidScreenController(
                corvidScreenController());
        }
    }
    // The alert manager is told even when willAnimate is false, but not for a target without an
    // application, such as the launcher.
    if (target) {
        if (const auto& alertManager = corvidScreenAlertManager()) {
            alertManager->applicationWillAnimateActivation();
        }
    }
}

void KSCorvidAppToAppWorkspaceTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    if (controller != _animationController) {
        return;
    }
    // Clearing the flag while reading it sends the notice at most once, and only after a matching
    // will-animate. The activation flag is left for _didComplete.
    if (std::exchange(_animatedDeactivation, false)) {
        if (const auto source = _fromApplicationEntity(); source && source->application()) {
            source->application()->lifecycle().didAnimateDeactivationOnCorvidScreenController(
                corvidScreenController());
        }
    }
    // Only the wait ends here; _animationController stays set until _cleanUpAnimation runs.
    satisfyMilestone(kAnimationFinishedMilestone);
}

void KSCorvidAppToAppWorkspaceTransaction::mainScreenApplicationUpdateScenesTransactionCompleted(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) {
    const auto target = _toApplicationEntity();
    // Only a failed update of the target's own application matters. Successful updates and those
    // of other bundles leave the car animation alone.
    if (!transaction || !transaction->isFailed() || !target || !target->application() ||
        transaction->bundleIdentifier() != target->application()->bundleIdentifier()) {
        return;
    }
    // An animation that has already started is left to finish. The local copy keeps the controller
    // alive while interrupt runs, even if a callback clears the field.
    if (const auto animation = _animationController; animation && animation->waitingToStart()) {
        animation->interrupt();
        // Satisfies the milestone, so completion does not depend on the interrupted controller
        // reporting that it finished.
        _cleanUpAnimation();
    }
}

// The target hears that its activation ended only now, after the rest of the transaction, and only
// if an animated one began. The animation is released before the base class completes.
void KSCorvidAppToAppWorkspaceTransaction::_didComplete() {
    if (std::exchange(_animatedActivation, false)) {
        if (const auto target = _toApplicationEntity(); target && target->application()) {
            target->application()->lifecycle().didAnimateActivationOnCorvidScreenController(
                corvidScreenController());
        }
    }
    _cleanUpAnimation();
    KSCorvidToAppWorkspaceTransaction::_didComplete();
}

// Interruption is refused without a target application and while the animation milestone is
// outstanding. After that, the car must already show the application in the foreground.
bool KSCorvidAppToAppWorkspaceTransaction::_canBeInterrupted() const {
    const auto target = applicationEntityOf(toEntity());
    const auto application = target ? target->application() : nullptr;
    if (!application || isWaitingForMilestone(kAnimationFinishedMilestone)) {
        return false;
    }
    return _carShowsApplicationInForeground(*application);
}

void KSCorvidAppToAppWorkspaceTransaction::mainScreenApplicationSceneWillCommit(
    const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) {
    const auto to = toEntity();
    const auto target = applicationEntityOf(to);
    // Commits of other scenes, including the target application's secondary ones, say nothing
    // about the car's main content and are skipped.
    if (!sceneUpdate || !target || !target->application() ||
        sceneUpdate->sceneIdentifier() != target->application()->scenes().mainSceneID()) {
        return;
    }
    const auto from = fromEntity();
    const auto fromApplication = applicationEntityOf(from);
    // A missing application record or policy makes the source count as unable to show on the car.
    const auto fromPolicy =
        fromApplication && fromApplication->application()
            ? corvidScreenController()->sessionConfiguration()->policyForApp(*fromApplication->application())
            : nullptr;
    const bool fromCapable =
        from && !from->isHomeScreenEntity() && fromPolicy && fromPolicy->canDisplayOnCarScreen();
    const bool toReal = to && !to->isHomeScreenEntity();
    // The launch is treated as changing nothing when neither side gives the car content, or when
    // both sides stand for the same application. With application A on both sides the second test
    // holds, even if A can display on the car.
    if ((!fromCapable && !toReal) || KSWorkspaceEntitiesAreAnalogous(fromApplication, target)) {
        _handleAppDidNotChange();
    }
}

// Passes on whether the target was activated from the car; a null target counts as not from the
// car.
void KSCorvidAppToAppWorkspaceTransaction::_handleAppDidNotChange() {
    const auto to = toEntity();
    corvidScreenController()->handleUncompletedAppLaunchWithCorvidTrigger(
        to && to->boolForActivationSetting(kKSAppActivationSettingFromCorvid));
}

// A null source prints as the launcher, and the animation reads "none" until _setupAnimation has
// recorded a case.
std::string KSCorvidAppToAppWorkspaceTransaction::debugDescription() const {
    const auto from = fromEntity();
    const auto to = toEntity();
    return fmt::format("{}\n\tfromCorvidApp = {}\n\ttoApp = {}\n\tanimation = {}", description(),
                       from ? from->description() : "CorvidLauncher", to ? to->description() : "(null)",
                       caseName(_animationCase));
}
