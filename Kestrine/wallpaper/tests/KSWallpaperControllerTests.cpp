#include "wallpaper/KSWallpaperController.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingObserver final : public KSWallpaperObserver {
public:
    void wallpaperDidChangeForVariant(std::int64_t variant) override {
        events.push_back("wallpaper " + std::to_string(variant));
    }
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override {
        events.push_back("legibility " + std::to_string(settings ? settings->style() : -1) + " " +
                         std::to_string(variant));
    }
    std::vector<std::string> events;
};

std::shared_ptr<TKImage> pictureOfSize(int width, int height) {
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    // Left half white, right half black, so a blur shows at the edge between them.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) pixels->setPixelAt(x, y, TKPixel{255, 255, 255, 255});
        for (int x = width / 2; x < width; ++x) pixels->setPixelAt(x, y, TKPixel{0, 0, 0, 255});
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 2, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

} // namespace

TEST(KSWallpaperControllerTests, ObserversHearOnlyTheirVariantAndOnlyRealChanges) {
    auto controller = KSWallpaperController::sharedInstance();
    auto home = std::make_shared<RecordingObserver>();
    auto lock = std::make_shared<RecordingObserver>();
    controller->addObserverForVariant(home, KSWallpaperVariantHomeScreen);
    controller->addObserverForVariant(lock, KSWallpaperVariantLockScreen);

    auto dark = std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor());
    controller->setLegibilitySettingsForVariant(dark, KSWallpaperVariantHomeScreen);
    // Equal settings again are no change.
    controller->setLegibilitySettingsForVariant(std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()),
                                                KSWallpaperVariantHomeScreen);
    controller->setWallpaperImageForVariant(pictureOfSize(8, 8), KSWallpaperVariantHomeScreen);

    EXPECT_EQ(home->events, (std::vector<std::string>{"legibility 1 1", "wallpaper 1"}));
    EXPECT_TRUE(lock->events.empty());
    EXPECT_TRUE(controller->averageColorForVariant(KSWallpaperVariantHomeScreen)->isEqual(*TKColor::whiteColor()));
    EXPECT_EQ(controller->averageColorForVariant(KSWallpaperVariantLockScreen), nullptr);

    controller->removeObserverForVariant(home.get(), KSWallpaperVariantHomeScreen);
    controller->setWallpaperImageForVariant(nullptr, KSWallpaperVariantHomeScreen);
    EXPECT_EQ(home->events.size(), 2u);

    EXPECT_THROW(controller->addObserverForVariant(nullptr, KSWallpaperVariantHomeScreen),
                 InternalInconsistencyException);
    EXPECT_THROW(controller->legibilitySettingsForVariant(2), InternalInconsistencyException);
}

TEST(KSWallpaperControllerTests, TheHighestPriorityHeldDecidesTheStyle) {
    auto controller = KSWallpaperController::sharedInstance();
    const auto alert = static_cast<std::int64_t>(KSWallpaperStylePriority::Alert);
    const auto application = static_cast<std::int64_t>(KSWallpaperStylePriority::Application);

    EXPECT_TRUE(controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        KSWallpaperStyleBlack, alert, KSWallpaperVariantHomeScreen, nullptr));
    // A lower priority is recorded but does not show while the alert's request is held.
    EXPECT_FALSE(controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        5, application, KSWallpaperVariantHomeScreen, nullptr));
    EXPECT_EQ(controller->wallpaperStyleForVariant(KSWallpaperVariantHomeScreen), KSWallpaperStyleBlack);
    EXPECT_TRUE(controller->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
        alert, KSWallpaperVariantHomeScreen, nullptr));
    EXPECT_EQ(controller->wallpaperStyleForVariant(KSWallpaperVariantHomeScreen), 5);
    EXPECT_EQ(controller->wallpaperStyleForVariant(KSWallpaperVariantLockScreen), 0);

    try {
        controller->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(14, KSWallpaperVariantHomeScreen,
                                                                                  nullptr);
        FAIL() << "a priority above 13 must raise";
    } catch (const InternalInconsistencyException& error) {
        EXPECT_EQ(error.reason(), "invalid wallpaper style priority (14)");
    }
}

TEST(KSWallpaperControllerTests, BlurImageIsMadeOnceFromTheHomePictureAndMapsRectsToUnits) {
    auto controller = KSWallpaperController::sharedInstance();
    EXPECT_EQ(controller->homescreenLightForegroundBlurImage(), nullptr);
    EXPECT_TRUE(controller->homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(
                              Rect::make(0, 0, 10, 10))
                    .isNull());

    controller->setWallpaperImageForVariant(pictureOfSize(80, 40), KSWallpaperVariantHomeScreen);
    auto blur = controller->homescreenLightForegroundBlurImage();
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(controller->homescreenLightForegroundBlurImage(), blur);
    EXPECT_EQ(blur->size(), (Size{40, 20}));
    // The hard edge in the middle is softened.
    const TKPixel nearEdge = blur->pixelBuffer()->pixelAt(38, 20);
    EXPECT_GT(nearEdge.red, 0);
    EXPECT_LT(nearEdge.red, 255);

    EXPECT_EQ(controller->homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(
                  Rect::make(10, 5, 20, 10)),
              Rect::make(0.25, 0.25, 0.5, 0.5));

    controller->setWallpaperImageForVariant(pictureOfSize(8, 8), KSWallpaperVariantHomeScreen);
    EXPECT_NE(controller->homescreenLightForegroundBlurImage(), blur);
}

TEST(KSWallpaperControllerTests, ReasonsAreSetsAndTheVariantChangeCompletes) {
    auto controller = KSWallpaperController::sharedInstance();
    controller->suspendColorSamplingForReason("Zoom");
    controller->suspendColorSamplingForReason("Zoom");
    controller->resumeColorSamplingForReason("Absent");
    EXPECT_TRUE(controller->isColorSamplingSuspended());
    controller->resumeColorSamplingForReason("Zoom");
    EXPECT_FALSE(controller->isColorSamplingSuspended());

    controller->beginRequiringWithReason("Fade");
    controller->endRequiringWithReason("Other");
    EXPECT_TRUE(controller->isWallpaperRequired());
    controller->endRequiringWithReason("Fade");
    EXPECT_FALSE(controller->isWallpaperRequired());

    bool finished = false;
    controller->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        KSWallpaperVariantHomeScreen, nullptr, nullptr, [&](bool done) { finished = done; });
    EXPECT_EQ(controller->variant(), KSWallpaperVariantHomeScreen);
    EXPECT_TRUE(finished);
    EXPECT_EQ(controller->_window(), nullptr);
}
