/*
 * Builds a button out of two stacked inner buttons and keeps them in step. Titles, highlight, font
 * and frame set on the outer button go to whichever layers exist, and the overlay alone answers
 * for size and label. Touches travel the other way: the overlay's events first copy its state to
 * the vibrant layer, and a touch up inside is sent again from the outer button, where clients have
 * their targets. The fills come from one image cache shared by all these buttons.
 */
#include "banners/KSNotificationVibrantButton.h"

#include "banners/KSControlColorSettings.h"
#include "banners/KSNotificationControlColorSettings.h"

#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <map>

namespace {

constexpr double kFootnoteFontSize = 13;
constexpr double kImageSide = 17;
constexpr double kImageCornerRadius = 3.5;
// Two caps of 8 leave 1 of the 17 points to stretch. The caps must stay larger than the corner
// radius plus the half-point margin (3.5 + 0.5 = 4), or the corners would stretch with the button.
constexpr double kImageCapInset = 8;
constexpr double kTitleSideInset = 5;

// Rounded fills by the colour's hash plus the selected flag; main thread.
std::map<std::size_t, std::shared_ptr<TKImage>>& buttonImageCache() {
    // Entries are only ever added, so the cache grows with the number of different colours used
    // and lasts as long as the process.
    static std::map<std::size_t, std::shared_ptr<TKImage>> cache;
    return cache;
}

} // namespace

// The layers are built here and not in the constructor because _newButtonWithSettings calls
// shared_from_this(), which needs a shared_ptr that already owns the button. Null settings give a
// button with neither layer.
std::shared_ptr<KSNotificationVibrantButton> KSNotificationVibrantButton::withColorSettings(
    const std::shared_ptr<const KSNotificationControlColorSettings>& settings) {
    auto button = std::make_shared<KSNotificationVibrantButton>();
    button->_configureVibrantViewWithSettings(settings ? settings->vibrantSettings() : nullptr);
    button->_configureOverlayViewWithSettings(settings ? settings->overlaySettings() : nullptr);
    return button;
}

// The getters hand out the inner buttons as shared pointers, so one may outlive this button; it
// must not stay in the view tree of a destroyed parent.
KSNotificationVibrantButton::~KSNotificationVibrantButton() {
    for (const auto& inner : {_vibrantButton, _overlayButton}) {
        if (inner) {
            inner->removeFromSuperview();
        }
    }
}

void KSNotificationVibrantButton::setTitleForState(const std::string& title, TKControlState state) {
    for (const auto& inner : {_vibrantButton, _overlayButton}) {
        if (inner) {
            inner->setTitleForState(title, state);
        }
    }
}

// The control's own state only: the button shows no title of its own.
void KSNotificationVibrantButton::setHighlighted(bool highlighted) {
    TKControl::setHighlighted(highlighted);
    // This covers a highlight set from code. One that comes from a touch starts in the overlay and
    // reaches the vibrant layer through _buttonStateChanged.
    for (const auto& inner : {_vibrantButton, _overlayButton}) {
        if (inner) {
            inner->setHighlighted(highlighted);
        }
    }
}

// Null when there is no overlay, so callers must check before using the label.
std::shared_ptr<TKLabel> KSNotificationVibrantButton::buttonTitleLabel() const {
    return _overlayButton ? _overlayButton->titleLabel() : nullptr;
}

// The overlay carries the visible title, so it alone decides the size; without it the button asks
// for no room.
Size KSNotificationVibrantButton::sizeThatFits(const Size& size) const {
    return _overlayButton ? _overlayButton->sizeThatFits(size) : Size();
}

void KSNotificationVibrantButton::layoutSubviews() {
    TKControl::layoutSubviews();
    // Both layers get exactly the same frame, so the two fills and the two titles lie on top of
    // each other.
    for (const auto& inner : {_vibrantButton, _overlayButton}) {
        if (inner) {
            inner->setFrame(bounds());
        }
    }
}

void KSNotificationVibrantButton::updateForContenteCategorySizeChange() {
    for (const auto& inner : {_vibrantButton, _overlayButton}) {
        if (inner) {
            inner->titleLabel()->setFont(_buttonFont());
        }
    }
}

std::shared_ptr<const TKFont> KSNotificationVibrantButton::_buttonFont() {
    return TKFont::systemFontOfSize(kFootnoteFontSize);
}

std::shared_ptr<TKImage> KSNotificationVibrantButton::_buttonImageForColorSelected(
    const std::shared_ptr<const TKColor>& color, bool selected) {
    // The flag changes the key but not the drawing: one colour asked for both ways gives two
    // separate images. A null colour counts as hash 0.
    const std::size_t key = (color ? color->hash() : 0) + (selected ? 1 : 0);
    auto& cache = buttonImageCache();
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    // Not opaque, so the area outside the rounded corners stays transparent, and at the screen's
    // scale, so the edge is sharp. The image must be taken before the context ends, and every
    // begin needs its end, or later drawing would land in this context.
    TKGraphicsBeginImageContextWithOptions({kImageSide, kImageSide}, false, TKScreen::mainScreen()->scale());
    const auto context = TKGraphicsGetCurrentContext();
    if (color) {
        context->setFillColor(*color);
    }
    // The inset turns the 17-point square into a 16-point one from 0.5 to 16.5, leaving a
    // half-point margin on each side.
    context->addPath(*TKBezierPath::bezierPathWithRoundedRectCornerRadius(
        Rect::make(0, 0, kImageSide, kImageSide).insetBy(0.5, 0.5), kImageCornerRadius));
    context->fillPath();
    const auto drawn = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    auto image = drawn ? drawn->resizableImageWithCapInsets(
                             {kImageCapInset, kImageCapInset, kImageCapInset, kImageCapInset})
                       : nullptr;
    cache[key] = image;
    return image;
}

std::size_t KSNotificationVibrantButton::_buttonImageCacheCount() { return buttonImageCache().size(); }

void KSNotificationVibrantButton::_configureVibrantViewWithSettings(
    const std::shared_ptr<const KSControlColorSettings>& settings) {
    // The old layer goes first, so configuring again replaces it instead of stacking a second one,
    // and null settings simply remove it.
    if (_vibrantButton) {
        _vibrantButton->removeFromSuperview();
        _vibrantButton = nullptr;
    }
    if (!settings) {
        return;
    }
    _vibrantButton = _newButtonWithSettings(*settings);
    _vibrantButton->sizeToFit();
    // Keeps the vibrant layer behind whichever of the two layers is configured first. On top it
    // would take the overlay's touches.
    if (_overlayButton) {
        insertSubviewBelowSubview(_vibrantButton, _overlayButton);
    } else {
        addSubview(_vibrantButton);
    }
    _vibrantButton->_setDrawsAsBackdropOverlayWithBlendMode(TKBackdropOverlayPlusLighter);
}

void KSNotificationVibrantButton::_configureOverlayViewWithSettings(
    const std::shared_ptr<const KSControlColorSettings>& settings) {
    if (_overlayButton) {
        _overlayButton->removeFromSuperview();
        _overlayButton = nullptr;
    }
    if (!settings) {
        return;
    }
    _overlayButton = _newButtonWithSettings(*settings);
    _overlayButton->sizeToFit();
    // Added last, so it lies above the vibrant layer and receives the touches.
    addSubview(_overlayButton);
}

std::shared_ptr<TKButton> KSNotificationVibrantButton::_newButtonWithSettings(const KSControlColorSettings& settings) {
    auto button = TKButton::buttonWithType(TKButtonType::Custom);
    button->setBackgroundColor(TKColor::clearColor());
    button->setBackgroundImageForState(_buttonImageForColorSelected(settings.tintColor(), false), TKControlStateNormal);
    // One image serves both highlighted and selected, so a pressed button looks the same as a
    // selected one.
    const auto selectedImage = _buttonImageForColorSelected(settings.selectedTintColor(), true);
    button->setBackgroundImageForState(selectedImage, TKControlStateHighlighted);
    button->setBackgroundImageForState(selectedImage, TKControlStateSelected);
    button->setTitleColorForState(settings.textColor(), TKControlStateNormal);
    button->setTitleColorForState(settings.selectedTextColor(), TKControlStateHighlighted);
    button->setTitleColorForState(settings.selectedTextColor(), TKControlStateSelected);
    const auto& label = button->titleLabel();
    label->setTextAlignment(TKTextAlignment::Center);
    label->setFont(_buttonFont());
    label->setLineBreakMode(TKLineBreakMode::TruncatingTail);
    // Only the sides change; top and bottom keep the button's own insets. Font and insets must be
    // set before sizeToFit, which measures with them.
    EdgeInsets insets = button->titleEdgeInsets();
    insets.left = kTitleSideInset;
    insets.right = kTitleSideInset;
    button->setTitleEdgeInsets(insets);
    button->sizeToFit();
    // The handlers hold this button weakly. It owns the inner button, which holds the handlers, so
    // a strong capture would close a cycle and neither would be freed.
    const std::weak_ptr<KSNotificationVibrantButton> weakSelf = sharedFromThis<KSNotificationVibrantButton>();
    // Listening to all touch events lets the vibrant layer follow a finger that slides out of the
    // button and back, not only the press and the release.
    button->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](TKControl&, TKEvent*) {
            if (const auto self = weakSelf.lock()) {
                self->_buttonStateChanged();
            }
        },
        TKControlEventAllTouchEvents);
    button->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](TKControl&, TKEvent*) {
            if (const auto self = weakSelf.lock()) {
                self->_buttonPushed();
            }
        },
        TKControlEventTouchUpInside);
    return button;
}

// Copies one way only, from the overlay to the vibrant layer. On reduced graphics there is no
// second layer and nothing to do.
void KSNotificationVibrantButton::_buttonStateChanged() {
    if (_overlayButton && _vibrantButton) {
        _vibrantButton->setSelected(_overlayButton->isSelected());
        _vibrantButton->setHighlighted(_overlayButton->isHighlighted());
    }
}

// Sends the event from the outer button, so its targets never need to know about the overlay.
void KSNotificationVibrantButton::_buttonPushed() { sendActionsForControlEvents(TKControlEventTouchUpInside); }
