#include "cover/KSFoyerSetupView.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

constexpr double kTabletTitleFontSize = 90.0;
constexpr double kPhoneTitleFontSize = 72.0;
constexpr double kPhoneTitleBaselineOffset = -16.0;
constexpr double kTitleMinimumScaleFactor = 0.5;
constexpr double kInfoButtonSize = 22.0;
constexpr double kInfoGlyphFontSize = 15.0;
constexpr std::int64_t kTabletDeviceClass = 2;

// The dark information button: an "i" in a ring.
std::shared_ptr<TKControl> newInfoButton() {
    auto button = std::make_shared<TKControl>(Rect{Point{}, Size{kInfoButtonSize, kInfoButtonSize}});
    button->setBackgroundColor(TKColor::withWhiteAlpha(0, 0.1));
    // The small button takes touches from around it too.
    button->setCharge(-0.5);
    auto glyph = std::make_shared<TKLabel>(Rect{Point{}, Size{kInfoButtonSize, kInfoButtonSize}});
    glyph->setText("i");
    glyph->setFont(TKFont::boldSystemFontOfSize(kInfoGlyphFontSize));
    glyph->setTextColor(TKColor::blackColor());
    glyph->setTextAlignment(TKTextAlignment::Center);
    glyph->setUserInteractionEnabled(false);
    button->addSubview(glyph);
    return button;
}

} // namespace

std::shared_ptr<KSFoyerSetupView> KSFoyerSetupView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSFoyerSetupView>(frame);
    view->addSubview(view->_titleLabel);
    view->addSubview(view->_infoButton);
    view->addSubview(view->_callToActionLabel);
    return view;
}

KSFoyerSetupView::KSFoyerSetupView(const Rect& frame) : KSFoyerViewBase(frame) {
    setBackgroundColor(TKColor::clearColor());
    _titleLabel = std::make_shared<TKLabel>();
    _titleLabel->setTextColor(TKColor::blackColor());
    _titleLabel->setFont(TKFont::systemFontOfSizeWeight(
        _isTablet() ? kTabletTitleFontSize : kPhoneTitleFontSize, TKFontWeightThin));
    _titleLabel->setAdjustsFontSizeToFitWidth(true);
    _titleLabel->setMinimumScaleFactor(kTitleMinimumScaleFactor);
    _titleLabel->setTextAlignment(TKTextAlignment::Center);
    _titleLabel->setAlpha(0);
    _infoButton = newInfoButton();
    _infoButton->setAlpha(0);
    _callToActionLabel = KSUICallToActionLabel::withFrame(Rect{});
    setViewState(Hidden);
}

bool KSFoyerSetupView::_isTablet() {
    return SWPlatform::sharedInstance()->deviceClass() == kTabletDeviceClass;
}

void KSFoyerSetupView::setTitleStringForLanguage(const std::string& title, const std::string& language) {
    _titleLabel->setText(title);
    _titleLanguage = language;
    setNeedsLayout();
}

void KSFoyerSetupView::setViewState(std::int32_t state) {
    if (state == _viewState) {
        return;
    }
    _viewState = state;
    switch (state) {
    case Hidden:
        _titleLabel->setAlpha(0);
        _infoButton->setAlpha(0);
        break;
    case Visible:
        _titleLabel->setAlpha(1);
        _infoButton->setAlpha(1);
        break;
    case ChangingLanguage:
        _infoButton->setAlpha(1);
        _titleLabel->setAlpha(0);
        break;
    default:
        break;
    }
}

void KSFoyerSetupView::setRegulatoryInfoView(std::shared_ptr<TKView> view) {
    if (view == _regulatoryInfoView) {
        return;
    }
    if (_regulatoryInfoView && !view) {
        _regulatoryInfoView->removeFromSuperview();
    }
    _regulatoryInfoView = std::move(view);
    _titleLabel->setHidden(_regulatoryInfoView != nullptr);
    setNeedsLayout();
}

void KSFoyerSetupView::layoutSubviews() {
    KSFoyerViewBase::layoutSubviews();
    const Rect bounds = this->bounds();
    const double width = std::max(0.0, bounds.size.width - 2 * kTitleMargin);
    const Size title = _titleLabel->sizeThatFits(Size{width, bounds.size.height});
    const double titleWidth = std::min(title.width, width);
    const auto font = _titleLabel->font();
    const double descent = font ? font->lineHeight() - font->ascender() : 0;
    const double baseline = bounds.midY() + (_isTablet() ? 0 : kPhoneTitleBaselineOffset);
    _titleLabel->setFrame(Rect{Point{bounds.midX() - titleWidth / 2, baseline + descent - title.height},
                               Size{titleWidth, title.height}});
    _infoButton->setFrame(Rect{
        Point{bounds.maxX() - kButtonInset - kInfoButtonSize, bounds.maxY() - kButtonInset - kInfoButtonSize},
        Size{kInfoButtonSize, kInfoButtonSize}});
    if (_regulatoryInfoView) {
        Rect frame = _regulatoryInfoView->frame();
        frame.origin.x =
            FloorToScale((bounds.size.width - frame.size.width) / 2, TKScreen::mainScreen()->scale());
        _regulatoryInfoView->setFrame(frame);
        if (!_regulatoryInfoView->superview()) {
            // Below the button, which the information reaches down to: the
            // next tap takes it away again.
            insertSubviewBelowSubview(_regulatoryInfoView, _infoButton);
        }
    }
    _callToActionLabel->setFrame(KSFFoyerViewMetrics::suggestedFrameForCallToActionLabelYOffsetInBounds(
        *_callToActionLabel, _callToActionLabel->frame().size.height + kCallToActionSpacing, bounds));
}
