#include "base/KSDefaults.h"
#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerScrollModifier.h"
#include "cover/KSFoyerView.h"
#include "graphics/TKImage.h"
#include "settings/KSFoyerScrollModifierSettings.h"
#include "settings/KSPrototypeController.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLegibilityView.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "sillwork/SWPlatform.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::shared_ptr<TKView>> coloredPages(const std::vector<std::shared_ptr<const TKColor>>& colors) {
    std::vector<std::shared_ptr<TKView>> pages;
    for (const auto& color : colors) {
        auto page = std::make_shared<TKView>(Rect{});
        page->setBackgroundColor(color);
        pages.push_back(page);
    }
    return pages;
}

std::vector<std::shared_ptr<TKView>> threePages() {
    return coloredPages({TKColor::withRedGreenBlueAlpha(0.2, 0.3, 0.6, 1), TKColor::withRedGreenBlueAlpha(0.1, 0.5, 0.4, 1),
                         TKColor::withRedGreenBlueAlpha(0.5, 0.2, 0.2, 1)});
}

} // namespace

TEST(KSPagedScrollViewTests, PagesClampAndLieRightToLeft) {
    auto scrollView = std::make_shared<KSPagedScrollView>(Rect::make(0, 0, 100, 200));
    scrollView->setPageViews(threePages());
    EXPECT_EQ(scrollView->contentSize(), (Size{300, 200}));
    scrollView->scrollToPageAtIndexAnimated(7, false);
    EXPECT_EQ(scrollView->currentPageIndex(), 2u) << "page 7 of three is page 2";
    EXPECT_EQ(scrollView->contentOffset(), (Point{200, 0}));

    scrollView->setPageViews(coloredPages({TKColor::whiteColor(), TKColor::blackColor()}));
    EXPECT_EQ(scrollView->currentPageIndex(), 1u) << "two pages left: the current page is the last";

    scrollView->setFrame(Rect::make(0, 0, 150, 200));
    scrollView->layoutSubviews();
    EXPECT_EQ(scrollView->currentPageIndex(), 1u) << "a resize keeps the page";
    EXPECT_EQ(scrollView->contentOffset(), (Point{150, 0}));

    auto rtl = std::make_shared<KSPagedScrollView>(Rect::make(0, 0, 100, 200));
    rtl->setLayoutRightToLeft(true);
    auto pages = threePages();
    rtl->setPageViews(pages);
    EXPECT_EQ(pages[0]->frame().origin.x, 200);
    EXPECT_EQ(rtl->contentOffsetForPageAtIndex(0), (Point{200, 0}));
    EXPECT_DOUBLE_EQ(rtl->pageRelativeScrollOffset(), 0);
}

TEST(KSPagedScrollViewTests, APageChosenBeforeTheViewHasASizeShowsOnceItIsLaidOut) {
    auto scrollView = std::make_shared<KSPagedScrollView>(Rect{});
    scrollView->setPageViews(threePages());
    scrollView->scrollToPageAtIndexAnimated(1, false);
    EXPECT_EQ(scrollView->currentPageIndex(), 1u);
    scrollView->setFrame(Rect::make(0, 0, 100, 200));
    scrollView->layoutSubviews();
    EXPECT_EQ(scrollView->contentOffset(), (Point{100, 0}));
    EXPECT_EQ(scrollView->visiblePageRange().location, 1u);
}

TEST(KSFoyerScrollModifierTests, VerticalDragCancelsAndSwipesAreMeasuredFromTheEdge) {
    auto target = std::make_shared<TKView>(Rect::make(0, 0, 375, 667));
    auto modifier = KSFoyerScrollModifier::withViewSettings(target, KSFoyerScrollModifierSettings::withDefaultValues());
    ASSERT_TRUE(modifier);
    EXPECT_NEAR(modifier->maxAccumulatedDragThreshold(), 58.333, 1e-3);
    EXPECT_FALSE(KSFoyerScrollModifier::withViewSettings(nullptr, KSFoyerScrollModifierSettings::withDefaultValues()));
    EXPECT_THROW(modifier->scrollViewAdjustedOffsetForOffset(nullptr, Point{}), InternalInconsistencyException);
}

// Made while prototyping, it follows its settings: a changed threshold takes
// effect on the next drag.
TEST(KSFoyerScrollModifierTests, WhilePrototypingItFollowsItsSettings) {
    SWPlatform::sharedInstance()->setInternalInstall(true);
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(Value(true), "allowPrototypeSettings");
    RunLoop::runUntilIdle();
    ASSERT_TRUE(KSShellServices::current().settings().prototypeController()->isPrototypingEnabled());
    auto target = std::make_shared<TKView>(Rect::make(0, 0, 375, 667));
    const auto settings = KSFoyerScrollModifierSettings::withDefaultValues();
    auto modifier = KSFoyerScrollModifier::withViewSettings(target, settings);
    ASSERT_TRUE(modifier);
    settings->accumulatedDragThresholdPercentage = 40.0;
    EXPECT_DOUBLE_EQ(modifier->maxAccumulatedDragThreshold(), 150);
}

TEST(KSFoyerBackgroundViewTests, StylesMoveByProgress) {
    auto background = KSFoyerBackgroundView::withFrame(Rect::make(0, 0, 100, 100));
    auto& view = *background;
    view.beginTransitionToBackgroundStyle(KSFoyerBackgroundStyle::DarkenSourceOver);
    EXPECT_TRUE(view.backdropView()->isHidden());
    view.updateBackgroundStyleTransitionProgress(0.5);
    EXPECT_NEAR(view.sourceOverView()->backgroundColor()->alpha(), 0.035, 1e-9);
    EXPECT_NEAR(view.darkenSourceOverView()->backgroundColor()->alpha(), 0.035, 1e-9);
    view.beginTransitionToBackgroundStyle(KSFoyerBackgroundStyle::Default);
    EXPECT_FALSE(view.isTransitioningBackgroundStyle()) << "back to the settled style completes the transition";

    view.beginTransitionToBackgroundStyle(KSFoyerBackgroundStyle::Dark);
    EXPECT_FALSE(view.backdropView()->isHidden());
    view.completeTransitionToBackgroundStyle(KSFoyerBackgroundStyle::Default);
    EXPECT_FALSE(view.backdropView()->isHidden()) << "stays shown until the next begin";

    KSFoyerBackgroundView::setReduceTransparencyEnabled(true);
    view.setBackgroundStyle(KSFoyerBackgroundStyle::MediumDark);
    EXPECT_DOUBLE_EQ(view.reduceTransparencyView()->alpha(), 1);
    view.setBackgroundStyle(KSFoyerBackgroundStyle::LightWithTint);
    EXPECT_DOUBLE_EQ(view.reduceTransparencyView()->alpha(), 0);
    KSFoyerBackgroundView::setReduceTransparencyEnabled(false);

    const auto red = KSFoyerInterpolateColor(nullptr, TKColor::withRedGreenBlueAlpha(1, 0, 0, 1), 0.5);
    EXPECT_DOUBLE_EQ(red->red(), 1);
    EXPECT_DOUBLE_EQ(red->alpha(), 0.5);
}

// Each style blurs with the toolkit's settings of its private backdrop style,
// and a transition moves the backdrop part of the way to the target's.
TEST(KSFoyerBackgroundViewTests, EachStyleBlursWithTheToolkitsSettingsOfItsPrivateStyle) {
    const auto background = KSFoyerBackgroundView::withFrame(Rect::make(0, 0, 100, 100));
    const auto& backdrop = *background->backdropView();
    ASSERT_TRUE(backdrop.inputSettings());
    EXPECT_EQ(backdrop.inputSettings()->style, TKBackdropViewSettings::kPrivateStyleClear) << "made without a blur";

    const struct {
        KSFoyerBackgroundStyle style;
        std::int64_t privateStyle;
        bool tinted;
    } cases[] = {
        {KSFoyerBackgroundStyle::DarkenSourceOver, TKBackdropViewSettings::kPrivateStyleClear, false},
        {KSFoyerBackgroundStyle::BlurOnly, TKBackdropViewSettings::kPrivateStyleDark, false},
        {KSFoyerBackgroundStyle::Light, TKBackdropViewSettings::kPrivateStyleLightBlur, true},
        {KSFoyerBackgroundStyle::LightWithTint, TKBackdropViewSettings::kPrivateStyleLightBlur, true},
        {KSFoyerBackgroundStyle::MediumDark, TKBackdropViewSettings::kPrivateStyleDark, true},
        {KSFoyerBackgroundStyle::Dark, TKBackdropViewSettings::kPrivateStyleDarkest, true},
        {KSFoyerBackgroundStyle::Default, TKBackdropViewSettings::kPrivateStyleClear, false},
    };
    for (const auto& c : cases) {
        const std::string label = KSFoyerBackgroundStyleDescription(c.style).value_or("?");
        background->setBackgroundStyle(c.style);
        const auto toolkit = TKBackdropViewSettings::settingsForPrivateStyle(c.privateStyle);
        EXPECT_EQ(backdrop.inputSettings()->style, c.privateStyle) << label;
        EXPECT_DOUBLE_EQ(backdrop.blurRadius(), toolkit->blurRadius) << label;
        if (c.tinted) {
            ASSERT_TRUE(backdrop.tintColor()) << label;
            EXPECT_DOUBLE_EQ(backdrop.tintColor()->alpha(), toolkit->combinedTintColor()->alpha()) << label;
        } else {
            EXPECT_FALSE(backdrop.tintColor()) << label;
        }
    }

    // Half way from no blur to the darkest.
    const auto darkest = TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleDarkest);
    background->beginTransitionToBackgroundStyle(KSFoyerBackgroundStyle::Dark);
    background->updateBackgroundStyleTransitionProgress(0.5);
    EXPECT_DOUBLE_EQ(backdrop.blurRadius(), darkest->blurRadius / 2);
    EXPECT_EQ(backdrop.inputSettings()->style, TKBackdropViewSettings::kPrivateStyleClear) << "not there yet";
    background->completeTransitionToBackgroundStyle(KSFoyerBackgroundStyle::Dark);
    EXPECT_EQ(backdrop.inputSettings()->style, TKBackdropViewSettings::kPrivateStyleDarkest);
    EXPECT_DOUBLE_EQ(backdrop.blurRadius(), darkest->blurRadius);

    // Reduced transparency: no blur, an opaque tint.
    KSFoyerBackgroundView::setReduceTransparencyEnabled(true);
    background->setBackgroundStyle(KSFoyerBackgroundStyle::MediumDark);
    EXPECT_DOUBLE_EQ(backdrop.blurRadius(), 0);
    ASSERT_TRUE(backdrop.tintColor());
    EXPECT_DOUBLE_EQ(backdrop.tintColor()->alpha(), 1);
    KSFoyerBackgroundView::setReduceTransparencyEnabled(false);
    background->setBackgroundStyle(KSFoyerBackgroundStyle::Dark);
    EXPECT_DOUBLE_EQ(backdrop.blurRadius(), darkest->blurRadius) << "the cache follows the setting";
}

TEST(KSFoyerPageControlTests, CameraGlyphIsTheLastDot) {
    auto pageControl = std::make_shared<KSFoyerPageControl>(Rect{});
    auto& control = *pageControl;
    control.setNumberOfPages(3);
    const auto dotSize = control.legibilityViews()[2]->frame().size;
    control.setCameraPageEnabled(true);
    EXPECT_NE(control.legibilityViews()[2]->frame().size, dotSize);
    control.setCameraPageEnabled(false);
    EXPECT_EQ(control.legibilityViews()[2]->frame().size, dotSize);
    EXPECT_EQ(KSFoyerPageControl::defaultSize().height, 12);
    EXPECT_EQ(KSFoyerPageControl::sizeForNumberOfPages(3).height, 10);
}

TEST(KSFoyerPageControlTests, EachDotStandsOverAFaintShadowOfTheSettingsItIsGiven) {
    auto control = std::make_shared<KSFoyerPageControl>(Rect{});
    control->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    control->setNumberOfPages(3);
    ASSERT_EQ(control->legibilityViews().size(), 3u);
    for (const auto& dot : control->legibilityViews()) {
        EXPECT_EQ(dot->strength(), KSFoyerPageControl::kIndicatorLegibilityStrength);
        ASSERT_TRUE(dot->shadowImage());
        EXPECT_EQ(dot->settings()->style(), 1);
    }
    const auto dot = control->legibilityViews()[1];
    const auto image = dot->image();
    const auto shadow = dot->shadowImage();

    control->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_EQ(dot->image(), image) << "equal settings leave the dots alone";
    EXPECT_EQ(dot->shadowImage(), shadow);

    control->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, nullptr));
    EXPECT_EQ(control->legibilityViews()[1], dot) << "the dot is kept and given the settings";
    EXPECT_EQ(dot->settings()->style(), 2);
    ASSERT_TRUE(dot->shadowImage());
    EXPECT_NE(*dot->shadowImage()->pixelBuffer(), *shadow->pixelBuffer())
        << "a light shadow behind dark dots";
}

class KSFoyerViewGoldenTests : public testing::TestWithParam<Size> {};

TEST_P(KSFoyerViewGoldenTests, RootViewDrawsPagesDateDotsAndBackground) {
    const Size size = GetParam();
    auto view = KSFoyerView::withFrame(Rect::make(0, 0, size.width, size.height));
    auto pages = coloredPages({TKColor::withRedGreenBlueAlpha(0.2, 0.3, 0.6, 0.5), TKColor::withRedGreenBlueAlpha(0.1, 0.5, 0.4, 0.5),
                               TKColor::withRedGreenBlueAlpha(0.5, 0.2, 0.2, 0.5)});
    view->setPageViews(pages);
    view->setMainPageView(pages[1]);
    view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
    view->pageControl()->setCameraPageEnabled(true);
    auto date = std::make_shared<TKView>(Rect{});
    auto dateBar = std::make_shared<TKView>(Rect::make(size.width / 2 - 60, 20, 120, 60));
    dateBar->setBackgroundColor(TKColor::whiteColor());
    date->addSubview(dateBar);
    view->setDateView(date);
    view->setBackgroundStyle(KSFoyerBackgroundStyle::LightWithTint);
    view->layoutSubviews();
    view->scrollView()->layoutSubviews();
    view->pageControl()->layoutSubviews();
    view->updatePageControl();
    view->pageControl()->layoutSubviews();

    auto surface = TKRenderer::surfaceWithLayerScale(view->layer(), 1);
    ASSERT_TRUE(surface);
    const std::string name = size.width < size.height ? "KSFoyerView-portrait" : "KSFoyerView-landscape";
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        surface->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/cover/tests/goldens/" + name + ".png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

INSTANTIATE_TEST_SUITE_P(Orientations, KSFoyerViewGoldenTests, testing::Values(Size{375, 667}, Size{667, 375}));

TEST(KSFoyerViewTests, OptionalViewsTakeTheirPlacesAndReplacingOneRemovesTheOld) {
    auto view = KSFoyerView::withFrame(Rect::make(0, 0, 320, 480));
    auto slideUp = std::make_shared<TKView>(Rect{});
    auto effect = std::make_shared<TKView>(Rect{});
    auto debug = std::make_shared<TKView>(Rect{});
    auto modal = std::make_shared<TKView>(Rect{});
    view->setSlideUpToAppView(slideUp);
    view->setWallpaperEffectView(effect);
    view->setRegionsDebugView(debug);
    view->setModalPresentationView(modal);
    view->layoutSubviews();

    const auto& subviews = view->subviews();
    ASSERT_GE(subviews.size(), 4u);
    // The background back-most, the slide-up application just above it.
    EXPECT_EQ(subviews[0], view->backgroundView());
    EXPECT_EQ(subviews[1], slideUp);
    EXPECT_EQ(subviews.back(), modal);
    // The debug overlay over the pages (only the tinting and modal views lie over it).
    EXPECT_EQ(subviews[subviews.size() - 3], debug);
    EXPECT_EQ(subviews[subviews.size() - 2], view->tintingView());
    EXPECT_EQ(debug->frame(), Rect::make(0, 0, 320, 480));
    // The wallpaper effect lies behind everything that slides.
    EXPECT_EQ(view->slideableContentView()->subviews().front(), effect);
    EXPECT_EQ(effect->frame(), Rect::make(0, 0, 320, 480));

    auto otherSlideUp = std::make_shared<TKView>(Rect{});
    view->setSlideUpToAppView(otherSlideUp);
    view->setWallpaperEffectView(nullptr);
    EXPECT_EQ(slideUp->superview(), nullptr);
    EXPECT_EQ(effect->superview(), nullptr);
    EXPECT_EQ(otherSlideUp->superview(), view);
}

TEST(KSFoyerViewTests, TheMovingPhotoGestureIsOnTheScrollViewOnlyWhileTheMainPageIsSettled) {
    auto view = KSFoyerView::withFrame(Rect::make(0, 0, 320, 480));
    const auto pages = threePages();
    view->setPageViews(pages);
    view->setMainPageView(pages[1]);
    view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
    const auto isAttached = [&](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        const auto recognizers = view->scrollView()->gestureRecognizers();
        return std::find(recognizers.begin(), recognizers.end(), recognizer) != recognizers.end();
    };

    auto gesture = std::make_shared<TKGestureRecognizer>();
    view->setShimraGestureRecognizer(gesture);
    EXPECT_TRUE(isAttached(gesture));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("FoyerView installed shimra gesture recognizer"));

    view->scrollToPageAtIndexAnimatedWithCompletion(0, false, nullptr);
    view->scrollViewDidEndScrolling(*view->scrollView());
    EXPECT_FALSE(isAttached(gesture));
    view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
    view->scrollViewDidEndScrolling(*view->scrollView());
    EXPECT_TRUE(isAttached(gesture));

    // A replaced recognizer leaves; invalidating takes the current one off.
    auto other = std::make_shared<TKGestureRecognizer>();
    view->setShimraGestureRecognizer(other);
    EXPECT_FALSE(isAttached(gesture));
    EXPECT_TRUE(isAttached(other));
    view->invalidate();
    EXPECT_FALSE(isAttached(other));
}

TEST(KSFoyerViewTests, AVibrantDateStandsInTheEffectViewAndComesBackOut) {
    auto view = KSFoyerView::withFrame(Rect::make(0, 0, 320, 480));
    view->layoutIfNeeded();
    const auto date = std::make_shared<TKView>(Rect::make(0, 0, 200, 80));
    view->setDateView(date);
    const auto clipping = date->superview();
    ASSERT_TRUE(clipping);

    view->setDateViewIsVibrant(true);
    const auto effect = view->dateVibrantEffectView();
    ASSERT_TRUE(effect);
    EXPECT_EQ(date->superview(), effect);
    EXPECT_EQ(effect->superview(), clipping);
    const auto replacement = std::make_shared<TKView>(Rect::make(0, 0, 200, 80));
    view->setDateView(replacement);
    EXPECT_EQ(replacement->superview(), effect) << "a new date view goes into the effect too";

    view->setDateViewIsVibrant(false);
    EXPECT_EQ(replacement->superview(), clipping);
    EXPECT_FALSE(view->dateVibrantEffectView());
    EXPECT_FALSE(effect->superview());
}
