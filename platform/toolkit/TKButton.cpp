#include "toolkit/TKButton.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLabel.h"

namespace {

std::shared_ptr<const TKColor> systemTintColor() {
    static const auto color = TKColor::withRedGreenBlueAlpha(0, 0.48, 1, 1);
    return color;
}

} // namespace

std::shared_ptr<TKButton> TKButton::buttonWithType(TKButtonType type) {
    return std::make_shared<TKButton>(type);
}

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
    if (const auto found = _titles.find(state); found != _titles.end()) {
        return found->second;
    }
    const auto normal = _titles.find(TKControlStateNormal);
    return normal != _titles.end() ? normal->second : std::string();
}

void TKButton::setHighlighted(bool highlighted) {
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

void TKButton::_updateTitle() {
    titleLabel()->setText(currentTitle());
    setNeedsLayout();
}

Size TKButton::sizeThatFits(const Size& size) const {
    return _titleLabel->sizeThatFits(size);
}

void TKButton::layoutSubviews() {
    TKControl::layoutSubviews();
    titleLabel()->setFrame(bounds());
}
