/*
 * Brings up the application switcher by first putting the main display's primary element in place
 * and then handing over to the switcher's view controller. Without a gesture, the completion of
 * the switcher's presentation ends the animation. Under a gesture, startAnimation only begins an
 * interactive transition; the caller then feeds it parameters and must call
 * endTransitionWithSuccess, which reports the end.
 */
#include "switcher/KSUIPresentSwitcherAnimationController.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconListView.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"

namespace {

constexpr double kPresentationDuration = 0.5;

void assertDrivable(bool drivenByGesture) {
    KS_ASSERT(drivenByGesture, "Trying to drive a non-interactive transition");
}

std::shared_ptr<KSMainSwitcherViewController> mainSwitcher() {
    return KSShellServices::current().switcher().mainSwitcherViewController();
}

} // namespace

KSUIPresentSwitcherAnimationController::KSUIPresentSwitcherAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> request, bool drivenByGesture)
    : KSUIMainScreenAnimationController(std::move(request)), _drivenByGesture(drivenByGesture) {}

bool KSUIPresentSwitcherAnimationController::canTransitionWithTranslation() const {
    return mainSwitcher()->canTransitionWithTranslation();
}

void KSUIPresentSwitcherAnimationController::setTransitionParameters(
    const KSSwitcherTransitionParameters& parameters) {
    assertDrivable(_drivenByGesture);
    // Parameters that arrive while there is no content controller are dropped.
    if (const auto& content = mainSwitcher()->contentViewController()) {
        content->setTransitionParameters(parameters);
    }
}

// Passes on only whether the gesture commits. It reports nothing as finished, so
// endTransitionWithSuccess is still needed afterwards.
void KSUIPresentSwitcherAnimationController::endInteractionWithCommitment(bool commit) {
    if (const auto& content = mainSwitcher()->contentViewController()) {
        content->endInteractionWithCommitment(commit);
    }
}

void KSUIPresentSwitcherAnimationController::endTransitionWithSuccess(bool endSwitcherTransition,
                                                                      bool success,
                                                                      std::function<void(bool)> completion) {
    assertDrivable(_drivenByGesture);
    std::weak_ptr<KSUIPresentSwitcherAnimationController> weakSelf =
        sharedFromThis<KSUIPresentSwitcherAnimationController>();
    // The caller's completion runs before the base class is told, and runs even if the controller
    // has gone, because only a weak reference is held.
    auto finish = [weakSelf, completion = std::move(completion)](bool finished) {
        if (completion)
            completion(finished);
        if (const auto self = weakSelf.lock())
            self->_noteAnimationDidFinish();
    };
    const auto& content = mainSwitcher()->contentViewController();
    // If the switcher's transition is not to be ended, or there is no content to end, the
    // completion runs synchronously with the success value given.
    if (endSwitcherTransition && content) {
        content->endTransitionWithSuccess(success, std::move(finish));
    } else {
        finish(success);
    }
}

std::shared_ptr<const SWAnimationSettings> KSUIPresentSwitcherAnimationController::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(kPresentationDuration);
}

void KSUIPresentSwitcherAnimationController::startAnimation() {
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto& state = layout ? layout->layoutState() : nullptr;
    // Without a layout or a state this preparation is skipped, but the switcher is still presented
    // below.
    if (layout && state) {
        if (const auto switcherElement =
                layout->layoutElementControllerForLayoutRole(KSLayoutRole::Primary)) {
            const auto view = switcherElement->containerView();
            const auto& element = switcherElement->layoutElement();
            if (element && element->identifier()) {
                // An element without an identifier has no reference frame to look up, so the view
                // keeps its present frame.
                view->setFrame(
                    layout->referenceFrameForIdentifierInLayoutState(*element->identifier(), state));
            }
            view->setOrientation(state->interfaceOrientation());
            view->setHidden(false);
            // Layout is forced now so that the presentation below starts from the new frame and
            // orientation, not from a layout still pending.
            view->layoutIfNeeded();
        }
        // The home screen turns with the toolkit: it takes the orientation the switcher comes up in.
        if (const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost();
            orientation && KSHomeScreenRotationStyle() != 0) {
            orientation->updateNativeOrientationToOrientation(state->interfaceOrientation(),
                                                              "Present switcher, start animation");
        }
        if (const auto replaced =
                layout->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Primary)) {
            // The element leaving the primary role is hidden only after the incoming container has
            // been shown in its place.
            replaced->view()->setHidden(true);
        }
    }
    const auto switcher = mainSwitcher();
    // True marks a presentation; the dismissal controller makes the same call with false.
    switcher->clearTheScreenForTransition(true);
    if (_drivenByGesture) {
        if (const auto& content = switcher->contentViewController()) {
            content->startInteractiveTransition(true, true, transitionRequest());
        }
        // No completion is registered on this path: the gesture's own end has to finish the
        // animation, and the presentation below would compete with it.
        return;
    }
    std::weak_ptr<KSUIPresentSwitcherAnimationController> weakSelf =
        sharedFromThis<KSUIPresentSwitcherAnimationController>();
    switcher->performPresentationAnimationForTransitionRequest(transitionRequest(), [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->_noteAnimationDidFinish();
    });
}
