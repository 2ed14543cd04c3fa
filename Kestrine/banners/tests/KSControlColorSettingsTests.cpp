/*
 * Pins the colours that the notification control factories choose for a graphics quality: at 10
 * only an overlay comes back, while at 11 and 100 a vibrant set comes with it. Each factory turns
 * a quality into a pair of settings whose tints and text colours the tests read. At the better
 * qualities the action button's vibrant tint comes from a tunable on the notification center's
 * settings, reached through the current shell services, and it is fixed when the pair is made.
 */
#include "banners/KSControlColorSettings.h"
#include "banners/KSNotificationControlColorSettings.h"
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterController.h"
#include "settings/KSNotificationCenterSettings.h"

#include "graphics/TKColor.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Factory = std::function<std::shared_ptr<const KSNotificationControlColorSettings>(long)>;

// A null colour fails the ASSERT, which returns from this helper before the pointer is used; the
// calling test carries on with its next line. The last argument names the colour in the failure
// message, as the line reported is the same for every caller.
void expectGrey(const std::shared_ptr<const TKColor>& color, double white, double alpha, const char* what) {
    ASSERT_TRUE(color) << what;
    EXPECT_DOUBLE_EQ(color->white(), white) << what;
    EXPECT_DOUBLE_EQ(color->alpha(), alpha) << what;
}

} // namespace

TEST(KSControlColorSettingsTests, ReducedGraphicsDrawOnlyAFixedOverlay) {
    struct Case {
        const char* name;
        Factory factory;
        double tintAlpha;
        bool hasSelectedTint;
        std::shared_ptr<const TKColor> selectedText;
    };
    // The mode row differs from the two button rows in all three expectations: an overlay alpha of
    // 0.65 instead of 0.35, no selected tint, and black selected text.
    const Case cases[] = {
        {"edit", KSNotificationControlColorSettings::editButtonSettingsWithGraphicsQuality, 0.35, true,
         TKColor::whiteColor()},
        {"action", KSNotificationControlColorSettings::actionButtonSettingsWithGraphicsQuality, 0.35, true,
         TKColor::whiteColor()},
        {"mode", KSNotificationControlColorSettings::settingsWithGraphicsQuality, 0.65, false, TKColor::blackColor()},
    };
    for (const auto& c : cases) {
        // The switch to vibrant settings lies between 10 and 11: this quality yields none, and the
        // next test already gets them at 11.
        const auto pair = c.factory(10);
        EXPECT_FALSE(pair->vibrantSettings()) << c.name;
        const auto& overlay = pair->overlaySettings();
        // This ASSERT stands in the test body, so a missing overlay ends the whole test and later
        // rows are not tried.
        ASSERT_TRUE(overlay) << c.name;
        expectGrey(overlay->tintColor(), 1.0, c.tintAlpha, c.name);
        EXPECT_EQ(static_cast<bool>(overlay->selectedTintColor()), c.hasSelectedTint) << c.name;
        // Both sides are dereferenced to compare the colours themselves and not the addresses of
        // two objects.
        EXPECT_EQ(*overlay->textColor(), *TKColor::whiteColor()) << c.name;
        EXPECT_EQ(*overlay->selectedTextColor(), *c.selectedText) << c.name;
    }
}

TEST(KSControlColorSettingsTests, BetterGraphicsTakeTheTunablesAsTheyAreWhenMade) {
    // Nothing passes this object to the factories; they find it through the shell services, which
    // is how the write further down reaches them.
    const auto settings = KSShellServices::current().notifications().notificationCenterController()->settings();
    const auto before = KSNotificationControlColorSettings::actionButtonSettingsWithGraphicsQuality(11);
    ASSERT_TRUE(before->vibrantSettings());
    expectGrey(before->vibrantSettings()->tintColor(), 0.55, 1, "vibrant tint");
    expectGrey(before->vibrantSettings()->selectedTintColor(), 0.55, 0.55, "vibrant selected tint");
    EXPECT_EQ(*before->vibrantSettings()->textColor(), *TKColor::clearColor());
    expectGrey(before->overlaySettings()->tintColor(), 1, 0.2, "overlay tint");
    expectGrey(before->overlaySettings()->selectedTintColor(), 1, 0.04, "overlay selected tint");
    EXPECT_EQ(*before->overlaySettings()->textColor(), *TKColor::whiteColor());
    // The edit button differs only in its overlay's titles.
    const auto edit = KSNotificationControlColorSettings::editButtonSettingsWithGraphicsQuality(11);
    EXPECT_EQ(*edit->overlaySettings()->textColor(), *TKColor::blackColor());
    EXPECT_EQ(*edit->overlaySettings()->tintColor(), *before->overlaySettings()->tintColor());

    settings->actionButtonVibrantTintLevel = 0.3;
    const auto after = KSNotificationControlColorSettings::actionButtonSettingsWithGraphicsQuality(100);
    expectGrey(after->vibrantSettings()->tintColor(), 0.3, 1, "changed tint");
    // The first pair still holds 0.55 after the tunable became 0.3. A pair that looked the level
    // up on each read would fail here, and a factory that kept its first result would fail the
    // check before.
    expectGrey(before->vibrantSettings()->tintColor(), 0.55, 1, "kept tint");
}

TEST(KSControlColorSettingsTests, TheModeControlNeverHasASelectedTint) {
    const auto pair = KSNotificationControlColorSettings::settingsWithGraphicsQuality(100);
    // Both halves lack the tint, so the selected state is left to the text colour, which turns
    // black in the overlay.
    EXPECT_FALSE(pair->vibrantSettings()->selectedTintColor());
    EXPECT_FALSE(pair->overlaySettings()->selectedTintColor());
    expectGrey(pair->vibrantSettings()->tintColor(), 0.55, 1, "mode button");
    expectGrey(pair->overlaySettings()->tintColor(), 1, 0.2, "mode label");
    EXPECT_EQ(*pair->overlaySettings()->selectedTextColor(), *TKColor::blackColor());
}
