/*
 * Drives wallpaper effect views against a small phone screen with two generated wallpapers, and
 * checks which blur and tint views a style brings, where the blur sits, how masks and cross-fades
 * combine, and what the rendered pixels are. The fixture swaps the main screen, hands both
 * pictures to the shell's wallpaper controller and builds home-screen effect views on request.
 * From there a test changes the view, the controller, a shared setting or a posted notification,
 * then reads the view's subviews back or renders the controller's window. Several tests put their
 * view into that window and take it out again before they end, because the window belongs to the
 * controller and not to the test.
 */
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperControllerTestApi.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"
#include "wallpaper/KSWallpaperController.h"
#include "settings/KSFWallpaperSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "toolkit/TKAccessibilitySettings.h"

#include <gtest/gtest.h>

namespace {

// A sky of `top` fading to `bottom`, with a bright disc: enough shape for a blur to show.
std::shared_ptr<TKImage> generatedWallpaper(int width, int height, TKPixel top, TKPixel bottom) {
    // Height must be at least 2, since the gradient divides by height - 1. The last row then gets
    // t = 1 and reaches the bottom colour exactly.
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / (height - 1);
        // The subtraction is done in int, so a channel may fall as well as rise, and the added 0.5
        // turns the truncating cast into rounding. For red 20 to 200, the first row gives 20.5,
        // stored as 20, and the last gives 200.5, stored as 200.
        const auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * t + 0.5);
        };
        for (int x = 0; x < width; ++x) {
            // For a 60 by 120 picture the disc is centred on (18, 36), and the squared distance
            // must stay under 60 * 60 * 0.04 = 144, which is a radius of 12. Being off centre, it
            // makes a shifted picture differ from an unshifted one.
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

// Opaque in its top half, clear in its bottom half.
std::shared_ptr<TKImage> halfMask(int width, int height) {
    // Just the rows above height / 2 are written; the rest keep the buffer's initial value, which
    // the tests count on being clear. With height 60, rows 0 to 29 are opaque and 30 to 59 are
    // clear.
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width; ++x) pixels->setPixelAt(x, y, TKPixel{255, 255, 255, 255});
    }
    // Unlike the wallpaper, this image declares an alpha channel, because the mask's shape lies
    // entirely in its alpha: a mask read as opaque would cut nothing.
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::PremultipliedFirst);
}

// Gives the tests a 60 by 120 screen at scale 1, the same size as the wallpapers, so points,
// screen pixels and picture pixels share one set of numbers. The expected frames and offsets below
// depend on that size.
class KSWallpaperEffectViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The main screen is global to the process, so the earlier one is kept here for TearDown
        // to put back.
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({60, 120}, 1, TKUserInterfaceIdiom::Phone));
        controller = KSShellServices::current().wallpaper().wallpaperController();
        // The two variants get clearly different colours, so a view that took the wrong variant's
        // picture would show it in the pixels.
        controller->setWallpaperImageForVariant(
            generatedWallpaper(60, 120, TKPixel{20, 40, 120, 255}, TKPixel{200, 90, 60, 255}), KSWallpaperVariantLockScreen);
        controller->setWallpaperImageForVariant(
            generatedWallpaper(60, 120, TKPixel{10, 110, 90, 255}, TKPixel{230, 220, 140, 255}),
            KSWallpaperVariantHomeScreen);
    }
    void TearDown() override { TKScreen::setMainScreen(_previousScreen); }

    // Builds a home-screen view the size of the screen, outside any window. The style goes in
    // last, when the frame and the opacity flag are already settled. The caller holds the returned
    // view and has to keep it alive for as long as its blur is examined.
    std::shared_ptr<KSWallpaperEffectView> effectView(KSWallpaperStyle style, bool forcesOpaque = false) {
        auto view = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
        view->setFrame(Rect::make(0, 0, 60, 120));
        view->setForcesOpaque(forcesOpaque);
        view->setStyle(style);
        return view;
    }

    // Yields null both when the view has no blur view and when its blur view is of another class,
    // such as the flat tint used under reduced transparency. Callers therefore assert on the
    // result before using it, and ask again after a change that may swap the blur view.
    static std::shared_ptr<KSFakeBlurView> fakeBlur(const KSWallpaperEffectView& view) {
        return std::dynamic_pointer_cast<KSFakeBlurView>(view.blurView());
    }

    std::shared_ptr<KSWallpaperController> controller;
    std::shared_ptr<TKScreen> _previousScreen;
};

} // namespace

// A style of -1 stands for none set yet. Hidden is refused by setStyle with an exception, whereas
// setWallpaperStyle, used in the next test, accepts it and turns it into Black.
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
    // The columns after the style are forcesOpaque, then whether a blur view, a grayscale tint and
    // a colour tint exist, then whether the state counts as opaque. Forcing opacity adds a picture
    // underneath: style 19 goes from a bare tint that is not opaque to a blur view plus the same
    // tint, which is.
    for (const Case& test : {Case{KSWallpaperStyleNormal, false, false, false, false, false},
                             Case{KSWallpaperStyleNormal, true, true, false, false, true},
                             Case{KSWallpaperStyleMediumTintedBlur, false, true, false, false, true},
                             Case{19 /* DarkTintOnly */, false, false, true, false, false},
                             // The blur's own image carries the tint.
                             Case{12 /* LightTintedBlur */, false, true, false, false, true},
                             // A tint-only style over the forced sharp picture gets tint views.
                             Case{19 /* DarkTintOnly */, true, true, true, false, true}}) {
        // Each row starts from a fresh view, so views left over from an earlier style cannot
        // satisfy a later row.
        const auto view = effectView(test.style, test.forcesOpaque);
        SCOPED_TRACE(KSStringFromWallpaperStyle(test.style));
        EXPECT_EQ(view->blurView() != nullptr, test.blur);
        EXPECT_EQ(view->grayscaleTintView() != nullptr, test.grayscale);
        EXPECT_EQ(view->colorTintView() != nullptr, test.color);
        EXPECT_EQ(view->currentTransitionStateIsOpaque(), test.opaque);
    }
    // Normal with forcesOpaque shows the sharp wallpaper itself.
    EXPECT_EQ(fakeBlur(*effectView(KSWallpaperStyleNormal, true))->image(),
              controller->homescreenWallpaperView()->snapshotImage());
    // MediumTintedBlur needs the blur and brings no tint of its own.
    EXPECT_EQ(effectView(KSWallpaperStyleMediumTintedBlur)->blurView()->effectiveStyle(),
              KSWallpaperStyleMediumTintedBlur);

    // Hidden as a background shows as Black: one opaque black tint.
    auto background = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
    // This goes through setWallpaperStyle because setStyle throws for Hidden.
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
    ASSERT_NE(fakeBlur(*blurred), nullptr);
    // The setting lives in a shared object, so it is switched off again further down, which also
    // lets the test watch the same view get its blur back. Nothing is called on the view in
    // between: it has to react to the change by itself.
    settings->setReduceTransparencyEnabled(true);
    // A view already on screen follows the setting.
    const auto flat = std::dynamic_pointer_cast<KSAccessibilityTintView>(blurred->blurView());
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(flat->backgroundColor(), nullptr);
    EXPECT_TRUE(flat->backgroundColor()->isEqual(*controller->averageColorForVariant(KSWallpaperVariantHomeScreen)));
    // The flat view reports the plain Blur style, although MediumTintedBlur was asked for.
    EXPECT_EQ(flat->effectiveStyle(), KSWallpaperStyleBlur);
    // The sharp wallpaper is no blur: it stays.
    ASSERT_NE(fakeBlur(*effectView(KSWallpaperStyleNormal, true)), nullptr);
    EXPECT_NE(fakeBlur(*effectView(KSWallpaperStyleNormal, true))->image(), nullptr);
    settings->setReduceTransparencyEnabled(false);
    ASSERT_NE(fakeBlur(*blurred), nullptr);
    EXPECT_NE(fakeBlur(*blurred)->image(), nullptr);
}

// The blur view is as large as the screen and is placed so that it lines up with the screen, while
// the effect view acts as an opening onto it. With the effect view at (10, 60), the blur's origin
// has to be (-10, -60) for the two to cancel out.
TEST_F(KSWallpaperEffectViewTests, TheBlurLiesOverTheWallpaperOnScreenWhereverTheViewIs) {
    const auto window = controller->_window();
    auto view = effectView(KSWallpaperStyleBlur);
    view->setFrame(Rect::make(10, 60, 40, 40));
    window->addSubview(view);
    window->layoutIfNeeded();
    const auto blur = fakeBlur(*view);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->frame(), Rect::make(-10, -60, 60, 120)) << "the screen, in the view's coordinates";
    EXPECT_EQ(blur->layer()->matchMoveLayer(), window->layer());

    // The same point of the screen shows the same part of the blurred
    // wallpaper wherever the view has moved, before any layout.
    const auto pixelAtScreenPoint = [&window](int x, int y) {
        // Rendering at scale 1 makes a surface pixel index equal to a screen point.
        const auto surface = TKRenderer::surfaceWithWindowScale(window, 1);
        return surface->pixelBuffer().pixelAt(x, y);
    };
    const TKPixel before = pixelAtScreenPoint(30, 80);
    // The point (30, 80) lies inside both the old frame, x 10 to 50 and y 60 to 100, and the new
    // one, x 0 to 50 and y 50 to 100. A point outside either would compare the bare wallpaper with
    // the blur.
    view->setFrame(Rect::make(0, 50, 50, 50));
    const TKPixel after = pixelAtScreenPoint(30, 80);
    EXPECT_EQ(after.red, before.red);
    EXPECT_EQ(after.green, before.green);
    EXPECT_EQ(after.blue, before.blue);

    // Full-screen, the blur follows the view's bounds and the offset goes.
    view->offsetWallpaperBy(Point{5, 0});
    EXPECT_EQ(blur->wallpaperView()->frame(), Rect::make(5, 0, 60, 120));
    // Going full-screen has to undo two things at once: the tie to the window's layer and the 5
    // point offset just applied. The view is 50 by 50 here, so the blur shrinks from screen size
    // to those bounds.
    view->setFullscreen(true);
    window->layoutIfNeeded();
    EXPECT_EQ(blur->frame(), view->bounds());
    EXPECT_EQ(blur->layer()->matchMoveLayer(), nullptr);
    EXPECT_EQ(blur->wallpaperView()->frame(), blur->bounds());
    view->removeFromSuperview();
}

TEST_F(KSWallpaperEffectViewTests, OverTheIsolatedSearchTheWallpaperFollowsItsHostAcrossTheScreen) {
    const auto window = controller->_window();
    auto view = effectView(KSWallpaperStyleBlur);
    view->setFrame(Rect::make(0, 0, 60, 120));
    window->addSubview(view);
    window->layoutIfNeeded();
    const auto blur = fakeBlur(*view);
    ASSERT_NE(blur, nullptr);
    // Posts the notification the way a host window would, with the window as sender and its
    // on-screen origin in the dictionary. The sender matters, since the view reacts to its own
    // window alone.
    const auto hostMovedTo = [](const std::shared_ptr<Object>& tank, double x) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSIsolationTankRectDidChangeNotification), tank,
            Value(Value::Dictionary{{std::string(KSIsolationTankRectInScreenSpaceKey),
                                     Value(Value::Dictionary{{"x", Value(x)}, {"y", Value(0.0)}})}}));
    };
    struct Case {
        double hostX;
        double offsetX;
    };
    // The screen is 60 points wide: the offset goes no further than a screen either way.
    for (const Case& expected : {Case{-20, 20}, Case{-2000, 60}, Case{2000, -60}}) {
        SCOPED_TRACE(expected.hostX);
        hostMovedTo(window, expected.hostX);
        EXPECT_EQ(blur->wallpaperView()->frame().origin, (Point{expected.offsetX, 0}));
    }
    // Had this stranger's notification been obeyed, the offset would be 10; it stays at the -60
    // left by the last row of the table.
    hostMovedTo(std::make_shared<TKWindow>(), -10);
    EXPECT_EQ(blur->wallpaperView()->frame().origin, (Point{-60, 0})) << "another window's tank";

    view->removeFromSuperview();
    EXPECT_EQ(blur->wallpaperView()->frame().origin, (Point{0, 0})) << "leaving the window resets it";
    // Outside a window the view no longer follows the old one: the same notification that gave 20
    // before now leaves the offset at 0.
    hostMovedTo(window, -20);
    EXPECT_EQ(blur->wallpaperView()->frame().origin, (Point{0, 0}));

    window->addSubview(view);
    view->setFullscreen(true);
    hostMovedTo(window, -20);
    EXPECT_EQ(blur->wallpaperView()->frame().origin, (Point{0, 0})) << "full-screen, no offset";
    view->removeFromSuperview();
}

TEST_F(KSWallpaperEffectViewTests, AfterTheWallpaperZoomsInAndOutTheBlurCoversTheScreenAgain) {
    // As a launch zooms the home wallpaper in and going home zooms it back.
    const auto window = controller->_window();
    auto view = effectView(KSWallpaperStyleBlur);
    view->setFrame(Rect::make(0, 90, 60, 30));
    window->addSubview(view);
    window->layoutIfNeeded();
    const auto blur = fakeBlur(*view);
    ASSERT_NE(blur, nullptr);
    // Kept by value before zooming, as the frame that the picture inside the blur has to return
    // to.
    const Rect picture = blur->wallpaperView()->subviews().front()->frame();
    // The order matters: 1.0 comes last so that the final layout is at the original scale. An
    // update that missed the way back, or multiplied the new scale onto the old one, would leave
    // the frame larger than recorded.
    for (const double scale : {1.5, 1.0}) {
        controller->setHomescreenWallpaperScaleWithAnimationFactory(scale, nullptr);
        window->layoutIfNeeded();
    }
    EXPECT_EQ(blur->wallpaperView()->subviews().front()->frame(), picture);
    view->removeFromSuperview();
}

TEST_F(KSWallpaperEffectViewTests, WallpaperViewsKeepBlurredImagesOnlyWhileABlurOfTheirVariantLives) {
    // The controller's view is asked for anew at each check, because setting a wallpaper image
    // replaces it and a saved pointer would describe the old one.
    EXPECT_FALSE(controller->homescreenWallpaperView()->generatesBlurredImages());
    {
        // The inner block sets the blur's lifetime. When it closes, the last reference held by the
        // test goes, and the controller's count for the variant has to fall from 1 to 0 without an
        // explicit call.
        const auto view = effectView(KSWallpaperStyleBlur);
        EXPECT_EQ(KSWallpaperControllerTestApi::fakeBlurViewCountForVariant(*controller,
                                                                            KSWallpaperVariantHomeScreen),
                  1u);
        EXPECT_TRUE(controller->homescreenWallpaperView()->generatesBlurredImages());
        EXPECT_FALSE(controller->lockscreenWallpaperView()->generatesBlurredImages());
        // A new home wallpaper reaches the blur view at once.
        const auto before = fakeBlur(*view)->image();
        controller->setWallpaperImageForVariant(
            generatedWallpaper(60, 120, TKPixel{90, 10, 10, 255}, TKPixel{10, 10, 90, 255}), KSWallpaperVariantHomeScreen);
        // The view was not touched between the two reads, so a different image means the
        // controller passed the new wallpaper on to its living blur views. The flag also has to
        // carry over to the replacement wallpaper view, or later blurs would have no image to
        // show.
        EXPECT_NE(fakeBlur(*view)->image(), before);
        EXPECT_TRUE(controller->homescreenWallpaperView()->generatesBlurredImages()) << "the new view generates too";
    }
    EXPECT_EQ(
        KSWallpaperControllerTestApi::fakeBlurViewCountForVariant(*controller, KSWallpaperVariantHomeScreen),
        0u);
    EXPECT_FALSE(controller->homescreenWallpaperView()->generatesBlurredImages());
}

// The two flags say whether the mask cuts the blur and whether it cuts the tint, in that order.
// One view goes through the combinations in turn, so each step also proves that the containers and
// masks of the step before were taken down.
TEST_F(KSWallpaperEffectViewTests, AMaskCutsTheBlurTheTintsOrTheWholeView) {
    const auto mask = halfMask(60, 120);
    auto view = effectView(12 /* LightTintedBlur */);
    // The tint alone: the blur shows the blur-only style and the tints lie in the masked container.
    view->setMaskImageMasksBlurMasksTint(mask, false, true);
    ASSERT_NE(view->tintMaskingContainer(), nullptr);
    EXPECT_EQ(view->blurMaskingContainer(), nullptr);
    // Style 12 normally has its tint baked into the blur's image, where a mask for the tint alone
    // could not reach it. The blur is therefore asked for the style without tint, and the tint is
    // drawn by separate views inside the container.
    EXPECT_EQ(fakeBlur(*view)->requestedStyle(), KSWallpaperBlurOnlyStyleForStyle(12));
    EXPECT_EQ(view->grayscaleTintView()->superview(), view->tintMaskingContainer());
    EXPECT_EQ(view->tintMaskingContainer()->layer()->mask(), view->maskImageView()->layer());
    EXPECT_EQ(view->subviews().back(), view->tintMaskingContainer()) << "the tints lie over the blur";
    // Both: the blur gets the whole style, and the mask cuts the view itself.
    view->setMaskImageMasksBlurMasksTint(mask, true, true);
    EXPECT_EQ(view->tintMaskingContainer(), nullptr);
    EXPECT_EQ(fakeBlur(*view)->requestedStyle(), 12);
    EXPECT_EQ(view->layer()->mask(), view->maskImageView()->layer());
    // The blur alone lies lowest, in its container.
    view->setMaskImageMasksBlurMasksTint(mask, true, false);
    ASSERT_NE(view->blurMaskingContainer(), nullptr);
    EXPECT_EQ(view->blurView()->superview(), view->blurMaskingContainer());
    EXPECT_EQ(view->subviews().front(), view->blurMaskingContainer());
    // The previous step had put the mask on the view's own layer. If it stayed there, it would cut
    // the tint as well as the blur.
    EXPECT_EQ(view->layer()->mask(), nullptr);
    // No flag: the mask goes.
    view->setMaskImageMasksBlurMasksTint(mask, false, false);
    // A mask was passed in, but with both flags false there is nothing for it to cut, so it is
    // dropped rather than stored, and the blur returns to being a direct child of the view.
    EXPECT_EQ(view->maskImage(), nullptr);
    EXPECT_EQ(view->maskImageView(), nullptr);
    EXPECT_EQ(view->blurView()->superview(), view);
}

TEST_F(KSWallpaperEffectViewTests, TheStillImageIsThePartOfTheEffectUnderTheRectangle) {
    const Rect rect = Rect::make(0, 60, 60, 60);
    // Makes an image straight from a variant and a style, without the test building a view or
    // using a window. The rectangle is in screen points and here picks the lower half of the 60 by
    // 120 screen.
    const auto still = KSWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
        rect, KSWallpaperVariantHomeScreen, 12 /* LightTintedBlur */, 1, nullptr, false, false);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->size(), rect.size);
    const auto goldenPath = FileManager::join(TestEnvironment::sourceDirectory(),
                                              "Kestrine/wallpaper/tests/goldens/home-light-tinted-blur-still.png");
    const auto comparison = TKGoldenImage::compareWithGoldenFile(*still->uprightPixelBuffer(), goldenPath);
    EXPECT_TRUE(comparison.matches) << comparison.message;

    // With the blur masked by a mask clear at the bottom, the bottom rows are clear.
    const auto mask = halfMask(60, 60);
    // The mask is the size of the rectangle, not of the screen, so its clear half begins at row 30
    // of the result. Row 59 must then have alpha 0 and row 2 alpha 255.
    const auto masked = KSWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
        rect, KSWallpaperVariantHomeScreen, KSWallpaperStyleBlur, 1, mask, true, false);
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->uprightPixelBuffer()->pixelAt(30, 59).alpha, 0);
    EXPECT_EQ(masked->uprightPixelBuffer()->pixelAt(50, 2).alpha, 255);
}

// A transition state holds a start style, an end style and a fraction from 0 to 1. With the same
// style at both ends the fraction is ignored: 0.7 leaves the tint at 1 instead of 0.3.
TEST_F(KSWallpaperEffectViewTests, TheFractionCrossFadesOnlyBetweenTwoStyles) {
    auto view = effectView(19);
    view->setTransitionState(KSWallpaperStyleTransitionStateMake(19, 19, 0.7));
    EXPECT_DOUBLE_EQ(view->grayscaleTintView()->alpha(), 1);
    // The start's tint fades out to 1 - 0.25 = 0.75 while the end's blur fades in at 0.25, in a
    // blur view of its own.
    view->setTransitionState(KSWallpaperStyleTransitionStateMake(19, KSWallpaperStyleBlur, 0.25));
    EXPECT_DOUBLE_EQ(view->grayscaleTintView()->alpha(), 0.75);
    ASSERT_NE(view->transitionBlurView(), nullptr);
    EXPECT_DOUBLE_EQ(view->transitionBlurView()->alpha(), 0.25);
    // Both blurs: the end fades in over the start, which stays.
    view->setTransitionState(KSWallpaperStyleTransitionStateMake(KSWallpaperStyleBlur, 8, 0.25));
    ASSERT_NE(view->blurView(), nullptr);
    // Fading both blurs would let the background through: layers at 0.75 and 0.25 cover just 1 -
    // 0.25 * 0.75 = 0.8125 of it. Keeping the start at 1 holds the pair opaque throughout.
    EXPECT_DOUBLE_EQ(view->blurView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(view->transitionBlurView()->alpha(), 0.25);
}

// An animation can run only if the view and its target name the same pair of styles in the same
// order, so that nothing but the fraction changes. The call rewrites either state to reach that
// form without altering what it shows, and returns false with both untouched when it does not join
// them.
TEST_F(KSWallpaperEffectViewTests, PreparingAnAnimationJoinsTheCurrentStateToTheTarget) {
    struct Case {
        KSWallpaperStyleTransitionState view, target;
        bool answer;
        KSWallpaperStyleTransitionState viewAfter, targetAfter;
    };
    const auto state = KSWallpaperStyleTransitionStateMake;
    // In the second row the target's order is turned round, so its fraction becomes 1 - 0.25 =
    // 0.75. In the fourth it is the steady view that adapts: style 3 becomes (8, 3, 1), which
    // still shows 3. The last two rows aim at a steady 8 from the same pair, and the view's
    // fraction decides: at 1 the states are joined, at 0 they are refused.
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
        // A copy is needed because the call writes the adjusted target back through its argument,
        // and the table's rows are const.
        auto target = test.target;
        EXPECT_EQ(view->prepareToAnimateToTransitionState(target), test.answer);
        EXPECT_TRUE(KSWallpaperStyleTransitionStateEqualToState(view->transitionState(), test.viewAfter))
            << KSStringFromWallpaperStyleTransitionState(view->transitionState());
        EXPECT_TRUE(KSWallpaperStyleTransitionStateEqualToState(target, test.targetAfter))
            << KSStringFromWallpaperStyleTransitionState(target);
    }
}

// Compares whole rendered screens with stored images, so one picture covers both the plain
// wallpaper in the upper half and its blurred, tinted version below. A shift between the two would
// show at row 60.
TEST_F(KSWallpaperEffectViewTests, GoldenLockAndHomeWallpapersWithAnEffectViewOverEach) {
    const auto window = controller->_window();
    struct Case {
        std::int64_t variant;
        KSWallpaperStyle style;
        const char* golden;
    };
    for (const Case& test : {Case{KSWallpaperVariantLockScreen, 14 /* DarkTintedBlur */, "lock-dark-tinted-blur.png"},
                             Case{KSWallpaperVariantHomeScreen, 12 /* LightTintedBlur */, "home-light-tinted-blur.png"}}) {
        // The controller has to show the same variant that the effect view is made for, otherwise
        // the blur would come from a different picture than the wallpaper around it.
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
        // The window is shared by both rounds; a view left in it would still be there when the
        // second image is rendered.
        view->removeFromSuperview();
    }
}

// Assigning the radius is the whole trigger: neither the view nor the controller is told, yet the
// blur must already have another image at the next read. The view is held throughout, since the
// renewal concerns blurs that are alive and use this style.
TEST_F(KSWallpaperEffectViewTests, TuningTheMediumBlurRenewsTheImagesOfBlursShowingIt) {
    const auto view = effectView(KSWallpaperStyleMediumTintedBlur);
    const auto before = fakeBlur(*view)->image();
    ASSERT_NE(before, nullptr);
    KSShellServices::current().settings().prototypeController()->rootSettings()->wallpaperSettings()->mediumBlurRadius =
        5;
    EXPECT_NE(fakeBlur(*view)->image(), before);
    // The parameters for the style are read from the same setting, so blurs made later use the new
    // radius too.
    EXPECT_DOUBLE_EQ(KSWallpaperBackdropParametersForStyle(KSWallpaperStyleMediumTintedBlur, nullptr).blurRadius, 5);
}
