/*
 * Checks where the cover's main page puts the accessories handed to it and how it passes
 * legibility settings on to them, then the colours of the chevron and the clipping line. Most
 * tests build a 320 by 568 page, hand over accessories through setters, call layoutSubviews
 * themselves and read the frames back, so a frame reflects a setter only after the next layout
 * call. The device class and the contrast setting live in shared singletons, which the tests here
 * set before building their views and put back at the end.
 */
#include "cover/KSFoyerClippingLine.h"
#include "cover/KSFoyerMainPageView.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerStatusTextView.h"
#include "cover/KSFoyerVibrantWallpaperButton.h"
#include "cover/KSFoyerVibrantWallpaperChevronView.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUICallToActionLabel.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double kWidth = 320;
constexpr double kHeight = 568;

std::shared_ptr<KSFoyerMainPageView> makeView() {
    return KSFoyerMainPageView::withFrame(Rect::make(0, 0, kWidth, kHeight));
}

std::shared_ptr<KSFoyerVibrantWallpaperButton> makeLogoutButton() {
    // The frame starts empty, so the position and size that tests compare come from the page's
    // layout and not from here.
    auto button = KSFoyerVibrantWallpaperButton::withFrame(Rect{});
    button->setTitle("Log Out");
    return button;
}

// A presentation with one region over `frame` of `space`.
std::shared_ptr<KSFoyerPresentation> presentationOver(const std::shared_ptr<TKView>& space, const Rect& frame) {
    // The region is given in the coordinates of `space`, so a frame read from a subview of that
    // view can be passed in unconverted. Its Content role sets it apart from the Accessory role
    // that the page gives its own regions.
    auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    presentation->addRegion(KSFoyerRegion::regionForCoordinateSpaceWithExtent(space, frame)->role(KSFoyerRegionRole::Content));
    return presentation;
}

} // namespace

TEST(KSFoyerMainPageViewTests, TheLogoutButtonHugsItsTrailingCornerWhileContentOverlapsIt) {
    struct Case {
        bool overlapped;
        bool rightToLeft;
        double x;
        double bottomInset;
    };
    // `x` is read only right to left, where the margin from the left edge doesn't depend on the
    // button's width. Left to right the origin is worked out from the measured width, so those
    // rows hold 0: a button 80 wide would start at 320 - 80 - 48 = 192, or at 216 when it hugs the
    // corner. Overlap halves both margins, 48 to 24 at the side and 42 to 21 at the bottom.
    for (const Case item : {Case{false, false, 0, 42}, Case{true, false, 0, 21}, Case{false, true, 48, 42},
                            Case{true, true, 24, 21}}) {
        const auto view = makeView();
        const auto button = makeLogoutButton();
        view->setLogoutButtonView(button);
        view->setLayoutRightToLeft(item.rightToLeft);
        view->layoutSubviews();
        const Rect normal = button->frame();
        // The overlapping content takes the button's own laid out frame, which is why a layout has
        // to run first; before it the frame would still be empty.
        if (item.overlapped) view->updateForPresentation(presentationOver(view, normal));
        // The flag is expected to change with the presentation update itself, while the frame
        // moves only with the layout that follows.
        EXPECT_EQ(view->logoutHugCorner(), item.overlapped);
        view->layoutSubviews();
        const Rect frame = button->frame();
        const double expectedX =
            item.rightToLeft ? item.x : kWidth - frame.size.width - (item.overlapped ? 24 : 48);
        EXPECT_EQ(frame.origin.x, expectedX) << item.overlapped << item.rightToLeft;
        EXPECT_EQ(kHeight - frame.maxY(), item.bottomInset);
    }
}

TEST(KSFoyerMainPageViewTests, TheGrabberSitsInTheLeadingCornerByDeviceClass) {
    struct Case {
        std::int64_t deviceClass;
        bool rightToLeft;
        double margin;
    };
    // Margins are the same at the side and at the bottom. Right to left the side margin is
    // measured from the right edge, so a grabber ending at x = 313 has 320 - 313 = 7.
    for (const Case item : {Case{0, false, 7}, Case{2, false, 10}, Case{0, true, 7}}) {
        // The class is set before the page and the grabber are made, so both are built and laid
        // out under the same value.
        SWPlatform::sharedInstance()->setDeviceClass(item.deviceClass);
        const auto view = makeView();
        const auto grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, true);
        view->setSlideUpAppGrabberView(grabber);
        view->setLayoutRightToLeft(item.rightToLeft);
        view->layoutSubviews();
        const Rect frame = grabber->frame();
        EXPECT_EQ(item.rightToLeft ? kWidth - frame.maxX() : frame.origin.x, item.margin);
        EXPECT_EQ(kHeight - frame.maxY(), item.margin);
    }
    // The platform object outlives this test, and a class left at 2 would change the margins other
    // tests see.
    SWPlatform::sharedInstance()->setDeviceClass(0);
}

TEST(KSFoyerMainPageViewTests, StatusTextSitsBetweenTheCornersAndTheCallToActionAboveIt) {
    const auto view = makeView();
    const auto status = std::make_shared<KSFoyerStatusTextView>(Rect{});
    status->setSupervisionText("Supervised");
    const auto label = KSUICallToActionLabel::withFrame(Rect{});
    label->setTextForLanguageAnimated("Press home to unlock", "en", false);
    view->setStatusTextView(status);
    view->setCallToActionLabel(label);
    view->layoutSubviews();
    // With no corner accessories the status text has the full width above the page dots.
    EXPECT_EQ(status->frame().origin.x, 0);
    EXPECT_EQ(status->frame().size.width, kWidth);
    // The lowest 30 points stay free, so the text has to end above y = 538.
    EXPECT_LT(status->frame().maxY(), kHeight - 30);

    const auto grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, true);
    const auto button = makeLogoutButton();
    view->setSlideUpAppGrabberView(grabber);
    view->setLogoutButtonView(button);
    view->layoutSubviews();
    // The text fills the whole gap between the corners: its edges equal the neighbours' edges
    // exactly, with no padding of its own.
    EXPECT_EQ(status->frame().minX(), grabber->frame().maxX());
    EXPECT_EQ(status->frame().maxX(), button->frame().minX());
    const double width = status->frame().size.width;

    // Right to left the corners trade places and the text keeps its width between them.
    view->setLayoutRightToLeft(true);
    view->layoutSubviews();
    EXPECT_EQ(status->frame().minX(), button->frame().maxX());
    EXPECT_EQ(status->frame().maxX(), grabber->frame().minX());
    EXPECT_EQ(status->frame().size.width, width);
    // The direction goes back and a layout runs so that the frames compared below all come from
    // one left to right pass.
    view->setLayoutRightToLeft(false);
    view->layoutSubviews();

    const Rect callToAction = view->callToActionShakeContainerParentView()->frame();
    // The gap above the status text is the label's baseline offset. With a status text starting at
    // y = 500 and an offset of 12, the container would end at 488.
    EXPECT_NEAR(callToAction.maxY(), status->frame().origin.y - label->baselineOffset(), 1e-9);
    // Layout places the outer container and the label fills it, although the label's direct parent
    // is the shake container. Keeping the two apart lets a shake move the label without touching
    // the frame that layout set.
    EXPECT_EQ(label->frame(), view->callToActionShakeContainerParentView()->bounds());
    EXPECT_EQ(label->superview(), view->callToActionShakeContainer());

    const auto regions = view->presentationRegions();
    // The size is asserted because the lines below index into the list. The order is checked too:
    // grabber, logout button, status text, call to action.
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0]->coordinateSpace(), grabber);
    EXPECT_EQ(regions[1]->coordinateSpace(), button);
    EXPECT_EQ(regions[2]->coordinateSpace(), status);
    EXPECT_EQ(regions[3]->coordinateSpace(), view->callToActionShakeContainerParentView());
    for (const auto& region : regions) EXPECT_EQ(region->role(), KSFoyerRegionRole::Accessory);
}

TEST(KSFoyerMainPageViewTests, AccessoriesAreSetOnceAndTheGrabberShowsOnce) {
    const auto view = makeView();
    const auto grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, true);
    view->setSlideUpAppGrabberViewVisible(true); // no grabber: nothing
    view->setSlideUpAppGrabberView(grabber);
    view->setSlideUpAppGrabberView(grabber);
    EXPECT_EQ(grabber->superview(), view) << "the same accessory again stays";

    // Hiding takes the grabber out of the view tree, but the page still remembers it, so the next
    // show puts the same object back.
    view->setSlideUpAppGrabberViewVisible(false);
    EXPECT_EQ(grabber->superview(), nullptr);
    view->setSlideUpAppGrabberViewVisible(true);
    view->setSlideUpAppGrabberViewVisible(true);
    const auto& subviews = view->subviews();
    // Showing an already visible grabber must not add it a second time, so two calls still leave
    // one entry.
    EXPECT_EQ(std::count(subviews.begin(), subviews.end(), grabber), 1);

    const auto replacement = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, true);
    view->setSlideUpAppGrabberView(replacement);
    // Replacing an accessory detaches the old one; otherwise both grabbers would sit in the same
    // corner.
    EXPECT_EQ(grabber->superview(), nullptr);
    EXPECT_EQ(replacement->superview(), view);
}

TEST(KSFoyerMainPageViewTests, LegibilityReachesEveryAccessoryAndTheGrabberTurnsVibrant) {
    const auto view = makeView();
    const auto status = std::make_shared<KSFoyerStatusTextView>(Rect{});
    const auto label = KSUICallToActionLabel::withFrame(Rect{});
    const auto grabber = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, true);
    const auto button = makeLogoutButton();
    view->setStatusTextView(status);
    view->setCallToActionLabel(label);
    view->setSlideUpAppGrabberView(grabber);
    view->setLogoutButtonView(button);

    // Style 1 leads to a strength of 0.35 and style 2 to 0.75. The status text, label and button
    // are expected to hold this very settings object, as the comparisons are between pointers.
    const auto dark = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    view->updateForLegibilitySettings(dark);
    EXPECT_EQ(status->legibilitySettings(), dark);
    EXPECT_EQ(label->legibilitySettings(), dark);
    EXPECT_EQ(button->legibilitySettings(), dark);
    EXPECT_EQ(button->strength(), 0.35);
    EXPECT_EQ(grabber->strength(), 0.35);
    ASSERT_NE(view->slideUpAppGrabberBackgroundView(), nullptr);
    EXPECT_EQ(grabber->backgroundView(), view->slideUpAppGrabberBackgroundView());
    EXPECT_NE(grabber->vibrantSettings(), nullptr);

    // A second update on the same page shows that the strength follows each change of settings and
    // isn't fixed by the first.
    view->updateForLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, nullptr));
    EXPECT_EQ(grabber->strength(), 0.75);
}

// While the wallpaper is drawn by effect views, the blurred wallpapers behind
// the logout button and the grabber cover the screen; an accessory given later
// takes the same.
TEST(KSFoyerMainPageViewTests, TheAccessoriesBlurredWallpapersCoverTheScreenWhileTheWallpaperIsDrawn) {
    const auto view = makeView();
    const auto button = makeLogoutButton();
    view->setLogoutButtonView(button);
    ASSERT_TRUE(button->effectView());
    EXPECT_FALSE(button->effectView()->fullscreen());

    view->setFakeWallpaperVisible(true);
    EXPECT_TRUE(view->fakeWallpaperVisible());
    EXPECT_TRUE(button->effectView()->fullscreen());

    // The grabber arrives after the flag was set, and its background is looked up only after the
    // legibility update. The page therefore has to remember the flag and apply it to effect views
    // that it gets later.
    view->setSlideUpAppGrabberView(KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, true));
    view->updateForLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    ASSERT_TRUE(view->slideUpAppGrabberBackgroundView());
    EXPECT_TRUE(view->slideUpAppGrabberBackgroundView()->fullscreen()) << "made while the wallpaper is drawn";

    view->setFakeWallpaperVisible(false);
    EXPECT_FALSE(button->effectView()->fullscreen());
    EXPECT_FALSE(view->slideUpAppGrabberBackgroundView()->fullscreen());
}

TEST(KSFoyerMainPageViewTests, EnhancedContrastMakesLaterButtonsFlat) {
    // The setting is switched on before the button is made, and the button is expected to stay
    // without vibrant settings even when legibility settings reach it.
    TKAccessibilitySettings::sharedInstance()->setEnhanceBackgroundContrastEnabled(true);
    const auto button = makeLogoutButton();
    EXPECT_FALSE(button->isVibrancyAllowed());
    button->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_EQ(button->vibrantSettings(), nullptr);

    const auto view = makeView();
    view->setLogoutButtonView(button);
    view->updateForLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, nullptr));
    EXPECT_EQ(button->strength(), 0.75) << "a flat button takes the glyph strength";
    TKAccessibilitySettings::sharedInstance()->setEnhanceBackgroundContrastEnabled(false);
    // A button made after the setting is off again is vibrant, which also shows that the shared
    // state was put back.
    EXPECT_TRUE(makeLogoutButton()->isVibrancyAllowed());
}

TEST(KSFoyerMainPageViewTests, AShakeCompletesOnceWhenItStopsIsReplacedOrTheViewGoes) {
    auto view = makeView();
    view->setCallToActionLabel(KSUICallToActionLabel::withFrame(Rect{}));
    int first = 0;
    int second = 0;
    view->shakeCallToActionWithCompletion([&] { ++first; });
    EXPECT_NE(view->callToActionShakeContainer()->layer()->animationForKey("position"), nullptr);
    EXPECT_NE(view->callToActionShakeContainerParentView()->layer()->animationForKey("force"), nullptr);
    // The first completion has to run inside this call, as the count is checked before the run
    // loop moves. Callers can thus rely on one completion for each shake, even for one cut short.
    view->shakeCallToActionWithCompletion([&] { ++second; });
    EXPECT_EQ(first, 1) << "a new shake completes the running one at once";
    EXPECT_EQ(second, 0);
    RunLoop::advance(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    int last = 0;
    view->shakeCallToActionWithCompletion([&] { ++last; });
    // `view` is the test's only reference to the page, so clearing it is meant to destroy the page
    // in the middle of a shake.
    view = nullptr;
    EXPECT_EQ(last, 1) << "destroying the view completes the shake";
    // Time passes once more to show that nothing left over from the shake calls the completion a
    // second time.
    RunLoop::advance(1);
    EXPECT_EQ(last, 1);
}

TEST(KSFoyerVibrantWallpaperChevronViewTests, TheChevronIsVibrantOrFlatInTheSecondaryColour) {
    const auto vibrant = std::make_shared<KSFoyerVibrantWallpaperChevronView>();
    EXPECT_TRUE(vibrant->color()->isEqual(*TKColor::blackColor()));
    const auto dark = std::make_shared<const TKLegibilitySettings>(1, nullptr);
    vibrant->setLegibilitySettings(dark);
    ASSERT_NE(vibrant->vibrantSettings(), nullptr);
    EXPECT_EQ(vibrant->backgroundView(), vibrant->effectView());
    const auto settings = vibrant->vibrantSettings();
    // These settings are equal to the earlier ones but are another object. The unchanged pointer
    // below shows that they are compared by value and that the vibrant settings aren't rebuilt.
    vibrant->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_EQ(vibrant->vibrantSettings(), settings) << "equal settings change nothing";

    TKAccessibilitySettings::sharedInstance()->setEnhanceBackgroundContrastEnabled(true);
    const auto flat = std::make_shared<KSFoyerVibrantWallpaperChevronView>();
    EXPECT_TRUE(flat->color()->isEqual(*TKColor::whiteColor()));
    flat->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, nullptr));
    EXPECT_EQ(flat->vibrantSettings(), nullptr);
    EXPECT_EQ(flat->backgroundView(), nullptr);
    // A flat chevron starts white and takes its colour from the settings: style 2 gives black at
    // 0.6 alpha, with no effect view behind it.
    EXPECT_TRUE(flat->color()->isEqual(*TKColor::withWhiteAlpha(0, 0.6)));
    TKAccessibilitySettings::sharedInstance()->setEnhanceBackgroundContrastEnabled(false);
}

TEST(KSFoyerClippingLineTests, TheLineIsAFaintWhiteThatStartsInvisible) {
    const auto line = KSFoyerClippingLine::withFrame(Rect::make(0, 0, 100, 1));
    EXPECT_EQ(line->lineAlpha(), 0);
    // The faint look comes from the colour's alpha of 0.25, while `lineAlpha` sets the alpha of
    // the inner view. The two multiply on screen, so a line alpha of 0.4 shows white at 0.1.
    EXPECT_TRUE(line->realLine()->backgroundColor()->isEqual(*TKColor::withWhiteAlpha(1, 0.25)));
    line->setLineAlpha(0.4);
    EXPECT_EQ(line->realLine()->alpha(), 0.4);
}
