#include "legacylock/KSLockScreenGreetelView.h"

#include "base/KSDeviceClass.h"
#include "legacylock/KSSetupGreetingViews.h"

#include "graphics/TKFont.h"
#include "kestrineuiservices/KSUIOrvaneLogoView.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

constexpr double kTitleMargin = 30;
// On a phone the greeting stands a little under the middle.
constexpr double kPhoneTitleDrop = 16;
constexpr double kButtonInset = 15;

} // namespace

std::shared_ptr<KSLockScreenGreetelView> KSLockScreenGreetelView::withFrameUseWhiteLogo(const Rect& frame,
                                                                                        bool useWhiteLogo) {
    auto view = std::make_shared<KSLockScreenGreetelView>(frame, useWhiteLogo);
    view->_installSubviews();
    // The overlay's tap swallows taps beside the information button, not the button's.
    for (const auto& recognizer : view->gestureRecognizers())
        recognizer->setCancelsTouchesInView(false);
    view->addSubview(view->_logoView);
    view->addSubview(view->_titleLabel);
    view->addSubview(view->_infoButton);
    return view;
}

KSLockScreenGreetelView::KSLockScreenGreetelView(const Rect& frame, bool useWhiteLogo)
    : KSLockOverlayView(frame, useWhiteLogo ? kWhiteLogoStyle : kGreetingStyle), _titleLabel(ks_setupGreetingTitleLabel()),
      _logoView(std::make_shared<KSUIOrvaneLogoView>(frame, useWhiteLogo)), _usesWhiteLogo(useWhiteLogo),
      _infoButton(ks_setupInformationButton()) {
    _infoButton->setAlpha(0);
}

bool KSLockScreenGreetelView::_isTablet() {
    return KSDeviceIsTablet();
}

void KSLockScreenGreetelView::setGreetelDelegate(const std::shared_ptr<KSLockScreenGreetelViewDelegate>& delegate) {
    _greetelDelegate = delegate;
    setDelegate(delegate);
}

void KSLockScreenGreetelView::setStyle(std::int64_t style) {
    if (style == this->style())
        return;
    _setStyle(style);
    if (const auto delegate = _greetelDelegate.lock())
        delegate->greetelViewDidChangeToStyle(*this, static_cast<std::uint64_t>(style));
}

void KSLockScreenGreetelView::setViewState(std::int32_t state) {
    if (state == _viewState)
        return;
    _viewState = state;
    _toggleViewState();
}

void KSLockScreenGreetelView::_toggleViewState() {
    const bool logo = _viewState == BootLogo;
    _titleLabel->setAlpha(_viewState == Greeting ? 1 : 0);
    _infoButton->setAlpha(logo ? 0 : 1);
    _logoView->setAlpha(logo ? 1 : 0);
    setStyle(logo && _usesWhiteLogo ? kWhiteLogoStyle : kGreetingStyle);
}

void KSLockScreenGreetelView::setTitleString(const std::string& title) {
    _titleLabel->setText(title);
    setNeedsLayout();
}

void KSLockScreenGreetelView::setTitleLanguage(const std::string& language) {
    _titleLanguage = language;
    setNeedsLayout();
}

void KSLockScreenGreetelView::setRegulatoryInfoView(std::shared_ptr<TKView> view) {
    if (ks_setRegulatoryInfoView(_regulatoryInfoView, std::move(view), *_titleLabel))
        setNeedsLayout();
}

void KSLockScreenGreetelView::layoutSubviews() {
    KSLockOverlayView::layoutSubviews();
    const Rect b = bounds();
    const auto screen = TKScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    ks_layoutRegulatoryInfoView(_regulatoryInfoView, *this, screen ? screen->bounds().size.width : b.size.width,
                                _infoButton);
    _logoView->setFrame(b);
    const double width = std::max(0.0, b.size.width - 2 * kTitleMargin);
    const double height = _titleLabel->sizeThatFits(b.size).height;
    const auto font = _titleLabel->font();
    const double baselineFromTop = font ? font->ascender() : 0;
    const double y = b.midY() - baselineFromTop + (_isTablet() ? 0 : kPhoneTitleDrop);
    _titleLabel->setFrame(Rect{Point{kTitleMargin, RoundToScale(y, scale)}, Size{width, height}});
    const Size button = _infoButton->frame().size;
    _infoButton->setFrame(Rect{Point{b.maxX() - kButtonInset - button.width, b.maxY() - kButtonInset - button.height},
                               button});
}
