/*
 * Checks how the plates behind icons get their look from the wallpaper. With a wallpaper, a plate
 * shows the shared blurred image through a crop that matches its place on the screen; without one,
 * or when its evaluator refuses blur, it shows a flat colour. That colour is the wallpaper's
 * average, boosted in saturation and brightness and laid over translucent white. Changes of
 * wallpaper or settings reach live plates by themselves, except those that suppress external
 * updates, which catch up once the suppression ends.
 */
#include "base/KSShellServices.h"
#include "icons/KSFolderIconBackgroundView.h"
#include "icons/KSIconBlurryBackgroundView.h"
#include "icons/KSIconWallpaperBackgroundProvider.h"

#include "base/KSDefaults.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/UserDefaults.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "settings/KSIconColorSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKLayer.h"
#include "wallpaper/KSWallpaperController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BlurringRecorder final : public KSIconBlurryBackgroundViewObserver {
public:
    // Reads the state from the view during the call, so the list also proves that the new state is
    // in place before observers are told.
    void blurryBackgroundViewDidChangeWhetherBlurring(KSIconBlurryBackgroundView& view) override {
        changes.push_back(view.isBlurring());
    }
    std::vector<bool> changes;
};

void giveTheHomeScreenAWallpaper() {
    // 200 x 400 pixels at scale 2 make an image of 100 x 200 points, the size that the crop sums
    // below start from.
    auto pixels = std::make_shared<TKPixelBuffer>(200, 400);
    pixels->fill(TKPixel{40, 80, 120, 255});
    KSShellServices::current().wallpaper().wallpaperController()->setWallpaperImageForVariant(
        TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 2, TKImageOrientation::Up,
                                                               TKImageAlphaInfo::None),
        KSWallpaperVariantHomeScreen);
}

// Marks the device as an internal install and allows prototype settings. The folder test calls
// this before it changes a colour setting.
void enablePrototyping() {
    SWPlatform::sharedInstance()->setInternalInstall(true);
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(Value(true), "allowPrototypeSettings");
}

std::shared_ptr<KSIconColorSettings> colorSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->iconColorSettings();
}

void expectColor(const std::shared_ptr<const TKColor>& color, double red, double green, double blue,
                 double alpha) {
    // The assertion leaves this helper on a null colour, before the lines below would dereference
    // it.
    ASSERT_NE(color, nullptr);
    EXPECT_NEAR(color->red(), red, 1e-6);
    EXPECT_NEAR(color->green(), green, 1e-6);
    EXPECT_NEAR(color->blue(), blue, 1e-6);
    EXPECT_NEAR(color->alpha(), alpha, 1e-6);
}

// A tinted colour of alpha 0.5 over white of alpha 0.6, as the default settings compose them.
double overDefaultWhite(double component) { return (0.5 * component + 0.5 * 0.6) / 0.8; }

} // namespace

TEST(KSIconBlurryBackgroundViewTests, FlatColourIsTintedAfterTheWallpaper) {
    const auto settings = KSIconColorSettings::withDefaultValues();

    // Saturation 0.3 is boosted to 0.3 + 0.45² × 0.15 / 0.5625 = 0.354, brightness 0.5 to
    // 0.5 + 0.5² × 0.75 = 0.6875; the hue (red) is kept.
    {
        // The expected alpha of 0.8 is 0.5 + 0.5 × 0.6. The red component comes out as (0.5 ×
        // 0.6875 + 0.3) / 0.8, about 0.805.
        const double brightness = 0.6875, low = brightness * (1 - 0.354);
        expectColor(KSIconWallpaperBackgroundProvider::solidColorForAverageColor(
                        TKColor::withRedGreenBlueAlpha(0.5, 0.35, 0.35, 1), *settings),
                    overDefaultWhite(brightness), overDefaultWhite(low), overDefaultWhite(low), 0.8);
    }
    // Saturation 0.8 is capped at 0.75.
    {
        const auto color = KSIconWallpaperBackgroundProvider::solidColorForAverageColor(
            TKColor::withRedGreenBlueAlpha(1, 0.2, 0.2, 1), *settings);
        // Saturation is (1 - 0.2) / 1 = 0.8 before the cap. Full brightness has no room left for a
        // boost, so it stays at 1 and the low components become 0.25.
        const double low = 1 * (1 - 0.75);
        expectColor(color, overDefaultWhite(1), overDefaultWhite(low), overDefaultWhite(low), 0.8);
    }
    // A grey wallpaper takes the hue 215°: blue above green above red.
    {
        // Grey has saturation 0, so by the formula above it gets the whole boost of 0.15, which is
        // what makes the borrowed hue show.
        const auto color = KSIconWallpaperBackgroundProvider::solidColorForAverageColor(
            TKColor::withWhiteAlpha(0.5, 1), *settings);
        EXPECT_GT(color->blue(), color->green());
        EXPECT_GT(color->green(), color->red());
    }
    // Maximums tuned to 0 cap the values without dividing by them.
    settings->maxSaturation = 0;
    settings->maxBrightness = 0;
    const auto capped = KSIconWallpaperBackgroundProvider::solidColorForAverageColor(
        TKColor::withRedGreenBlueAlpha(0.5, 0.35, 0.35, 1), *settings);
    // With both caps at 0 the tint is black, so what is left is the white below it: 0.3 / 0.8 =
    // 0.375 for each component.
    expectColor(capped, overDefaultWhite(0), overDefaultWhite(0), overDefaultWhite(0), 0.8);
    settings->maxSaturation = -1;
    settings->maxSaturationBoost = 0.5;
    const auto negative = KSIconWallpaperBackgroundProvider::solidColorForAverageColor(
        TKColor::withRedGreenBlueAlpha(0.5, 0.35, 0.35, 1), *settings);
    // For a negative maximum the test fixes no colour; it asks just that the red component is
    // still a number.
    EXPECT_FALSE(std::isnan(negative->red()));
}

TEST(KSIconBlurryBackgroundViewTests, PlatesShowTheirCropOfTheBlurredWallpaperOrTheFlatColour) {
    auto plain = std::make_shared<KSIconBlurryBackgroundView>(Rect::make(0, 0, 20, 20));
    // No wallpaper yet: the flat colour.
    EXPECT_FALSE(plain->isBlurring());
    EXPECT_EQ(plain->layer()->contents(), nullptr);
    EXPECT_NE(plain->layer()->backgroundColor(), nullptr);

    giveTheHomeScreenAWallpaper();
    auto plate = std::make_shared<KSIconBlurryBackgroundView>(Rect::make(0, 0, 20, 40));
    auto recorder = std::make_shared<BlurringRecorder>();
    plate->setObserver(recorder);
    EXPECT_TRUE(plate->isBlurring());
    // The layer holds the controller's own blur image, not a cropped copy. The plate's part of it
    // is chosen through contentsRect.
    EXPECT_EQ(plate->layer()->contents(),
              KSShellServices::current().wallpaper().wallpaperController()->homescreenLightForegroundBlurImage());
    EXPECT_EQ(plate->layer()->backgroundColor(), nullptr);
    // The wallpaper change re-styled the plate made before it.
    EXPECT_TRUE(plain->isBlurring());

    // The 100 x 200 point blur image sits centred on the 375 x 667 point wallpaper
    // container: it spans x 137.5 to 237.5 and y 233.5 to 433.5.
    plate->setWallpaperRelativeCenter(Point{187.5, 333.5});
    // The bounds are the centre less half the plate's size: 187.5 - 10 = 177.5 and 333.5 - 20 =
    // 313.5.
    EXPECT_EQ(plate->wallpaperRelativeBounds(), Rect::make(177.5, 313.5, 20, 40));
    // The crop is in fractions of the image: (177.5 - 137.5) / 100 = 0.4 and (313.5 - 233.5) / 200
    // = 0.4 for the origin, 20 / 100 and 40 / 200 = 0.2 for the size.
    EXPECT_EQ(plate->layer()->contentsRect(), Rect::make(0.4, 0.4, 0.2, 0.2));

    // A plate that wants no blur shows the flat colour and says so.
    plate->setWantsBlurEvaluator([](const KSIconColorSettings&) { return false; });
    EXPECT_FALSE(plate->isBlurring());
    EXPECT_EQ(plate->layer()->contents(), nullptr);
    // The crop goes back to the whole unit square along with the image.
    EXPECT_EQ(plate->layer()->contentsRect(), Rect::make(0, 0, 1, 1));
    // There is exactly one notice: the observer was set after the plate had begun to blur, and
    // moving the plate did not change whether it blurs.
    EXPECT_EQ(recorder->changes, std::vector<bool>{false});

    try {
        plate->addSubview(std::make_shared<TKView>());
        FAIL() << "a plate takes no subviews";
    } catch (const InternalInconsistencyException& error) {
        EXPECT_EQ(error.reason(), "KSIconBlurryBackgroundViews cannot have subviews.");
    }
}

TEST(KSIconBlurryBackgroundViewTests, FolderPlatesFollowTheSettingAndSuppressedPlatesKeepTheirLook) {
    enablePrototyping();
    giveTheHomeScreenAWallpaper();
    auto folder = KSFolderIconBackgroundView::withDefaultSize();
    auto detached = KSFolderIconBackgroundView::withDefaultSize();
    EXPECT_TRUE(folder->isBlurring());
    EXPECT_TRUE(folder->layer()->masksToBounds());
    EXPECT_GT(folder->layer()->cornerRadius(), 0);

    detached->setSuppressesExternalUpdates(true);
    // Assigning the field is enough to re-style the live folder plate; the test makes no further
    // call before checking it.
    colorSettings()->blurryFolderIcons = false;
    EXPECT_FALSE(folder->isBlurring());
    EXPECT_EQ(folder->layer()->contents(), nullptr);
    // The suppressed plate must keep its image as well as its state, although the setting now says
    // otherwise.
    EXPECT_TRUE(detached->isBlurring());
    EXPECT_NE(detached->layer()->contents(), nullptr);

    // Ending the suppression applies the missed change at once, without waiting for another change
    // of the settings.
    detached->setSuppressesExternalUpdates(false);
    EXPECT_FALSE(detached->isBlurring());
    EXPECT_TRUE(detached->layer()->backgroundColor()->isEqual(
        *KSShellServices::current().icons().iconWallpaperBackgroundProvider()->solidColor()));
}
