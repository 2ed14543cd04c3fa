/*
 * Fades a blurred or plain background in and out behind search. prepareForTransition builds the
 * background and optional tint, setTransitionProgress moves them between clear and full, and
 * completeTransitionToBlurred settles them at either end; preparation comes first because the
 * others act on views that already exist. Two separate quality checks choose the views and the way
 * they fade: one decides whether a live backdrop is used, the other whether its blur is animated
 * or the alpha of the whole view. A change of the Reduce Transparency setting rebuilds the views.
 */
#include "search/KSSearchBackdropView.h"

#include "search/KSBackdropView.h"

#include "base/KSGraphicsQuality.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFGraphicsQuality.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLayer.h"

namespace {

constexpr long kFullGraphicsQuality = 100;
// The nearest single-precision value to 0.35, written out as a double.
constexpr double kTintAlpha = 0.3499999940395355;
constexpr double kGreyWhite = 212.0 / 255.0;
constexpr KSWallpaperStyle kLightTintedBlurStyle = 12;

bool reduceTransparency() { return TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled(); }

} // namespace

std::shared_ptr<KSSearchBackdropView> KSSearchBackdropView::withFrame(const Rect& frame) {
    auto view = withFramePrivateStyle(frame, TKBackdropViewSettings::kPrivateStyleLightBlur);
    view->setUsesTint(true);
    return view;
}

std::shared_ptr<KSSearchBackdropView> KSSearchBackdropView::withFramePrivateStyle(const Rect& frame,
                                                                                  std::int64_t privateStyle) {
    return withFrameBackdropViewSettings(frame, TKBackdropViewSettings::settingsForPrivateStyle(privateStyle));
}

std::shared_ptr<KSSearchBackdropView> KSSearchBackdropView::withFrameBackdropViewSettings(
    const Rect& frame, std::shared_ptr<const TKBackdropViewSettings> settings) {
    auto view = std::make_shared<KSSearchBackdropView>(frame, std::move(settings));
    // Observing needs a shared pointer to the view, which does not exist while the constructor
    // runs. Views made without this factory do not follow the accessibility setting.
    view->_startObserving();
    return view;
}

KSSearchBackdropView::KSSearchBackdropView(const Rect& frame, std::shared_ptr<const TKBackdropViewSettings> settings)
    : TKView(frame), _settingsForPrivateStyle(std::move(settings)) {
    layer()->setAllowsGroupBlending(false);
}

KSSearchBackdropView::~KSSearchBackdropView() { NotificationCenter::defaultCenter()->removeObserver(this); }

void KSSearchBackdropView::_startObserving() {
    // A weak pointer keeps the notification centre's block from holding the view alive.
    std::weak_ptr<KSSearchBackdropView> weakSelf = sharedFromThis<KSSearchBackdropView>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(TKAccessibilitySettings::kReduceTransparencyStatusDidChangeNotification), nullptr,
        [weakSelf](const Notification&) {
            if (auto self = weakSelf.lock()) {
                self->_reduceTransparencyDidChange();
            }
        });
}

bool KSSearchBackdropView::useHighQualityGraphics() {
    // Full quality is not enough by itself: at 100 with Reduce Transparency on, the answer is
    // still false.
    return KSGraphicsQuality() == kFullGraphicsQuality && !reduceTransparency();
}

bool KSSearchBackdropView::useHighQualityTransition() {
    return KSFSearchTransitionGraphicsQuality() == kFullGraphicsQuality && !reduceTransparency();
}

// Takes the member by reference and clears it, because prepareForTransition builds a view only
// where the member is null. It is a template since the members have different pointer types.
template <class View> void KSSearchBackdropView::_remove(std::shared_ptr<View>& view) {
    if (view) {
        view->removeFromSuperview();
        view = nullptr;
    }
}

void KSSearchBackdropView::_placeBackgroundView(const std::shared_ptr<TKView>& view) {
    // The background has to lie under the tint. Without an attached tint view it goes to the very
    // back.
    if (_usesTint && _tintView && _tintView->superview().get() == this) {
        insertSubviewBelowSubview(view, _tintView);
    } else {
        insertSubviewAtIndex(view, 0);
    }
}

void KSSearchBackdropView::prepareForTransition() {
    // The tint comes first, so that _placeBackgroundView can put the background beneath it.
    if (_usesTint) {
        if (!_tintView) {
            _tintView = std::make_shared<TKView>(bounds());
            _tintView->setBackgroundColor(TKColor::withWhiteAlpha(0, kTintAlpha));
            addSubview(_tintView);
        }
    } else {
        _remove(_tintView);
    }

    if (useHighQualityGraphics()) {
        _remove(_effectView);
        _remove(_reduceTransparencyView);
        if (!_backdropView) {
            _backdropView = std::make_shared<KSBackdropView>(bounds());
            _backdropView->setGroupName(_privateGroupName);
            // A new backdrop starts clear, so progress 0 shows no blur. An existing one keeps the
            // settings it has.
            _backdropView->transitionToSettings(
                TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleClear));
            _placeBackgroundView(_backdropView);
        }
        // An earlier fade may have left the whole view partly or fully transparent.
        setAlpha(1);
        if (!useHighQualityTransition()) {
            // The view's alpha does the transition over a finished blur.
            _backdropView->transitionToSettings(_settingsForPrivateStyle);
            if (_tintView) {
                _tintView->setAlpha(1);
            }
        }
        // Lets the first progress through even if it equals the remembered one. After a transition
        // that ended at 1, a new backdrop is clear, and a first progress of 1 would otherwise be
        // skipped.
        _needToEnsureThatWeUpdateBackdropAtLeastOnce = true;
        return;
    }

    _remove(_backdropView);
    // The two styles exclude each other, so each branch removes the other's view. With neither
    // style no background is built here, and just the tint is set.
    if (_lowQualityStyle == LowQualityGrey) {
        _remove(_effectView);
        if (!_reduceTransparencyView) {
            _reduceTransparencyView = std::make_shared<TKView>(bounds());
            _reduceTransparencyView->setBackgroundColor(TKColor::withWhiteAlpha(kGreyWhite, 1));
            _placeBackgroundView(_reduceTransparencyView);
        }
    } else if (_lowQualityStyle == LowQualityWallpaperBlur) {
        _remove(_reduceTransparencyView);
        if (!_effectView) {
            _effectView = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
            _effectView->setStyle(kLightTintedBlurStyle);
            _effectView->setFrame(bounds());
            _placeBackgroundView(_effectView);
        }
    }
    if (_usesTint && _tintView) {
        _tintView->setAlpha(1);
    }
    _backupProgress = 1;
}

void KSSearchBackdropView::setTransitionProgress(double progress) {
    if (!useHighQualityTransition()) {
        // The background is already finished, so progress 0.4 simply shows the whole view at alpha
        // 0.4. The remembered progress plays no part in this mode.
        setAlpha(progress);
        return;
    }
    if (progress == _backupProgress && !_needToEnsureThatWeUpdateBackdropAtLeastOnce) {
        return;
    }
    if (_backdropView) {
        _backdropView->transitionIncrementallyToSettingsWeighting(_settingsForPrivateStyle, progress);
    }
    if (_usesTint && _tintView) {
        // This multiplies the tint colour's own alpha: at progress 0.5 the black tint covers at
        // about 0.5 x 0.35 = 0.175.
        _tintView->setAlpha(progress);
    }
    _backupProgress = progress;
    _needToEnsureThatWeUpdateBackdropAtLeastOnce = false;
}

void KSSearchBackdropView::completeTransitionToBlurred(bool blurred) {
    if (!useHighQualityTransition()) {
        setAlpha(blurred ? 1 : 0);
        return;
    }
    // Goes straight to one end, without the check for repeated progress. The remembered progress
    // is then set to match, so a following setTransitionProgress compares against what is shown.
    if (_backdropView) {
        _backdropView->transitionToSettings(
            blurred ? _settingsForPrivateStyle
                    : TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleClear));
    }
    if (_usesTint && _tintView) {
        _tintView->setAlpha(blurred ? 1 : 0);
    }
    _backupProgress = blurred ? 1 : 0;
    _needToEnsureThatWeUpdateBackdropAtLeastOnce = false;
}

void KSSearchBackdropView::completeIncrementalTransition() {
    if (useHighQualityTransition() && _backdropView) {
        _backdropView->transitionComplete();
    }
}

void KSSearchBackdropView::_reduceTransparencyDidChange() {
    // Has to be worked out before the views are removed, since it is read from them or from this
    // view's alpha. A view caught midway, say at alpha 0.4, counts as not blurred where alpha
    // decides.
    bool blurred = false;
    if (!_backdropView) {
        // With LowQualityNone a prepared view may have no background at all, so missing views
        // prove nothing and the rebuild goes on.
        if (!_effectView && !_reduceTransparencyView && _lowQualityStyle != LowQualityNone) {
            // Never prepared.
            return;
        }
        blurred = alpha() == 1;
    } else if (useHighQualityTransition()) {
        blurred = _backdropView->inputSettings()->style != TKBackdropViewSettings::kPrivateStyleClear;
    } else {
        blurred = alpha() == 1;
    }
    // Everything goes, the tint included, so that prepareForTransition chooses again under the new
    // setting and restores the stacking order. Completing afterwards brings the new views to the
    // state found above.
    _remove(_backdropView);
    _remove(_effectView);
    _remove(_reduceTransparencyView);
    _remove(_tintView);
    prepareForTransition();
    completeTransitionToBlurred(blurred);
}

void KSSearchBackdropView::layoutSubviews() {
    TKView::layoutSubviews();
    // The cast gives the list a single element type. Members that are null in the current mode are
    // skipped.
    for (const auto& view : {std::static_pointer_cast<TKView>(_effectView), _reduceTransparencyView, _tintView}) {
        if (view) {
            view->setFrame(bounds());
        }
    }
}
