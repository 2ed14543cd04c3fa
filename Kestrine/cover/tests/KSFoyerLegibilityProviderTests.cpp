/*
 * Checks that the legibility provider passes lock screen wallpaper changes on to its delegate,
 * ignores those of the home screen, and reads its settings from whichever wallpaper controller it
 * currently has. The wallpaper callbacks are called by hand, so no real wallpaper has to change.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerLegibilityProvider.h"

#include "wallpaper/KSWallpaperController.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingDelegate : public KSFoyerLegibilityProviderDelegate {
public:
    void foyerLegibilityProviderDidUpdate(const std::shared_ptr<KSFoyerLegibilityProvider>&) override { ++updates; }
    int updates = 0;
};

// Overrides nothing, so a notification ends in the delegate base class's own default.
class SilentDelegate : public KSFoyerLegibilityProviderDelegate {};

std::shared_ptr<const TKLegibilitySettings> settingsOfStyle(std::int64_t style) {
    return std::make_shared<const TKLegibilitySettings>(style, TKColor::whiteColor());
}

} // namespace

TEST(KSFoyerLegibilityProviderTests, TheLockScreenWallpaperNotifiesOnceAndTheHomeScreenNever) {
    const auto provider = KSFoyerLegibilityProvider::make();
    const auto delegate = std::make_shared<CountingDelegate>();
    provider->setDelegate(delegate);

    provider->wallpaperDidChangeForVariant(KSWallpaperVariantHomeScreen);
    provider->wallpaperLegibilitySettingsDidChangeForVariant(settingsOfStyle(1), KSWallpaperVariantHomeScreen);
    EXPECT_EQ(delegate->updates, 0);

    // Both kinds of lock screen callback notify, once per call: the count goes from 0 to 1 here
    // and to 2 below.
    provider->wallpaperLegibilitySettingsDidChangeForVariant(settingsOfStyle(2), KSWallpaperVariantLockScreen);
    EXPECT_EQ(delegate->updates, 1);
    provider->wallpaperDidChangeForVariant(KSWallpaperVariantLockScreen);
    EXPECT_EQ(delegate->updates, 2);
}

TEST(KSFoyerLegibilityProviderTests, SettingsAreTheLockScreenWallpapersAndFollowAReplacedController) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    const auto provider = KSFoyerLegibilityProvider::withWallpaperController(wallpaper);
    EXPECT_EQ(provider->wallpaperController(), wallpaper);
    EXPECT_EQ(provider->currentLegibilitySettings(),
              wallpaper->legibilitySettingsForVariant(KSWallpaperVariantLockScreen));
    // The settings are looked up through the current controller rather than remembered, so without
    // a controller they are null and not the last ones seen.
    provider->setWallpaperController(nullptr);
    EXPECT_EQ(provider->currentLegibilitySettings(), nullptr);
}

TEST(KSFoyerLegibilityProviderTests, ADelegateThatTakesNoNoticeIsLeftAlone) {
    const auto provider = KSFoyerLegibilityProvider::make();
    const auto delegate = std::make_shared<SilentDelegate>();
    provider->setDelegate(delegate);
    EXPECT_NO_THROW(provider->wallpaperDidChangeForVariant(KSWallpaperVariantLockScreen));
    EXPECT_EQ(provider->delegate(), delegate);
}
