#pragma once

#include "toolkit/TKControl.h"

#include <cstdint>
#include <memory>
#include <vector>

class TKColor;
class TKImage;
class TKLegibilitySettings;

// A row of dots, one per page, the current page's dot in the current-page
// tint. A tap on the left or right half steps the current page back or on by
// one and sends value changed. Hidden with a single page when asked. The dots
// are indicator views that subclasses may make and fill themselves through
// the indicator hooks. Main-thread only.
class TKPageControl : public TKControl {
public:
    // A dot's diameter and the space between two dots, in points.
    static constexpr double kIndicatorDiameter = 7;
    static constexpr double kIndicatorSpacing = 9;
    // The height the control wants.
    static constexpr double kDefaultHeight = 37;

    TKPageControl();
    explicit TKPageControl(const Rect& frame);

    std::int64_t numberOfPages() const { return _numberOfPages; }
    void setNumberOfPages(std::int64_t pages);
    // Kept within 0...numberOfPages - 1.
    std::int64_t currentPage() const { return _currentPage; }
    void setCurrentPage(std::int64_t page);
    bool hidesForSinglePage() const { return _hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    const std::shared_ptr<const TKColor>& pageIndicatorTintColor() const { return _pageIndicatorTintColor; }
    void setPageIndicatorTintColor(std::shared_ptr<const TKColor> color);
    const std::shared_ptr<const TKColor>& currentPageIndicatorTintColor() const {
        return _currentPageIndicatorTintColor;
    }
    void setCurrentPageIndicatorTintColor(std::shared_ptr<const TKColor> color);

    // The background the dots are drawn over; style 1 draws shadows.
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    std::int64_t legibilityStyle() const;

    // The indicator views, in page order.
    const std::vector<std::shared_ptr<TKView>>& indicators() const { return _indicators; }

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

    void endTrackingWithTouchWithEvent(const std::shared_ptr<TKTouch>& touch,
                                       const std::shared_ptr<TKEvent>& event) override;

    // --- Indicator hooks
    // A new dot view for a page: an image view with the dot image.
    virtual std::shared_ptr<TKView> _indicatorViewEnabled(bool enabled, std::int64_t index);
    // A dot view becomes (or stops being) the current page's.
    virtual void _transitionIndicatorToEnabled(const std::shared_ptr<TKView>& indicator, bool enabled,
                                               std::int64_t index);
    // Makes every dot view again.
    virtual void _invalidateIndicators();
    // The platform's own dot, in the tint of the state.
    std::shared_ptr<TKImage> _modernIndicatorImage(bool enabled) const;

private:
    void _updateIndicators();
    void _updateVisibility();
    std::shared_ptr<const TKColor> _tintForState(bool enabled) const;

    std::int64_t _numberOfPages = 0;
    std::int64_t _currentPage = 0;
    bool _hidesForSinglePage = false;
    std::shared_ptr<const TKColor> _pageIndicatorTintColor;
    std::shared_ptr<const TKColor> _currentPageIndicatorTintColor;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::vector<std::shared_ptr<TKView>> _indicators;
    std::int64_t _enabledIndicator = -1;
};
