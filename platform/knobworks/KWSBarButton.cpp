#include "knobworks/KWSBarButton.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLabel.h"

#include <utility>

namespace {

std::shared_ptr<const TKColor> tintColor() {
    static const auto color = TKColor::withRedGreenBlueAlpha(0, 0.48, 1, 1);
    return color;
}

} // namespace

std::shared_ptr<KWSBarButton> KWSBarButton::buttonWithTitleAction(std::string title,
                                                                  std::function<void()> action) {
    return std::make_shared<KWSBarButton>(std::move(title), std::move(action));
}

KWSBarButton::KWSBarButton(std::string title, std::function<void()> action)
    : _title(std::move(title)), _titleLabel(std::make_shared<TKLabel>()), _action(std::move(action)) {
    KS_PARAMETER_ASSERT(_action != nullptr);
    _titleLabel->setText(_title);
    _titleLabel->setTextColor(tintColor());
    _titleLabel->setTextAlignment(TKTextAlignment::Center);
    addTargetActionForControlEvents(
        nullptr, [](TKControl& control, TKEvent*) { static_cast<KWSBarButton&>(control).performAction(); },
        TKControlEventTouchUpInside);
}

const std::shared_ptr<TKLabel>& KWSBarButton::titleLabel() {
    // Added here rather than in the constructor, where the button is not yet
    // held by the pointer a superview needs.
    if (!_titleLabel->superview()) {
        addSubview(_titleLabel);
    }
    return _titleLabel;
}

void KWSBarButton::performAction() {
    // A copy, so that an action that lets go of this button finishes safely.
    std::function<void()> action = _action;
    action();
}

Size KWSBarButton::sizeThatFits(const Size& size) const {
    Size text = _titleLabel->sizeThatFits(size);
    return Size{text.width + 2 * kHorizontalPadding, size.height};
}

void KWSBarButton::layoutSubviews() {
    TKControl::layoutSubviews();
    titleLabel()->setFrame(bounds());
}
