/*
 * Brings an application's car scene, or now playing, onto the car screen in place of a lock-out
 * view or of nothing. An outer controller hides the launcher and the live status bar and owns an
 * inner motion, which it normally chains behind a wait for the content. The scene wait hands the
 * motion its host manager; the motion then fades the lock-out view out and springs its container
 * into place with the hosted view and a status bar copy inside. The zoom's end, a failed wait and
 * an application that stops running all report through finishedAnimation, which acts on the first
 * call only.
 */
#include "car/KSUICorvidStartupToAppAnimation.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "animations/KSWaitForSceneCreationTransaction.h"
#include "applications/KSApplication.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidStatusBarViewController.h"
#include "car/KSWaitForCarNowPlayingActiveTransaction.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "sillwork/SWTransactionBlockObserver.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

// Critical damping for this mass and stiffness is 2 * sqrt(3 * 1000), about 110. At 500 the spring
// is heavily overdamped, so the container settles at full size without overshooting it.
constexpr double kZoomMass = 3;
constexpr double kZoomStiffness = 1000;
constexpr double kZoomDamping = 500;

} // namespace

// --- The inner motion

std::shared_ptr<SWUIAnimationFactory> KSUICorvidStartupToAppMotion::_zoomInFactory() {
    return SWUIAnimationFactory::factoryWithSettings(
        std::make_shared<SWSpringAnimationSettings>(kZoomMass, kZoomStiffness, kZoomDamping));
}

std::shared_ptr<const SWAnimationSettings> KSUICorvidStartupToAppMotion::animationSettings() const {
    double duration = _zoomInFactory()->settings()->duration();
    // The fade and the zoom run one after the other, so their times add up. Without a lock-out
    // view startAnimation goes straight to the zoom, and the spring's duration is the whole.
    if (fromLockoutView()) {
        duration += kFadeOutDuration;
    }
    return SWAnimationSettings::settingsWithDuration(duration);
}

std::shared_ptr<TKView> KSUICorvidStartupToAppMotion::_createViewToAnimate() {
    // The manager comes from the scene wait. If none was handed over this gives nullptr, and
    // _prepareAnimation adds no view.
    return hostViewFromManager(_contextHostManager);
}

void KSUICorvidStartupToAppMotion::_prepareAnimation() {
    if (const auto view = _createViewToAnimate()) {
        containerView()->addSubview(view);
    }
    // The bar comes in with the application, in the application's style.
    std::int64_t style = KSCorvidStatusBarViewController::kDefaultStyle;
    const auto app = activatingApp();
    if (const auto application = app ? app->application() : nullptr) {
        const Value requested = application->objectForStateSetting(kKSStateSettingCorvidStatusBarStyle);
        // A setting that is missing or not a number leaves the default style in place.
        if (requested.isNumber()) {
            style = requested.integerValue();
        }
    }
    // The bar is added after the hosted view, so it lies above it. It is also placed before the
    // container is scaled below, because its frame is converted into the container's coordinates
    // and a scale already set would distort the result.
    _fakeStatusBar = _addFakeStatusBarWithStyle(style);
    // This is the starting state that _zoom animates away from: invisible and at kZoomScale. The
    // hosted view and the bar copy are both subviews, so they fade and grow as one.
    containerView()->setAlpha(0);
    containerView()->setTransform(AffineTransform::makeScale(kZoomScale, kZoomScale));
    KSUICorvidStartupAnimation::_prepareAnimation();
}

void KSUICorvidStartupToAppMotion::_zoom() {
    const auto container = containerView();
    const std::weak_ptr<KSUICorvidStartupToAppMotion> weak =
        sharedFromThis<KSUICorvidStartupToAppMotion>();
    // The actions hold the container itself, while the completion holds the motion weakly, so a
    // pending animation does not keep the controller alive.
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        _zoomInFactory(),
        [container] {
            container->setAlpha(1);
            container->setTransform(AffineTransform::identity());
        },
        // Whatever the toolkit says about finishing, the screen is in place.
        [weak](bool) {
            if (const auto self = weak.lock()) {
                self->finishedAnimation(true);
            }
        });
}

void KSUICorvidStartupToAppMotion::startAnimation() {
    const auto& from = fromLockoutView();
    if (!from) {
        _zoom();
        return;
    }
    const std::weak_ptr<KSUICorvidStartupToAppMotion> weak =
        sharedFromThis<KSUICorvidStartupToAppMotion>();
    TKView::animateWithDurationAnimationsCompletion(
        kFadeOutDuration, [from] { from->setAlpha(0); },
        [weak](bool) {
            // The motion may have been ended during the fade, for instance because the application
            // stopped running. The zoom starts only if it is still running.
            if (const auto self = weak.lock();
                self && self->animationState() == KSUIAnimationControllerState::Running) {
                self->_zoom();
            }
        });
}

void KSUICorvidStartupToAppMotion::finishedAnimation(bool success) {
    // The first caller decides the result. If the application exits in mid-zoom, false is reported
    // as a failure and the zoom's later true is ignored. The flag is set ahead of the state test,
    // so a call that comes before the motion has begun is remembered although it reports nothing.
    if (std::exchange(_finished, true)) {
        return;
    }
    // Not begun yet: it will end without moving (see __animationShouldStart).
    if (animationState() != KSUIAnimationControllerState::Waiting &&
        animationState() != KSUIAnimationControllerState::Running) {
        return;
    }
    if (success) {
        _noteAnimationDidFinish();
    } else {
        _noteAnimationDidFail();
    }
}

void KSUICorvidStartupToAppMotion::_cleanupAnimation() {
    const auto app = activatingApp();
    _disableHostingOnManager(carSceneHostManagerForApplication(app ? app->application() : nullptr));
    // The manager handed over by the wait is released in its own right, since the lookup above
    // depends on the scene that exists now and may not find the same one.
    _disableHostingOnManager(_contextHostManager);
    // The member is emptied as the bar is removed, so a second clean-up finds nothing to remove.
    // It is also null when no copy could be made.
    if (const auto fake = std::exchange(_fakeStatusBar, nullptr)) {
        fake->removeFromSuperview();
    }
    KSUICorvidStartupAnimation::_cleanupAnimation();
}

std::shared_ptr<TKView> KSUICorvidStartupToNowPlayingMotion::_createViewToAnimate() {
    // Now playing has its own host manager on the screen controller, so the one set through
    // setContextHostManager is not used for the view.
    return hostViewFromManager(corvidScreenController()->nowPlayingSceneHostManager());
}

void KSUICorvidStartupToNowPlayingMotion::startAnimation() {
    // Drawing is synchronised before the fade or the zoom begins, whichever comes first.
    TKWindow::synchronizeDrawing();
    KSUICorvidStartupToAppMotion::startAnimation();
}

void KSUICorvidStartupToNowPlayingMotion::_cleanupAnimation() {
    // The base class releases only the managers it knows of, so the one this class borrowed its
    // view from is released here.
    _disableHostingOnManager(corvidScreenController()->nowPlayingSceneHostManager());
    KSUICorvidStartupToAppMotion::_cleanupAnimation();
}

// --- The outer controllers

KSUICorvidStartupToAppAnimation::KSUICorvidStartupToAppAnimation(
    std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<KSCorvidScreenController> controller)
    : KSUIAnimationController(
          std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
              std::move(app), nullptr)),
      _screenController(std::move(controller)) {}

std::shared_ptr<KSUICorvidStartupToAppAnimation>
KSUICorvidStartupToAppAnimation::withActivatingAppFromLockoutViewCorvidScreenController(
    std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<TKView> fromLockoutView,
    std::shared_ptr<KSCorvidScreenController> controller) {
    auto animation = std::make_shared<KSUICorvidStartupToAppAnimation>(std::move(app), std::move(controller));
    // Set-up is a separate step because it calls virtual methods. Run from the base constructor,
    // they would not reach the overrides in KSUICorvidStartupToNowPlaying, and the wrong motion
    // and wait would be made.
    animation->_setUpFromLockoutView(std::move(fromLockoutView));
    return animation;
}

std::shared_ptr<KSUICorvidStartupToNowPlaying>
KSUICorvidStartupToNowPlaying::withActivatingAppFromLockoutViewCorvidScreenController(
    std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<TKView> fromLockoutView,
    std::shared_ptr<KSCorvidScreenController> controller) {
    auto animation = std::make_shared<KSUICorvidStartupToNowPlaying>(std::move(app), std::move(controller));
    // The override of the motion factory and of the wait are in effect here, as the object is
    // fully constructed.
    animation->_setUpFromLockoutView(std::move(fromLockoutView));
    return animation;
}

void KSUICorvidStartupToAppAnimation::_setUpFromLockoutView(std::shared_ptr<TKView> fromLockoutView) {
    // The motion must exist before the wait is made, because _waitToStartTransaction takes the
    // scene identifier from it and hooks its callbacks to it.
    _animation = _animationWithActivatingAppFromLockoutViewCorvidScreenController(
        activatingApp(), std::move(fromLockoutView), _screenController);
    _wait = _waitToStartTransaction();
    if (_wait) {
        // The motion becomes a serial child of the wait, so it follows the wait's own work, and
        // only the wait is added to this controller. Without a wait the motion is added directly.
        _wait->addChildTransactionWithSchedulingPolicy(_animation, SWTransactionSchedulingPolicy::Serial);
        addCoordinatingChildTransactionWithSchedulingPolicy(_wait, 0);
    } else {
        addCoordinatingChildTransactionWithSchedulingPolicy(_animation, 0);
    }
}

std::shared_ptr<KSUICorvidStartupToAppMotion>
KSUICorvidStartupToAppAnimation::_animationWithActivatingAppFromLockoutViewCorvidScreenController(
    std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<TKView> fromLockoutView,
    std::shared_ptr<KSCorvidScreenController> controller) {
    return std::make_shared<KSUICorvidStartupToAppMotion>(std::move(app), std::move(fromLockoutView),
                                                              std::move(controller));
}

std::shared_ptr<KSUICorvidStartupToAppMotion>
KSUICorvidStartupToNowPlaying::_animationWithActivatingAppFromLockoutViewCorvidScreenController(
    std::shared_ptr<KSWorkspaceApplication> app, std::shared_ptr<TKView> fromLockoutView,
    std::shared_ptr<KSCorvidScreenController> controller) {
    return std::make_shared<KSUICorvidStartupToNowPlayingMotion>(std::move(app), std::move(fromLockoutView),
                                                            std::move(controller));
}

std::shared_ptr<SWTransaction> KSUICorvidStartupToAppAnimation::_waitToStartTransaction() {
    const auto app = activatingApp();
    // With no application there is no scene to wait for, and nullptr lets the motion go ahead
    // unaccompanied.
    if (!app || !app->application()) {
        return nullptr;
    }
    const auto wait = KSWaitForSceneCreationTransaction::withSceneIDWaitForContexts(
        _animation->carSceneIDForApplication(*app->application()), true,
        KSUICorvidScreenAnimationController::kCarSceneContextsTimeout);
    // The wait keeps these blocks and also has the motion as a child, so strong references to
    // either would form a cycle.
    const std::weak_ptr<KSUICorvidStartupToAppMotion> weakAnimation = _animation;
    const std::weak_ptr<KSWaitForSceneCreationTransaction> weakWait = wait;
    wait->listenForSatisfiedMilestoneWithBlock(
        KSWaitForSceneCreationTransaction::kWaitingForCreationMilestone, [weakAnimation, weakWait] {
            const auto animation = weakAnimation.lock();
            const auto wait = weakWait.lock();
            // The milestone alone does not prove there is a scene, so the scene is tested before
            // its manager is passed on.
            if (animation && wait && wait->scene()) {
                animation->setContextHostManager(wait->scene()->hostManager());
            }
        });
    // This covers a scene that already exists when the wait is made. Should the milestone block
    // run as well, it sets the manager from the same wait's scene again.
    if (wait->scene()) {
        _animation->setContextHostManager(wait->scene()->hostManager());
    }
    wait->registerBlockObserver([weakAnimation](SWTransactionBlockObserver& observer) {
        observer.addTransactionDidCompleteBlock(
            [weakAnimation](const std::shared_ptr<SWTransaction>& transaction) {
                // A wait that ended normally needs nothing more, since the motion follows it. Only
                // a failed or interrupted one ends the motion early.
                if (!transaction->isFailed() && !transaction->isInterrupted()) {
                    return;
                }
                WKLogWorkspace().info("Scene was destroyed instead of created - finishing animation early");
                // The report is put on the main queue, so the wait's completion can return before
                // the motion's state changes. The motion is looked up again then, as it may be
                // gone.
                DispatchQueue::main()->async([weakAnimation] {
                    if (const auto animation = weakAnimation.lock()) {
                        animation->finishedAnimation(false);
                    }
                });
            });
    });
    return wait;
}

std::shared_ptr<SWTransaction> KSUICorvidStartupToNowPlaying::_waitToStartTransaction() {
    // This wait needs no application and is never null, so the motion to now playing always has a
    // wait ahead of it, bounded by kNowPlayingTimeout.
    return std::make_shared<KSWaitForCarNowPlayingActiveTransaction>(animation()->corvidScreenController(),
                                                                     kNowPlayingTimeout);
}

void KSUICorvidStartupToAppAnimation::_applicationDependencyStateChanged() {
    const auto app = activatingApp();
    // Only an application that is not running ends the motion; other activation states are
    // ignored. Repeated notices do no harm, because finishedAnimation ignores later calls.
    if (app && app->application() &&
        app->application()->lifecycle().activationState() == KSApplicationActivationState::NotRunning) {
        _animation->finishedAnimation(false);
    }
}

void KSUICorvidStartupToAppAnimation::_prepareAnimation() {
    // The launcher stays hidden: whatever returns to it shows it again.
    if (const auto& launcher = _screenController->iconController()) {
        launcher->setHiddenWithAnimationFactory(true, nullptr);
    }
    if (const auto& statusBar = _screenController->statusBarViewController()) {
        // The live bar gives way to the copy the motion draws. It is hidden under this
        // controller's identifier, so _cleanupAnimation must pass the same reason to lift it.
        statusBar->setStatusBarHiddenForReasonWithAnimationFactory(true, _animationIdentifier(), nullptr);
    }
    KSUIAnimationController::_prepareAnimation();
}

void KSUICorvidStartupToAppAnimation::_cleanupAnimation() {
    // This lifts only the status bar's hiding; the launcher is left as _prepareAnimation set it.
    if (const auto& statusBar = _screenController->statusBarViewController()) {
        statusBar->setStatusBarHiddenForReasonWithAnimationFactory(false, _animationIdentifier(), nullptr);
    }
    KSUIAnimationController::_cleanupAnimation();
}
