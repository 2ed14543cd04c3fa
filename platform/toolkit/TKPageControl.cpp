#include "toolkit/TKPageControl.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>

TKPageControl::TKPageControl() : TKPageControl(Rect{}) {}

TKPageControl::TKPageControl(const Rect& frame) : TKControl(frame) {}

void TKPageControl::setNumberOfPages(std::int64_t pages) {
    pages = std::max<std::int64_t>(pages, 0);
    if (pages == _numberOfPages) return;
    _numberOfPages = pages;
    _currentPage = std::clamp<std::int64_t>(_currentPage, 0, std::max<std::int64_t>(pages - 1, 0));
    _invalidateIndicators();
}

void TKPageControl::setCurrentPage(std::int64_t page) {
    page = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(_numberOfPages - 1, 0));
    if (page == _currentPage) return;
    _currentPage = page;
    _updateIndicators();
}

void TKPageControl::setHidesForSinglePage(bool hides) {
    _hidesForSinglePage = hides;
    _updateVisibility();
}

void TKPageControl::setPageIndicatorTintColor(std::shared_ptr<const TKColor> color) {
    _pageIndicatorTintColor = std::move(color);
    _invalidateIndicators();
}

void TKPageControl::setCurrentPageIndicatorTintColor(std::shared_ptr<const TKColor> color) {
    _currentPageIndicatorTintColor = std::move(color);
    _invalidateIndicators();
}

void TKPageControl::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
}

std::int64_t TKPageControl::legibilityStyle() const { return _legibilitySettings ? _legibilitySettings->style() : 0; }

std::shared_ptr<const TKColor> TKPageControl::_tintForState(bool enabled) const {
    if (enabled) return _currentPageIndicatorTintColor ? _currentPageIndicatorTintColor : TKColor::whiteColor();
    return _pageIndicatorTintColor ? _pageIndicatorTintColor : TKColor::withWhiteAlpha(1, 0.35);
}

std::shared_ptr<TKImage> TKPageControl::_modernIndicatorImage(bool enabled) const {
    const double scale = TKScreen::mainScreen()->scale();
    TKGraphicsBeginImageContextWithOptions({kIndicatorDiameter, kIndicatorDiameter}, false, scale);
    const std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    context->setFillColor(*_tintForState(enabled));
    context->addEllipseInRect({{0, 0}, {kIndicatorDiameter, kIndicatorDiameter}});
    context->fillPath();
    std::shared_ptr<TKImage> image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}

std::shared_ptr<TKView> TKPageControl::_indicatorViewEnabled(bool enabled, std::int64_t) {
    return std::make_shared<TKImageView>(_modernIndicatorImage(enabled));
}

void TKPageControl::_transitionIndicatorToEnabled(const std::shared_ptr<TKView>& indicator, bool enabled,
                                                  std::int64_t) {
    if (auto* imageView = dynamic_cast<TKImageView*>(indicator.get())) {
        imageView->setImage(_modernIndicatorImage(enabled));
    }
}

void TKPageControl::_invalidateIndicators() {
    for (const auto& indicator : _indicators) indicator->removeFromSuperview();
    _indicators.clear();
    for (std::int64_t index = 0; index < _numberOfPages; ++index) {
        auto indicator = _indicatorViewEnabled(index == _currentPage, index);
        if (!indicator) continue;
        addSubview(indicator);
        _indicators.push_back(std::move(indicator));
    }
    _enabledIndicator = _currentPage;
    _updateVisibility();
    setNeedsLayout();
}

void TKPageControl::_updateIndicators() {
    const auto count = static_cast<std::int64_t>(_indicators.size());
    if (_enabledIndicator >= 0 && _enabledIndicator < count) {
        _transitionIndicatorToEnabled(_indicators[static_cast<std::size_t>(_enabledIndicator)], false,
                                      _enabledIndicator);
    }
    if (_currentPage < count) {
        _transitionIndicatorToEnabled(_indicators[static_cast<std::size_t>(_currentPage)], true, _currentPage);
    }
    _enabledIndicator = _currentPage;
    setNeedsLayout();
}

void TKPageControl::_updateVisibility() { setHidden(_hidesForSinglePage && _numberOfPages <= 1); }

Size TKPageControl::sizeThatFits(const Size&) const {
    const auto pages = static_cast<double>(_numberOfPages);
    const double width = pages > 0 ? pages * kIndicatorDiameter + (pages - 1) * kIndicatorSpacing : 0;
    return {width, kDefaultHeight};
}

void TKPageControl::layoutSubviews() {
    const Size needed = sizeThatFits(bounds().size);
    const double scale = TKScreen::mainScreen()->scale();
    double x = std::round((bounds().width() - needed.width) / 2 * scale) / scale;
    const double midY = bounds().height() / 2;
    for (const auto& indicator : _indicators) {
        indicator->sizeToFit();
        const Size size = indicator->bounds().size;
        const double slot = std::max(size.width, kIndicatorDiameter);
        indicator->setFrame({{x + (slot - size.width) / 2, std::round((midY - size.height / 2) * scale) / scale},
                             size});
        x += slot + kIndicatorSpacing;
    }
}

void TKPageControl::endTrackingWithTouchWithEvent(const std::shared_ptr<TKTouch>& touch,
                                                  const std::shared_ptr<TKEvent>&) {
    if (!touch) return;
    const Point location = touch->locationInView(sharedFromThis<TKView>());
    if (!bounds().containsPoint(location)) return;
    const std::int64_t page = location.x < bounds().width() / 2 ? _currentPage - 1 : _currentPage + 1;
    if (page < 0 || page >= _numberOfPages) return;
    setCurrentPage(page);
    sendActionsForControlEvents(TKControlEventValueChanged);
}
