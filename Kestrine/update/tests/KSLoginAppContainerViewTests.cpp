#include "update/KSLoginAppContainerView.h"
#include "update/KSLoginAppContainerOverlayWrapperView.h"

#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenDeviceInformationTextView.h"
#include "legacylock/KSLockOverlayView.h"

#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "kestrineuiservices/KSLockOverlayStylePropertiesFactory.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

bool hasSubview(const TKView& parent, const std::shared_ptr<TKView>& child) {
    const auto subviews = parent.subviews();
    return std::find(subviews.begin(), subviews.end(), child) != subviews.end();
}

std::shared_ptr<TKView> plainView() { return std::make_shared<TKView>(Rect{0, 0, 10, 10}); }

} // namespace

TEST(KSLoginAppContainerViewTests, ContentSetWhileHiddenArrivesTransparentAndShowsWhenTheLastRequesterGoes) {
    const auto view = std::make_shared<KSLoginAppContainerView>(Rect{0, 0, 320, 480});
    view->setContentHiddenForRequester(true, KSLoginAppContainerView::kThermalTrapRequester);
    view->setContentHiddenForRequester(true, KSLoginAppContainerView::kChargingViewRequester);
    const auto content = plainView();
    view->setContentView(content);
    EXPECT_EQ(content->alpha(), 0);

    view->setContentHiddenForRequester(false, KSLoginAppContainerView::kChargingViewRequester);
    EXPECT_EQ(content->alpha(), 0);
    view->setContentHiddenForRequester(false, KSLoginAppContainerView::kLockScreenPluginRequester);
    EXPECT_EQ(content->alpha(), 0);
    view->setContentHiddenForRequester(false, KSLoginAppContainerView::kThermalTrapRequester);
    EXPECT_EQ(content->alpha(), 1);
    EXPECT_TRUE(hasSubview(*view, content));
}

TEST(KSLoginAppContainerViewTests, SettingASlotAgainReplacesItsViewAndPutsTheNewOneOnTop) {
    const auto view = std::make_shared<KSLoginAppContainerView>(Rect{0, 0, 320, 480});
    const auto first = plainView();
    const auto second = plainView();
    const auto plugin = plainView();
    view->setContentView(first);
    view->setPluginView(plugin);
    view->setContentView(second);
    EXPECT_FALSE(hasSubview(*view, first));
    EXPECT_EQ(view->subviews().back(), second);
    view->setContentView(nullptr);
    EXPECT_FALSE(hasSubview(*view, second));
    EXPECT_EQ(view->contentView(), nullptr);
}

TEST(KSLoginAppContainerViewTests, TheThermalWarningMakesThePluginTransparentUntilItGoes) {
    const auto view = std::make_shared<KSLoginAppContainerView>(Rect{0, 0, 320, 480});
    const auto plugin = plainView();
    view->setPluginView(plugin);
    EXPECT_EQ(plugin->alpha(), 1);
    view->setThermalWarningView(plainView());
    EXPECT_EQ(plugin->alpha(), 0);
    view->setThermalWarningView(nullptr);
    EXPECT_EQ(plugin->alpha(), 1);
}

TEST(KSLoginAppContainerViewTests, LayoutGivesEachSlotItsFixedFrame) {
    for (const double height : {480.0, 1024.0}) {
        SCOPED_TRACE(height);
        const auto view = std::make_shared<KSLoginAppContainerView>(Rect{0, 0, 320, height});
        const auto content = plainView();
        const auto warning = plainView();
        const auto charging = KSLockScreenBatteryChargingView::batteryChargingViewWithSingleBattery();
        const auto information = std::make_shared<KSLockScreenDeviceInformationTextView>(Rect{0, 0, 10, 10});
        view->setDeviceInformationTextView(information);
        view->setContentView(content);
        view->setThermalWarningView(warning);
        view->setBatteryChargingView(charging);
        view->layoutSubviews();

        EXPECT_EQ(content->frame(), view->bounds());
        EXPECT_EQ(warning->frame(), view->bounds());
        EXPECT_EQ(charging->frame(), (Rect{0, 0, 320, KSLoginAppContainerView::kBatteryChargingViewHeight}));
        const double inset = KSFLockScreenMetrics::slideToUnlockInsets().bottom;
        EXPECT_EQ(information->frame(), (Rect{0, height - inset, 320, inset}));
        EXPECT_EQ(view->subviews().back(), information);
    }
}

TEST(KSLoginAppContainerViewTests, TheChargingViewTakesTheLegibilitySettings) {
    const auto view = std::make_shared<KSLoginAppContainerView>(Rect{0, 0, 320, 480});
    const auto settings = std::make_shared<TKLegibilitySettings>(1, nullptr);
    view->setLegibilitySettings(settings);
    const auto charging = KSLockScreenBatteryChargingView::batteryChargingViewWithSingleBattery();
    view->setBatteryChargingView(charging);
    ASSERT_NE(charging->legibilitySettings(), nullptr);
    EXPECT_TRUE(charging->legibilitySettings()->isEqual(*settings));
}

TEST(KSLoginAppContainerViewTests, AnOverlayWrapperPutsItsOverlayOnTheBackdropItsStyleAsksFor) {
    const auto overlay = KSLockOverlayView::withFrameStyle({0, 0, 10, 10}, 3);
    const auto wrapper = KSLoginAppContainerOverlayWrapperView::make({0, 0, 320, 480}, overlay);
    const KSLockOverlayStyleProperties properties =
        overlay->underlayPropertiesFactory()->propertiesWithDeviceDefaultGraphicsQuality();
    const auto& backdrop = wrapper->backdropView();
    EXPECT_EQ(backdrop->blurRadius(), properties.blurRadius);
    ASSERT_NE(backdrop->tintColor(), nullptr);
    EXPECT_DOUBLE_EQ(backdrop->tintColor()->alpha(), properties.tintAlpha);
    EXPECT_EQ(backdrop->inputSettings()->style, TKBackdropViewSettings::kPrivateStyleClear);
    ASSERT_EQ(wrapper->subviews().size(), 2U);
    EXPECT_EQ(wrapper->subviews().front(), backdrop);
    EXPECT_EQ(wrapper->subviews().back(), overlay);

    const auto pluginView = plainView();
    const auto pluginWrapper = KSLoginAppContainerPluginWrapperView::make({0, 0, 320, 480}, wrapper, pluginView);
    pluginWrapper->layoutSubviews();
    wrapper->layoutSubviews();
    EXPECT_EQ(pluginWrapper->subviews().back(), pluginView);
    for (const auto& view : {std::shared_ptr<TKView>(wrapper), pluginView}) {
        EXPECT_EQ(view->frame(), pluginWrapper->bounds());
    }
    EXPECT_EQ(overlay->frame(), wrapper->bounds());
    EXPECT_EQ(backdrop->frame(), wrapper->bounds());
}
