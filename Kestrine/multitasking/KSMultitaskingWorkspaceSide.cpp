/*
 * Builds multitasking's transition objects for the workspace and passes grabber and
 * picture-in-picture queries on to the classes that answer them. The factories hand the request
 * over by move and return base-class pointers, so callers need not know the concrete types.
 * Picture-in-picture calls fetch the controller from the services each time and accept that it may
 * be null.
 */
#include "multitasking/KSMultitaskingWorkspaceSide.h"

#include "base/KSShellServices.h"
#include "multitasking/KSAutoPiPWorkspaceTransaction.h"
#include "multitasking/KSDismissSideSwitcherAnimationController.h"
#include "multitasking/KSPIPController.h"
#include "multitasking/KSSideSwitcherViewController.h"
#include "multitasking/KSUIAnimationDosidoTransitionController.h"

#include <utility>

std::shared_ptr<KSUIAnimationController>
KSMultitaskingWorkspaceSide::makeDosidoAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                                 std::uint64_t direction, bool fromAppWantsLiveContent) {
    auto dosido = std::make_shared<KSUIAnimationDosidoTransitionController>(std::move(request));
    // Zero means the caller chose no direction, so the controller keeps the one it was constructed
    // with.
    if (direction != 0) {
        dosido->setDirection(direction);
    }
    dosido->setFromAppWantsLiveContent(fromAppWantsLiveContent);
    return dosido;
}

std::shared_ptr<KSUIAnimationController>
KSMultitaskingWorkspaceSide::makeDismissSideSwitcherAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request) {
    return std::make_shared<KSDismissSideSwitcherAnimationController>(std::move(request));
}

std::shared_ptr<KSAutoPiPTransaction>
KSMultitaskingWorkspaceSide::makeAutoPiPTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request) {
    return std::make_shared<KSAutoPiPWorkspaceTransaction>(std::move(request));
}

// The grabber's colour and blend mode both come from the side switcher's static functions, so no
// switcher instance is needed.
std::shared_ptr<const TKColor> KSMultitaskingWorkspaceSide::grabberColor(std::int64_t style, bool pressed) const {
    return KSSideSwitcherViewController::grabberColorForGrabberStatePressed(style, pressed);
}

std::int64_t KSMultitaskingWorkspaceSide::grabberBlendMode(std::int64_t style, bool pressed) const {
    return KSSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(style, pressed);
}

// Without a controller the answer is false.
bool KSMultitaskingWorkspaceSide::isPictureInPictureWindowVisible() const {
    const auto pictureInPicture = _services.multitasking().pipController();
    return pictureInPicture && pictureInPicture->isPictureInPictureWindowVisible();
}

void KSMultitaskingWorkspaceSide::applyPictureInPictureInsets(const EdgeInsets& insets, KSPIPInsetsSource source,
                                                              double duration) {
    // Insets that arrive while there is no controller are dropped, not kept for a later one.
    if (const auto pictureInPicture = _services.multitasking().pipController()) {
        pictureInPicture->applyPictureInPictureInsetsFromSourceDuration(insets, source, duration);
    }
}
