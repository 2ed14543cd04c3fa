/*
 * Keeps the glinting slide to unlock text running: when it starts, how it shakes with a custom
 * text, how it is hidden or recoloured, and where it sits in the HUD. A start either glints at
 * once or hides the text and waits for a delayed message on the main run loop. A shake passes
 * through three callbacks: the spring's end starts a hold, the hold's end fades the text out, and
 * the fade's end restores the usual text and starts again late. `_isAnimating` covers the wait as
 * well as the glint, while `_isShaking` tells the shake's own fade from others.
 */
#include "legacylock/KSLockScreenSlideToUnlock.h"

#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewDelegate.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSDeviceAccessHost.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "praxwarden/PWProfileConnection.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKGlintyStringView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKSpringAnimation.h"

#include <algorithm>

namespace {

constexpr const char* kStartSlideToUnlockMessage = "_startAnimatingSlideToUnlockDelayFinished";
constexpr const char* kShakeEndedMessage = "_shakeSlideToUnlockAnimationEnded";

} // namespace

KSLockScreenSlideToUnlock::KSLockScreenSlideToUnlock(KSLockScreenView& view,
                                                     std::function<void()> backgroundsChanged)
    : _view(view), _backgroundsChanged(std::move(backgroundsChanged)) {
    // Two plain views are nested around the text so that the shake can run two position animations
    // at once, one on each layer, and have their offsets add up. Layout places the inner one, and
    // the text fills it.
    _parentSpringView = std::make_shared<TKView>(Rect{});
    _parentSpringView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    _springView = std::make_shared<TKView>(Rect{});
    _springView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    _slideToUnlockView = TKGlintyStringView::withTextAndFont(
        defaultSlideToUnlockText(), TKFont::systemFontOfSize(KSFLockScreenMetrics::slideToUnlockFontSize()));
    // The view itself is the text's delegate, so it must already be held by a shared pointer when
    // this object is made.
    _slideToUnlockView->setDelegate(_view.sharedFromThis<KSLockScreenView>());
    _slideToUnlockView->setAdjustsFontSizeToFitWidth(true);
    _slideToUnlockView->setChevronStyle(1);
    _slideToUnlockView->updateText();
    _springView->addSubview(_slideToUnlockView);
    _parentSpringView->addSubview(_springView);
    _view.lockHUDView()->addSubview(_parentSpringView);
}

KSLockScreenSlideToUnlock::~KSLockScreenSlideToUnlock() {
    // The delayed blocks hold this object by plain pointer, so both the late start and the end of
    // the shake's hold must be cancelled before it goes.
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    _slideToUnlockView->setDelegate(nullptr);
    _slideToUnlockView->stopAnimating();
}

std::string KSLockScreenSlideToUnlock::defaultSlideToUnlockText() {
    // The lookup gives back the key itself where there is no translation. That case becomes an
    // empty text, so the raw key is not shown on the lock screen.
    const std::string text = KSIconLocalizedString("AWAY_LOCK_LABEL");
    return text == "AWAY_LOCK_LABEL" ? std::string() : text;
}

void KSLockScreenSlideToUnlock::setCustomSlideToUnlockText(const std::optional<std::string>& text) {
    const std::string shown = text.value_or(defaultSlideToUnlockText());
    // An unchanged text asks for no layout. A changed one does, since layoutInHUD measures the
    // text to find its height and baseline.
    if (shown == _slideToUnlockView->text())
        return;
    _slideToUnlockView->setText(shown);
    _view.setNeedsLayout();
}

void KSLockScreenSlideToUnlock::setCustomSlideToUnlockLanguage(const std::string& language) {
    _slideToUnlockView->setTextLanguage(language);
    _slideToUnlockView->sizeToFit();
    _view.setNeedsLayout();
}

void KSLockScreenSlideToUnlock::_cancelDelayedStart() {
    // Names the same message and empty argument that _startAnimatingWithDelay schedules with. The
    // shake's hold has a message of its own and is not cancelled by this.
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kStartSlideToUnlockMessage,
                                                                    Value());
}

void KSLockScreenSlideToUnlock::startAnimating() {
    _cancelDelayedStart();
    double delay = 0;
    const bool fingerprintAllowed = PWProfileConnection::sharedConnection()->effectiveBoolValueForSetting(
                                        PWFeatureFingerprintUnlockAllowed) == PWRestrictedBoolValue::Yes;
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto auth = host ? host->authenticationController() : nullptr;
    // The wait gives a finger on the sensor time to unlock first, so it applies only where the
    // profile allows fingerprints and a passcode is set. The delegate can still ask for the text
    // at once. Otherwise the delay stays 0.
    if (fingerprintAllowed && auth && auth->hasPasscodeSet()) {
        const auto delegate = _view.delegate();
        delay = delegate && delegate->shouldShowSlideToUnlockTextImmediately() ? 0 : kSlideToUnlockDelay;
    }
    _startAnimatingWithDelay(delay);
}

// The delayed starts are cancelled when this goes, so they may hold it plainly;
// the queued tint waits for the view that owns it.
void KSLockScreenSlideToUnlock::_startAnimatingWithDelay(double delay) {
    // Set when the start is scheduled, not when the glint begins. Otherwise animateWhileVisible,
    // called during the 3.25 seconds, would find the flag clear and start the wait over.
    _isAnimating = true;
    _cancelDelayedStart();
    if (delay != 0) {
        _slideToUnlockView->hide();
        RunLoop::main().delayedMessages().performAfterDelay(this, kStartSlideToUnlockMessage, Value(), delay,
                                                            [this] { _delayedStartFinished(); });
        return;
    }
    _slideToUnlockView->startAnimating();
    updateBlurVisibility();
    const std::weak_ptr<KSLockScreenView> weakView = _view.sharedFromThis<KSLockScreenView>();
    DispatchQueue::main()->async([this, weakView] {
        if (const auto view = weakView.lock()) {
            _backgroundsChanged();
            _slideToUnlockView->updateText();
        }
    });
}

void KSLockScreenSlideToUnlock::_delayedStartFinished() {
    _cancelDelayedStart();
    // The underlay may have changed during the wait, so the blur is brought up to date before the
    // text shows. The fade-in then undoes the hide() made when the wait began.
    updateBlurVisibility();
    _slideToUnlockView->startAnimating();
    _slideToUnlockView->fadeIn();
}

void KSLockScreenSlideToUnlock::stopAnimating() {
    _isAnimating = false;
    _cancelDelayedStart();
    _springView->layer()->removeAllAnimations();
    _parentSpringView->layer()->removeAllAnimations();
    _slideToUnlockView->stopAnimating();
}

void KSLockScreenSlideToUnlock::shakeSlideToUnlockTextWithCustomText(const std::string& text) {
    // Ends any glint or pending start first. A delayed start left in place would fire during the
    // shake and fade the text in with its glint running.
    stopAnimating();
    _slideToUnlockView->setHighlighted(true);
    _slideToUnlockView->setChevronStyle(0);
    setCustomSlideToUnlockText(text);
    _slideToUnlockView->show();
    _isShaking = true;

    const auto inner = _springView->layer();
    // The inner layer starts 75 points to the right and springs back to its place. With mass 1.2
    // and stiffness 1200, critical damping would be 2 * sqrt(1440), about 76. The 12 used here is
    // far below that, so the text swings several times before it settles.
    auto spring = TKSpringAnimation::animationWithKeyPath("position.x");
    spring->setMass(1.2);
    spring->setStiffness(1200);
    spring->setDamping(12);
    spring->setTimingFunction(TKMediaTimingFunction::functionWithControlPoints(0.0498, 0.002, 0.6638, 1.0));
    spring->setDuration(0.86);
    spring->setInitialVelocity(0);
    spring->setFillMode(TKMediaTimingFillMode::Backwards);
    spring->setFromValue(inner->position().x + 75);
    // Only this animation has a delegate, so the end of the shorter one below does not start the
    // hold.
    spring->setDelegate(std::weak_ptr<TKAnimationDelegate>(_view.sharedFromThis<KSLockScreenView>()));
    inner->addAnimationForKey(spring, "position");

    const auto outer = _parentSpringView->layer();
    // The outer layer starts 75 points to the left, which cancels the inner offset at first: 75 -
    // 75 = 0, so the text does not jump. As this offset runs out in 0.07 seconds, the text is
    // thrown to the right and the spring takes over.
    auto force = TKBasicAnimation::animationWithKeyPath("position.x");
    force->setTimingFunction(TKMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0));
    force->setDuration(0.07);
    force->setFillMode(TKMediaTimingFillMode::Backwards);
    force->setFromValue(outer->position().x - 75);
    outer->addAnimationForKey(force, "force");
}

void KSLockScreenSlideToUnlock::shakeAnimationDidStop() {
    RunLoop::main().delayedMessages().performAfterDelay(this, kShakeEndedMessage, Value(), kShakeHoldDuration,
                                                        [this] { _slideToUnlockView->fadeOut(); });
}

void KSLockScreenSlideToUnlock::fadeOutAnimationDidStop() {
    // The text can also fade out for other reasons. Only the fade that ends a shake may put the
    // normal look and text back and start the glint again.
    if (!_isShaking)
        return;
    _slideToUnlockView->setHighlighted(false);
    _slideToUnlockView->setChevronStyle(1);
    const auto delegate = _view.delegate();
    // The text is swapped while it is faded out. The restart below hides it for two seconds and
    // then fades it in, so the custom text is not seen changing.
    setCustomSlideToUnlockText(delegate ? delegate->effectiveCustomSlideToUnlockText() : std::nullopt);
    _isShaking = false;
    _startAnimatingWithDelay(kSlideToUnlockRestartDelay);
}

void KSLockScreenSlideToUnlock::setSlideToUnlockHiddenForRequester(bool hidden,
                                                                   const std::string& requester) {
    KSLockScreenViewSupport::applyHiddenForRequester(_hiddenRequesters, hidden, requester, [this](bool h) {
        KSLockScreenViewSupport::setViewAlphaHidden(_slideToUnlockView, h);
    });
}

void KSLockScreenSlideToUnlock::setSlideToUnlockBlurHiddenForRequester(bool hidden,
                                                                       const std::string& requester) {
    _slideToUnlockView->setBlurHiddenForRequester(hidden, requester);
}

void KSLockScreenSlideToUnlock::setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(
    bool uses, const std::string& requester) {
    if (uses) {
        // Requests are counted by requester and only the first turns the white display on. If A
        // asks twice and B once, it takes two releases by A and one by B to turn it off. A release
        // by a requester that is not in the map is ignored.
        const bool first = _whiteModeRequesters.empty();
        ++_whiteModeRequesters[requester];
        if (!first)
            return;
        auto white = std::make_shared<TKView>(Rect{});
        white->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        _slideToUnlockView->setBackgroundView(white);
        _slideToUnlockView->setBackgroundColor(TKColor::whiteColor());
        _slideToUnlockView->setUsesCustomBackgroundColor(true);
        _slideToUnlockView->setLegibilitySettings(
            std::make_shared<const TKLegibilitySettings>(2, TKColor::blackColor()));
        return;
    }
    const auto found = _whiteModeRequesters.find(requester);
    if (found == _whiteModeRequesters.end())
        return;
    if (--found->second == 0)
        _whiteModeRequesters.erase(found);
    if (!_whiteModeRequesters.empty())
        return;
    _slideToUnlockView->setBackgroundView(nullptr);
    _slideToUnlockView->setUsesCustomBackgroundColor(false);
    _slideToUnlockView->setBackgroundColor(nullptr);
    _slideToUnlockView->setLegibilitySettings(nullptr);
}

Rect KSLockScreenSlideToUnlock::frameInView(const std::shared_ptr<TKView>& view) const {
    // The inner view's frame is in the outer view's coordinates, so the outer view must do the
    // conversion.
    return _parentSpringView->convertRectToView(_springView->frame(), view);
}

void KSLockScreenSlideToUnlock::animateWhileVisible(const Rect& visible,
                                                    const std::shared_ptr<TKView>& lockView) {
    Rect slide = _parentSpringView->convertRectToView(_parentSpringView->bounds(), lockView);
    // `visible` is measured where the lock view itself lies, so the lock view's own origin is
    // added. With the lock view at x = -320, a slide at 0 becomes -320 and misses a visible part
    // that starts at 0 and is 320 wide.
    slide.origin.x += lockView->frame().origin.x;
    if (slide.intersects(visible)) {
        if (!_isAnimating)
            startAnimating();
    } else if (_isAnimating) {
        stopAnimating();
    }
}

void KSLockScreenSlideToUnlock::adjustTextBlurForPercentScrolled(double percentage) {
    // The blur is gone after a quarter of the scroll: 0 gives 1, 0.1 gives 0.6, and 0.25 or more
    // gives 0. The clamp also keeps a negative percentage at 1.
    _slideToUnlockView->setBlurAlpha(std::clamp(1 - 4 * percentage, 0.0, 1.0));
}

void KSLockScreenSlideToUnlock::updateBlurVisibility() {
    // The fixed requester name keeps this state apart from requests made through
    // setSlideToUnlockBlurHiddenForRequester.
    _slideToUnlockView->setBlurHiddenForRequester(_view.isContentUnderlayOverridden(),
                                                  "KSLockScreenViewContentUnderlayOverride");
}

bool KSLockScreenSlideToUnlock::layoutInHUD(const Rect& hud, bool hasContentUnderlay) {
    const EdgeInsets insets = KSFLockScreenMetrics::slideToUnlockInsets();
    const double available = hud.size.width - insets.left - insets.right;
    const Size fitting = _slideToUnlockView->sizeThatFits(Size{available, 1e9});
    Rect frame =
        KSLockScreenViewSupport::centeredHorizontally(Rect::make(0, 0, available, fitting.height), hud);
    // The baseline offset is added so that the bottom inset is measured to the text's baseline and
    // not to the frame's edge. With a HUD 568 high, a text 30 high, an inset of 20 and an offset
    // of 6, y is 568 - 30 - 20 + 6 = 524. Without an underlay the margin is then taken off as
    // well.
    frame.origin.y = hud.size.height - frame.size.height - insets.bottom +
                     _slideToUnlockView->baselineOffsetFromBottomWithSize(fitting);
    if (!hasContentUnderlay)
        frame.origin.y -= KSFLockScreenMetrics::slideToUnlockOverlayMargin();
    bool changed = false;
    if (_springView->frame() != frame) {
        _springView->setFrame(frame);
        changed = true;
    }
    // Compared after the inner view has its new frame, because the text takes its size from that
    // view's bounds.
    if (_slideToUnlockView->frame() != _springView->bounds()) {
        _slideToUnlockView->setFrame(_springView->bounds());
        changed = true;
    }
    return changed;
}
