/*
 * Brings up a car alert over an application or the launcher. The begin step chooses between an
 * immediate display change, a timed one over the launcher, and a zoom-down of the application
 * whose coordinator makes the change alongside. In every case the alert is then activated on the
 * alert manager, if there is one. With a zoom-down, the transaction observes the animation, tells
 * the application when its deactivation animation starts and ends, and satisfies a milestone at
 * the finish.
 */
#include "car/KSCorvidAppToAlertWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "animations/KSUIAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "assistant/KSAssistantController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "car/KSUICorvidAnimationZoomDownApp.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKWindow.h"

#include <fmt/format.h>

namespace {

constexpr double kOverLauncherDuration = 0.25;
constexpr const char* kAnimationFinishedMilestone = "animationFinished";

} // namespace

KSCorvidAppToAlertWorkspaceTransaction::KSCorvidAppToAlertWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidWorkspaceTransaction(request) {
    const auto& context = transitionRequest()->alertContext();
    _activatingAlert = context ? context->alertToActivate() : nullptr;
    KS_ASSERT(_activatingAlert && _activatingAlert->alert(), "No Corvid alert to activate");
    // Without an alert manager there is no active alert to compare with, so the check passes.
    KS_ASSERT(!corvidScreenAlertManager() ||
                  corvidScreenAlertManager()->activeAlert() != _activatingAlert->alert(),
              "Don't activate already active Corvid alert");
    // The frontmost application is taken once, at construction, and kept for the whole
    // transaction. It stays null when nothing is in front, which the begin step treats like the
    // launcher.
    if (const auto front = KSWorkspaceFrontmostApplication()) {
        _topApplication = KSWorkspaceApplication::entityForApplication(front);
    }
}

void KSCorvidAppToAlertWorkspaceTransaction::_begin() {
    const auto policy =
        _topApplication
            ? corvidScreenController()->sessionConfiguration()->policyForApp(*_topApplication->application())
            : nullptr;
    // The launcher is assumed when there is no front application, no policy for it, or a policy
    // that keeps it off the car screen. A phone-only application in front therefore gets no
    // zoom-down, because the car is not showing it.
    _fromCorvidLauncher = !policy || !policy->canDisplayOnCarScreen();
    const bool trigger = _activatingAlert->boolForActivationSetting(kKSAppActivationSettingFromCorvid);
    const auto alert = KSAlert::fromWorkspace(_activatingAlert->alert());
    // Unless the alert asks to animate what it covers, the top display changes at once and no
    // animation is made.
    if (!_activatingAlert->boolForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension)) {
        corvidScreenController()->setEffectiveTopDisplay(alert, trigger, nullptr);
    } else if (_fromCorvidLauncher) {
        corvidScreenController()->setEffectiveTopDisplay(
            alert, trigger, SWUIAnimationFactory::factoryWithDuration(kOverLauncherDuration));
    } else {
        // The alert carries the start and duration for the animation of what it covers. They are
        // copied to the application's deactivation settings before the zoom-down is built from
        // that entity. The application is non-null in this branch, since a missing one counts as
        // the launcher.
        _topApplication->setObjectForDeactivationSetting(
            _activatingAlert->objectForActivationSetting(
                kKSAppActivationSettingAnimationStartForOthersSuspension),
            kKSDeactivationSettingAppAnimationStart);
        _topApplication->setObjectForDeactivationSetting(
            _activatingAlert->objectForActivationSetting(
                kKSAppActivationSettingAnimationDurationForOthersSuspension),
            kKSDeactivationSettingAppAnimationDuration);
        _animation =
            std::make_shared<KSUICorvidAnimationZoomDownApp>(_topApplication, corvidScreenController());
        // Weak references keep the block from owning the controller or the very transition that
        // runs it.
        const std::weak_ptr<KSCorvidScreenController> weakController = corvidScreenController();
        const std::weak_ptr<KSViewControllerTransitionContext> weakTransition =
            _animation->transitionCoordinator();
        _animation->transitionCoordinator()->animateAlongsideTransitionCompletion(
            [weakController, weakTransition, alert, trigger](const TKViewControllerTransitionCoordinator&) {
                const auto controller = weakController.lock();
                const auto transition = weakTransition.lock();
                if (controller) {
                    // Using the transition's own animation factory ties the display change to the
                    // zoom-down. If the transition is gone, the change is made without a factory.
                    controller->setEffectiveTopDisplay(
                        alert, trigger, transition ? transition->transitionAnimationFactory() : nullptr);
                }
            },
            nullptr);
        // Observer and milestone are set up before the animation is added as a child below, so its
        // begin and finish callbacks are not missed.
        _animation->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
            sharedFromThis<KSCorvidAppToAlertWorkspaceTransaction>()));
        addMilestone(kAnimationFinishedMilestone);
    }
    if (corvidScreenAlertManager()) {
        addChildTransaction(
            KSAlertChangeTransaction::withAlertManagerToAlert(corvidScreenAlertManager(), alert));
    }
    // When there is a zoom-down, the assistant's view is not dismissed here; in the other two
    // cases it is, provided an assistant controller already exists.
    if (_animation) {
        addChildTransaction(_animation);
    } else if (const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists()) {
        assistant->dismissAssistantViewForAlertActivation(KSAssistantViewTypeCorvidScreen,
                                                          _activatingAlert->activationSettings());
    }
    TKWindow::synchronizeDrawing();
    KSCorvidWorkspaceTransaction::_begin();
}

void KSCorvidAppToAlertWorkspaceTransaction::animationControllerWillBeginAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller, bool willAnimate) {
    // When the animation reports that it will not animate, the flag stays false. The finish
    // callback then skips the application's notice but still satisfies the milestone.
    if (controller == _animation && willAnimate && _topApplication) {
        _animatedAppDeactivation = true;
        if (const auto& record = _topApplication->application()) {
            record->lifecycle().willAnimateDeactivationOnCorvidScreenController(corvidScreenController());
        }
    }
}

void KSCorvidAppToAlertWorkspaceTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    if (controller != _animation) {
        return;
    }
    // Pairs with the begin callback: the application hears of an end only if a start was recorded.
    // The alert manager is told too, as the application beneath the alert has finished moving.
    if (_animatedAppDeactivation) {
        if (const auto& record = _topApplication ? _topApplication->application() : nullptr) {
            record->lifecycle().didAnimateDeactivationOnCorvidScreenController(corvidScreenController());
        }
        if (corvidScreenAlertManager()) {
            corvidScreenAlertManager()->applicationFinishedAnimatingBeneathAlert();
        }
    }
    // Outside the condition above on purpose of order: an animation that ran without animating
    // must satisfy the milestone as well.
    satisfyMilestone(kAnimationFinishedMilestone);
}

void KSCorvidAppToAlertWorkspaceTransaction::_didComplete() {
    // The exchange empties the member and keeps the animation alive locally until the observer is
    // removed. A second call would find null and skip the removal.
    if (const auto animation = std::exchange(_animation, nullptr)) {
        animation->removeObserver(this);
    }
    KSCorvidWorkspaceTransaction::_didComplete();
}

std::string KSCorvidAppToAlertWorkspaceTransaction::debugDescription() const {
    return fmt::format("{}\n\tfromApp = {}\n\ttoCorvidAlert = {}", description(),
                       _topApplication ? _topApplication->description() : "CorvidLauncher",
                       _activatingAlert->description());
}
