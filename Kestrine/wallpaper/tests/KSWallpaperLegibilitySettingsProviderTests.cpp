/*
 * Checks that a legibility provider bound to one variant passes on the controller's settings, and
 * that a passcode view picks its content colour from them. Wallpapers set on the shared controller
 * are the input: plain black or white pictures push the legibility one way or the other. The first
 * test counts what a delegate hears, and the second watches the same notice arrive at a real view.
 */
#include "wallpaper/KSWallpaperLegibilitySettingsProvider.h"

#include "wallpaper/KSWallpaperController.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One opaque colour throughout, so the legibility result does not depend on which part of the
// picture is sampled. Leaving out alpha is correct as long as callers pass 255 for it, as they do
// here.
std::shared_ptr<TKImage> solidPicture(TKPixel pixel) {
    auto pixels = std::make_shared<TKPixelBuffer>(40, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 40; ++x) pixels->setPixelAt(x, y, pixel);
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

// Counts calls without looking at the provider, since the tests ask the provider for its settings
// directly.
class CountingDelegate final : public KSFLegibilitySettingsProviderDelegate {
public:
    void providerLegibilitySettingsChanged(KSFLegibilitySettingsProvider&) override { ++changes; }
    int changes = 0;
};

class KSWallpaperLegibilitySettingsProviderTests : public ::testing::Test {
protected:
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 80}, 1, TKUserInterfaceIdiom::Phone));
        controller = KSWallpaperController::sharedInstance();
    }
    void TearDown() override { TKScreen::setMainScreen(_previousScreen); }

    std::shared_ptr<KSWallpaperController> controller;
    std::shared_ptr<TKScreen> _previousScreen;
};

// Listening is tied to having a delegate, and the steps go through none, attached and removed in
// that order.
TEST_F(KSWallpaperLegibilitySettingsProviderTests, TellsItsDelegateOfItsOwnVariantOnly) {
    controller->setWallpaperImageForVariant(solidPicture({0, 0, 0, 255}), KSWallpaperVariantLockScreen);
    const auto provider = KSWallpaperLegibilitySettingsProvider::initWithVariant(KSWallpaperVariantLockScreen);
    EXPECT_EQ(provider->legibilitySettings(), controller->legibilitySettingsForVariant(KSWallpaperVariantLockScreen));

    const auto delegate = std::make_shared<CountingDelegate>();
    // Without a delegate it does not listen.
    controller->setWallpaperImageForVariant(solidPicture({20, 20, 20, 255}), KSWallpaperVariantLockScreen);
    // The delegate arrives after the dark grey wallpaper is in place, so its count must still be 0
    // when the home change is checked.
    provider->setDelegate(delegate);
    controller->setWallpaperImageForVariant(solidPicture({255, 0, 0, 255}), KSWallpaperVariantHomeScreen);
    EXPECT_EQ(delegate->changes, 0) << "the home wallpaper is not its variant";
    controller->setWallpaperImageForVariant(solidPicture({255, 255, 255, 255}), KSWallpaperVariantLockScreen);
    // The test asks for more than zero and not for exactly one, so a single wallpaper change may
    // notify more than once.
    EXPECT_GT(delegate->changes, 0);
    EXPECT_EQ(provider->legibilitySettings(), controller->legibilitySettingsForVariant(KSWallpaperVariantLockScreen));

    // The count so far is kept as the baseline, because its exact value is not fixed. Going from
    // white to black would change the settings, so an unchanged count shows that the provider no
    // longer reports.
    const int heard = delegate->changes;
    provider->setDelegate({});
    controller->setWallpaperImageForVariant(solidPicture({0, 0, 0, 255}), KSWallpaperVariantLockScreen);
    EXPECT_EQ(delegate->changes, heard) << "with its delegate gone it stops listening";
}

// The view is created over a white wallpaper but has no provider yet, so its content starts out
// white and must turn black when the provider is attached.
TEST_F(KSWallpaperLegibilitySettingsProviderTests, APasscodeViewFollowsTheLegibilityOfTheWallpaperBehindIt) {
    controller->setWallpaperImageForVariant(solidPicture({255, 255, 255, 255}), KSWallpaperVariantLockScreen);
    const auto view = KSUIPasscodeLockView::withFrame(Rect::make(0, 0, 320, 568));
    EXPECT_EQ(*view->contentColor(), *TKColor::whiteColor()) << "light content without a provider";

    view->setBackgroundLegibilitySettingsProvider(
        KSWallpaperLegibilitySettingsProvider::initWithVariant(KSWallpaperVariantLockScreen));
    // This asserts the premise first: a white picture has to give style 2. Otherwise a wrong
    // colour below could not be told from a wrong legibility result.
    ASSERT_EQ(controller->legibilitySettingsForVariant(KSWallpaperVariantLockScreen)->style(), 2);
    EXPECT_EQ(*view->contentColor(), *TKColor::blackColor()) << "dark content over a light wallpaper";

    // A new lock wallpaper reaches the view through its provider.
    controller->setWallpaperImageForVariant(solidPicture({0, 0, 0, 255}), KSWallpaperVariantLockScreen);
    // The view is not touched between the two colour checks, so the return to white has to come
    // from the provider's notice.
    EXPECT_EQ(*view->contentColor(), *TKColor::whiteColor());
}

} // namespace
