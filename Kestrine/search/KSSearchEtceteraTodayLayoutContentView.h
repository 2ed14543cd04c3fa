#pragma once

#include "search/KSSearchEtceteraLayoutContentView.h"

#include <memory>

class TKScrollView;

// The today page: the widget list, with the weather widget and the date
// header above it as the host style wants them. It keeps the list's two
// column scroll views inset below the header (and the search bar when the
// style's modes run under it). Clips its subviews.
class KSSearchEtceteraTodayLayoutContentView final : public KSSearchEtceteraLayoutContentView {
public:
    // Clearance kept between the date header and the weather widget.
    static constexpr double kDateToWeatherClearance = 10;

    explicit KSSearchEtceteraTodayLayoutContentView(const Rect& frame);

    const std::shared_ptr<TKView>& todayView() const { return _todayView; }
    void setTodayView(const std::shared_ptr<TKView>& todayView);
    const std::shared_ptr<TKScrollView>& todayListMajorScrollView() const { return _todayListMajorScrollView; }
    void setTodayListMajorScrollView(const std::shared_ptr<TKScrollView>& scrollView);
    const std::shared_ptr<TKScrollView>& todayListMinorScrollView() const { return _todayListMinorScrollView; }
    void setTodayListMinorScrollView(const std::shared_ptr<TKScrollView>& scrollView);
    const std::shared_ptr<TKView>& weatherView() const { return _weatherView; }
    // Added only when the style shows the weather.
    void setWeatherView(const std::shared_ptr<TKView>& weatherView);
    const std::shared_ptr<TKView>& dateView() const { return _dateView; }
    void setDateView(const std::shared_ptr<TKView>& dateView);
    // Only the y of the two offsets is used.
    const Point& weatherViewOffset() const { return _weatherViewOffset; }
    void setWeatherViewOffset(const Point& offset);
    const Point& dateViewOffset() const { return _dateViewOffset; }
    void setDateViewOffset(const Point& offset);
    bool todayViewShouldBeOffset() const { return _todayViewShouldBeOffset; }
    void setTodayViewShouldBeOffset(bool offset) { _todayViewShouldBeOffset = offset; }
    bool containsDateTimeDisplay() const { return _containsDateTimeDisplay; }
    void setContainsDateTimeDisplay(bool contains);
    double navigationBarTopInset() const { return _navigationBarTopInset; }
    // Stored only; the layout view asks for layout.
    void setNavigationBarTopInset(double inset) { _navigationBarTopInset = inset; }

    // Insets the two list scroll views for the style (when it offers today).
    void updateContentInsets();

    void setCurrentStyle(KSSearchEtceteraStyle style) override;
    Size contentSizeForContainerSize(const Size& size) const override;
    void layoutSubviews() override;

private:
    void _updateContentInsetsForScrollView(const std::shared_ptr<TKScrollView>& scrollView);
    // The navigation-bar inset the weather and date views move up by.
    double _accessoryTopInset() const;

    std::shared_ptr<TKView> _todayView;
    std::shared_ptr<TKScrollView> _todayListMajorScrollView;
    std::shared_ptr<TKScrollView> _todayListMinorScrollView;
    std::shared_ptr<TKView> _weatherView;
    std::shared_ptr<TKView> _dateView;
    Point _weatherViewOffset;
    Point _dateViewOffset;
    double _navigationBarTopInset = 0;
    bool _todayViewShouldBeOffset = false;
    bool _containsDateTimeDisplay = false;
};
