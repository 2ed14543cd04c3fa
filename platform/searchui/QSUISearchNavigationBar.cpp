#include "searchui/QSUISearchNavigationBar.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKStatusBar.h"

#include <algorithm>

namespace {

// The bar starts under the status bar's place, with the field along its foot.
constexpr double kBarHeight = TKStatusBar::kDefaultHeight + 44;
constexpr double kFieldHeight = 36;
constexpr double kFieldInset = 8;
constexpr double kFieldBottomMargin = 4;
constexpr double kFieldCornerRadius = 10;
constexpr double kPlaceholderInset = 12;
constexpr double kPlaceholderFontSize = 17;

} // namespace

QSUISearchNavigationBar::QSUISearchNavigationBar()
    : TKView(Rect{{0, 0}, {0, kBarHeight}}), _searchField(std::make_shared<TKView>()),
      _placeholderLabel(std::make_shared<TKLabel>()) {
    _searchField->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.3));
    _searchField->layer()->setCornerRadius(kFieldCornerRadius);
    _placeholderLabel->setText("Search");
    _placeholderLabel->setFont(TKFont::systemFontOfSize(kPlaceholderFontSize));
    _placeholderLabel->setTextColor(TKColor::withWhiteAlpha(1, 0.7));
    _placeholderLabel->setBackgroundColor(TKColor::clearColor());
    _searchField->addSubview(_placeholderLabel);
}

void QSUISearchNavigationBar::layoutSubviews() {
    TKView::layoutSubviews();
    // A view cannot take subviews while it is being made.
    if (!_searchField->superview()) {
        addSubview(_searchField);
    }
    const Rect area = bounds();
    const double height = std::min(kFieldHeight, std::max(0.0, area.height() - kFieldBottomMargin));
    _searchField->setFrame({{area.origin.x + kFieldInset, area.maxY() - kFieldBottomMargin - height},
                            {std::max(0.0, area.width() - 2 * kFieldInset), height}});
    const Rect field = _searchField->bounds();
    _placeholderLabel->setFrame({{kPlaceholderInset, 0}, {std::max(0.0, field.width() - 2 * kPlaceholderInset), field.height()}});
}

void QSUISearchNavigationBar::showSeparatorAnimated(bool visible, bool animated) {
    (void)animated;
    _separatorVisible = visible;
}

void QSUISearchNavigationBar::updateBlurProgressAnimated(double progress, bool animated) {
    (void)animated;
    _blurProgress = std::clamp(progress, 0.0, 1.0);
}
