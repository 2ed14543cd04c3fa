/*
 * Arranges a title between up to two buttons in a strip of fixed height. The button setters share
 * one routine that swaps the subview held in a slot and asks for layout. The next layout pass
 * measures the buttons, pins them to the edges and gives the title what is left.
 */
#include "knobworks/KWSNavigationBar.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "knobworks/KWSBarButton.h"
#include "toolkit/TKLabel.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kEdgeInset = 8;

} // namespace

KWSNavigationBar::KWSNavigationBar() : TKView(Rect::make(0, 0, 0, kHeight)) {
    setBackgroundColor(TKColor::withWhiteAlpha(0.97, 1));
}

// Layout also asks for the label, so it exists after the first pass even when no title was set.
const std::shared_ptr<TKLabel>& KWSNavigationBar::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = std::make_shared<TKLabel>();
        _titleLabel->setFont(TKFont::boldSystemFontOfSize(TKLabel::kDefaultFontSize));
        _titleLabel->setTextAlignment(TKTextAlignment::Center);
        addSubview(_titleLabel);
    }
    return _titleLabel;
}

void KWSNavigationBar::setTitle(const std::string& title) {
    titleLabel()->setText(title);
}

void KWSNavigationBar::setBackButton(std::shared_ptr<KWSBarButton> button) {
    _replaceButton(_backButton, std::move(button));
}

void KWSNavigationBar::setDismissButton(std::shared_ptr<KWSBarButton> button) {
    _replaceButton(_dismissButton, std::move(button));
}

void KWSNavigationBar::_replaceButton(std::shared_ptr<KWSBarButton>& slot,
                                      std::shared_ptr<KWSBarButton> button) {
    // Setting the same button again must not remove and re-add it. Past this check the old button
    // leaves the view before its slot is overwritten.
    if (slot == button) {
        return;
    }
    if (slot) {
        slot->removeFromSuperview();
    }
    slot = std::move(button);
    if (slot) {
        addSubview(slot);
    }
    setNeedsLayout();
}

void KWSNavigationBar::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    const Size fitting{0, bounds.height()};
    double sideWidth = 0;
    if (_backButton) {
        double width = _backButton->sizeThatFits(fitting).width;
        _backButton->setFrame(Rect::make(kEdgeInset, 0, width, bounds.height()));
        sideWidth = std::max(sideWidth, width);
    }
    if (_dismissButton) {
        double width = _dismissButton->sizeThatFits(fitting).width;
        _dismissButton->setFrame(Rect::make(bounds.width() - kEdgeInset - width, 0, width, bounds.height()));
        sideWidth = std::max(sideWidth, width);
    }
    // The title stays centred on the bar, clear of the buttons on either side.
    double inset = kEdgeInset + sideWidth + (sideWidth > 0 ? kEdgeInset : 0);
    // Both sides give way by the wider button: in a bar 320 wide with buttons of 60 and 40, the
    // inset is 8 + 60 + 8 = 76 and the title gets 168. The width stops at 0 when the buttons leave
    // no room.
    titleLabel()->setFrame(Rect::make(inset, 0, std::max(0.0, bounds.width() - 2 * inset), bounds.height()));
}
