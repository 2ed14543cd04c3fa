/*
 * Makes the close box the first time the editing view's delegate asks for one, then keeps it and
 * only adds it to or takes it out of the icon view. updateCloseBoxAnimated drives this: it checks
 * wantsCloseBox, wires up a new box and runs the grow and shrink animations. Placement goes
 * through one helper that works from a visible image rect, fed once in the view's own coordinates
 * and once in wallpaper coordinates. The tap and animation callbacks hold this object weakly,
 * through pointers that share the icon view's ownership.
 */
#include "icons/KSIconViewCloseBox.h"

#include "base/KSShellServices.h"
#include "icons/KSCloseBoxView.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewDelegate.h"
#include "kestrinefoundation/KSFParallaxApplication.h"
#include "kestrinefoundation/KSFParallaxSettings.h"
#include "settings/KSAppParallaxSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKLegibilitySettings.h"

KSIconViewCloseBox::~KSIconViewCloseBox() {
    // The settings are fetched together with the box, so a view that never needed one has nothing
    // to unregister.
    if (_closeBoxParallaxSettings) _closeBoxParallaxSettings->removeKeyObserver(this);
}

void KSIconViewCloseBox::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string&) {
    if (_closeBoxParallaxSettings && settings == _closeBoxParallaxSettings) {
        KSFApplyParallaxSettingsToView(*_closeBoxParallaxSettings, _closeBox);
    }
}

// A hidden box is kept for later, so having one proves nothing; only its being in a superview
// does.
bool KSIconViewCloseBox::isShowingCloseBox() const { return _closeBox && _closeBox->superview() != nullptr; }

void KSIconViewCloseBox::_closeBoxTapped() {
    if (const auto delegate = _view.delegate()) delegate->iconCloseBoxTapped(_view);
}

bool KSIconViewCloseBox::wantsCloseBox() const {
    const auto delegate = _view.delegate();
    return _view.isEditing() && delegate && delegate->iconViewDisplaysCloseBox(_view);
}

void KSIconViewCloseBox::updateCloseBoxAnimated(bool animated) {
    if (wantsCloseBox()) {
        const bool wasShowing = isShowingCloseBox();
        if (!_closeBox) {
            _closeBox = KSCloseBoxView::make(Rect{});
            const std::weak_ptr<KSIconViewCloseBox> weakSelf = _sharedWithView();
            _closeBox->addTargetActionForControlEvents(
                _view.sharedFromThis<KSIconView>(),
                [weakSelf](TKControl&, TKEvent*) {
                    if (const auto self = weakSelf.lock()) self->_closeBoxTapped();
                },
                TKControlEventTouchUpInside);
            // The box starts from an empty rect, and its centre is worked out from its bounds, so
            // it needs its size before the wallpaper centre is handed over below.
            _closeBox->sizeToFit();
            const auto& legibility = _view.legibilitySettings();
            _closeBox->setLegibilityStyle(legibility ? legibility->style() : 0);
            _view._updateAdaptiveColors();
            _closeBoxParallaxSettings = KSShellServices::current()
                                            .settings().prototypeController()
                                            ->rootSettings()
                                            ->parallaxSettings()
                                            ->iconBadgeSettings();
            _closeBoxParallaxSettings->addKeyObserver(_sharedWithView());
            KSFApplyParallaxSettingsToView(*_closeBoxParallaxSettings, _closeBox);
        }
        _view.addSubview(_closeBox);
        _view.bringSubviewToFront(_closeBox);
        // A box caught while shrinking away is still in the view; this gives it its full size
        // back, and as it counts as showing it does not grow in again.
        _closeBox->setTransform(AffineTransform::identity());
        _closeBox->setAlpha(_view.iconAccessoryAlpha());
        _view.setNeedsLayout();
        // Laying out now puts the box at its corner before the animation starts, so that only its
        // scale animates.
        _view.layoutIfNeeded();
        if (animated && !wasShowing) {
            const auto box = _closeBox;
            box->setTransform(AffineTransform::makeScale(0.01, 0.01));
            TKView::animateWithDurationDelayOptionsAnimationsCompletion(
                0.3, 0, 0, [box] { box->setTransform(AffineTransform::identity()); }, nullptr);
        }
        return;
    }
    if (!isShowingCloseBox()) return;
    if (!animated) {
        _closeBox->removeFromSuperview();
        return;
    }
    const auto box = _closeBox;
    const std::weak_ptr<KSIconViewCloseBox> weakSelf = _sharedWithView();
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.3, 0, 0, [box] { box->setTransform(AffineTransform::makeScale(0.01, 0.01)); },
        [weakSelf, box](bool) {
            // Editing again before the box had gone: it stays.
            const auto self = weakSelf.lock();
            if (self && self->wantsCloseBox()) return;
            // Also reached when the icon view has gone, since the captured box stays alive by
            // itself.
            box->removeFromSuperview();
            box->setTransform(AffineTransform::identity());
        });
}

std::shared_ptr<KSIconViewCloseBox> KSIconViewCloseBox::_sharedWithView() {
    // The pointer counts as a reference to the icon view but points at this object, so weak copies
    // expire with the view.
    return {_view.sharedFromThis<KSIconView>(), this};
}

void KSIconViewCloseBox::layOutCloseBox() {
    if (_closeBox && _closeBox->superview().get() == &_view) {
        _closeBox->setCenter(_centerForCloseBoxRelativeToVisibleImageFrame(_view._frameForVisibleImage()));
    }
}

void KSIconViewCloseBox::updateWallpaperRelativeCenter() {
    if (!_closeBox) return;
    const Size image = _view._frameForVisibleImage().size;
    const Point& center = _view.wallpaperRelativeImageCenter();
    // An image of 60 by 60 centred at (100, 200) on the wallpaper gives a rect with its origin at
    // (70, 170).
    const Rect visible{{center.x - image.width / 2, center.y - image.height / 2}, image};
    _closeBox->setWallpaperRelativeCenter(_centerForCloseBoxRelativeToVisibleImageFrame(visible));
}

void KSIconViewCloseBox::applyAlpha(double alpha) {
    if (_closeBox) _closeBox->setAlpha(alpha);
}

void KSIconViewCloseBox::removeCloseBox() {
    if (_closeBox) _closeBox->removeFromSuperview();
}

Point KSIconViewCloseBox::_centerForCloseBoxRelativeToVisibleImageFrame(const Rect& visibleFrame) const {
    // With an inset of 10, a 24 by 24 box on a 60-wide image at the origin gets the centre (2, 2).
    // In a right-to-left layout its left edge is 60 - 24 + 10 = 46 and its centre x is 58, so it
    // overhangs the right edge by the same 10.
    const double inset = KSIconDeviceIsLargeTablet() ? 11 : 10;
    const Size size = _closeBox ? _closeBox->bounds().size : Size{};
    // The box overhangs the image's leading top corner: its right one in a
    // right-to-left layout.
    const double left = _view._shouldReverseLayoutDirection() ? visibleFrame.maxX() - size.width + inset
                                                              : visibleFrame.minX() - inset;
    return {left + size.width / 2, visibleFrame.minY() - inset + size.height / 2};
}
