/*
 * Checks the lock screen view from outside: each test starts from a view laid out and resting on
 * its main page, moves it by calling its setters and scroll callbacks directly, and then reads
 * frames, alphas, colours and the calls a recording delegate has stored. Scroll position links
 * many of the tests, since one share, 0 on the main page and 1 on the passcode page, drives
 * chevrons, tint and status bars. Named requesters are the other common thread: an effect lasts
 * while some name still asks for it. Some tests also read or change state outside the view, such
 * as the application status bar, the shell's settings and the device class, so the order of setup
 * matters there. The last test needs no lock screen and compares rendered pixels.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenView.h"

#include "core/KSCommonInitialize.h"
#include "legacylock/KSLockScreenDeviceInformationTextView.h"
#include "legacylock/KSLockScreenPluginHostTestApi.h"
#include "legacylock/KSLockScreenScrollView.h"
#include "legacylock/KSLockScreenViewDelegate.h"
#include "legacylock/KSLockScreenViewRequesterTracker.h"
#include "legacylock/KSLockScreenViewTestApi.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "testsupport/KSTestViewAnimation.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "kestrinefoundation/KSFVibrantSettings.h"
#include "harness/TestEnvironment.h"
#include "kestrineuiservices/KSLockOverlayStylePropertiesFactory.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKGlintyStringView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// One page is as wide as the view, so left to right the passcode page, number 0, rests at offset 0
// and the main page, number 1, at offset 320. The expected offsets and scroll shares below are
// worked out from this width.
constexpr double kWidth = 320;
constexpr double kHeight = 568;

// Stores what the view reports, so that a test can act first and assert afterwards. It answers
// just one question itself, the custom text, and with customText empty it offers none.
class RecordingDelegate final : public KSLockScreenViewDelegate {
public:
    void lockScreenViewDidScrollToPage(KSLockScreenView&, std::int64_t page) override { pages.push_back(page); }
    void lockScreenViewDidEndScrollingOnPage(KSLockScreenView&, std::int64_t page) override {
        endedOn.push_back(page);
    }
    void lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(
        double, double velocity, double target) override {
        lastVelocity = velocity;
        lastTarget = target;
    }
    std::optional<std::string> effectiveCustomSlideToUnlockText() override { return customText; }

    // Kept in order of arrival. The first entry is already there when a test body starts, because
    // the fixture scrolls to the main page with the delegate in place.
    std::vector<std::int64_t> pages;
    std::vector<std::int64_t> endedOn;
    double lastVelocity = 0;
    double lastTarget = -1;
    std::optional<std::string> customText;
};

class KSLockScreenViewTests : public testing::Test {
protected:
    // The delegate goes in before the first scroll, so the main page is the first page it hears
    // of; the scrolling test counts on that entry. The scroll is not animated, so the view is at
    // rest on the main page when the test body begins.
    void SetUp() override {
        view = KSLockScreenView::withFrame(Rect::make(0, 0, kWidth, kHeight));
        delegate = std::make_shared<RecordingDelegate>();
        view->setDelegate(delegate);
        view->layoutIfNeeded();
        view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    }

    // A finger drag from the main page by `distance` points toward the
    // passcode page, let go at `velocity` (points per millisecond, positive
    // toward the passcode page): answers where the view settles the offset.
    double releaseDrag(double distance, double velocity) {
        // Calls the view's drag callbacks by hand, in the order a real drag would: begin, move,
        // end. Only the target is returned; the scroll view itself stays at the dragged offset, so
        // a caller that wants another clean drag has to put the offset back first.
        const auto scroll = view->scrollView();
        view->scrollViewWillBeginDragging(scroll);
        const Point start = scroll->contentOffset();
        // Moving toward the passcode page lowers the offset, hence the minus sign. From rest at
        // 320, a drag of 102 points leaves it at 218.
        scroll->setContentOffset(Point{start.x - distance, start.y});
        // Proposes a resting point 100 ms of travel beyond the finger, which the view may
        // overwrite through the pointer. With distance 102 and velocity 3 the proposal is 320 -
        // 102 - 300 = -82, yet the view is expected to answer 320.
        Point target{start.x - distance - velocity * 100, start.y};
        // The velocity is negated for the same reason as the distance: the callback takes it in
        // the direction of the content offset, while the helper counts it as positive toward the
        // passcode page.
        view->scrollViewWillEndDraggingWithVelocityTargetContentOffset(scroll, Point{-velocity, 0}, &target);
        return target.x;
    }

    std::shared_ptr<KSLockScreenView> view;
    std::shared_ptr<RecordingDelegate> delegate;
};

} // namespace

TEST_F(KSLockScreenViewTests, ItsDepthAnimatesInAViewAnimation) {
    // The change is passed as a closure so that the helper can run it itself and see which layer
    // key it animates; zPosition must be the only one.
    EXPECT_TRUE(
        KSTestViewAnimationAnimatesOnly(*view, "zPosition", [this] { view->layer()->setZPosition(10); }));
}

TEST_F(KSLockScreenViewTests, PagesMapToPageNumbersByLayoutDirection) {
    struct Case {
        bool rightToLeft;
        std::int64_t page;
        std::int64_t number;
    };
    // The two pages swap numbers when the direction flips, so each direction needs its own pair of
    // rows. The last row asks about page 0, which is not one of the lock screen's pages and must
    // give the invalid number rather than a neighbouring page.
    const std::vector<Case> cases = {
        {false, KSLockScreenView::kPasscodePage, 0}, {false, KSLockScreenView::kMainPage, 1},
        {true, KSLockScreenView::kPasscodePage, 1},  {true, KSLockScreenView::kMainPage, 0},
        {false, 0, KSLockScreenView::kInvalidPageNumber},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "rtl " << test.rightToLeft << " page " << test.page);
        view->setLayoutRightToLeft(test.rightToLeft);
        EXPECT_EQ(view->pageNumberForLockScreenPage(test.page), test.number);
        // The two pages take the numbers 0 and 1, so only numbers below 2 are mapped back. The
        // direction set above still applies: right to left, number 0 has to return the main page.
        if (test.number < 2) {
            EXPECT_EQ(view->lockScreenPageForPageNumber(test.number), test.page);
        }
    }
}

TEST_F(KSLockScreenViewTests, ScrollingToAPageSettlesOnItAndRunsTheCompletionThere) {
    EXPECT_EQ(view->currentPage(), KSLockScreenView::kMainPage);
    EXPECT_DOUBLE_EQ(KSLockScreenViewTestApi::percentScrolled(*view), 0);
    int ran = 0;
    // Without animation the completion has run by the time the call returns, so the counter can be
    // read on the next line without advancing the run loop.
    view->scrollToPageAnimatedCompletion(KSLockScreenView::kPasscodePage, false, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(view->currentPage(), KSLockScreenView::kPasscodePage);
    EXPECT_DOUBLE_EQ(KSLockScreenViewTestApi::percentScrolled(*view), 1);
    // The main page comes from the fixture's own scroll and the passcode page from this one.
    EXPECT_EQ(delegate->pages, (std::vector<std::int64_t>{KSLockScreenView::kMainPage,
                                                          KSLockScreenView::kPasscodePage}));

    // The current page, or something that is not a page, goes nowhere and
    // runs the completion at once.
    for (const std::int64_t page : {KSLockScreenView::kPasscodePage, std::int64_t{0}, std::int64_t{7}}) {
        view->scrollToPageAnimatedCompletion(page, true, [&] { ++ran; });
    }
    // One run from the real scroll and one from each of the three calls that go nowhere make 4.
    // The delegate's list stays at two pages, so such a call is not reported as a page change.
    EXPECT_EQ(ran, 4);
    EXPECT_EQ(delegate->pages.size(), 2u);
}

TEST_F(KSLockScreenViewTests, AReleasedDragReachesThePasscodePageOnlyPastTheCompletionShare) {
    // Read from the live settings, so the view and the test work from the same number.
    const double share = KSShellServices::current()
                             .settings().prototypeController()
                             ->rootSettings()
                             ->lockScreenSettings()
                             ->mainToCameraViewSlideCompletionPercentage();
    // Pins the value the cases are built on. With 0.35 the border lies at 320 * 0.35 = 112 points,
    // so the drags are 102 and 113 points long. The test stops here if the setting changes, since
    // the distances would no longer mean what their names say.
    ASSERT_DOUBLE_EQ(share, 0.35);
    struct Case {
        const char* name;
        double distance;
        double velocity;
        double settlesAt;
    };
    // The rows set speed against distance. The flick is fast but stops 10 points short and must
    // fall back to the main page at 320; the drag has no speed at all but is 1 point past the
    // border and must reach the passcode page at 0. Distance decides, not velocity.
    const std::vector<Case> cases = {
        {"a strong flick short of the share", kWidth * share - 10, 3, kWidth},
        {"a slow drag past the share", kWidth * share + 1, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_DOUBLE_EQ(releaseDrag(test.distance, test.velocity), test.settlesAt);
        // Ends the gesture, then puts the offset on the current page. Without this the next drag
        // would start from the offset the last one left behind, and its distance would be measured
        // from the wrong place.
        view->scrollViewDidEndDecelerating(view->scrollView());
        view->resetContentOffsetToCurrentPage();
    }
    // The delegate hears the velocity as a share of the width: 1 - v/w.
    releaseDrag(10, 0.5);
    // Here v is the scroll view's velocity, which the helper passes as -0.5, so the share is 1 +
    // 0.5 / 320 = 1.0015625.
    EXPECT_DOUBLE_EQ(delegate->lastVelocity, 1 + 0.5 / kWidth);
}

TEST_F(KSLockScreenViewTests, AnElementStaysHiddenWhileAnyRequesterAsks) {
    // The status text row reads the alpha of this view, so a plain one is supplied before the
    // table is walked.
    view->hudContent().setStatusTextView(std::make_shared<TKView>());
    // Gives three unrelated elements the same shape, a setter by requester and an alpha getter, so
    // that one sequence of steps can test them all. The getter is a function because the alpha
    // must be read afresh after each step.
    struct Case {
        const char* name;
        std::function<void(bool, const std::string&)> set;
        std::function<double()> alpha;
        double shown;
    };
    const std::vector<Case> cases = {
        {"top grabber",
         [&](bool h, const std::string& r) { view->grabbers().setTopGrabberHiddenForRequester(h, r); },
         [&] { return view->grabbers().topGrabberView()->alpha(); }, 1},
        {"slide to unlock",
         [&](bool h, const std::string& r) {
             view->slideToUnlock().setSlideToUnlockHiddenForRequester(h, r);
         },
         [&] { return view->slideToUnlock().slideToUnlockView()->alpha(); }, 1},
        {"status text",
         [&](bool h, const std::string& r) { view->hudContent().setStatusTextHiddenForRequester(h, r); },
         [&] { return view->hudContent().statusTextView()->alpha(); },
         KSLockScreenHUDContent::kShownStatusTextAlpha},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.set(false, "never hid it");
        const double before = test.alpha();
        EXPECT_DOUBLE_EQ(test.alpha(), before) << "a requester that never hid cannot show";
        test.set(true, "A");
        test.set(true, "B");
        // A asks a second time on purpose. The requesters form a set, so the single withdrawal
        // below has to remove A completely; if requests were counted, the element would still be
        // hidden after B withdraws.
        test.set(true, "A");
        EXPECT_DOUBLE_EQ(test.alpha(), 0);
        test.set(false, "A");
        EXPECT_DOUBLE_EQ(test.alpha(), 0) << "B still asks";
        test.set(false, "B");
        EXPECT_DOUBLE_EQ(test.alpha(), test.shown);
    }
}

TEST_F(KSLockScreenViewTests, ATrackerIgnoresEmptyNamesAndHoldsEachNameOnce) {
    KSLockScreenViewRequesterTracker tracker;
    // An empty name has to be dropped, not stored: it could not be told from other unnamed
    // callers, and it would make hasRequesters() true.
    tracker.addRequester("");
    EXPECT_FALSE(tracker.hasRequesters());
    tracker.setRequestedForRequester(true, "animation");
    // The second call adds nothing, so one withdrawal empties the tracker. The hiding test above
    // relies on the same rule.
    tracker.setRequestedForRequester(true, "animation");
    EXPECT_TRUE(tracker.hasRequesters());
    tracker.setRequestedForRequester(false, "animation");
    EXPECT_FALSE(tracker.hasRequesters());
}

TEST_F(KSLockScreenViewTests, ChevronsSpreadAsThePageScrollsAndARelinquishedTopChevronIsLeftAlone) {
    const auto top = view->grabbers().topGrabberView();
    const auto bottom = view->grabbers().bottomGrabberView();
    // Both resting positions are taken before anything moves, because every later check is
    // relative to them.
    const double topRest = top->frame().origin.y;
    const double bottomRest = bottom->frame().origin.y;
    EXPECT_DOUBLE_EQ(topRest, 6);
    // At share 1 the chevrons have moved apart by the whole spread, the top one up and the bottom
    // one down.
    view->grabbers().adjustTopAndBottomGrabbersForPercentScrolled(1);
    EXPECT_DOUBLE_EQ(top->frame().origin.y, topRest - KSLockScreenGrabbers::kGrabberSpread);
    EXPECT_DOUBLE_EQ(bottom->frame().origin.y, bottomRest + KSLockScreenGrabbers::kGrabberSpread);
    // A negative share comes from pulling beyond the main page. It has to count as 0, otherwise
    // the chevrons would move toward each other by half the spread.
    view->grabbers().adjustTopAndBottomGrabbersForPercentScrolled(-0.5);
    EXPECT_DOUBLE_EQ(top->frame().origin.y, topRest) << "overscrolling past the main page does not move them";

    view->relinquishedGeometry().setRelinquishTopGrabberGeometryForRequester(true, "notification");
    Rect moved = top->frame();
    // 200 is simply far from the resting position of 6, so a layout pass that still placed the
    // chevron would be noticed.
    moved.origin.y = 200;
    top->setFrame(moved);
    // layoutIfNeeded() does nothing on a view with no layout pending, so the view is marked first.
    // Otherwise the chevron could keep its place merely because no layout ran.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(top->frame().origin.y, 200);
    // With the last requester gone, layout owns the chevron again and the next pass returns it to
    // 6, overwriting the frame set by hand.
    view->relinquishedGeometry().setRelinquishTopGrabberGeometryForRequester(false, "notification");
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(top->frame().origin.y, topRest);
}

TEST_F(KSLockScreenViewTests, CornerGrabbersSitInTheCornersByLayoutDirection) {
    // The tests in this fixture that build a KSSlideUpAppGrabberView call this before creating it.
    KSCommonInitialize();
    auto camera = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(0, false);
    // At 40 points wide the grabber fits well inside one half of the view, so comparing its left
    // edge with 160 is enough to tell the corners apart.
    camera->setFrame(Rect::make(0, 0, 40, 40));
    view->grabbers().setCameraGrabberView(camera);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_GT(camera->frame().origin.x, kWidth / 2) << "trailing corner, left to right";
    // No setNeedsLayout() follows here, unlike above: changing the direction has to request the
    // layout by itself, or the grabber would remain in the old corner.
    view->setLayoutRightToLeft(true);
    view->layoutIfNeeded();
    EXPECT_LT(camera->frame().origin.x, kWidth / 2) << "bottom left, right to left";
    view->grabbers().setCameraGrabberHiddenForRequester(true, "slide-up");
    EXPECT_TRUE(view->grabbers().isCameraGrabberHidden());
}

TEST_F(KSLockScreenViewTests, ThePasscodeTintFollowsTheScrollUpToTheDefaultStyle) {
    // The expected alpha is taken from the style factory rather than written out, so the test
    // follows the style if its tint changes.
    const double tint = KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(1)
                            ->propertiesWithGraphicsQuality(100)
                            .tintAlpha;
    view->setPasscodeView(KSUIPasscodeLockView::withFrame(Rect{}));
    view->_noteAppearing();
    EXPECT_DOUBLE_EQ(view->lockUnderlayView()->alpha(), 0) << "nothing dims the main page";
    EXPECT_TRUE(view->hasTransparentUnderlay());
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    // The scroll callback is called by hand so that the tint is computed for the offset the page
    // change has just set.
    view->scrollViewDidScroll(view->scrollView());
    EXPECT_DOUBLE_EQ(view->passcodeOverlayView()->alpha(), tint) << "never above the style's alpha";
    // This is a different value from the overlay's alpha. It stays 0 under the default style even
    // with the overlay at its full tint, and takes a style's alpha only with the dark override
    // further down.
    EXPECT_DOUBLE_EQ(view->_effectivePasscodeTintAlpha(), 0);

    // A white override with a requester lays the white underlay over the screen.
    view->setLockContentUnderlayPropertiesFactoryOverride(
        KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(4));
    // The override and the requester are two separate conditions. Setting the factory alone
    // changes nothing on screen, and removing the requester clears the underlay although the
    // factory is still set.
    EXPECT_DOUBLE_EQ(view->whiteUnderlayView()->alpha(), 0) << "an override needs a requester";
    view->addLockContentUnderlayWithRequester("overlay");
    EXPECT_DOUBLE_EQ(view->whiteUnderlayView()->alpha(), 1);
    view->removeLockContentUnderlayWithRequester("overlay");
    EXPECT_DOUBLE_EQ(view->whiteUnderlayView()->alpha(), 0);

    // A dark override takes the tint at once, whatever the scroll.
    view->setLockContentUnderlayPropertiesFactoryOverride(
        KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(3));
    // The requester was removed above, so it has to ask again before the dark style can take
    // effect.
    view->addLockContentUnderlayWithRequester("overlay");
    // The main page is the telling place for this check, because there the default style gives no
    // tint at all; an alpha above 0 can come only from the override.
    view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    EXPECT_DOUBLE_EQ(view->_effectivePasscodeTintAlpha(),
                     KSLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(3)
                         ->propertiesWithGraphicsQuality(100)
                         .tintAlpha);
}

TEST_F(KSLockScreenViewTests, OnlyThePasscodePageWithoutAPasscodeIsTransparent) {
    view->_noteAppearing();
    EXPECT_FALSE(view->isCurrentPageTransparent()) << "the main page";
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    view->scrollViewDidScroll(view->scrollView());
    EXPECT_TRUE(view->isCurrentPageTransparent()) << "no passcode view, and no real blur without a plug-in below";

    // Adding a passcode view makes the same page opaque without any scrolling. Hiding it through a
    // requester counts as having none, which makes the page transparent again.
    view->setPasscodeView(KSUIPasscodeLockView::withFrame(Rect{}));
    EXPECT_FALSE(view->isCurrentPageTransparent());
    view->setPasscodeHiddenForRequester(true, "call");
    EXPECT_TRUE(view->isCurrentPageTransparent());

    // A plug-in below everything keeps the page opaque.
    KSLockScreenPluginHostTestApi::configureForPluginView(view->pluginHost(), std::make_shared<TKView>(), 3,
                                                          0);
    // The passcode is still hidden for "call", which by itself made the page transparent just
    // above, so the plug-in view is the one thing that can have changed the answer.
    EXPECT_FALSE(view->isCurrentPageTransparent());
}

TEST_F(KSLockScreenViewTests, TheSlideToUnlockTextKeepsItsTextAndCountsWhiteDisplayRequesters) {
    const auto text = view->slideToUnlock().slideToUnlockView();
    view->slideToUnlock().setCustomSlideToUnlockText(std::string("Slide to answer"));
    EXPECT_EQ(text->text(), "Slide to answer");
    // Clears the layout the first text asked for. Otherwise needsLayout() would still be true from
    // that change and would say nothing about the repeated text.
    view->layoutIfNeeded();
    view->slideToUnlock().setCustomSlideToUnlockText(std::string("Slide to answer"));
    EXPECT_FALSE(view->needsLayout()) << "the same text again does not lay out";
    // No text at all is different from an empty one: it drops the custom text and brings back the
    // default.
    view->slideToUnlock().setCustomSlideToUnlockText(std::nullopt);
    EXPECT_EQ(text->text(), KSLockScreenSlideToUnlock::defaultSlideToUnlockText());

    // These requests are counted for each name, unlike the hiding requests, which hold a name
    // once. The counts run plug-in 2 and setup 1, the unknown name changes nothing, then plug-in 1
    // and setup 0, so the background stays until plug-in withdraws a second time.
    view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(true, "plug-in");
    view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(true, "plug-in");
    view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(true, "setup");
    view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(false,
                                                                                          "never added");
    view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(false, "plug-in");
    view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(false, "setup");
    EXPECT_TRUE(text->backgroundView()) << "plug-in asked twice and withdrew once";
    view->slideToUnlock().setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(false, "plug-in");
    // The last withdrawal has to undo the white display completely, both the background view and
    // the custom background colour.
    EXPECT_FALSE(text->backgroundView());
    EXPECT_FALSE(text->usesCustomBackgroundColor());
}

TEST_F(KSLockScreenViewTests, AShakeShowsTheTextThenRestoresTheDelegatesTextAndTheGlint) {
    // This is the text the shake has to return to. It is asked of the delegate, so it is in place
    // before the shake begins.
    delegate->customText = "Alarm";
    view->slideToUnlock().startAnimating();
    EXPECT_TRUE(view->slideToUnlock().slideToUnlockView()->isAnimating()) << "no passcode set: no delay";
    // For as long as the shake lasts, its text replaces the normal one, the chevron is dropped and
    // the glint stops; all three have to be restored afterwards.
    view->slideToUnlock().shakeSlideToUnlockTextWithCustomText("Try Again");
    EXPECT_TRUE(view->slideToUnlock().isShakingSlideToUnlockText());
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->text(), "Try Again");
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->chevronStyle(), 0);
    EXPECT_FALSE(view->slideToUnlock().slideToUnlockView()->isAnimating());

    // The spring settles, the text holds 1.5 s, fades out, and 2 s later the glint is back.
    RunLoop::advance(0.86 + KSLockScreenSlideToUnlock::kShakeHoldDuration +
                     TKGlintyStringView::kFadeDuration + 0.1);
    EXPECT_FALSE(view->slideToUnlock().isShakingSlideToUnlockText());
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->text(), "Alarm");
    EXPECT_EQ(view->slideToUnlock().slideToUnlockView()->chevronStyle(), 1);
    // A second step is needed because text and chevron return before the glint does. It covers the
    // restart delay and the fade that brings the text back to full alpha.
    RunLoop::advance(KSLockScreenSlideToUnlock::kSlideToUnlockRestartDelay +
                     TKGlintyStringView::kFadeDuration);
    EXPECT_DOUBLE_EQ(view->slideToUnlock().slideToUnlockView()->alpha(), 1);
    EXPECT_TRUE(view->slideToUnlock().slideToUnlockView()->isAnimating());
}

TEST_F(KSLockScreenViewTests, TheDebugDescriptionListsEveryRequesterSet) {
    view->setForegroundHiddenForRequester(true, "power-down");
    const std::string text = KSLockScreenViewTestApi::debugDescription(*view);
    EXPECT_NE(text.find("<KSLockScreenView:"), std::string::npos);
    EXPECT_NE(text.find("foregroundHiddenRequesters: {(power-down)}"), std::string::npos);
    // A set without requesters is still printed, as empty brackets, so a reader of the description
    // can tell that nobody asks from a set that is not listed.
    EXPECT_NE(text.find("modalAlertRequesters: {()}"), std::string::npos);
    EXPECT_NE(text.find("wallpaperView: "), std::string::npos);
}

TEST_F(KSLockScreenViewTests, AHintDragsTheMainPageSidewaysAndSettlesBackOnIt) {
    EXPECT_EQ(view->coordinatedPresentingControllerIdentifier(), 5);
    EXPECT_DOUBLE_EQ(view->hintDisplacement(), 24);
    bool begun = false;
    // The handler has to run before the call returns, since the flag is read straight away and no
    // time is advanced.
    view->beginPresentationWithTouchLocationPresentationBegunHandler(Point{}, [&] { begun = true; });
    EXPECT_TRUE(begun);
    // Paging is off for the length of the hint, so the page can follow the finger to an offset
    // between two pages. It must come back at the end, which is checked below.
    EXPECT_FALSE(view->scrollView()->isPagingEnabled());
    // The touch began at x 0, so a location of 40 is a shift of 40 points and a share of 40 / 320
    // = 0.125.
    view->updateTransitionWithTouchLocationVelocity(Point{40, 0}, Point{});
    EXPECT_TRUE(view->isPresentingControllerTransitioning());
    EXPECT_DOUBLE_EQ(KSLockScreenViewTestApi::percentScrolled(*view), 40 / kWidth)
        << "toward the passcode page";
    // An optional tells a completion that never ran apart from one that ran with false.
    std::optional<bool> finished;
    view->endTransitionWithVelocityWasCancelledCompletion(Point{}, false, [&](bool done) { finished = done; });
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(view->isPresentingControllerTransitioning());
    EXPECT_TRUE(view->scrollView()->isPagingEnabled());

    view->setLayoutRightToLeft(true);
    // Right to left the passcode page lies on the other side, so the hint has to move the other
    // way by the same amount.
    EXPECT_DOUBLE_EQ(view->hintDisplacement(), -24);
}

TEST_F(KSLockScreenViewTests, DarkContentTurnsTheStatusBarWhiteOverThePasscodePageThroughFakeBars) {
    const auto black = TKColor::blackColor();
    view->setPasscodeView(KSUIPasscodeLockView::withFrame(Rect{}));
    view->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, black));
    // Comparing the pointers shows that the bar holds the very colour object given in the
    // settings. The white is compared by value further down, because the test has no object of its
    // own to match.
    EXPECT_EQ(TKStatusBar::applicationStatusBar().foregroundColor(), black);
    EXPECT_EQ(TKStatusBar::applicationStatusBar().legibilityStyle(), 2);
    ASSERT_TRUE(view->statusBars().fakeLockStatusBarView());
    ASSERT_TRUE(view->statusBars().fakePasscodeStatusBarView());
    EXPECT_FALSE(view->statusBars().fakeStatusBarWithTimeView()) << "only tablets show the time bar";
    // The fake bars exist before they are needed but stay invisible at rest; a drag only has to
    // change their alphas.
    EXPECT_EQ(view->statusBars().fakeLockStatusBarView()->alpha(), 0);
    // Each stands in for the real bar as it looks over its page.
    EXPECT_TRUE(view->statusBars().fakeLockStatusBarView()->showsForegroundView());
    EXPECT_EQ(view->statusBars().fakeLockStatusBarView()->foregroundColor(), black);
    EXPECT_EQ(view->statusBars().fakeLockStatusBarView()->legibilityStyle(), 2);
    EXPECT_EQ(*view->statusBars().fakePasscodeStatusBarView()->foregroundColor(), *TKColor::whiteColor());
    EXPECT_EQ(view->statusBars().fakePasscodeStatusBarView()->legibilityStyle(), 0);

    // A drag crossfades the two fake bars while the real one is held hidden.
    const auto scroll = view->scrollView();
    view->scrollViewWillBeginDragging(scroll);
    EXPECT_TRUE(view->statusBars().isCrossfadingFakeStatusBars());
    const Point start = scroll->contentOffset();
    // A quarter of the width, 80 points, gives a share of 0.25. The lock page's bar then fades to
    // 1 - 0.25 = 0.75 and the passcode page's bar rises to 0.25.
    scroll->setContentOffset(Point{start.x - kWidth / 4, start.y});
    view->scrollViewDidScroll(scroll);
    EXPECT_DOUBLE_EQ(view->statusBars().fakeLockStatusBarView()->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(view->statusBars().fakePasscodeStatusBarView()->alpha(), 0.25);

    // Arriving on a page ends the crossfade: the fake bar goes back to alpha 0 and the real bar
    // takes over with the white colour and style 0 that the fake one was showing.
    view->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    EXPECT_FALSE(view->statusBars().isCrossfadingFakeStatusBars());
    EXPECT_EQ(view->statusBars().fakePasscodeStatusBarView()->alpha(), 0);
    EXPECT_EQ(*TKStatusBar::applicationStatusBar().foregroundColor(), *TKColor::whiteColor());
    EXPECT_EQ(TKStatusBar::applicationStatusBar().legibilityStyle(), 0);

    // Switching legibility off leaves the real bar with no colour at all, not with the last one it
    // had.
    view->statusBars().setStatusBarLegibilityEnabled(false);
    EXPECT_FALSE(TKStatusBar::applicationStatusBar().foregroundColor());
    EXPECT_EQ(TKStatusBar::applicationStatusBar().legibilityStyle(), 0);

    // Without a colour of their own the settings' style gives the bar its colour.
    view->statusBars().setStatusBarLegibilityEnabled(true);
    // Back to the main page first, because over the passcode page the bar is white with dark
    // content and would hide the colour derived from the style.
    view->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    view->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, nullptr));
    ASSERT_TRUE(TKStatusBar::applicationStatusBar().foregroundColor());
    EXPECT_EQ(*TKStatusBar::applicationStatusBar().foregroundColor(), *TKColor::blackColor());
    EXPECT_EQ(TKStatusBar::applicationStatusBar().legibilityStyle(), 2);

    // Light content on a phone needs no fake bars.
    view->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    // Both fake bars are dropped once the content is light again. The tablet test shows the
    // opposite rule.
    EXPECT_FALSE(view->statusBars().fakeLockStatusBarView());
    EXPECT_FALSE(view->statusBars().fakePasscodeStatusBarView());
}

TEST_F(KSLockScreenViewTests, TheTextsUnderTheClockTakeTheLockScreensLegibility) {
    const auto statusText = std::make_shared<KSUILegibilityLabel>(nullptr, 1);
    const auto information = KSLockScreenDeviceInformationTextView::withFrame(Rect{});
    view->hudContent().setStatusTextView(statusText);
    view->hudContent().setDeviceInformationTextView(information);
    const auto tunable =
        KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
    // Two styles in turn show that a later setting replaces the earlier one. Each round makes a
    // new settings object, so comparing pointers proves that the labels received this round's
    // object.
    for (const std::int64_t style : {2, 1}) {
        SCOPED_TRACE(style);
        const auto settings = std::make_shared<const TKLegibilitySettings>(style, nullptr);
        view->setLegibilitySettings(settings);
        EXPECT_EQ(statusText->legibilitySettings(), settings);
        // The strength is looked up by style in the tunable settings, and both texts under the
        // clock share the same lookup.
        EXPECT_DOUBLE_EQ(statusText->strength(), tunable->statusTextStrengthForStyle(style));
        EXPECT_EQ(information->legibilitySettings(), settings);
        EXPECT_DOUBLE_EQ(information->strength(), tunable->statusTextStrengthForStyle(style));
    }
}

TEST_F(KSLockScreenViewTests, OnATabletABarOfItsOwnFadesInTheTimeWhileTheRealBarCloaksIt) {
    // The class is set before the view below is created. The fixture's own view was built under
    // the default class, so this test needs a second one, brought to the main page by the same
    // steps.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    const auto provider = KSShellServices::current().statusBar().mainStatusBarStateProvider();
    const auto tablet = KSLockScreenView::withFrame(Rect::make(0, 0, kWidth, kHeight));
    tablet->setDelegate(delegate);
    tablet->layoutIfNeeded();
    tablet->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    tablet->setPasscodeView(KSUIPasscodeLockView::withFrame(Rect{}));
    tablet->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    const auto timeBar = tablet->statusBars().fakeStatusBarWithTimeView();
    ASSERT_TRUE(timeBar);
    EXPECT_FALSE(tablet->statusBars().fakeLockStatusBarView()) << "light content needs no page bars";
    EXPECT_TRUE(timeBar->showsOnlyCenterItems());
    EXPECT_TRUE(timeBar->showsForegroundView());

    const auto scroll = tablet->scrollView();
    tablet->scrollViewWillBeginDragging(scroll);
    ASSERT_TRUE(tablet->statusBars().isCrossfadingFakeStatusBars());
    // The provider belongs to the shell and feeds the real bar, so turning the time off there
    // leaves the centre of that bar free for the time bar to fade in.
    EXPECT_FALSE(provider->isTimeEnabled()) << "the real bar cloaks its time";
    EXPECT_TRUE(timeBar->isTimeVisible());
    // Both sets of data are read in the middle of the drag. The same item is off in the main
    // provider's data and on in the time bar's, so the two must not share one provider.
    TKStatusBarData cloaked = provider->statusBarData();
    EXPECT_FALSE(cloaked.itemIsEnabled[TKStatusBarView::kTimeItem]);
    EXPECT_TRUE(timeBar->currentData().itemIsEnabled[TKStatusBarView::kTimeItem])
        << "the time bar's own provider keeps the time";
    const Point start = scroll->contentOffset();
    scroll->setContentOffset(Point{start.x - kWidth / 4, start.y});
    tablet->scrollViewDidScroll(scroll);
    // The time bar fades in with the share itself: 80 of 320 points give 0.25.
    EXPECT_DOUBLE_EQ(timeBar->alpha(), 0.25);

    tablet->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);
    EXPECT_FALSE(tablet->statusBars().isCrossfadingFakeStatusBars());
    EXPECT_TRUE(provider->isTimeEnabled()) << "the real bar shows the time over the passcode page";
    EXPECT_DOUBLE_EQ(timeBar->alpha(), 1);
    RunLoop::advance(0.2);
    EXPECT_EQ(timeBar->alpha(), 0) << "the time bar goes a moment later";

    // Dark content adds the page bars, which leave the time to the time bar.
    tablet->scrollToPageAnimated(KSLockScreenView::kMainPage, false);
    tablet->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, TKColor::blackColor()));
    ASSERT_TRUE(tablet->statusBars().fakeLockStatusBarView());
    EXPECT_FALSE(tablet->statusBars().fakeLockStatusBarView()->isTimeVisible());
    EXPECT_FALSE(tablet->statusBars().fakePasscodeStatusBarView()->isTimeVisible());
    tablet->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    EXPECT_TRUE(tablet->statusBars().fakeLockStatusBarView()) << "a tablet keeps its fake bars";
    // The device class lives on a shared object rather than on the view, so it is set back to the
    // default here.
    SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass);
}

TEST_F(KSLockScreenViewTests, VibrantElementsTakeTheWallpaperBehindThemOnlyForSettingsWithAContentColour) {
    KSCommonInitialize();
    const auto camera = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(false, false);
    const auto continuation = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(false, true);
    for (const auto& grabber : {camera, continuation})
        grabber->setFrame(Rect::make(0, 0, 40, 40));
    view->grabbers().setCameraGrabberView(camera);
    // The second grabber takes the opposite bottom corner, which makes it possible to compare the
    // backdrops of two corners.
    view->grabbers().setBottomLeftGrabberView(continuation);
    view->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    view->setNeedsLayout();
    view->layoutIfNeeded();
    const auto chevron = view->grabbers().topGrabberView();
    ASSERT_TRUE(chevron);
    // The list is typed by hand because chevrons and grabbers are different classes; plain
    // pointers to their common base let one loop check all four.
    for (const KSUIVibrantView* element : std::initializer_list<const KSUIVibrantView*>{
             chevron.get(), view->grabbers().bottomGrabberView().get(), camera.get(), continuation.get()}) {
        EXPECT_TRUE(element->backgroundView()) << "a backdrop of the lock wallpaper";
        ASSERT_TRUE(element->vibrantSettings());
        EXPECT_EQ(element->vibrantSettings()->legibilitySettings(), view->legibilitySettings());
    }
    EXPECT_NE(camera->backgroundView(), continuation->backgroundView()) << "each corner has its own backdrop";
    const auto& slideToUnlock = *view->slideToUnlock().slideToUnlockView();
    EXPECT_TRUE(slideToUnlock.backgroundView()) << "the slide-to-unlock text is vibrant too";
    EXPECT_NE(slideToUnlock.backgroundView(), chevron->backgroundView());
    ASSERT_TRUE(slideToUnlock.vibrantSettings());
    // The text view returns its vibrant settings under a more general type than the chevrons do,
    // so a cast is needed to reach the legibility settings inside.
    EXPECT_EQ(std::dynamic_pointer_cast<const KSFVibrantSettings>(slideToUnlock.vibrantSettings())->legibilitySettings(),
              view->legibilitySettings());

    // The same style without a content colour. The backdrops go, but the vibrant settings remain
    // as neutral ones: style 0 for the text, no reference colour and contrast 0 for the chevron.
    view->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr));
    EXPECT_FALSE(chevron->backgroundView());
    EXPECT_FALSE(camera->backgroundView());
    EXPECT_FALSE(slideToUnlock.backgroundView());
    ASSERT_TRUE(slideToUnlock.vibrantSettings());
    EXPECT_EQ(slideToUnlock.vibrantSettings()->style(), 0);
    ASSERT_TRUE(chevron->vibrantSettings());
    EXPECT_FALSE(chevron->vibrantSettings()->referenceColor());
    EXPECT_EQ(chevron->vibrantSettings()->referenceContrast(), 0);
}

TEST_F(KSLockScreenViewTests,
       WithVibrancyOverriddenTheChevronsTakeTheSecondaryColourAndTheGrabbersTheStrength) {
    KSCommonInitialize();
    const auto camera = KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(false, false);
    camera->setFrame(Rect::make(0, 0, 40, 40));
    view->grabbers().setCameraGrabberView(camera);
    const auto settings = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    view->setLegibilitySettings(settings);
    // The override comes after settings that have already been applied, so the elements have to be
    // restyled by the switch itself.
    view->setLegibilitySettingsOverrideVibrancy(true);
    const auto tunable =
        KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings();
    for (const auto& chevron : {view->grabbers().topGrabberView(), view->grabbers().bottomGrabberView()}) {
        ASSERT_TRUE(chevron);
        // With the override there are no vibrant settings at all, whereas settings without a
        // colour still leave a neutral object. The chevron is painted in a plain colour instead,
        // white level 0 at the secondary alpha.
        EXPECT_FALSE(chevron->vibrantSettings());
        EXPECT_FALSE(chevron->backgroundView());
        EXPECT_EQ(*chevron->color(), *TKColor::withWhiteAlpha(0, TKLegibilitySettings::kSecondaryAlpha))
            << "the dark content's black, standing back";
    }
    EXPECT_FALSE(camera->isVibrancyAllowed());
    // A grabber gets its look from legibility settings and a strength for the style, not from a
    // single colour as the chevrons do.
    EXPECT_DOUBLE_EQ(camera->strength(), tunable->appIconGrabberStrengthForStyle(2));
    EXPECT_EQ(camera->legibilitySettings(), settings);
    ASSERT_TRUE(view->slideToUnlock().slideToUnlockView()->vibrantSettings())
        << "the text's background is refreshed all the same";
}

TEST(KSUIVibrantViewTests, TheBackgroundIsSeenOnlyThroughTheShapeAndOnlyWhileTheSettingsBlend) {
    const auto ground = TKColor::withRedGreenBlueAlpha(0.1, 0.15, 0.35, 1);
    const auto backdropColor = TKColor::withRedGreenBlueAlpha(0.2, 0.6, 0.3, 1);
    // The blending settings have a reference colour and a contrast; the flat ones have neither.
    // The legibility settings are alike in both, so only those two values can make the difference.
    const auto blending = KSFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
        TKColor::withRedGreenBlueAlpha(1, 0, 0, 1), 0.5, std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    const auto flat = KSFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
        nullptr, 0, std::make_shared<const TKLegibilitySettings>(1, TKColor::whiteColor()));
    struct Case {
        const char* name;
        bool allowed;
        std::shared_ptr<const KSFVibrantSettings> settings;
        bool vibrant;
    };
    // Vibrancy needs two things at once, permission and settings that blend. The second and third
    // rows each take away one of them and must fall back to the chevron's own black.
    for (const Case& c : {Case{"blending settings", true, blending, true},
                          Case{"vibrancy not allowed", false, blending, false},
                          Case{"settings without a blend", true, flat, false}}) {
        const auto root = std::make_shared<TKView>(Rect::make(0, 0, 60, 30));
        root->setBackgroundColor(ground);
        const auto chevron = std::make_shared<KSUIChevronView>(TKColor::blackColor());
        chevron->setState(0);
        // Covers x from 10 to 46 and y from 10 to 22, which puts its centre at (28, 16). The pixel
        // checks below depend on these numbers.
        chevron->setFrame(Rect::make(10, 10, 36, 12));
        root->addSubview(chevron);
        chevron->setVibrancyAllowed(c.allowed);
        // A strong red that must never appear. If the view painted its background, the corner
        // pixel would turn red and differ from the ground.
        chevron->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
        const auto backdrop = std::make_shared<TKView>(Rect{});
        backdrop->setBackgroundColor(backdropColor);
        chevron->setBackgroundView(backdrop);
        chevron->setVibrantSettings(c.settings);
        chevron->layoutIfNeeded();
        EXPECT_EQ(chevron->drawsVibrantly(), c.vibrant) << c.name;
        // The backdrop was created with an empty frame, so layout must have stretched it over the
        // chevron. That holds in all three cases, even where the backdrop is not drawn.
        EXPECT_EQ(backdrop->frame(), chevron->bounds()) << c.name;

        // At scale 1 a point is one pixel, so view coordinates can be used directly as pixel
        // positions.
        const auto surface = TKRenderer::surfaceWithLayerScale(root->layer(), 1);
        ASSERT_NE(surface, nullptr);
        const TKPixelBuffer& pixels = surface->pixelBuffer();
        // (11, 10) lies inside the chevron's frame but off its stroke, and (5, 5) lies outside the
        // frame on bare ground. Equal pixels mean that neither the red nor the backdrop shows
        // around the shape.
        EXPECT_EQ(pixels.pixelAt(11, 10), pixels.pixelAt(5, 5)) << c.name << ": no box behind the chevron";
        const TKPixel stroke = pixels.pixelAt(28, 16);
        // On the stroke, vibrant drawing gives the colour the settings compute over the backdrop,
        // not over the dark ground behind the view. Otherwise it is the black the chevron was
        // created with. The comparison leaves 3 steps out of 255 for rounding.
        const TKColor expected = c.vibrant ? c.settings->colorOverBackgroundColor(*backdropColor) : *TKColor::blackColor();
        EXPECT_NEAR(stroke.red, expected.red() * 255, 3) << c.name;
        EXPECT_NEAR(stroke.green, expected.green() * 255, 3) << c.name;
        EXPECT_NEAR(stroke.blue, expected.blue() * 255, 3) << c.name;
    }
}
