/*
 * Builds a scroll view holding one centred label with the product name, and fits the label to the
 * width it is given. loadView makes both views; viewDidLayoutSubviews relies on them and measures
 * the text again on each layout pass.
 */
#include "update/KSSetupRegulatoryInfoViewController.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKStatusBar.h"

#include <algorithm>

namespace {

constexpr std::int64_t kMainPage = 1;
constexpr double kFontSize = 15.0;

// Where the information sits on a screen of these bounds.
Rect informationFrame(const Rect& screen) {
    const double top = TKStatusBar::kDefaultHeight;
    const double bottomInset =
        KSFFoyerViewMetrics::suggestedContentInsetsForListForPagePageBounds(kMainPage, screen).bottom;
    // Clamped at 0 for a screen shorter than the two margins together. With 20 points above and 60
    // below, for example, a 568-point screen would leave 488.
    return Rect{Point{0, top},
                Size{screen.size.width, std::max(0.0, screen.size.height - top - bottomInset)}};
}

} // namespace

void KSSetupRegulatoryInfoViewController::loadView() {
    _scrollView = std::make_shared<TKScrollView>(informationFrame(TKScreen::mainScreen()->bounds()));
    _scrollView->setContentInset(EdgeInsets{kVerticalContentInset, 0, kVerticalContentInset, 0});
    _informationLabel = std::make_shared<TKLabel>();
    _informationLabel->setFont(TKFont::systemFontOfSize(kFontSize));
    _informationLabel->setTextColor(TKColor::blackColor());
    _informationLabel->setTextAlignment(TKTextAlignment::Center);
    _informationLabel->setNumberOfLines(0);
    _informationLabel->setText(SWPlatform::sharedInstance()->localizedProductName());
    _scrollView->addSubview(_informationLabel);
    setView(_scrollView);
}

void KSSetupRegulatoryInfoViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    const Size bounds = _scrollView->bounds().size;
    // The width is fixed and the height comes from the text, so longer text makes the content
    // taller but never wider than the view.
    const Size text = _informationLabel->sizeThatFits(Size{bounds.width, 0});
    _informationLabel->setFrame(Rect{Point{0, 0}, Size{bounds.width, text.height}});
    _scrollView->setContentSize(Size{bounds.width, text.height});
}
