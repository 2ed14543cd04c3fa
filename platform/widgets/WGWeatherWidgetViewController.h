#pragma once

#include "toolkit/TKViewController.h"

#include <memory>

class TKLabel;
class TKLegibilitySettings;

// Posted (object: the widget) when the weather widget's view comes on screen
// and when it leaves it.
inline constexpr const char* WGWeatherWidgetViewControllerDidAppearNotification = "WGWeatherWidgetDidAppearNotification";
inline constexpr const char* WGWeatherWidgetViewControllerDidDisappearNotification =
    "WGWeatherWidgetDidDisappearNotification";

// The weather widget that sits beside the today list on large screens, one
// line high: the temperature in large text and, after it, the conditions.
// There is no weather service on this system, so it shows that no
// conditions are known.
// Its text takes the legibility settings' primary colour. Main thread.
class WGWeatherWidgetViewController final : public TKViewController {
public:
    static constexpr double kWidth = 220;
    static constexpr double kHeight = 40;

    // Whether the widget's view is on screen (between its appearance and disappearance).
    bool isTodayViewVisible() const { return _todayViewVisible; }
    void updateForChangedSettings(const std::shared_ptr<const TKLegibilitySettings>& settings);

    const std::shared_ptr<TKLabel>& conditionsLabel() const { return _conditionsLabel; }
    const std::shared_ptr<TKLabel>& captionLabel() const { return _captionLabel; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _applyLegibility();

    std::shared_ptr<TKLabel> _conditionsLabel;
    std::shared_ptr<TKLabel> _captionLabel;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    bool _todayViewVisible = false;
};
