/*
 * Builds and animates the power-down screen and turns slides, taps and idleness into requests to
 * its delegate. The constructor makes the subviews, _installIfNeeded() attaches them once the view
 * has a shared owner, and layout places them and cuts the knob out of the darkening. animateIn()
 * hides the lock screen foreground and the status bar, then shows the controls and starts the idle
 * timer; animateOut() undoes this and reports its end. The delegate decides what follows a
 * request, since the view does not remove itself.
 */
#include "hardware/KSPowerDownView.h"

#include "backlight/KSBacklightFactor.h"
#include "base/KSDeviceClass.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "hardware/KSLockScreenForeground.h"
#include "hardware/KSShapeView.h"
#include "icons/KSIconStrings.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <cmath>

namespace {

constexpr long kLowGraphicsQuality = 10;
constexpr double kFadeInDuration = 0.3;
constexpr double kControlsDelay = 0.15;
constexpr double kDefaultDuration = 0.25;
constexpr double kStatusBarRestoreDelay = 0.25;
constexpr double kStatusBarRestoreDuration = 0.3;
constexpr unsigned kHideStatusBarLevel = 7;
constexpr long kTabletDeviceClass = 2;
constexpr double kLargeTabletHeight = 1024;

bool isLandscape(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::LandscapeRight ||
           orientation == TKInterfaceOrientation::LandscapeLeft;
}

} // namespace

// Orientation changes only the slider's height on a large tablet, 82 in landscape and 90 in
// portrait; the other values depend on the device alone. A null metrics pointer raises an
// inconsistency exception.
void KSGetPowerDownViewMetrics(KSPowerDownViewMetrics* metrics, TKInterfaceOrientation orientation) {
    if (!metrics) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: metrics");
    }
    const bool tablet = KSDeviceIsTablet();
    const auto screen = TKScreen::mainScreen();
    const Rect reference = screen ? screen->bounds() : Rect();
    // Comparing the longer side makes the test independent of how the screen bounds are turned. A
    // tablet of 1024 by 768 is not large, because 1024 is not above the limit, and gets a slider
    // origin of 60; one of 1366 by 1024 is large.
    const bool largeTablet =
        tablet && std::max(reference.size.width, reference.size.height) > kLargeTabletHeight;
    metrics->sliderOriginX = 0;
    metrics->sliderOriginY = largeTablet ? (isLandscape(orientation) ? 82 : 90) : (tablet ? 60 : 48);
    metrics->cancelButtonSize = 72;
    metrics->cancelButtonBottomMargin = largeTablet ? 54 : 60;
    metrics->cancelLabelFontSize = 13;
    metrics->cancelLabelBaselineBottomMargin = largeTablet ? 34 : 40;
}

// Everything starts transparent so that animateIn() can fade it in. Subviews are only created
// here; attaching them and setting delegates needs sharedFromThis(), which cannot be used in a
// constructor.
KSPowerDownView::KSPowerDownView(const Rect& frame) : KSAlertView(frame) {
    setBackgroundColor(TKColor::clearColor());
    setAlpha(0);
    // At low graphics quality a plain black view at 70 percent stands in for the backdrop effect,
    // and the slider gets a nearly opaque light background of its own.
    const bool low = KSGraphicsQuality() == kLowGraphicsQuality;
    if (low) {
        _backdropView = std::make_shared<TKView>(bounds());
        _backdropView->setBackgroundColor(TKColor::withWhiteAlpha(0, 0.7));
    } else {
        auto backdrop = std::make_shared<TKBackdropView>(bounds());
        backdrop->transitionToSettings(
            TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleDark));
        _backdropView = std::move(backdrop);
    }

    KSPowerDownViewMetrics metrics;
    // Portrait is enough here, because the button size and the font size read below are the same
    // in both orientations.
    KSGetPowerDownViewMetrics(&metrics, TKInterfaceOrientation::Portrait);
    _actionSlider = std::make_shared<TKActionSlider>();
    _actionSlider->setKnobImage(KSResourceImageNamed("Kestrine", "PowerDownKnob"));
    _actionSlider->setTrackText(KSIconLocalizedString("POWER_DOWN_LOCK_LABEL"));
    _actionSlider->setAlpha(0);
    if (low) {
        _actionSlider->setBackgroundColor(TKColor::withWhiteAlpha(0.8313725490196079, 0.96));
    }

    _cancelButton = std::make_shared<TKButton>();
    _cancelButton->setFrame({{0, 0}, {metrics.cancelButtonSize, metrics.cancelButtonSize}});
    _cancelButton->setBackgroundImageForState(KSResourceImageNamed("Kestrine", "PowerDownCancel"),
                                              TKControlStateNormal);
    _cancelButton->setAlpha(0);

    _cancelLabel = std::make_shared<TKLabel>();
    _cancelLabel->setBackgroundColor(TKColor::clearColor());
    _cancelLabel->setTextColor(TKColor::whiteColor());
    _cancelLabel->setText(KSIconLocalizedString("POWER_DOWN_CANCEL"));
    _cancelLabel->setFont(TKFont::systemFontOfSize(metrics.cancelLabelFontSize));
    _cancelLabel->setAlpha(0);

    // The darkening that follows the slide leaves the knob out, so that the
    // knob stays bright.
    _darkeningUnderlayView = std::make_shared<KSShapeView>(bounds());
    _darkeningUnderlayView->setFillColor(TKColor::blackColor());
    _darkeningUnderlayView->setFillRule(KSShapeView::kEvenOddFillRule);
    _darkeningUnderlayView->setAlpha(0);

    // Unlike the underlay, this view has no hole for the knob. It stays transparent during the
    // slide and is raised in _animatePowerDown(), where it covers the knob too.
    _darkeningOverlayView = std::make_shared<TKView>(bounds());
    _darkeningOverlayView->setBackgroundColor(TKColor::blackColor());
    _darkeningOverlayView->setAlpha(0);
    setNeedsLayout();
}

namespace {

constexpr const char* kLockScreenForegroundRequester = "PowerDown";

// The older lock screen's view while the UI is locked under it; none under the cover pages.
std::shared_ptr<KSLockScreenForeground> lockScreenView() {
    // Uses the manager only if it exists already, so that asking does not create one. The cast
    // gives null for a lock screen controller that does not provide a foreground, and callers then
    // have nothing to hide.
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (!lockScreenManager || !lockScreenManager->isUILocked()) {
        return nullptr;
    }
    const auto controller =
        std::dynamic_pointer_cast<KSLockScreenForegroundProvider>(lockScreenManager->lockScreenViewController());
    return controller ? controller->lockScreenForegroundIfLoaded() : nullptr;
}

} // namespace

// Covers a view that goes away before the delayed part of animateOut() has run: the lock screen
// foreground and the status bar must not stay hidden after it. Both steps do nothing if the
// restoring was already done.
KSPowerDownView::~KSPowerDownView() {
    _showLockScreenForegroundIfHidden();
    _stopAutoDismissTimer();
    if (_hideStatusBarAssertion) {
        _hideStatusBarAssertion->invalidate();
    }
}

// Installing comes first, so that the subviews are attached before they get their frames. This
// path lays out for portrait whatever the device's orientation.
void KSPowerDownView::layoutSubviews() {
    KSAlertView::layoutSubviews();
    _installIfNeeded();
    layoutForInterfaceOrientation(TKInterfaceOrientation::Portrait);
}

void KSPowerDownView::didMoveToSuperview() {
    KSAlertView::didMoveToSuperview();
    _installIfNeeded();
}

// A view takes subviews, and is aimed at, only once a shared pointer holds it.
void KSPowerDownView::_installIfNeeded() {
    if (_installed) {
        return;
    }
    // Set before the subviews are added, so that a nested call from layout or from a superview
    // change returns at once instead of attaching them again.
    _installed = true;
    // The order matters: the backdrop comes first, then the controls, then the two darkening views
    // that have to cover them. The casts give the list a single element type.
    for (const auto& view : {_backdropView, std::static_pointer_cast<TKView>(_actionSlider),
                             std::static_pointer_cast<TKView>(_cancelButton),
                             std::static_pointer_cast<TKView>(_cancelLabel),
                             std::static_pointer_cast<TKView>(_darkeningUnderlayView), _darkeningOverlayView}) {
        addSubview(view);
    }
    _actionSlider->setDelegate(std::static_pointer_cast<TKActionSliderDelegate>(
        sharedFromThis<KSPowerDownView>()));
    // The button belongs to this view, so a strong capture in its action would form a cycle and
    // keep both alive.
    const std::weak_ptr<KSPowerDownView> weakSelf = sharedFromThis<KSPowerDownView>();
    _cancelButton->addTargetActionForControlEvents(
        sharedFromThis<KSPowerDownView>(),
        [weakSelf](TKControl&, TKEvent*) {
            if (const auto self = weakSelf.lock()) {
                self->_cancelButtonTapped();
            }
        },
        TKControlEventTouchUpInside);
}

void KSPowerDownView::layoutForInterfaceOrientation(TKInterfaceOrientation orientation) {
    KSAlertView::layoutForInterfaceOrientation(orientation);
    KSPowerDownViewMetrics metrics;
    KSGetPowerDownViewMetrics(&metrics, orientation);
    const Rect bounds = this->bounds();
    const auto screen = TKScreen::mainScreen();
    // A missing screen or a scale of zero falls back to 1, because the scale is a divisor below.
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    const Size sliderSize = _actionSlider->sizeThatFits(bounds.size);
    // Centres the slider on a whole pixel rather than a whole point. A width of 375 and a slider
    // of 288 leave 43.5 on each side: at scale 2 this stays 43.5, at scale 1 it becomes 44.
    const double sliderX = std::round((bounds.size.width - sliderSize.width) / 2 * scale) / scale;
    _actionSlider->setFrame({{metrics.sliderOriginX + sliderX, metrics.sliderOriginY}, sliderSize});
    const Size buttonSize = _cancelButton->frame().size;
    _cancelButton->setFrame({{std::floor((bounds.size.width - buttonSize.width) / 2),
                              bounds.size.height - metrics.cancelButtonBottomMargin - metrics.cancelButtonSize},
                             buttonSize});
    const Size labelSize = _cancelLabel->sizeThatFits(bounds.size);
    // The descender is negative below the baseline, so its sign is turned. Adding it places the
    // text's baseline, not the label's bottom edge, at the margin: with height 667, margin 40,
    // label height 16 and descent 3 the label starts at 614, ends at 630 and has its baseline at
    // 627.
    const double descent = -_cancelLabel->font()->descender();
    _cancelLabel->setFrame({{std::floor((bounds.size.width - labelSize.width) / 2),
                             bounds.size.height - metrics.cancelLabelBaselineBottomMargin - labelSize.height + descent},
                            labelSize});
    for (const auto& view : {_backdropView, std::static_pointer_cast<TKView>(_darkeningUnderlayView),
                             _darkeningOverlayView}) {
        view->setFrame(bounds);
    }
    // Comes last because the path is built from the bounds and from the slider's new frame.
    _updateSliderExclusionPath();
}

// The knob's outline is moved by the slider's origin into this view's coordinates and added to the
// full rectangle. Under the even-odd rule a point inside both shapes is left unfilled, which makes
// the hole. Call this again whenever the knob or the slider moves, or the hole stays behind.
void KSPowerDownView::_updateSliderExclusionPath() {
    const auto path = TKBezierPath::bezierPathWithRect(bounds());
    const auto knob = _actionSlider->knobMaskPath();
    knob->applyTranslation(_actionSlider->frame().origin);
    path->appendPath(*knob);
    _darkeningUnderlayView->setPath(path);
}

void KSPowerDownView::animateIn() {
    _actionSlider->closeTrackAnimated(false);
    _updateSliderExclusionPath();
    TKView::animateWithDurationAnimations(kFadeInDuration, [this] { setAlpha(1); });
    // The flag keeps a repeated animateIn() from hiding the foreground twice. The lock screen's
    // view is remembered weakly, so the same one can be shown again later without being kept
    // alive.
    if (!_hiddenLockScreenForeground) {
        if (const auto view = lockScreenView()) {
            view->setForegroundHiddenForRequester(true, kLockScreenForegroundRequester);
            _hiddenLockScreenForeground = true;
            _lockScreenViewWithHiddenForeground = view;
        }
    }
    if (!_hideStatusBarAssertion) {
        _hideStatusBarAssertion =
            std::make_shared<KSAppStatusBarSettingsAssertion>(true, kHideStatusBarLevel, "showing power down");
    }
    const std::weak_ptr<KSPowerDownView> weakSelf = sharedFromThis<KSPowerDownView>();
    // The controls follow 0.15 s after the backdrop begins to fade. The capture is weak, so a view
    // released in between is not revived.
    DispatchQueue::main()->after(kControlsDelay, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        TKView::animateWithDurationAnimationsCompletion(
            kDefaultDuration,
            [self] {
                for (const auto& view : {std::static_pointer_cast<TKView>(self->_actionSlider),
                                         std::static_pointer_cast<TKView>(self->_cancelButton),
                                         std::static_pointer_cast<TKView>(self->_cancelLabel)}) {
                    view->setAlpha(1);
                }
                self->_actionSlider->openTrackAnimated(true);
                self->_updateSliderExclusionPath();
            },
            [weakSelf](bool) {
                // The idle time counts from the end of the controls' fade, roughly 0.4 s after
                // animateIn() began, not from the call itself.
                if (const auto view = weakSelf.lock()) {
                    view->_startAutoDismissTimer();
                }
            });
    });
}

void KSPowerDownView::animateOut() {
    // Stopped first, so that the idle timer cannot request a cancel while the screen is already
    // leaving.
    _stopAutoDismissTimer();
    const std::weak_ptr<KSPowerDownView> weakSelf = sharedFromThis<KSPowerDownView>();
    TKView::animateWithDurationAnimationsCompletion(
        kDefaultDuration,
        [this] {
            for (const auto& view : {std::static_pointer_cast<TKView>(_actionSlider),
                                     std::static_pointer_cast<TKView>(_cancelButton),
                                     std::static_pointer_cast<TKView>(_cancelLabel)}) {
                view->setAlpha(0);
            }
            setAlpha(0);
        },
        [weakSelf](bool) {
            const auto self = weakSelf.lock();
            if (const auto delegate = self ? self->delegate() : nullptr) {
                // The controller answers this by clearing the delegate and releasing its view; the
                // strong reference in self keeps the view alive until the call returns.
                delegate->powerDownViewAnimateOutCompleted(*self);
            }
        });
    // This delay equals the fade's duration, so the view may already have been released when it
    // ends. In that case lock() gives null and the destructor has done the restoring, without
    // animation.
    DispatchQueue::main()->after(kStatusBarRestoreDelay, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        TKView::animateWithDurationAnimations(kStatusBarRestoreDuration, [&self] {
            self->_showLockScreenForegroundIfHidden();
            if (self->_hideStatusBarAssertion) {
                self->_hideStatusBarAssertion->invalidate();
                self->_hideStatusBarAssertion = nullptr;
            }
        });
    });
}

void KSPowerDownView::_showLockScreenForegroundIfHidden() {
    if (!_hiddenLockScreenForeground) {
        return;
    }
    // Cleared even if the lock screen's view is gone, so that a later call from the destructor
    // does nothing and a new animateIn() can hide the foreground again.
    _hiddenLockScreenForeground = false;
    if (const auto view = _lockScreenViewWithHiddenForeground.lock()) {
        view->setForegroundHiddenForRequester(false, kLockScreenForegroundRequester);
    }
    _lockScreenViewWithHiddenForeground.reset();
}

void KSPowerDownView::dismiss() {
    _resetScreenBrightness();
    KSAlertView::dismiss();
}

void KSPowerDownView::actionSliderDidBeginSlide(TKActionSlider&) {
    _stopAutoDismissTimer();
    // Stays true for the rest of this view's life. Until a first slide, _resetScreenBrightness()
    // leaves the backlight alone.
    _canAlterScreenBrightness = true;
}

// The underlay's opacity equals the slide value while the backlight falls in step: 0 gives a
// factor of 1.0, 0.5 gives 0.525 and 1 gives 0.05. The hole is redrawn on each update to follow
// the knob.
void KSPowerDownView::actionSliderDidUpdateSlideWithValue(TKActionSlider&, double value) {
    _darkeningUnderlayView->setAlpha(value);
    _updateSliderExclusionPath();
    if (_canAlterScreenBrightness) {
        // Never fully dark: the user must still see the screen to let go.
        KSSetBacklightFactorImmediately(false, static_cast<float>((1 - value) * 0.95 + 0.05));
    }
}

// The idle timer stopped at the start of the slide is not started again here, and the backlight
// stays dimmed, because the power-down request follows.
void KSPowerDownView::actionSliderDidCompleteSlide(TKActionSlider&) {
    _increment(kSlideCompletedKey);
    _animatePowerDown();
}

void KSPowerDownView::actionSliderDidCancelSlide(TKActionSlider&) {
    _increment(kLetGoKey);
    _darkeningUnderlayView->setAlpha(0);
    // Letting go gives the person the full idle interval again, not the remainder from before the
    // slide.
    _startAutoDismissTimer();
    _resetScreenBrightness();
}

void KSPowerDownView::_animatePowerDown() {
    const std::weak_ptr<KSPowerDownView> weakSelf = sharedFromThis<KSPowerDownView>();
    TKView::animateWithDurationAnimationsCompletion(
        kDefaultDuration,
        [this] {
            _darkeningUnderlayView->setAlpha(1);
            _darkeningOverlayView->setAlpha(1);
        },
        [weakSelf](bool) {
            const auto self = weakSelf.lock();
            if (const auto delegate = self ? self->delegate() : nullptr) {
                // Asked only when the animation has ended, so that the screen is black before the
                // delegate acts.
                delegate->powerDownViewRequestPowerDown(*self);
            }
        });
}

void KSPowerDownView::_cancelButtonTapped() {
    // Counted before the request, because the count travels through the same delegate and the
    // request may lead to that delegate being cleared.
    _increment(kCancelButtonKey);
    if (const auto delegate = this->delegate()) {
        delegate->powerDownViewRequestCancel(*this);
    }
}

void KSPowerDownView::_startAutoDismissTimer() {
    // Stopping the old timer first keeps at most one pending, so each start begins a full
    // interval.
    _stopAutoDismissTimer();
    const std::weak_ptr<KSPowerDownView> weakSelf = sharedFromThis<KSPowerDownView>();
    _autoDismissTimer = RunLoopTimer::withTimeInterval(kAutoDismissInterval, false, [weakSelf](RunLoopTimer&) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // The timer fires once and is spent, so it is forgotten before the request, which can lead
        // back to animateOut() and _stopAutoDismissTimer().
        self->_autoDismissTimer = nullptr;
        self->_increment(kIdleKey);
        if (const auto delegate = self->delegate()) {
            delegate->powerDownViewRequestCancel(*self);
        }
    });
    // The common modes let the timer fire while the run loop is tracking touches as well.
    RunLoop::main().addTimerForMode(_autoDismissTimer, RunLoopMode::Common);
}

void KSPowerDownView::_stopAutoDismissTimer() {
    if (_autoDismissTimer) {
        _autoDismissTimer->invalidate();
        _autoDismissTimer = nullptr;
    }
}

void KSPowerDownView::_resetScreenBrightness() {
    if (_canAlterScreenBrightness) {
        KSSetBacklightFactorImmediately(false, 1.0F);
    }
}

// Without a delegate the count is dropped. The controller adds 1 to the scalar counter of that
// key.
void KSPowerDownView::_increment(const std::string& key) {
    if (const auto delegate = this->delegate()) {
        delegate->powerDownViewIncrementValueForTallydKey(*this, key);
    }
}
