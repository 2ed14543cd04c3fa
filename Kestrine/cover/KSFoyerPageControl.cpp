/*
 * Draws a centred row of page dots and keeps it in step with the page count, the current page, the
 * camera flag and the legibility settings. A change of count, flag or settings goes through a full
 * rebuild, which takes the dot views off and adds back as many as there are pages; a change of
 * current page redraws just the two dots concerned. Colours are drawn into the images, so a new
 * colour means new images. Views are cached by index and sized to their image, and the layout pass
 * then centres each one in its slot.
 */
#include "cover/KSFoyerPageControl.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLegibilityView.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

constexpr double kPageIndicatorAlpha = 0.45;
// A legibility style of 2 is a light background, under dark content.
constexpr std::int64_t kLegibilityStyleLightBackground = 2;

// The context is not opaque, so the area around a shape stays transparent, and it uses the main
// screen's scale.
std::shared_ptr<TKGraphicsContext> indicatorContext(const Size& size) {
    return TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(size, TKScreen::mainScreen()->scale(),
                                                                         TKBitmapColorModel::RGB, false);
}

} // namespace

KSFoyerPageControl::KSFoyerPageControl(const Rect& frame) : TKView(frame) {}

// Slots start 17 points apart and the last adds its own 8: three pages give 2 * 17 + 8 = 42, one
// gives 8. Zero is a case of its own, as the formula would give -9; negative counts are treated as
// zero.
Size KSFoyerPageControl::sizeForNumberOfPages(std::int64_t pages) {
    const double count = static_cast<double>(std::max<std::int64_t>(pages, 0));
    const double width = count == 0 ? 0 : (count - 1) * kIndicatorSpacing + kIndicatorSize;
    return Size{width, 10};
}

Size KSFoyerPageControl::defaultSize() {
    static const Size size{sizeForNumberOfPages(3).width, 12};
    return size;
}

void KSFoyerPageControl::setNumberOfPages(std::int64_t pages) {
    pages = std::max<std::int64_t>(pages, 0);
    if (pages == _numberOfPages) {
        return;
    }
    _numberOfPages = pages;
    // Shrinking can leave the current page past the end: going from five pages to three with page
    // 4 current makes it 2. The inner max keeps the upper bound at 0 for no pages, because clamp
    // needs bounds in order.
    _currentPage = std::clamp<std::int64_t>(_currentPage, 0, std::max<std::int64_t>(pages - 1, 0));
    _updateIndicators();
}

void KSFoyerPageControl::setCurrentPage(std::int64_t page) {
    // The clamp uses the present count, so the count has to be set first; with no pages yet, any
    // page asked for becomes 0.
    page = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(_numberOfPages - 1, 0));
    if (page == _currentPage) {
        return;
    }
    const std::int64_t previous = _currentPage;
    _currentPage = page;
    // Only the dot that loses the current state and the one that gains it are redrawn. The bounds
    // test skips indexes that have no view on show, such as index 0 while there are no pages.
    for (const std::int64_t index : {previous, page}) {
        if (index < static_cast<std::int64_t>(_legibilityViews.size()) && index < _numberOfPages) {
            _setIndicatorImageToEnabledIndex(*_legibilityViews[static_cast<std::size_t>(index)], index == page,
                                             index);
        }
    }
}

void KSFoyerPageControl::setHidesForSinglePage(bool hides) {
    _hidesForSinglePage = hides;
    _updateVisibility();
}

void KSFoyerPageControl::setCameraPageEnabled(bool enabled) {
    if (enabled == _cameraPageEnabled) {
        return;
    }
    _cameraPageEnabled = enabled;
    _updateIndicators();
}

void KSFoyerPageControl::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    // Two null settings count as the same through the pointer comparison; isEqual is reached only
    // when both exist.
    const bool same = settings == _ksLegibilitySettings ||
                      (settings && _ksLegibilitySettings && settings->isEqual(*_ksLegibilitySettings));
    if (same) {
        return;
    }
    _ksLegibilitySettings = settings;
    // This covers cached views beyond the current count too, so that they carry the right settings
    // when they are shown again. The rebuild below then redraws the images in the new colour.
    for (const auto& view : _legibilityViews) {
        if (view) {
            view->updateForChangedSettings(settings);
        }
    }
    _updateIndicators();
}

void KSFoyerPageControl::layoutSubviews() {
    TKView::layoutSubviews();
    const Size row = sizeForNumberOfPages(_numberOfPages);
    // In bounds 100 wide, three pages make a row of 42, so the slots start at 29, 46 and 63. A
    // view wider than its 8-point slot overhangs equally on both sides: one 11 wide starts 1.5
    // points before it.
    const double left = (bounds().size.width - row.width) / 2;
    const double top = (bounds().size.height - kIndicatorSize) / 2;
    for (std::int64_t index = 0; index < _numberOfPages; ++index) {
        // Indexing without a check relies on the rebuild having made a view for each index below
        // the page count.
        auto& view = _legibilityViews[static_cast<std::size_t>(index)];
        const Size size = view->frame().size;
        view->setFrame(Rect::make(left + static_cast<double>(index) * kIndicatorSpacing +
                                      (kIndicatorSize - size.width) / 2,
                                  top + (kIndicatorSize - size.height) / 2, size.width, size.height));
    }
}

std::shared_ptr<TKLegibilityView> KSFoyerPageControl::_indicatorViewEnabledIndex(bool enabled,
                                                                                 std::int64_t index) {
    const auto position = static_cast<std::size_t>(index);
    // The cache grows to reach the index and is never shortened. The resize must come before the
    // reference below is taken, since it can move the elements.
    if (position >= _legibilityViews.size()) {
        _legibilityViews.resize(position + 1);
    }
    auto& view = _legibilityViews[position];
    if (!view) {
        view = TKLegibilityView::withSettingsStrengthImageShadowImage(
            _ksLegibilitySettings, kIndicatorLegibilityStrength, nullptr, nullptr);
    }
    _setIndicatorImageToEnabledIndex(*view, enabled, index);
    return view;
}

void KSFoyerPageControl::_setIndicatorImageToEnabledIndex(TKLegibilityView& view, bool enabled,
                                                          std::int64_t index) {
    const auto color = enabled ? _currentPageIndicatorColor() : _pageIndicatorColor();
    // Only the last index can match: with three pages that is index 2. The flag and the count must
    // therefore be up to date before images are drawn.
    const bool camera = _cameraPageEnabled && _numberOfPages == index + 1;
    view.setImageWithItsShadow(camera ? _cameraIndicatorImage(*color) : _pageIndicatorImage(*color));
    // The dot and camera images differ in size, so the view is refitted and a layout requested to
    // centre it again.
    view.sizeToFit();
    setNeedsLayout();
}

std::shared_ptr<TKImage> KSFoyerPageControl::_pageIndicatorImage(const TKColor& color) const {
    auto context = indicatorContext(Size{8, 9});
    if (!context) {
        return nullptr;
    }
    context->setFillColor(color);
    context->beginPath();
    // The 8-point circle starts one point down, leaving an empty row at the top of the 9-point
    // image.
    context->addEllipseInRect(Rect::make(0, 1, 8, 8));
    context->fillPath();
    return context->makeImage();
}

std::shared_ptr<TKImage> KSFoyerPageControl::_cameraIndicatorImage(const TKColor& color) const {
    // A camera body with a raised viewfinder and a lens cut out of it.
    auto context = indicatorContext(Size{11, 9});
    if (!context) {
        return nullptr;
    }
    context->setFillColor(color);
    context->beginPath();
    context->addRect(Rect::make(0, 2, 11, 7));
    context->addRect(Rect::make(3.5, 0.5, 4, 1.5));
    context->fillPath();
    // Copy mode replaces pixels instead of blending, so the clear colour really cuts the lens out;
    // blended normally, it would leave the body unchanged. The lens spans 3.5 to 7.5 both ways,
    // centred in the body.
    context->setBlendMode(TKBlendMode::Copy);
    context->setFillColor(*TKColor::clearColor());
    context->beginPath();
    context->addEllipseInRect(Rect::make(3.5, 3.5, 4, 4));
    context->fillPath();
    return context->makeImage();
}

// An explicit content colour wins; without one the style decides, and missing settings give white.
std::shared_ptr<const TKColor> KSFoyerPageControl::_baseIndicatorColor() const {
    if (_ksLegibilitySettings && _ksLegibilitySettings->contentColor()) {
        return _ksLegibilitySettings->contentColor();
    }
    const bool lightBackground = _ksLegibilitySettings && _ksLegibilitySettings->style() == kLegibilityStyleLightBackground;
    return lightBackground ? TKColor::blackColor() : TKColor::whiteColor();
}

std::shared_ptr<const TKColor> KSFoyerPageControl::_currentPageIndicatorColor() const { return _baseIndicatorColor(); }

std::shared_ptr<const TKColor> KSFoyerPageControl::_pageIndicatorColor() const {
    return _baseIndicatorColor()->colorWithAlphaComponent(kPageIndicatorAlpha);
}

void KSFoyerPageControl::_updateIndicators() {
    // Every cached view is taken off, including those past the new count. Going from five pages to
    // three thus leaves two views cached but not shown.
    for (const auto& view : _legibilityViews) {
        if (view) {
            view->removeFromSuperview();
        }
    }
    for (std::int64_t index = 0; index < _numberOfPages; ++index) {
        addSubview(_indicatorViewEnabledIndex(index == _currentPage, index));
    }
    _updateVisibility();
    setNeedsLayout();
}

// A count of zero is hidden along with a single page, but only while the flag is set.
void KSFoyerPageControl::_updateVisibility() { setHidden(_hidesForSinglePage && _numberOfPages <= 1); }
