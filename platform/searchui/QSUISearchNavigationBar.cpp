/*
 * Builds a bar with one light-on-dark search field and keeps the field along its foot. The
 * constructor styles the field but does not attach it; the first layout pass adds it as a subview,
 * and each pass computes its frame again from the bar's bounds. The separator and blur setters
 * only record their value, at once, whatever the animated argument says.
 */
#include "searchui/QSUISearchNavigationBar.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKStatusBar.h"

#include <algorithm>

namespace {

// The bar starts under the status bar's place, with the field along its foot.
static_assert(QSUISearchNavigationBar::kHeight == TKStatusBar::kDefaultHeight + 44);
constexpr double kFieldHeight = 36;
constexpr double kFieldInset = 8;
constexpr double kFieldBottomMargin = 4;
constexpr double kFieldCornerRadius = 10;
constexpr double kFieldFontSize = 17;
constexpr double kTextInset = 12;
// What the field searches for is typed from the keyboard's search key.
constexpr long kReturnKeyType = TKTextField::kReturnKeySearch;

// The field's text keeps further from its rounded ends.
class SearchField final : public TKTextField {
public:
    // Adds only what the base class's own inset lacks, so text starts exactly kTextInset from the
    // left edge. If the base leaves 7, 5 more is added and the width shrinks by 5, which keeps the
    // right edge where the base put it. The width stops at zero in a very narrow field.
    Rect textRectForBounds(const Rect& bounds) const override {
        const Rect text = TKTextField::textRectForBounds(bounds);
        const double inset = kTextInset - (text.minX() - bounds.minX());
        return Rect::make(text.minX() + inset, text.minY(), std::max(0.0, text.width() - inset), text.height());
    }
};

} // namespace

// The bar is made with its full height but no width, so the field stays without width until the
// bar is given a wider frame and laid out.
QSUISearchNavigationBar::QSUISearchNavigationBar()
    : TKView(Rect{{0, 0}, {0, kHeight}}), _searchField(std::make_shared<SearchField>()) {
    _searchField->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.3));
    _searchField->layer()->setBorderWidth(0);
    _searchField->layer()->setCornerRadius(kFieldCornerRadius);
    _searchField->setPlaceholder("Search");
    _searchField->setFont(TKFont::systemFontOfSize(kFieldFontSize));
    _searchField->setTextColor(TKColor::whiteColor());
    _searchField->setPlaceholderColor(TKColor::withWhiteAlpha(1, 0.7));
    _searchField->setClearButtonMode(TKTextFieldViewMode::WhileEditing);
    _searchField->setAutocapitalizationType(TKTextAutocapitalizationType::None);
    _searchField->setAutocorrectionType(TKTextAutocorrectionType::No);
    _searchField->setKeyboardAppearance(TKKeyboardAppearance::Dark);
    _searchField->setReturnKeyType(kReturnKeyType);
}

void QSUISearchNavigationBar::layoutSubviews() {
    TKView::layoutSubviews();
    // A view cannot take subviews while it is being made.
    if (!_searchField->superview()) {
        addSubview(_searchField);
    }
    const Rect area = bounds();
    // The field gives up height before its bottom margin: a bar 30 high gets a field of 26, and
    // one of 4 or less gets a field of zero height, not a negative one.
    const double height = std::min(kFieldHeight, std::max(0.0, area.height() - kFieldBottomMargin));
    // Placed from the bottom edge, so extra bar height goes above the field. With bounds at the
    // origin, 320 wide and 100 high, the field spans x 8 to 312 and y 60 to 96.
    _searchField->setFrame({{area.origin.x + kFieldInset, area.maxY() - kFieldBottomMargin - height},
                            {std::max(0.0, area.width() - 2 * kFieldInset), height}});
}

void QSUISearchNavigationBar::showSeparatorAnimated(bool visible, bool animated) {
    (void)animated;
    _separatorVisible = visible;
}

void QSUISearchNavigationBar::updateBlurProgressAnimated(double progress, bool animated) {
    (void)animated;
    // Progress outside the range is accepted and pinned: 1.3 is kept as 1 and -0.2 as 0.
    _blurProgress = std::clamp(progress, 0.0, 1.0);
}
