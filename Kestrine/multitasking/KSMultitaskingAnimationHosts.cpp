/*
 * Supplies the animation services with two objects built on multitasking, one making the stepped
 * app-switch animator and one reaching the picture-in-picture window for the lock screen.
 * KSInstallMultitaskingAnimationHosts registers both, and the lock-screen object looks the
 * controller up afresh on each call, so it holds no state of its own.
 */
#include "multitasking/KSMultitaskingAnimationHosts.h"

#include "animations/KSLockScreenPictureInPicture.h"
#include "animations/KSSwitchAppDosidoAnimatorMaker.h"
#include "base/KSActiveInterfaceOrientationFollowingWindow.h"
#include "base/KSShellServices.h"
#include "multitasking/KSPIPController.h"
#include "multitasking/KSSwitchAppDosidoAnimator.h"

#include <memory>
#include <string>

namespace {

// Copies a swap into a new animator: container and orientation at construction, then direction,
// spacing and the two views through setters, with stepping switched on.
class KSMultitaskingSwitchAppDosidoAnimatorMaker final : public KSSwitchAppDosidoAnimatorMaker {
public:
    std::shared_ptr<KSDosidoAnimatorProtocol> newSteppedSwitchAppDosidoAnimator(const Swap& swap) override {
        auto animator = std::make_shared<KSSwitchAppDosidoAnimator>(swap.containerView, swap.orientation);
        animator->setStepped(true);
        animator->setDirection(swap.direction);
        animator->setSpacingBetweenViews(swap.spacingBetweenViews);
        animator->setFromView(swap.fromView);
        animator->setToView(swap.toView);
        return animator;
    }
};

// With no picture-in-picture controller the window is null and the request to show it does
// nothing. Showing clears just the lock screen's hidden reason.
class KSMultitaskingLockScreenPictureInPicture final : public KSLockScreenPictureInPicture {
public:
    std::shared_ptr<KSWindow> pictureInPictureWindow() override {
        const std::shared_ptr<KSPIPController> pip = KSShellServices::current().multitasking().pipControllerIfExists();
        return pip ? pip->_pipWindow() : nullptr;
    }

    void showPictureInPictureWindowHiddenByLockScreen() override {
        if (const std::shared_ptr<KSPIPController> pip = KSShellServices::current().multitasking().pipControllerIfExists()) {
            pip->setPictureInPictureWindowHiddenWithReason(false, std::string(KSPIPController::kLockScreenHiddenReason));
        }
    }
};

} // namespace

void KSInstallMultitaskingAnimationHosts() {
    KSShellServices::current().animations().setSwitchAppDosidoAnimatorMaker(
        std::make_shared<KSMultitaskingSwitchAppDosidoAnimatorMaker>());
    KSShellServices::current().animations().setLockScreenPictureInPicture(
        std::make_shared<KSMultitaskingLockScreenPictureInPicture>());
}
