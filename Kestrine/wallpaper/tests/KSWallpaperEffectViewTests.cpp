#include "wallpaper/KSWallpaperEffectView.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "wallpaper/KSWallpaperController.h"

#include "toolkit/TKAccessibilitySettings.h"

#include <gtest/gtest.h>

namespace {

// A sky of `top` fading to `bottom`, with a bright disc: enough shape for a blur to show.
std::shared_ptr<TKImage> generatedWallpaper(int width, int height, TKPixel top, TKPixel bottom) {
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / (height - 1);
        const auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * t + 0.5);
        };
        for (int x = 0; x < width; ++x) {
            const double dx = x - width * 0.3, dy = y - height * 0.3;
            const bool disc = dx * dx + dy * dy < width * width * 0.04;
            pixels->setPixelAt(x, y, disc ? TKPixel{250, 240, 200, 255}
                                          : TKPixel{mix(top.red, bottom.red), mix(top.green, bottom.green),
                                                    mix(top.blue, bottom.blue), 255});
        }
    }
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

class KSWallpaperEffectViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({60, 120}, 1, TKUserInterfaceIdiom::Phone));
        controller = KSWallpaperController::sharedInstance();
        controller->setWallpaperImageForVariant(
            generatedWallpaper(60, 120, TKPixel{20, 40, 120, 255}, TKPixel{200, 90, 60, 255}), KSWallpaperVariantLockScreen);
        controller->setWallpaperImageForVariant(
            generatedWallpaper(60, 120, TKPixel{10, 110, 90, 255}, TKPixel{230, 220, 140, 255}),
            KSWallpaperVariantHomeScreen);
    }
    void TearDown() override { TKScreen::setMainScreen(_previousScreen); }

    std::shared_ptr<KSWallpaperEffectView> effectView(KSWallpaperStyle style, bool forcesOpaque = false) {
        auto view = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
        view->setFrame(Rect::make(0, 0, 60, 120));
        view->setForcesOpaque(forcesOpaque);
        view->setStyle(style);
        return view;
    }

    std::shared_ptr<KSWallpaperController> controller;
    std::shared_ptr<TKScreen> _previousScreen;
};

} // namespace

TEST_F(KSWallpaperEffectViewTests, ANewViewShowsNothing) {
    auto view = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
    EXPECT_EQ(view->wallpaperStyle(), -1);
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_THROW(view->setStyle(KSWallpaperStyleHidden), InternalInconsistencyException);
}

TEST_F(KSWallpaperEffectViewTests, EachStyleGetsItsBlurAndTintViews) {
    struct Case {
        KSWallpaperStyle style;
        bool forcesOpaque;
        bool blur, grayscale, color, opaque;
    };
    for (const Case& test : {Case{KSWallpaperStyleNormal, false, false, false, false, false},
                             Case{KSWallpaperStyleNormal, true, true, false, false, true},
                             Case{KSWallpaperStyleMediumTintedBlur, false, true, false, false, true},
                             Case{19 /* DarkTintOnly */, false, false, true, false, false},
                             Case{12 /* LightTintedBlur */, false, true, true, true, true}}) {
        const auto view = effectView(test.style, test.forcesOpaque);
        SCOPED_TRACE(KSStringFromWallpaperStyle(test.style));
        EXPECT_EQ(view->blurView() != nullptr, test.blur);
        EXPECT_EQ(view->grayscaleTintView() != nullptr, test.grayscale);
        EXPECT_EQ(view->colorTintView() != nullptr, test.color);
        EXPECT_EQ(view->currentTransitionStateIsOpaque(), test.opaque);
    }
    // Normal with forcesOpaque shows the sharp wallpaper itself.
    EXPECT_EQ(effectView(KSWallpaperStyleNormal, true)->blurView()->image(),
              controller->homescreenWallpaperView()->snapshotImage());

    // Hidden as a background shows as Black: one opaque black tint.
    auto background = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
    background->setWallpaperStyle(KSWallpaperStyleHidden);
    EXPECT_EQ(background->wallpaperStyle(), KSWallpaperStyleBlack);
    EXPECT_EQ(background->blurView(), nullptr);
    ASSERT_NE(background->grayscaleTintView(), nullptr);
    EXPECT_TRUE(background->grayscaleTintView()->backgroundColor()->isEqual(*TKColor::blackColor()));
    EXPECT_DOUBLE_EQ(background->grayscaleTintView()->alpha(), 1);
}

TEST_F(KSWallpaperEffectViewTests, WithReducedTransparencyABlurIsTheWallpapersAverageColour) {
    const auto settings = TKAccessibilitySettings::sharedInstance();
    const auto blurred = effectView(KSWallpaperStyleMediumTintedBlur);
    ASSERT_NE(blurred->blurView()->image(), nullptr);
    settings->setReduceTransparencyEnabled(true);
    // A view already on screen follows the setting.
    EXPECT_EQ(blurred->blurView()->image(), nullptr);
    ASSERT_NE(blurred->blurView()->backgroundColor(), nullptr);
    EXPECT_TRUE(blurred->blurView()->backgroundColor()->isEqual(
        *controller->averageColorForVariant(KSWallpaperVariantHomeScreen)));
    // The sharp wallpaper is no blur: it stays.
    EXPECT_NE(effectView(KSWallpaperStyleNormal, true)->blurView()->image(), nullptr);
    settings->setReduceTransparencyEnabled(false);
    EXPECT_NE(blurred->blurView()->image(), nullptr);
    EXPECT_EQ(blurred->blurView()->backgroundColor(), nullptr);
}

TEST_F(KSWallpaperEffectViewTests, TheFractionCrossFadesOnlyBetweenTwoStyles) {
    auto view = effectView(19);
    view->setTransitionState(KSWallpaperStyleTransitionStateMake(19, 19, 0.7));
    EXPECT_DOUBLE_EQ(view->grayscaleTintView()->alpha(), 1);
    view->setTransitionState(KSWallpaperStyleTransitionStateMake(19, KSWallpaperStyleBlur, 0.25));
    EXPECT_DOUBLE_EQ(view->grayscaleTintView()->alpha(), 0.75);
    ASSERT_NE(view->transitionBlurView(), nullptr);
    EXPECT_DOUBLE_EQ(view->transitionBlurView()->alpha(), 0.25);
}

TEST_F(KSWallpaperEffectViewTests, PreparingAnAnimationJoinsTheCurrentStateToTheTarget) {
    struct Case {
        KSWallpaperStyleTransitionState view, target;
        bool answer;
        KSWallpaperStyleTransitionState viewAfter, targetAfter;
    };
    const auto state = KSWallpaperStyleTransitionStateMake;
    for (const Case& test : {
             // From a steady style to another: (S, T, 0) animated to (S, T, 1).
             Case{state(3, 3, 0), state(8, 8, 0), true, state(3, 8, 0), state(3, 8, 1)},
             // The reverse of the running transition keeps the view's order.
             Case{state(3, 8, 0.5), state(8, 3, 0.25), true, state(3, 8, 0.5), state(3, 8, 0.75)},
             Case{state(3, 8, 0.5), state(4, 8, 0.25), false, state(3, 8, 0.5), state(4, 8, 0.25)},
             Case{state(3, 3, 0), state(8, 3, 0.5), true, state(8, 3, 1), state(8, 3, 0.5)},
             Case{state(3, 8, 0.5), state(3, 3, 0), true, state(3, 8, 0.5), state(3, 8, 0)},
             Case{state(3, 8, 1), state(8, 8, 0), true, state(3, 8, 1), state(3, 8, 1)},
             Case{state(3, 8, 0), state(8, 8, 0), false, state(3, 8, 0), state(8, 8, 0)},
         }) {
        auto view = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
        view->setTransitionState(test.view);
        auto target = test.target;
        EXPECT_EQ(view->prepareToAnimateToTransitionState(target), test.answer);
        EXPECT_TRUE(KSWallpaperStyleTransitionStateEqualToState(view->transitionState(), test.viewAfter))
            << KSStringFromWallpaperStyleTransitionState(view->transitionState());
        EXPECT_TRUE(KSWallpaperStyleTransitionStateEqualToState(target, test.targetAfter))
            << KSStringFromWallpaperStyleTransitionState(target);
    }
}

TEST_F(KSWallpaperEffectViewTests, GoldenLockAndHomeWallpapersWithAnEffectViewOverEach) {
    const auto window = controller->_window();
    struct Case {
        std::int64_t variant;
        KSWallpaperStyle style;
        const char* golden;
    };
    for (const Case& test : {Case{KSWallpaperVariantLockScreen, 14 /* DarkTintedBlur */, "lock-dark-tinted-blur.png"},
                             Case{KSWallpaperVariantHomeScreen, 12 /* LightTintedBlur */, "home-light-tinted-blur.png"}}) {
        controller->setVariant(test.variant);
        // The effect view covers the lower half, as a folder or dock would.
        auto view = KSWallpaperEffectView::withWallpaperVariant(test.variant);
        view->setFrame(Rect::make(0, 60, 60, 60));
        view->setStyle(test.style);
        window->addSubview(view);
        window->layoutIfNeeded();
        const auto surface = TKRenderer::surfaceWithWindowScale(window, 1);
        ASSERT_NE(surface, nullptr);
        const auto comparison = TKGoldenImage::compareWithGoldenFile(
            surface->pixelBuffer(), FileManager::join(TestEnvironment::sourceDirectory(),
                                                      std::string("Kestrine/wallpaper/tests/goldens/") + test.golden));
        EXPECT_TRUE(comparison.matches) << comparison.message;
        view->removeFromSuperview();
    }
}
