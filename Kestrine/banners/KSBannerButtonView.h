#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <vector>

class TKButton;

// A row of buttons of equal widths below a pulled-down banner's content,
// 8 points from the sides and from one another, 10.5 points above and below.
// Given in title order, the first title's button is the rightmost in a
// left-to-right layout and the leftmost in a right-to-left one.
class KSBannerButtonView final : public TKView {
public:
    static constexpr double kSideMargin = 8;
    static constexpr double kSpacing = 8;
    static constexpr double kVerticalMargin = 10.5;
    static constexpr double kTitlePadding = 13;

    using TKView::TKView;

    const std::vector<std::shared_ptr<TKButton>>& buttons() const { return _buttons; }
    // Replaces the buttons: the old ones leave the view first.
    void setButtons(std::vector<std::shared_ptr<TKButton>> buttons);
    // The given width; the button height plus the margins, or 0 without buttons.
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    double _buttonHeight() const;

    std::vector<std::shared_ptr<TKButton>> _buttons;
};
