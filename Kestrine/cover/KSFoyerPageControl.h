#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>
#include <vector>

class TKColor;
class TKImage;
class TKLegibilityView;
class TKLegibilitySettings;

// The row of page dots under the cover pages. Each dot is a legibility view of
// its own, kept by index and reused, drawn in the colour that the legibility
// settings give over a faint shadow that keeps it legible; the last dot is a camera glyph while the last page
// is the camera page. Main thread only.
class KSFoyerPageControl : public TKView {
public:
    static constexpr double kIndicatorSize = 8;
    static constexpr double kIndicatorSpacing = 17;
    static constexpr double kIndicatorLegibilityStrength = 0.2;

    explicit KSFoyerPageControl(const Rect& frame);

    // The row's width for that many dots and a height of 10 points.
    static Size sizeForNumberOfPages(std::int64_t pages);
    // Computed once: the width for three pages and a height of 12 points.
    static Size defaultSize();

    std::int64_t numberOfPages() const { return _numberOfPages; }
    void setNumberOfPages(std::int64_t pages);
    std::int64_t currentPage() const { return _currentPage; }
    // Clamped into the pages.
    void setCurrentPage(std::int64_t page);
    bool hidesForSinglePage() const { return _hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    bool isCameraPageEnabled() const { return _cameraPageEnabled; }
    void setCameraPageEnabled(bool enabled);

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _ksLegibilitySettings; }
    // Settings equal to the stored ones change nothing.
    void setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings);

    // The dot views by index, for as many dots as were ever shown.
    const std::vector<std::shared_ptr<TKLegibilityView>>& legibilityViews() const { return _legibilityViews; }

    void layoutSubviews() override;

private:
    std::shared_ptr<TKLegibilityView> _indicatorViewEnabledIndex(bool enabled, std::int64_t index);
    void _setIndicatorImageToEnabledIndex(TKLegibilityView& view, bool enabled, std::int64_t index);
    std::shared_ptr<TKImage> _pageIndicatorImage(const TKColor& color) const;
    std::shared_ptr<TKImage> _cameraIndicatorImage(const TKColor& color) const;
    std::shared_ptr<const TKColor> _baseIndicatorColor() const;
    std::shared_ptr<const TKColor> _currentPageIndicatorColor() const;
    std::shared_ptr<const TKColor> _pageIndicatorColor() const;
    // Makes the dots anew for the pages, the current page and the settings.
    void _updateIndicators();
    void _updateVisibility();

    std::shared_ptr<const TKLegibilitySettings> _ksLegibilitySettings;
    std::vector<std::shared_ptr<TKLegibilityView>> _legibilityViews;
    bool _cameraPageEnabled = false;
    std::int64_t _numberOfPages = 0;
    std::int64_t _currentPage = 0;
    bool _hidesForSinglePage = false;
};
