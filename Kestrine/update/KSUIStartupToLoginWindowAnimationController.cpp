#include "update/KSUIStartupToLoginWindowAnimationController.h"

#include "base/KSSecureWindow.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "settings/KSPrototypeController.h"
#include "update/KSLoginAppContainerViewController.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWTransaction.h"

namespace {

constexpr double kAnimationDuration = 0.5;

class TransitionWindowHolder final : public Object {
public:
    TransitionWindowHolder()
        : window(KSSecureWindow::withScreenDebugName(
              nullptr, KSUIStartupToLoginWindowAnimationController::kWindowName)) {
        window->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel + 5);
        window->setUserInteractionEnabled(false);
    }
    const std::shared_ptr<KSSecureWindow> window;
};

std::shared_ptr<KSLoginAppContainerViewController> loginContainer() {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreenManager ? std::dynamic_pointer_cast<KSLoginAppContainerViewController>(
                                   lockScreenManager->lockScreenViewController())
                             : nullptr;
}

} // namespace

std::shared_ptr<KSSecureWindow> KSUIStartupToLoginWindowAnimationController::transitionWindow() {
    return SharedInstance<TransitionWindowHolder>::get(
               [] { return std::make_shared<TransitionWindowHolder>(); })
        ->window;
}

std::shared_ptr<KSUIStartupToLoginWindowAnimationController>
KSUIStartupToLoginWindowAnimationController::withTransitionRequestOverlay(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
    std::shared_ptr<RWSDisplayRenderOverlay> overlay) {
    auto controller = std::make_shared<KSUIStartupToLoginWindowAnimationController>(
        std::move(transitionRequest), std::move(overlay));
    if (const auto container = loginContainer()) {
        container->addLoginObserver(controller);
    }
    return controller;
}

KSUIStartupToLoginWindowAnimationController::KSUIStartupToLoginWindowAnimationController(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
    std::shared_ptr<RWSDisplayRenderOverlay> overlay)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)), _overlay(std::move(overlay)),
      _waitForLoginAppToFinishLaunchingTransaction(std::make_shared<SWTransaction>()) {
    _waitForLoginAppToFinishLaunchingTransaction->addMilestone(kWaitMilestone);
    delayAnimationUntilTransactionFinishes(_waitForLoginAppToFinishLaunchingTransaction);
    _waitForLoginAppToFinishLaunchingTransaction->begin();
}

std::shared_ptr<const SWAnimationSettings>
KSUIStartupToLoginWindowAnimationController::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(kAnimationDuration);
}

void KSUIStartupToLoginWindowAnimationController::loginAppDidFinishLaunching(
    const std::shared_ptr<KSLoginAppContainerViewController>&) {
    _waitForLoginAppToFinishLaunchingTransaction->removeMilestone(kWaitMilestone);
}

std::shared_ptr<TKWindow> KSUIStartupToLoginWindowAnimationController::_getTransitionWindow() const {
    return transitionWindow();
}

void KSUIStartupToLoginWindowAnimationController::_setHidden(bool hidden) {
    transitionWindow()->setHidden(hidden);
    KSUIMainScreenAnimationController::_setHidden(hidden);
}

void KSUIStartupToLoginWindowAnimationController::startAnimation() {
    const auto container = containerView();
    if (container) {
        container->setBackgroundColor(TKColor::blackColor());
    }
    if (_overlay) {
        _overlay->dismissWithAnimation(animationSettings());
    }
    const std::weak_ptr<KSUIStartupToLoginWindowAnimationController> weakSelf =
        sharedFromThis<KSUIStartupToLoginWindowAnimationController>();
    DispatchQueue::main()->after(kAnimationDuration, [weakSelf, container] {
        TKView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [container] {
                if (container) {
                    container->setBackgroundColor(nullptr);
                }
            },
            [weakSelf](bool) {
                if (const auto self = weakSelf.lock()) {
                    self->_noteAnimationDidFinish();
                }
            });
    });
}

// Also the inherited clean-up, which gives back the bulletin window and the
// wallpaper: without it banners would stay held off after the login.
void KSUIStartupToLoginWindowAnimationController::_cleanupAnimation() {
    if (const auto container = loginContainer()) {
        container->removeLoginObserver(this);
    }
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
