/*
 * Fades an application in from black inside one window that all controllers of this kind share.
 * The constructor puts a container with an opaque black view into that window, preparation slips
 * the layout copy beneath the black, and starting fades the black to clear, with the fade's
 * completion ending the animation. Clean-up takes out this controller's own container and hides
 * the window.
 */
#include "animations/KSUIStartupFromBlackAnimationController.h"

#include "base/KSSecureWindow.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

namespace {

// The fade covers every other window of the shell, alerts included.
constexpr TKWindowLevel kFadeWindowLevel = TKWindowLevelHUD + 1;

class FadeWindowHolder final : public Object {
public:
    FadeWindowHolder()
        : window(KSSecureWindow::withScreenDebugName(nullptr,
                                                     KSUIStartupFromBlackAnimationController::kFadeWindowName)) {
        window->setWindowLevel(kFadeWindowLevel);
        window->setAlpha(1);
        window->setHidden(false);
    }
    const std::shared_ptr<KSSecureWindow> window;
};

} // namespace

std::shared_ptr<KSSecureWindow> KSUIStartupFromBlackAnimationController::fadeWindow() {
    return SharedInstance<FadeWindowHolder>::get([] { return std::make_shared<FadeWindowHolder>(); })->window;
}

// The black view is in place from construction on, before any preparation. If an earlier clean-up
// hid the window, nothing here shows it again; that is left to _setHidden.
KSUIStartupFromBlackAnimationController::KSUIStartupFromBlackAnimationController(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest)
    : KSUIStartupApplicationAnimationController(std::move(transitionRequest)) {
    const auto window = fadeWindow();
    _internalContainerView = std::make_shared<TKView>(window->bounds());
    window->addSubview(_internalContainerView);
    _blackView = std::make_shared<TKView>(_internalContainerView->bounds());
    _blackView->setBackgroundColor(TKColor::blackColor());
    _blackView->setAlpha(1);
    _internalContainerView->addSubview(_blackView);
}

std::shared_ptr<TKWindow> KSUIStartupFromBlackAnimationController::_getTransitionWindow() const {
    return fadeWindow();
}

void KSUIStartupFromBlackAnimationController::_setHidden(bool hidden) {
    fadeWindow()->setHidden(hidden);
    KSUIStartupApplicationAnimationController::_setHidden(hidden);
}

// The application's live copy waits behind the black view.
void KSUIStartupFromBlackAnimationController::_prepareAnimation() {
    if (const auto& wrapper = _makeLayoutWrapperView()) {
        _internalContainerView->addSubview(wrapper);
        // addSubview puts the copy on top, so it has to go to the back for the black view to cover
        // it.
        _internalContainerView->sendSubviewToBack(wrapper);
    }
}

void KSUIStartupFromBlackAnimationController::startAnimation() {
    // Without settings the fade takes 0 s, and the same call still carries the completion that
    // ends the animation.
    const auto settings = animationSettings() ? animationSettings() : SWAnimationSettings::settingsWithDuration(0);
    // The block holds the view itself, so it needs nothing from the controller.
    const auto blackView = _blackView;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        settings->duration(), settings->delay(), 0, [blackView] { blackView->setAlpha(0); },
        _noteAnimationDidFinishBlock());
}

void KSUIStartupFromBlackAnimationController::_cleanupAnimation() {
    if (_internalContainerView) {
        _internalContainerView->removeFromSuperview();
        _internalContainerView = nullptr;
    }
    // The window sits above the shell's other windows, so it must not stay shown once the
    // animation is over.
    fadeWindow()->setHidden(true);
    KSUIStartupApplicationAnimationController::_cleanupAnimation();
}
