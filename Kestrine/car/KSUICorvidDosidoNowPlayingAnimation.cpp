/*
 * Wraps a swap that has now playing on one side or both in an outer controller that can hold it
 * back. The factories choose the view sources and whether to wait, and makeSwap builds the outer
 * controller, whose common init creates the inner swap. Without a wait the inner swap is a direct
 * child of the outer controller; with one, it is a serial child of the wait, and the wait is the
 * outer controller's child. The inner swap reuses the ordinary application swap and adds a drawing
 * synchronisation at the start and the release of now playing at the end.
 */
#include "car/KSUICorvidDosidoNowPlayingAnimation.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSWaitForCarNowPlayingActiveTransaction.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKSceneHostView.h"

namespace {

using Provider = KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider;
using ViewSource = KSUICorvidDosidoAnimation::ViewSource;

// The provider is null when neither side is an application entity.
std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
makeSwap(std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider,
         const std::shared_ptr<KSCorvidScreenController>& controller, bool waitForNowPlaying, ViewSource from,
         ViewSource to) {
    auto animation = std::make_shared<KSUICorvidDosidoNowPlayingAnimation>(std::move(provider));
    // Kept apart from the constructor; until it has run, the outer controller has no swap and no
    // child.
    animation->commonInitCorvidScreenControllerWaitForNowPlaying(controller, waitForNowPlaying,
                                                                 std::move(from), std::move(to));
    return animation;
}

} // namespace

// --- The inner swap

ViewSource KSUICorvidDosidoNowPlayingSwap::nowPlayingView() {
    // Captures nothing: the screen controller is taken from the animation that runs the source, at
    // the time it runs.
    return [](KSUICorvidDosidoAnimation& animation) -> std::shared_ptr<TKView> {
        return animation.hostViewFromManager(
            animation.corvidScreenController()->nowPlayingSceneHostManager());
    };
}

// The picture is fetched when the swap sets up its views, not when the factory is called.
ViewSource KSUICorvidDosidoNowPlayingSwap::nowPlayingSnapshotView() {
    return [](KSUICorvidDosidoAnimation& animation) {
        return animation.corvidScreenController()->nowPlayingSnapshot();
    };
}

void KSUICorvidDosidoNowPlayingSwap::startAnimation() {
    // Comes before the base call, because the inner swap has no assistant to dismiss and so starts
    // moving views inside that call.
    TKWindow::synchronizeDrawing();
    KSUICorvidDosidoAnimation::startAnimation();
}

void KSUICorvidDosidoNowPlayingSwap::_cleanupAnimation() {
    // The base class knows only application and alert hosts, so the now-playing host has to be
    // released here.
    _disableHostingOnManager(corvidScreenController()->nowPlayingSceneHostManager());
    KSUICorvidDosidoAnimation::_cleanupAnimation();
}

// --- The outer controller

KSUICorvidDosidoNowPlayingAnimation::KSUICorvidDosidoNowPlayingAnimation(
    std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider)
    : KSUIAnimationController(std::move(provider)) {}

// Call once, straight after construction. Both checks come before anything is created, so a bad
// argument leaves no half-built child behind.
void KSUICorvidDosidoNowPlayingAnimation::commonInitCorvidScreenControllerWaitForNowPlaying(
    const std::shared_ptr<KSCorvidScreenController>& corvidScreenController, bool waitForNowPlaying,
    ViewSource fromView, ViewSource toView) {
    if (!corvidScreenController) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: corvidScreenController");
    }
    if (!fromView || !toView) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: initializationParametersBlock");
    }
    // The inner swap shares the outer controller's provider, so both see the same arriving and
    // leaving applications.
    _animation =
        std::make_shared<KSUICorvidDosidoNowPlayingSwap>(transitionContextProvider(), corvidScreenController);
    // With a null alert no application is looked up to be hidden, and false skips the assistant.
    _animation->commonInitFromViewToViewAlertToDisplay(std::move(fromView), std::move(toView), nullptr,
                                                       false);
    if (waitForNowPlaying) {
        _wait = std::make_shared<KSWaitForCarNowPlayingActiveTransaction>(corvidScreenController,
                                                                          kNowPlayingTimeout);
        // Serial makes the swap follow the wait. Only the wait is added to this controller; adding
        // the swap here as well would give it a second parent.
        _wait->addChildTransactionWithSchedulingPolicy(_animation, SWTransactionSchedulingPolicy::Serial);
        addCoordinatingChildTransactionWithSchedulingPolicy(_wait, 0);
    } else {
        addCoordinatingChildTransactionWithSchedulingPolicy(_animation, 0);
    }
}

std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
KSUICorvidDosidoNowPlayingAnimation::fromNowPlayingToNowPlayingWithCorvidScreenController(
    const std::shared_ptr<KSCorvidScreenController>& controller) {
    // Both sides are the same scene, and one live view cannot stand on both. The leaving side is
    // therefore a picture, and the live view is the one that arrives.
    return makeSwap(nullptr, controller, false, KSUICorvidDosidoNowPlayingSwap::nowPlayingSnapshotView(),
                    KSUICorvidDosidoNowPlayingSwap::nowPlayingView());
}

std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
KSUICorvidDosidoNowPlayingAnimation::fromNowPlayingToAppCorvidScreenController(
    const std::shared_ptr<KSWorkspaceApplication>& app,
    const std::shared_ptr<KSCorvidScreenController>& controller) {
    // Now playing is the side that leaves, so there is nothing to wait for. The activating slot
    // holds the application, whose delay setting then applies.
    return makeSwap(std::make_shared<Provider>(app, nullptr), controller, false,
                    KSUICorvidDosidoNowPlayingSwap::nowPlayingView(),
                    KSUICorvidDosidoAnimation::appSceneView(app));
}

std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
KSUICorvidDosidoNowPlayingAnimation::fromAppToNowPlayingWithCorvidScreenController(
    const std::shared_ptr<KSWorkspaceApplication>& app,
    const std::shared_ptr<KSCorvidScreenController>& controller) {
    // Now playing arrives, so the swap waits for it. The application fills the deactivating slot.
    return makeSwap(std::make_shared<Provider>(nullptr, app), controller, true,
                    KSUICorvidDosidoAnimation::appSceneView(app),
                    KSUICorvidDosidoNowPlayingSwap::nowPlayingView());
}

// The alert itself is not used: its view comes from the alert host manager when the source runs.
std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
KSUICorvidDosidoNowPlayingAnimation::fromNowPlayingToAlertImpersonatorCorvidScreenController(
    const std::shared_ptr<KSAlert>&, const std::shared_ptr<KSCorvidScreenController>& controller) {
    return makeSwap(nullptr, controller, false, KSUICorvidDosidoNowPlayingSwap::nowPlayingView(),
                    KSUICorvidDosidoAnimation::alertView());
}

std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
KSUICorvidDosidoNowPlayingAnimation::fromAlertImpersonatorToNowPlayingWithCorvidScreenController(
    const std::shared_ptr<KSAlert>&, const std::shared_ptr<KSCorvidScreenController>& controller) {
    // Waits like the swap from an application, but with no provider, as neither side is an
    // application entity.
    return makeSwap(nullptr, controller, true, KSUICorvidDosidoAnimation::alertView(),
                    KSUICorvidDosidoNowPlayingSwap::nowPlayingView());
}
