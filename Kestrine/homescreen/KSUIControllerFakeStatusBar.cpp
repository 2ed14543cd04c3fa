// The home UI root's fake status bar, laid over the status-bar window by
// the transition animations.

#include "homescreen/KSUIController.h"

#include "animations/KSAppStatusBarTransitionInfo.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "homescreen/KSIconListPageControl.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "toolkit/TKAnimationFactory.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKViewAnimation.h"

namespace {

TKInterfaceOrientation activeInterfaceOrientation() {
    const auto& windows = KSShellServices::current().base().windowHost();
    return windows ? windows->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

} // namespace

std::shared_ptr<const TKStatusBarStyleRequest> KSUIController::fakeStatusBarStyleRequestForStyle(std::int64_t style) const {
    const auto legibility = _legibilitySettings();
    return std::make_shared<const TKStatusBarStyleRequest>(style, false, legibility->style(),
                                                           KSIconListPageControl::primaryColorForSettings(*legibility));
}

void KSUIController::configureFakeKestrineStatusBarWithDefaultStyleRequestForStyle(std::int64_t style) {
    configureFakeKestrineStatusBarWithStyleRequest(fakeStatusBarStyleRequestForStyle(style));
}

bool KSUIController::isFakeStatusBarStyleEffectivelyDoubleHeight(std::int64_t style) const {
    if (!TKStatusBar::isDoubleHeightStyle(static_cast<long>(style)) || KSDeviceIsTablet()) {
        return false;
    }
    const TKInterfaceOrientation orientation = activeInterfaceOrientation();
    return orientation != TKInterfaceOrientation::LandscapeRight && orientation != TKInterfaceOrientation::LandscapeLeft;
}

void KSUIController::configureFakeKestrineStatusBarWithStyleRequest(
    const std::shared_ptr<const TKStatusBarStyleRequest>& request) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(request != nullptr);
    if (_fakeStatusBar) {
        _fakeStatusBar->removeFromSuperview();
    }
    const auto& window = TKStatusBar::applicationStatusBar().statusBarWindow();
    const double height = isFakeStatusBarStyleEffectivelyDoubleHeight(request->style()) ? TKStatusBar::kDoubleHeight
                                                                                         : TKStatusBar::kDefaultHeight;
    const Rect frame = Rect::make(0, 0, window->bounds().size.width, height);
    if (!_fakeStatusBar) {
        _fakeStatusBar = std::make_shared<KSFakeStatusBarView>(frame, true);
    }

    _fakeStatusBar->setTransform(AffineTransform::identity());
    _fakeStatusBar->setShowsOnlyCenterItems(false);
    for (const auto& recognizer : _fakeStatusBar->gestureRecognizers()) {
        _fakeStatusBar->removeGestureRecognizer(recognizer);
    }
    _fakeStatusBar->clearLocalDataOverrides();
    _fakeStatusBar->setStyleDelegate(nullptr);
    _fakeStatusBar->setTintColor(nullptr);

    _fakeStatusBar->setOrientation(window->orientation());
    _fakeStatusBar->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleBottomMargin);
    if (_fakeStatusBar->frame() != frame) {
        _fakeStatusBar->setFrame(frame);
    }
    const auto& current = _fakeStatusBar->styleRequest();
    if (!current || !(*current == *request)) {
        _fakeStatusBar->setStyleRequest(request);
    }

    _fakeStatusBar->setAlpha(1);
    window->addSubview(_fakeStatusBar);
    _fakeStatusBar->setHidden(false);
}

void KSUIController::removeFakeKestrineStatusBar() {
    if (_fakeStatusBar) {
        _fakeStatusBar->removeFromSuperview();
    }
}

void KSUIController::setFakeKestrineStatusBarVisible(bool visible) {
    if (_fakeStatusBar) {
        _fakeStatusBar->setAlpha(visible ? 1 : 0);
    }
}

void KSUIController::animateFakeStatusBarWithParametersTransition(const TKStatusBarAnimationParameters& parameters,
                                                                  const KSAppStatusBarTransitionInfo& transition) {
    KS_ASSERT_MAIN_THREAD();
    const auto options = static_cast<TKViewAnimationOptions>(parameters.curve) << 16;
    const auto prototype = parameters.animationFactory ? parameters.animationFactory->_basicAnimationPrototype()
                                                       : TKViewAnimation::basicPrototype(parameters.duration, options);
    TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(
        prototype, parameters.delay, options,
        [&] {
            if (transition.transitionKind == KSAppStatusBarTransitionKind::FadeIn) {
                setFakeKestrineStatusBarVisible(true);
            } else if (transition.transitionKind == KSAppStatusBarTransitionKind::FadeOut) {
                setFakeKestrineStatusBarVisible(false);
            }
        },
        nullptr);
    if (_fakeStatusBar && transition.endStyleRequest) {
        _fakeStatusBar->setStyleRequestAnimationParameters(transition.endStyleRequest, parameters);
    }
}
