#include "cover/KSFoyerSetupView.h"
#include "base/KSDeviceClass.h"
#include "legacylock/KSSetupGreetingViews.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

constexpr double kPhoneTitleBaselineOffset = -16.0;
constexpr double kInfoButtonSize = kKSSetupInformationButtonSize;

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
    _titleLabel = ks_setupGreetingTitleLabel();
    _infoButton = ks_setupInformationButton();
    _infoButton->setAlpha(0);
    _callToActionLabel = KSUICallToActionLabel::withFrame(Rect{});
    setViewState(Hidden);
}

bool KSFoyerSetupView::_isTablet() {
    return KSDeviceIsTablet();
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
    if (ks_setRegulatoryInfoView(_regulatoryInfoView, std::move(view), *_titleLabel)) {
        setNeedsLayout();
    }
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
    ks_layoutRegulatoryInfoView(_regulatoryInfoView, *this, bounds.size.width, _infoButton);
    _callToActionLabel->setFrame(KSFFoyerViewMetrics::suggestedFrameForCallToActionLabelYOffsetInBounds(
        *_callToActionLabel, _callToActionLabel->frame().size.height + kCallToActionSpacing, bounds));
}
