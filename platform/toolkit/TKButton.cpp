/*
 * Shows a button's title, title colour, image and background for its current control state.
 * Setters store a value per state and call _updateTitle, which pushes the current ones into the
 * subviews and asks for layout; layoutSubviews then places them. The two image views are made only
 * when a first image is set, and their insertion indexes keep the background lowest.
 */
#include "toolkit/TKButton.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

namespace {

std::shared_ptr<const TKColor> systemTintColor() {
    // Made once and shared by the system buttons.
    static const auto color = TKColor::withRedGreenBlueAlpha(0, 0.48, 1, 1);
    return color;
}

} // namespace

std::shared_ptr<TKButton> TKButton::buttonWithType(TKButtonType type) {
    return std::make_shared<TKButton>(type);
}

// The label is made here but joins the view tree later, through titleLabel().
TKButton::TKButton(TKButtonType type) : _type(type), _titleLabel(std::make_shared<TKLabel>()) {
    _titleLabel->setTextAlignment(TKTextAlignment::Center);
    if (_type == TKButtonType::System) {
        _titleLabel->setTextColor(systemTintColor());
    }
}

const std::shared_ptr<TKLabel>& TKButton::titleLabel() {
    // Not in the constructor: there the button is not yet held by the
    // pointer a superview needs.
    if (!_titleLabel->superview()) {
        addSubview(_titleLabel);
    }
    return _titleLabel;
}

void TKButton::setTitleForState(const std::string& title, TKControlState state) {
    _titles[state] = title;
    _updateTitle();
}

std::string TKButton::titleForState(TKControlState state) const {
    // A title stored as an empty string still counts as the state's own, so it hides the normal
    // title.
    if (const auto found = _titles.find(state); found != _titles.end()) {
        return found->second;
    }
    const auto normal = _titles.find(TKControlStateNormal);
    return normal != _titles.end() ? normal->second : std::string();
}

void TKButton::setHighlighted(bool highlighted) {
    // The base class goes first because _updateTitle reads state(), which has to reflect the
    // change already. The enabled and selected setters keep the same order.
    TKControl::setHighlighted(highlighted);
    _updateTitle();
}

void TKButton::setEnabled(bool enabled) {
    TKControl::setEnabled(enabled);
    _updateTitle();
}

void TKButton::setSelected(bool selected) {
    TKControl::setSelected(selected);
    _updateTitle();
}

namespace {

// A stored null also counts as found: setting a null image for a state shows no image there
// instead of the normal one.
template <class T> T forStateOrNormal(const std::map<TKControlState, T>& values, TKControlState state) {
    if (const auto found = values.find(state); found != values.end()) {
        return found->second;
    }
    const auto normal = values.find(TKControlStateNormal);
    return normal != values.end() ? normal->second : T();
}

} // namespace

void TKButton::setTitleColorForState(std::shared_ptr<const TKColor> color, TKControlState state) {
    _titleColors[state] = std::move(color);
    _updateTitle();
}

std::shared_ptr<const TKColor> TKButton::titleColorForState(TKControlState state) const {
    return forStateOrNormal(_titleColors, state);
}

void TKButton::setBackgroundImageForState(std::shared_ptr<TKImage> image, TKControlState state) {
    _backgroundImages[state] = std::move(image);
    if (!_backgroundImageView) {
        _backgroundImageView = std::make_shared<TKImageView>();
        // Index 0 puts the background below subviews already present, so an image view made
        // earlier moves up and stays above it.
        insertSubviewAtIndex(_backgroundImageView, 0);
    }
    _updateTitle();
}

std::shared_ptr<TKImage> TKButton::backgroundImageForState(TKControlState state) const {
    return forStateOrNormal(_backgroundImages, state);
}

void TKButton::setImageForState(std::shared_ptr<TKImage> image, TKControlState state) {
    _images[state] = std::move(image);
    if (!_imageView) {
        _imageView = std::make_shared<TKImageView>();
        // Goes just above the background if there is one, else to the bottom.
        insertSubviewAtIndex(_imageView, _backgroundImageView ? 1 : 0);
    }
    _updateTitle();
}

std::shared_ptr<TKImage> TKButton::imageForState(TKControlState state) const {
    return forStateOrNormal(_images, state);
}

void TKButton::setTitleEdgeInsets(const EdgeInsets& insets) {
    _titleEdgeInsets = insets;
    setNeedsLayout();
}

void TKButton::_updateTitle() {
    // Going through titleLabel() also adds the label to the button if it is not there yet.
    titleLabel()->setText(currentTitle());
    // Until a title colour is set, the label keeps the colour it had, such as the system tint from
    // the constructor.
    if (!_titleColors.empty()) {
        _titleLabel->setTextColor(titleColorForState(state()));
    }
    if (_backgroundImageView) {
        _backgroundImageView->setImage(backgroundImageForState(state()));
    }
    if (_imageView) {
        _imageView->setImage(currentImage());
    }
    setNeedsLayout();
}

Size TKButton::sizeThatFits(const Size& size) const {
    // Reads the member directly, as titleLabel() may add a subview and is not const. Only the
    // title counts, not the images: a 40 by 20 title with insets of 10 left and right gives 60 by
    // 20.
    const Size title = _titleLabel->sizeThatFits(size);
    return {title.width + _titleEdgeInsets.left + _titleEdgeInsets.right,
            title.height + _titleEdgeInsets.top + _titleEdgeInsets.bottom};
}

void TKButton::layoutSubviews() {
    TKControl::layoutSubviews();
    if (_backgroundImageView) {
        _backgroundImageView->setFrame(bounds());
    }
    if (_imageView) {
        const auto image = _imageView->image();
        // Without an image for the state the view shrinks to an empty frame at the centre. A 20 by
        // 20 image in bounds of 100 by 40 at the origin lands at (40, 10).
        const Size size = image ? image->size() : Size{};
        const Rect area = bounds();
        _imageView->setFrame(Rect::make(area.midX() - size.width / 2, area.midY() - size.height / 2, size.width,
                                        size.height));
    }
    titleLabel()->setFrame(_titleEdgeInsets.insetRect(bounds()));
}
