#include "update/KSUIStartupToUserSetupAppZoomInAnimationController.h"

#include "animations/KSAnimationUtilities.h"

#include "base/KSSecureWindow.h"
#include "base/KSViewSnapshotting.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "settings/KSPrototypeController.h"
#include "update/KSSetupManager.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"

namespace {

class TransitionWindowHolder final : public Object {
public:
    TransitionWindowHolder()
        : window(KSSecureWindow::withScreenDebugName(
              nullptr, KSUIStartupToUserSetupAppZoomInAnimationController::kWindowName)) {
        window->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel + 5);
    }
    const std::shared_ptr<KSSecureWindow> window;
};

bool reduceMotion() {
    return TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled();
}

bool isSetup(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    return entity && entity->identifier() == std::string(KSSetupManager::kSetupApplicationBundleIdentifier);
}

} // namespace

std::shared_ptr<KSSecureWindow> KSUIStartupToUserSetupAppZoomInAnimationController::transitionWindow() {
    return SharedInstance<TransitionWindowHolder>::get(
               [] { return std::make_shared<TransitionWindowHolder>(); })
        ->window;
}

KSUIStartupToUserSetupAppZoomInAnimationController::KSUIStartupToUserSetupAppZoomInAnimationController(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
    std::shared_ptr<RWSDisplayRenderOverlay> overlay)
    : KSUIStartupApplicationAnimationController(std::move(transitionRequest)), _overlay(std::move(overlay)) {
    const auto apps = activatingApps();
    KS_ASSERT(apps.size() == 1 && isSetup(apps.front()), "This transition can only run with Greetel/Setup.");
    const auto& context = this->transitionRequest()->applicationContext();
    KS_ASSERT(context && isSetup(context->entityForLayoutRole(KSLayoutRole::Primary)),
              "Greetel's role must be primary");
    setWaitsForAppActivation(true);
}

std::shared_ptr<const SWAnimationSettings>
KSUIStartupToUserSetupAppZoomInAnimationController::animationSettings() const {
    if (!reduceMotion()) {
        return SWAnimationSettings::settingsWithDuration(kZoomDuration);
    }
    return KSAnimationUtilities::reducedMotionAnimationSettings();
}

std::shared_ptr<TKWindow> KSUIStartupToUserSetupAppZoomInAnimationController::_getTransitionWindow() const {
    return transitionWindow();
}

void KSUIStartupToUserSetupAppZoomInAnimationController::_setHidden(bool hidden) {
    transitionWindow()->setHidden(hidden);
    KSUIStartupApplicationAnimationController::_setHidden(hidden);
}

void KSUIStartupToUserSetupAppZoomInAnimationController::_prepareAnimation() {
    const auto& wrapper = _makeLayoutWrapperView();
    // The screen as it is now stands in for the last session's picture,
    // which goes at once.
    _snapshotView = ks_mainScreenSnapshotView();
    if (_overlay) {
        _overlay->dismissWithAnimation(nullptr);
    }
    const auto& container = containerView();
    container->addSubview(_snapshotView);
    if (wrapper) {
        container->addSubview(wrapper);
        wrapper->setAlpha(0);
    }
    container->setBackgroundColor(TKColor::whiteColor());
}

void KSUIStartupToUserSetupAppZoomInAnimationController::startAnimation() {
    const auto wrapper = layoutWrapperView();
    const auto snapshot = _snapshotView;
    if (!wrapper) {
        _finishedZooming();
        return;
    }
    const bool zooms = !reduceMotion();
    wrapper->setTransform(zooms ? AffineTransform::makeScale(kZoomScale, kZoomScale)
                                : AffineTransform::identity());
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        kSnapshotFadeDuration, 0, 0, [snapshot] { snapshot->setAlpha(0); }, nullptr);
    std::weak_ptr<KSUIStartupToUserSetupAppZoomInAnimationController> weakSelf =
        sharedFromThis<KSUIStartupToUserSetupAppZoomInAnimationController>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        SWUIAnimationFactory::factoryWithSettings(animationSettings()),
        [wrapper, zooms] {
            if (zooms) {
                wrapper->setTransform(AffineTransform::identity());
            }
            wrapper->setAlpha(1);
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_finishedZooming();
            }
        });
}

void KSUIStartupToUserSetupAppZoomInAnimationController::_finishedZooming() {
    _noteAnimationDidFinish();
}

void KSUIStartupToUserSetupAppZoomInAnimationController::_cleanupAnimation() {
    if (_snapshotView) {
        _snapshotView->removeFromSuperview();
        _snapshotView = nullptr;
    }
    KSUIStartupApplicationAnimationController::_cleanupAnimation();
}
