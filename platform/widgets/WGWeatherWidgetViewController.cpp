/*
 * Builds the weather widget's two labels side by side, with fixed placeholder texts, and keeps
 * their colour in step with the legibility settings. Appearing and disappearing each update the
 * visibility flag and then post a notification with the widget as its object.
 */
#include "widgets/WGWeatherWidgetViewController.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"

namespace {

constexpr double kTemperatureWidth = 64;
constexpr double kTemperatureFontSize = 30;
constexpr double kConditionsFontSize = 15;

} // namespace

void WGWeatherWidgetViewController::loadView() {
    auto root = std::make_shared<TKView>(Rect::make(0, 0, kWidth, kHeight));
    _conditionsLabel = std::make_shared<TKLabel>(Rect::make(0, 0, kTemperatureWidth, kHeight));
    _conditionsLabel->setFont(TKFont::systemFontOfSizeWeight(kTemperatureFontSize, TKFontWeightLight));
    _conditionsLabel->setText("--\u00B0");
    _captionLabel = std::make_shared<TKLabel>(Rect::make(kTemperatureWidth, 0, kWidth - kTemperatureWidth, kHeight));
    _captionLabel->setFont(TKFont::systemFontOfSize(kConditionsFontSize));
    _captionLabel->setText("No weather");
    root->addSubview(_conditionsLabel);
    root->addSubview(_captionLabel);
    setView(root);
    // Settings may have come before the view was loaded; they were stored then and take effect
    // here.
    _applyLegibility();
}

void WGWeatherWidgetViewController::updateForChangedSettings(
    const std::shared_ptr<const TKLegibilitySettings>& settings) {
    _legibilitySettings = settings;
    _applyLegibility();
}

void WGWeatherWidgetViewController::_applyLegibility() {
    // loadView creates both labels together, so testing one covers both.
    if (!_conditionsLabel) {
        return;
    }
    // White serves until settings arrive, and again if they are set to null.
    const auto color = _legibilitySettings ? _legibilitySettings->primaryColor() : TKColor::whiteColor();
    _conditionsLabel->setTextColor(color);
    _captionLabel->setTextColor(color);
}

void WGWeatherWidgetViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    // Set before posting, so an observer that asks isTodayViewVisible() gets the new state.
    _todayViewVisible = true;
    NotificationCenter::defaultCenter()->post(WGWeatherWidgetViewControllerDidAppearNotification,
                                              sharedFromThis<WGWeatherWidgetViewController>());
}

void WGWeatherWidgetViewController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    _todayViewVisible = false;
    NotificationCenter::defaultCenter()->post(WGWeatherWidgetViewControllerDidDisappearNotification,
                                              sharedFromThis<WGWeatherWidgetViewController>());
}
