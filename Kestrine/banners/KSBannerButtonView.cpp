/*
 * Stores the buttons in title order, or reversed for right-to-left layouts, and places them from
 * the end of the list, so one loop serves both directions. Fitting and layout share one height
 * helper, which keeps the two in agreement.
 */
#include "banners/KSBannerButtonView.h"

#include "banners/KSNotificationVibrantButton.h"

#include "sillwork/SWGeometry.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

void KSBannerButtonView::setButtons(std::vector<std::shared_ptr<TKButton>> buttons) {
    for (const auto& button : _buttons) {
        button->removeFromSuperview();
    }
    if (_shouldReverseLayoutDirection()) {
        std::reverse(buttons.begin(), buttons.end());
    }
    _buttons = std::move(buttons);
    for (const auto& button : _buttons) {
        addSubview(button);
    }
    setNeedsLayout();
}

double KSBannerButtonView::_buttonHeight() const {
    if (_buttons.empty()) {
        return 0;
    }
    const auto& first = _buttons.front();
    std::shared_ptr<TKLabel> label;
    if (const auto vibrant = std::dynamic_pointer_cast<KSNotificationVibrantButton>(first)) {
        label = vibrant->buttonTitleLabel();
    } else {
        label = first->titleLabel();
    }
    // The first button's title sets the height for the whole row. The huge limits keep the label
    // from wrapping or being cut while it is measured.
    return (label ? label->sizeThatFits(Size{1e6, 1e6}).height : 0) + kTitlePadding;
}

Size KSBannerButtonView::sizeThatFits(const Size& size) const {
    if (_buttons.empty()) {
        return {size.width, 0};
    }
    return {size.width, _buttonHeight() + kVerticalMargin + kVerticalMargin};
}

void KSBannerButtonView::layoutSubviews() {
    TKView::layoutSubviews();
    const std::size_t count = _buttons.size();
    if (count == 0) {
        return;
    }
    const double n = static_cast<double>(count);
    // For two buttons in a width of 320 this is (320 - 16 - 8) / 2 = 148, placed at x 8 and 164
    // and ending at 312.
    const double width = (bounds().size.width - 2 * kSideMargin - kSpacing * (n - 1)) / n;
    const double height = _buttonHeight();
    const double scale = TKScreen::mainScreen()->scale();
    double x = kSideMargin;
    for (auto button = _buttons.rbegin(); button != _buttons.rend(); ++button) {
        (*button)->setFrame(SWRectRoundForScale(Rect::make(x, kVerticalMargin, width, height), scale));
        x += width + kSpacing;
    }
}
