/*
 * Shows an icon's badge as two nested image views, the text inside the background, and changes it
 * at once or with an animation. Both ways check out the new text bitmap before _clearText gives
 * back the old one, while the background stays checked out for the view's whole life.
 * _resizeForTextImage derives the badge's size from the text, and layoutSubviews then fits the
 * background and text views into it. Animated changes go through _animating and _queuedAnimation,
 * and the end of one change starts the one that waits.
 */
#include "icons/KSIconBadgeView.h"

#include "base/KSImageHelpers.h"
#include "base/KSObjectHelpers.h"
#include "graphics/TKImage.h"
#include "icons/KSDarkeningImageView.h"

#include <algorithm>
#include <cmath>

namespace {

// Shrinks a 24-point circle to 0.24 points, yet keeps the transform invertible, which a scale of
// zero would not.
constexpr double kZoomedOutScale = 0.01;

} // namespace

// The initializers rely on the order of the member declarations: the class comes first, then the
// bitmap checked out from it, then the view made from that bitmap.
KSIconBadgeView::KSIconBadgeView(std::shared_ptr<const KSIconBadgeViewClass> badgeClass)
    : _class(std::move(badgeClass)), _backgroundImage(_class->checkoutBackgroundImage()),
      _backgroundImageView(
          std::make_shared<KSDarkeningImageView>(KSCenterStretchableImage(_backgroundImage->image()))),
      _textImageView(std::make_shared<KSDarkeningImageView>()) {
    _backgroundImageView->addSubview(_textImageView);
    _resizeForTextImage(nullptr);
}

void KSIconBadgeView::_installBackgroundViewIfNeeded() {
    // Not in the constructor: a view can take subviews only once it is owned.
    if (!_backgroundImageView->superview())
        addSubview(_backgroundImageView);
}

KSIconBadgeView::~KSIconBadgeView() {
    // Balances the constructor's background checkout and the checkout of the text last shown.
    KSIconAccessoryImageCheckinValues({_backgroundImage, _textImage});
}

Point KSIconBadgeView::accessoryOriginForIconBounds(const Rect& iconBounds) const {
    const Point overhang = _class->_overhang();
    // The badge sticks out of the icon's upper trailing corner.
    const double x =
        _shouldReverseLayoutDirection() ? -overhang.x : iconBounds.maxX() - bounds().width() + overhang.x;
    // With an overhang of 10, a 24-wide badge on an icon 60 wide at the origin lands at x = 60 -
    // 24 + 10 = 46 and y = -10. In a reversed layout x is -10.
    return Point{x, iconBounds.minY() - overhang.y};
}

void KSIconBadgeView::setAccessoryBrightness(double brightness) {
    _installBackgroundViewIfNeeded();
    _backgroundImageView->setBrightness(brightness);
    _textImageView->setBrightness(brightness);
    if (_incomingTextView)
        _incomingTextView->setBrightness(brightness);
}

// Returns the text's checkout but keeps the background's, since the recycled view stays in the
// same badge class. The transform is reset because a badge that zoomed out is still at its tiny
// scale.
void KSIconBadgeView::prepareForReuse() {
    _installBackgroundViewIfNeeded();
    _displayingAccessory = false;
    _clearText();
    _textImageView->setImage(nullptr);
    _resizeForTextImage(nullptr);
    _backgroundImageView->setTransform(AffineTransform::identity());
}

void KSIconBadgeView::_clearText() {
    KSIconAccessoryImageCheckinValues({_textImage});
    _textImage = nullptr;
    _text.reset();
}

void KSIconBadgeView::_resizeForTextImage(const std::shared_ptr<KSIconAccessoryImage>& textImage) {
    const Size background = _backgroundImage->image()->size();
    const double textWidth = textImage ? textImage->image()->size().width + _class->textPadding() : 0;
    // The background's width is the minimum. With 12 of padding and a 24-point circle, a text 8
    // wide needs 20 and the badge stays 24, while a text 30 wide makes it 42. The height does not
    // depend on the text.
    setBounds(Rect::make(0, 0, std::max(textWidth, background.width), background.height));
    setNeedsLayout();
}

void KSIconBadgeView::_placeTextView(KSDarkeningImageView& view) const {
    const Size size = view.baseImage() ? view.baseImage()->size() : Size{};
    const Rect container = _backgroundImageView->bounds();
    const Point offset = _class->textOffset();
    // The offset is added after rounding, so a half-point offset survives. A 30 by 19 text in a 42
    // by 24 badge with offset (0, -1) goes to x = 6 and y = 3 - 1 = 2.
    view.setFrame(Rect::make(std::round((container.width() - size.width) / 2) + offset.x,
                             std::round((container.height() - size.height) / 2) + offset.y, size.width,
                             size.height));
}

void KSIconBadgeView::layoutSubviews() {
    _installBackgroundViewIfNeeded();
    TKView::layoutSubviews();
    // Layout can run in the middle of a zoom, so the frame is set under the identity transform and
    // the zoom is put back afterwards. Doing this without animation keeps the swap itself from
    // being animated. The text views are placed outside that block, so their moves can still
    // animate.
    const AffineTransform transform = _backgroundImageView->transform();
    TKView::performWithoutAnimation([&] {
        _backgroundImageView->setTransform(AffineTransform::identity());
        _backgroundImageView->setFrame(bounds());
        _backgroundImageView->setTransform(transform);
    });
    _placeTextView(*_textImageView);
    if (_incomingTextView)
        _placeTextView(*_incomingTextView);
}

void KSIconBadgeView::configureForIconLocationHighlighted(const KSIcon& icon, KSIconLocation location,
                                                          bool highlighted) {
    _installBackgroundViewIfNeeded();
    const auto text = icon.accessoryTextForLocation(location);
    // Checked out before _clearText returns the old bitmap, so a text that stays the same never
    // drops its last checkout in between.
    auto image = _class->checkoutImageForTextHighlighted(text, highlighted);
    _clearText();
    _text = text;
    _textImage = image;
    // The new bitmap takes the background's current brightness, so a dimmed badge stays evenly
    // dimmed.
    _textImageView->setImageBrightness(image ? image->image() : nullptr, _backgroundImageView->brightness());
    _textImageView->setAlpha(1);
    _resizeForTextImage(image);
    _backgroundImageView->setTransform(AffineTransform::identity());
    _displayingAccessory = image != nullptr;
}

void KSIconBadgeView::configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
    const KSIcon& icon, KSIconLocation location, bool highlighted, Block preparation, Block animation,
    Completion completion) {
    _configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
        icon.accessoryTextForLocation(location), highlighted, std::move(preparation), std::move(animation),
        std::move(completion));
}

void KSIconBadgeView::_configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
    const std::optional<std::string>& text, bool highlighted, Block preparation, Block animation,
    Completion completion) {
    _installBackgroundViewIfNeeded();
    const std::weak_ptr<KSIconBadgeView> weakSelf = sharedFromThis<KSIconBadgeView>();
    // A newer request replaces the waiting one along with its blocks: while "2" is animating in,
    // asking for "3" and then "4" leaves only "4" to run. The text was read from the icon when the
    // request was made and is not read again later.
    if (_animating) {
        // Only the latest change waits; it does nothing once the badge is gone.
        _queuedAnimation = [weakSelf, text, highlighted, preparation, animation, completion] {
            if (auto badge = weakSelf.lock()) {
                badge->_configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
                    text, highlighted, preparation, animation, completion);
            }
        };
        return;
    }
    _animating = true;
    auto image = _class->checkoutImageForTextHighlighted(text, highlighted);
    // Moves the badge's state to the new text. In the animated cases it runs inside the animation
    // block, so text() and displayingAccessory() give the new values from the start of the
    // animation, not its end.
    const auto update = [this, text, image, animation] {
        _clearText();
        _text = text;
        _textImage = image;
        _displayingAccessory = image != nullptr;
        if (animation)
            animation();
    };
    const auto finish = [weakSelf, completion](bool finished) {
        // The completion runs while _animating is still set, so a change it asks for is queued and
        // then started below instead of nesting here.
        if (completion)
            completion(finished);
        auto badge = weakSelf.lock();
        if (!badge)
            return;
        badge->_animating = false;
        // The queue is emptied before the call because the change being started may itself queue
        // another one.
        if (auto next = std::move(badge->_queuedAnimation)) {
            badge->_queuedAnimation = nullptr;
            next();
        }
    };
    const auto prepare = [&preparation] {
        if (preparation)
            preparation();
    };
    const double brightness = _backgroundImageView->brightness();

    // Nothing visible changes when the text is the same, or when no badge is shown and none is
    // coming. The blocks still run, in their usual order but synchronously, and update swaps the
    // old checkout for the new one so the count stays balanced.
    if (KSStringsEqual(text, _text) || (!_displayingAccessory && !image)) {
        layoutIfNeeded();
        prepare();
        update();
        finish(true);
    } else if (_displayingAccessory && image) {
        auto incoming = std::make_shared<KSDarkeningImageView>();
        incoming->setImageBrightness(image->image(), brightness);
        incoming->setAlpha(0);
        _backgroundImageView->addSubview(incoming);
        _incomingTextView = incoming;
        // Lays out at the old size first, so that the resize inside the animation starts from
        // there.
        layoutIfNeeded();
        prepare();
        TKView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [this, image, incoming, update] {
                _resizeForTextImage(image);
                incoming->setAlpha(1);
                _textImageView->setAlpha(0);
                layoutIfNeeded();
                update();
            },
            [weakSelf, incoming, finish](bool finished) {
                if (auto badge = weakSelf.lock()) {
                    // The incoming view takes over as the text view before finish runs, because
                    // finish may start a queued change that fades from _textImageView and sets
                    // _incomingTextView again.
                    badge->_textImageView->removeFromSuperview();
                    badge->_textImageView = incoming;
                    badge->_incomingTextView = nullptr;
                }
                finish(finished);
            });
    } else if (image) {
        // Text and size are final before the animation starts, so only the scale is animated.
        _textImageView->setImageBrightness(image->image(), brightness);
        _textImageView->setAlpha(1);
        _resizeForTextImage(image);
        _backgroundImageView->setTransform(AffineTransform::makeScale(kZoomedOutScale, kZoomedOutScale));
        layoutIfNeeded();
        prepare();
        TKView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [this, update] {
                _backgroundImageView->setTransform(AffineTransform::identity());
                update();
            },
            [finish](bool) { finish(true); });
    } else {
        prepare();
        TKView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [this, update] {
                // The text view keeps its image while the badge shrinks; update gives back only
                // the checkout. The tiny scale stays until the next configuration or reuse.
                _backgroundImageView->setTransform(
                    AffineTransform::makeScale(kZoomedOutScale, kZoomedOutScale));
                update();
            },
            finish);
    }
}
