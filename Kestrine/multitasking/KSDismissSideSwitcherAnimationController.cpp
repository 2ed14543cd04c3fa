/*
 * Drives the side switcher's dismissal from a single animated value. startAnimation() first checks
 * that a side switcher covering an application was in the side role, then opens a transition on
 * the switcher and feeds it the value as progress. The animation's completion closes that
 * transition and reports the end, while a failed check reports it at once.
 */
#include "multitasking/KSDismissSideSwitcherAnimationController.h"

#include "base/KSShellServices.h"
#include "multitasking/KSSideSwitcherContainerView.h"
#include "multitasking/KSSideSwitcherViewController.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "switcher/KSMainWorkspaceSideSwitcherEntity.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKDynamicValueAnimation.h"

#include <algorithm>

// Gives the fixed length only. The movement itself follows the animation obtained from the layout
// controller, which is not passed `kDuration` here.
std::shared_ptr<const SWAnimationSettings> KSDismissSideSwitcherAnimationController::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(kDuration);
}

void KSDismissSideSwitcherAnimationController::startAnimation() {
    const auto& context = transitionRequest()->applicationContext();
    const auto previousSide = context ? context->previousEntityForLayoutRole(KSLayoutRole::Side) : nullptr;
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto layout = sceneManager ? std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
                                           sceneManager->layoutController())
                                     : nullptr;
    const auto covered = context ? context->previousEntityForLayoutRole(KSLayoutRole::ExternalInactiveSide) : nullptr;
    // The identifier of the covered application is dereferenced below, so it must be present too.
    // The finish is reported before returning because no animation will be there to report it.
    if (!previousSide || previousSide->identifier() != KSMainWorkspaceSideSwitcherEntity::kIdentifier || !layout ||
        !covered || !covered->identifier()) {
        _noteAnimationDidFinish();
        return;
    }
    const auto sideSwitcher = KSShellServices::current().multitasking().sideSwitcherViewController();
    // The transition has to be open before the animation applies its first progress value. The
    // `false` here matches the one given to the layout below: both ask for the direction that is
    // not presenting.
    sideSwitcher->startTransitionWithDisplayItemPresentingFromDisplayMode(
        KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, *covered->identifier()), false,
        KSAppViewDisplayMode::StaticContent);
    std::weak_ptr<KSDismissSideSwitcherAnimationController> weakSelf =
        sharedFromThis<KSDismissSideSwitcherAnimationController>();
    std::weak_ptr<KSSideSwitcherViewController> weakSwitcher = sideSwitcher;
    _dismissAnimation = layout->newSideSwitcherDynamicAnimationForPresenting(false);
    // This object owns the animation and the animation holds these closures, so a strong capture
    // of the controller would form a cycle.
    _dismissAnimation->runWithValueApplierCompletion(
        [weakSwitcher](double value) {
            const auto switcher = weakSwitcher.lock();
            if (!switcher) {
                return;
            }
            // Progress is kept within 0 to 1 whatever the animation delivers: 1.04 gives progress
            // 1 and grabber 0, while 0.25 gives progress 0.25 and grabber 0.75.
            const double progress = std::clamp(value, 0.0, 1.0);
            switcher->setTransitionProgress(progress);
            switcher->sideSwitcherContainerView()->setWantsPinResizeGrabberWithPercent(true, 1 - progress);
        },
        [weakSelf, weakSwitcher](bool) {
            // The switcher's transition is closed even if this controller is gone. The animation's
            // own flag is ignored, so the transition ends as successful in either case.
            if (const auto switcher = weakSwitcher.lock()) {
                switcher->endTransitionWithSuccess(true);
                switcher->sideSwitcherContainerView()->setWantsPinResizeGrabber(true);
            }
            if (const auto self = weakSelf.lock()) {
                self->_dismissAnimation = nullptr;
                self->_noteAnimationDidFinish();
            }
        });
}
