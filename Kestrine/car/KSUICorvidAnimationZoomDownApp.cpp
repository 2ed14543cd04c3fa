/*
 * Shrinks an application's view to almost nothing on the car screen while fading it out.
 * _prepareAnimation picks the view, startAnimation runs a scale and a fade on it, and
 * _cleanupAnimation lets it go, with _viewToAnimate as their shared state. Timing comes from the
 * application's deactivation settings, with defaults for those not set. Only the scale animation
 * reports the end, through animationDidStopFinished.
 */
#include "car/KSUICorvidAnimationZoomDownApp.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertView.h"
#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "animations/KSUIControllerAnimations.h"
#include "animations/KSZoomView.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSStateSettings.h"
#include "base/KSDeviceClass.h"
#include "base/KSScreenScale.h"
#include "car/KSCorvidScreenController.h"
#include "scenes/KSAppViewStatusBarDescriptor.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneHostView.h"

#include <algorithm>

namespace {

// In seconds, used only when the application sets no duration of its own.
constexpr double kPhoneDuration = 0.4;
constexpr double kTabletDuration = 0.5;
// The fade starts 40 % of the way and takes the rest.
constexpr double kFadeStart = 0.4;

// Runs while the base class's arguments are being built, so a missing application is caught before
// the context provider exists. The other methods rely on this when they use deactivatingApp()
// without a test.
std::shared_ptr<KSWorkspaceApplication> requiredApp(std::shared_ptr<KSWorkspaceApplication> app) {
    if (!app || !app->application()) {
        RaiseInternalInconsistency(LogFormat::format("the 'app' parameter must be valid -> app=%@",
                                                     {app ? app->description() : std::string("(null)")}));
    }
    return app;
}

std::optional<double> numberForDeactivationSetting(const KSWorkspaceApplication& app, std::uint32_t setting) {
    const Value value = app.objectForDeactivationSetting(setting);
    // Keeps "not set" apart from zero: a duration set to 0 stays 0 and does not fall back to the
    // default.
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.doubleValue();
}

} // namespace

KSUICorvidAnimationZoomDownApp::KSUICorvidAnimationZoomDownApp(
    std::shared_ptr<KSWorkspaceApplication> app,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController,
    std::shared_ptr<KSAlert> alertImpersonator)
    : KSUICorvidScreenAnimationController(
          std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
              nullptr, requiredApp(std::move(app))),
          std::move(corvidScreenController)),
      _alertImpersonator(std::move(alertImpersonator)) {}

double KSUICorvidAnimationZoomDownApp::animationDuration() const {
    if (const auto duration =
            numberForDeactivationSetting(*deactivatingApp(), kKSDeactivationSettingAppAnimationDuration)) {
        return *duration;
    }
    return KSDeviceIsTablet() ? kTabletDuration : kPhoneDuration;
}

// A point on the media clock, not a length of time; 0 stands for no fixed start, and
// startAnimation then uses animationDelay().
double KSUICorvidAnimationZoomDownApp::animationStartTime() const {
    return numberForDeactivationSetting(*deactivatingApp(), kKSDeactivationSettingAppAnimationStart)
        .value_or(0);
}

double KSUICorvidAnimationZoomDownApp::animationDelay() const {
    return numberForDeactivationSetting(*deactivatingApp(), kKSDeactivationSettingAppAnimationDelay)
        .value_or(0);
}

std::shared_ptr<const SWAnimationSettings> KSUICorvidAnimationZoomDownApp::animationSettings() const {
    return SWAnimationSettings::settingsWithDurationDelay(animationDuration(), animationDelay());
}

void KSUICorvidAnimationZoomDownApp::_prepareAnimation() {
    const auto& application = deactivatingApp()->application();
    const auto hostView = hostViewFromManager(carSceneHostManagerForApplication(application));
    // The alert's display wins whenever there is an alert. Next comes the live scene, but only for
    // a running application that has the finished-launching setting; otherwise a zoom view is
    // built for the application's car scene.
    if (_alertImpersonator) {
        _viewToAnimate = _alertImpersonator->display();
    } else if (hostView && application->isRunning() &&
               application->boolForStateSetting(kKSStateSettingFinishedLaunchingFrontmost)) {
        _viewToAnimate = hostView;
        if (!prefersLayerHostSnapshot()) {
            // A rasterized layer can be scaled as one bitmap, without its sublayers being drawn
            // again for each frame.
            KSSetShouldRasterizeLayer(hostView->layer(), true);
        }
    } else {
        _viewToAnimate =
            KSUIControllerAnimations::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
                application, carSceneIDForApplication(*application), TKInterfaceOrientation::Portrait,
                KSAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(true), true);
    }
    // The alert's display stays where the alert has put it: it is not added here, and
    // _cleanupAnimation does not remove it.
    if (!_alertImpersonator && _viewToAnimate) {
        containerView()->addSubview(_viewToAnimate);
    }
    // The live scene shows nowhere else while it shrinks.
    if (hostView && !hostView->superview()) {
        // If the host view is itself the animated view, the step above has given it a superview,
        // so it is not hidden here. With the two steps swapped, the view to be animated would be
        // invisible.
        hostView->setHidden(true);
        containerView()->addSubview(hostView);
    }
    if (_viewToAnimate) {
        // The fade runs from the current alpha down to 0, so it has to begin fully opaque.
        _viewToAnimate->setAlpha(1);
    }
}

void KSUICorvidAnimationZoomDownApp::startAnimation() {
    _hideTransitioningFromPrimaryElementView();
    const double duration = animationDuration();
    const double startTime = animationStartTime();
    const double now = Clock::current().mediaTime();
    // A fixed start time takes precedence over the delay. With a start at 100.5 and the clock at
    // 100.2 the wait is 0.3 seconds; a start already past gives 0, not a negative delay.
    const double delay = startTime > 0 ? std::max(0.0, startTime - now) : animationDelay();
    // The blocks hold the view itself, because _cleanupAnimation clears the member. The controller
    // is held weakly, so a pending completion does not keep it alive.
    const auto view = _viewToAnimate;
    const std::weak_ptr<KSUICorvidAnimationZoomDownApp> weak =
        sharedFromThis<KSUICorvidAnimationZoomDownApp>();
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, delay, TKViewAnimationOptionCurveEaseInOut,
        [view] {
            if (view) {
                // Just short of zero, because a scale of exactly 0 has no inverse transform.
                view->setTransform(AffineTransform::makeScale(0.0001, 0.0001));
            }
        },
        [weak](bool finished) {
            if (const auto animation = weak.lock()) {
                animation->animationDidStopFinished(finished);
            }
        });
    // With a duration of 0.4 and no delay, the fade starts at 0.16 and lasts 0.24, so it ends
    // together with the scaling at 0.4. It needs no completion of its own.
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        (1 - kFadeStart) * duration, delay + kFadeStart * duration, TKViewAnimationOptionCurveEaseInOut,
        [view] {
            if (view) {
                view->setAlpha(0);
            }
        },
        nullptr);
}

void KSUICorvidAnimationZoomDownApp::animationDidStopFinished(bool) {
    // A completion that arrives when the animation is no longer running is ignored. The flag is
    // not looked at, so an interrupted animation counts as finished too.
    if (animationState() == KSUIAnimationControllerState::Running) {
        _noteAnimationDidFinish();
    }
}

void KSUICorvidAnimationZoomDownApp::_cleanupAnimation() {
    _disableHostingOnManager(carSceneHostManagerForApplication(deactivatingApp()->application()));
    KSUICorvidScreenAnimationController::_cleanupAnimation();
    if (_viewToAnimate) {
        // Only a view that _prepareAnimation added to the container is taken out again.
        if (!_alertImpersonator) {
            _viewToAnimate->removeFromSuperview();
        }
        // The fade left the alpha at 0. The alert's display or the host view can outlive this
        // animation and would otherwise stay transparent.
        _viewToAnimate->setAlpha(1);
        _viewToAnimate = nullptr;
    }
}
