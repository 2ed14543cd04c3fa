/*
 * Builds a HUD panel and keeps it in step with its properties. The setters drop unchanged values;
 * text and image changes go straight to _updateOverlay, while progress changes ask for a layout
 * pass, in which _updateBlockView rebuilds the row of blocks. The constructor creates the
 * backdrop, overlay and block strip, but they are attached only when the panel first moves to a
 * superview or is laid out. Dismissal and its cancelling work through the panel's alpha, which the
 * HUD controller reads.
 */
#include "backlight/KSHUDView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <cmath>

namespace {

constexpr double kCornerRadius = 9;
constexpr double kTrackX = 13;
// The track is centred, as 13 + 129 + 13 = 155. Its 16 blocks start 1 point in and 8 apart, so the
// last one begins at 1 + 15 * 8 = 121 and ends at 128, leaving 1 point free. These numbers have to
// change together.
constexpr double kTrackWidth = 129;
constexpr double kTrackHeight = 7;
constexpr double kBlockWidth = 7;
constexpr double kBlockHeight = 5;
constexpr double kBlockAdvance = 8;
constexpr double kTitleTop = 10;
constexpr double kSubtitleBottom = 140 + 3;
constexpr double kTitleFontSize = 16;
constexpr double kSubtitleFontSize = 14;
constexpr double kOverlayAlpha = 0.5;
constexpr double kLabelledImageDrop = 3;

std::shared_ptr<TKLabel> makeLabel(std::shared_ptr<const TKFont> font) {
    auto label = std::make_shared<TKLabel>();
    label->setFont(std::move(font));
    label->setTextColor(TKColor::blackColor());
    label->setTextAlignment(TKTextAlignment::Center);
    label->setBackgroundColor(TKColor::clearColor());
    return label;
}

} // namespace

KSHUDView::KSHUDView(std::int32_t level) : TKView(Rect{{0, 0}, {kSize, kSize}}), _level(level) {
    setClipsToBounds(true);
    layer()->setCornerRadius(kCornerRadius);
    const Rect bounds = this->bounds();
    _backdropView = std::make_shared<TKBackdropView>(bounds);
    _backdropView->transitionToSettings(
        TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur));
    _overlayView = std::make_shared<TKView>(bounds);
    _overlayView->setAlpha(kOverlayAlpha);
    _titleLabel = makeLabel(TKFont::boldSystemFontOfSize(kTitleFontSize));
    _imageView = std::make_shared<TKImageView>();
    _subtitleLabel = makeLabel(TKFont::systemFontOfSize(kSubtitleFontSize));
    _trackView = std::make_shared<TKView>(Rect{{kTrackX, _trackTop()}, {kTrackWidth, kTrackHeight}});
    _trackView->setBackgroundColor(TKColor::blackColor());
    // The overlay is already held by a shared pointer, so its children can be added here, unlike
    // those of the panel itself.
    for (const auto& view : {std::static_pointer_cast<TKView>(_titleLabel), std::static_pointer_cast<TKView>(_imageView),
                             std::static_pointer_cast<TKView>(_subtitleLabel), _trackView}) {
        _overlayView->addSubview(view);
    }
    // Covers the track exactly but lies outside the overlay, so the overlay's half strength does
    // not dim the blocks.
    _blockView = std::make_shared<TKView>(Rect{{kTrackX, _trackTop()}, {kTrackWidth, kTrackHeight}});
    _updateOverlay();
    setNeedsLayout();
    setNeedsDisplay();
}

// A view takes subviews only once a shared pointer holds it.
void KSHUDView::_installSubviewsIfNeeded() {
    if (_subviewsInstalled) {
        return;
    }
    // Set before the views are added, so a call that comes back here meanwhile does not add them
    // twice.
    _subviewsInstalled = true;
    // The order is the stacking order: blur at the back, overlay above it, blocks in front.
    for (const auto& view : {std::static_pointer_cast<TKView>(_backdropView), _overlayView, _blockView}) {
        addSubview(view);
    }
}

void KSHUDView::didMoveToSuperview() {
    TKView::didMoveToSuperview();
    _installSubviewsIfNeeded();
}

double KSHUDView::_trackTop() {
    const auto screen = TKScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    // At scale 2 the 15.5 points are 31 whole pixels and the top is 132.5. At scale 3 they are
    // 46.5 pixels, rounded to 47, and the top is about 132.33. Without a usable scale, 1 gives
    // 132.
    return 148 - std::round(15.5 * scale) / scale;
}

void KSHUDView::setTitle(std::string title) {
    if (title == _title) {
        return;
    }
    _title = std::move(title);
    _updateOverlay();
}

void KSHUDView::setSubtitle(std::string subtitle) {
    if (subtitle == _subtitle) {
        return;
    }
    _subtitle = std::move(subtitle);
    _updateOverlay();
}

void KSHUDView::setImage(std::shared_ptr<TKImage> image) {
    if (image == _image) {
        return;
    }
    _image = std::move(image);
    _updateOverlay();
}

void KSHUDView::setShowsProgress(bool showsProgress) {
    if (showsProgress == _showsProgress) {
        return;
    }
    _showsProgress = showsProgress;
    // The overlay shows or hides the empty track, and the layout pass adds or removes the blocks;
    // both depend on this flag.
    _updateOverlay();
    setNeedsLayout();
}

void KSHUDView::setProgress(float progress) {
    // NaN needs its own test, because the comparisons with it are all false and would let it
    // through. A value out of range is not clamped: 1.2 leaves the old progress in place.
    if (std::isnan(progress) || progress < 0 || progress > 1 || progress == _progress) {
        return;
    }
    _progress = progress;
    setNeedsLayout();
}

int KSHUDView::litBlockCount() const {
    if (!_showsProgress) {
        return 0;
    }
    int lit = 0;
    for (int block = 1; block <= numberOfProgressIndicatorSteps(); ++block) {
        // The same test as in _blockColorForValue, so count and colours agree. A block is lit once
        // its whole step is reached: 0.5 lights 8, 0.53 still 8, 0.05 none. The step is exactly
        // 1/16 in binary, so a progress of 1 lights all 16.
        if (static_cast<float>(block) * progressIndicatorStep() <= _progress) {
            ++lit;
        }
    }
    return lit;
}

// Title on top, the symbol in the middle (lower in labelled panels, else
// in the space above the track), the subtitle at the foot or, without one,
// the empty track.
void KSHUDView::_updateOverlay() {
    const double width = bounds().size.width;
    _titleLabel->setText(_title);
    _titleLabel->setHidden(_title.empty());
    if (!_title.empty()) {
        const Size size = _titleLabel->sizeThatFits({width, kSize});
        _titleLabel->setFrame({{std::floor((width - size.width) * 0.5), kTitleTop}, size});
    }
    _imageView->setImage(_image);
    _imageView->setHidden(!_image);
    if (_image) {
        const Size size = _image->size();
        // A 64 point symbol in a labelled panel gets y = 45 + 3 = 48. Without labels, and with the
        // track at 132.5, it gets y = 34.
        const Rect area = displaysLabel() ? Rect{{0, 0}, {kSize, kSize}} : Rect{{0, 0}, {kSize, _trackTop()}};
        double y = std::floor(area.origin.y + (area.size.height - size.height) * 0.5);
        if (displaysLabel()) {
            y += kLabelledImageDrop;
        }
        _imageView->setFrame({{std::floor(area.origin.x + (area.size.width - size.width) * 0.5), y}, size});
    }
    _subtitleLabel->setText(_subtitle);
    _subtitleLabel->setHidden(_subtitle.empty());
    if (!_subtitle.empty()) {
        const Size size = _subtitleLabel->sizeThatFits({width, kSize});
        // Placed by its bottom edge, which stays at 143 whatever the font's height: a label 17
        // points high starts at 126.
        _subtitleLabel->setFrame({{std::floor((width - size.width) * 0.5), kSubtitleBottom - size.height}, size});
    }
    _trackView->setHidden(!_subtitle.empty() || !_showsProgress);
}

void KSHUDView::layoutSubviews() {
    TKView::layoutSubviews();
    _installSubviewsIfNeeded();
    _updateBlockView();
}

std::shared_ptr<const TKColor> KSHUDView::_blockColorForValue(float value) const {
    return value <= _progress ? TKColor::whiteColor() : TKColor::clearColor();
}

void KSHUDView::_updateBlockView() {
    // Goes through a copy of the list, since removing a block changes the strip's own list.
    for (const auto& block : std::vector<std::shared_ptr<TKView>>(_blockView->subviews())) {
        block->removeFromSuperview();
    }
    const float step = progressIndicatorStep();
    if (!_showsProgress || step > 1) {
        return;
    }
    const bool rightToLeft = _shouldReverseLayoutDirection();
    // Right to left, the lowest block starts at 129 - 7 - 1 = 121 and the following ones step down
    // by 8 to 1, so the row fills from the right.
    double x = rightToLeft ? kTrackWidth - kBlockWidth - 1 : 1;
    for (int index = 1; static_cast<float>(index) * step <= 1; ++index) {
        const float value = static_cast<float>(index) * step;
        auto block = std::make_shared<TKView>(Rect{{x, 1}, {kBlockWidth, kBlockHeight}});
        block->setBackgroundColor(_blockColorForValue(value));
        _blockView->addSubview(block);
        x += rightToLeft ? -kBlockAdvance : kBlockAdvance;
    }
}

void KSHUDView::cancelDismissal() {
    TKView::animateWithDurationAnimations(0, [this] {
        // An alpha of 1 is also what the controller's fade completion checks before it takes the
        // window away.
        setAlpha(1);
        _blockView->setAlpha(1);
    });
}

void KSHUDView::dismissWithCompletion(std::function<void(bool finished)> completion) {
    TKView::animateWithDurationAnimationsCompletion(
        1.0, [this] { setAlpha(0); },
        [completion = std::move(completion)](bool finished) {
            if (completion) {
                completion(finished);
            }
        });
}
