/*
 * Checks how the notification sheet's controller turns a finger position into a frame, when a pull
 * stops at the search field, and how the background, tint, chevron and grabber tab follow settings
 * and calls. The base fixture loads a controller's view, and the geometry fixture adds a delegate
 * that permits the partial pull-down. Positioning calls build on each other: the sheet remembers
 * where the last one left it and whether the slow stretch past the search field is used up, until
 * the transition is cleaned up and prepared anew. The device profile and accessibility settings
 * are shared, so tests that change them set them back at the end.
 */
#include "notifications/KSNotificationCenterViewController.h"

#include "notifications/KSNotificationCenterViewControllerTestApi.h"
#include "notifications/KSNotificationSeparatorView.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "sillwork/SWFloat.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own controller.
// Asking for the view in SetUp loads it before a test reads any subview.
class KSNotificationCenterViewControllerTests : public testing::Test {
protected:
    void SetUp() override { controller->view(); }
    // Runs a whole appearance, or disappearance, of the sheet.
    void appear(bool appearing) {
        controller->beginAppearanceTransitionAnimated(appearing, false);
        controller->endAppearanceTransition();
    }
    // The container's views below its content, bottom first.
    std::vector<std::shared_ptr<TKView>> backgroundViews() const {
        std::vector<std::shared_ptr<TKView>> views;
        // Going through the subviews in order keeps their stacking, so comparing the result with
        // an expected list checks the order as well as the presence. A null tint view matches
        // nothing and is simply left out.
        for (const auto& view : controller->containerView()->subviews()) {
            if (view == controller->backgroundView() || view == controller->tintView()) {
                views.push_back(view);
            }
        }
        return views;
    }

    std::shared_ptr<KSNotificationCenterViewController> controller =
        std::make_shared<KSNotificationCenterViewController>();
};

class KSNotificationCenterGeometryTests : public KSNotificationCenterViewControllerTests {
protected:
    double height() const { return controller->view()->bounds().size.height; }
    // This moves the sheet and is not a mere query: the position it leaves behind is the starting
    // point for the next call and for the velocity questions.
    double bottomFor(double y) { return controller->positionContentForTouchAtLocation({0, y}).maxY(); }
    // The delegate has to be in place before the transition is prepared, as the permission is then
    // read for that transition. A failed assertion here leaves only this helper, and the calling
    // test goes on.
    void allowPartialPulldown() {
        controller->setDelegate(delegate);
        controller->prepareForTransition();
        ASSERT_TRUE(controller->allowPartialPulldownForCurrentTransition());
    }
    // The finger position at which the sheet has come down far enough to show its search field.
    // With a height of 667 and an offset of 500, say, that is 167.
    double reveal() const {
        return height() -
               KSNotificationCenterViewControllerTestApi::initialStatusBarSearchFieldOffset(*controller);
    }

    std::shared_ptr<KSNotificationsTestPartialPulldownDelegate> delegate =
        std::make_shared<KSNotificationsTestPartialPulldownDelegate>();
};

} // namespace

TEST_F(KSNotificationCenterGeometryTests, TheSheetsBottomEdgeFollowsTheFingerWithinTheScreen) {
    struct Case {
        double finger;
        double bottom;
    };
    // The finger is clamped to the screen and rounded to whole pixels: -10 gives 0, and height() +
    // 50 gives height(). At two pixels per point, 300.3 is 600.6 pixels, which rounds to 601 and
    // so to 300.5.
    for (const Case& c : std::vector<Case>{{-10, 0}, {0, 0}, {300, 300}, {300.3, 300.5}, {height() + 50, height()}}) {
        SCOPED_TRACE(c.finger);
        const Rect frame = controller->positionContentForTouchAtLocation({0, c.finger});
        EXPECT_DOUBLE_EQ(frame.maxY(), c.bottom);
        EXPECT_EQ(frame, controller->contentFrame());
        // The sheet is moved and never resized, so even a barely pulled sheet keeps the full
        // height, with the rest of it above the screen.
        EXPECT_EQ(frame.size.height, height());
    }
    EXPECT_TRUE(controller->viewHitTestsAsOpaque());
    EXPECT_EQ(controller->minimumTranslationToEndGestureWithReveal(), 64) << "no partial pull-down";
    EXPECT_FALSE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, 0}));
    EXPECT_FALSE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, 400}, {0, 100}));
    // Negative velocity points upward. At 4.9 upward the sheet still ends presented, while exactly
    // 5 is already enough to refuse it.
    EXPECT_TRUE(controller->shouldEndGestureWithPresentationWithVelocity({0, -4.9}));
    EXPECT_FALSE(controller->shouldEndGestureWithPresentationWithVelocity({0, -5}));
}

TEST_F(KSNotificationCenterGeometryTests, WithTheGrabberLockedOnlyTheTabComesDown) {
    controller->setGrabberViewEnabled(true);
    // The tab's top stays 36 points above the finger until it stops at -6: 0 gives -36, 15 gives
    // -21, and 100 would give 64 but is held at -6.
    for (const auto& [finger, top] : std::vector<std::pair<double, double>>{{0, -36}, {15, -21}, {100, -6}}) {
        SCOPED_TRACE(finger);
        const Rect tab = controller->positionContentForTouchAtLocation({0, finger});
        EXPECT_EQ(tab.origin.y, top);
        EXPECT_EQ(tab, controller->contentFrame());
    }
    // The locked tab hangs from the root view and not from the sheet's container, which is how it
    // can come down while the sheet stays above the screen.
    EXPECT_EQ(controller->grabberContentView()->superview(), controller->view());
    EXPECT_DOUBLE_EQ(KSNotificationCenterViewControllerTestApi::containerFrame(*controller).maxY(), 0)
        << "the sheet stays up";
    EXPECT_FALSE(controller->viewHitTestsAsOpaque());
}

TEST_F(KSNotificationCenterGeometryTests, PastTheSearchFieldTheSheetHoldsBackThenCatchesUpWithTheFinger) {
    allowPartialPulldown();
    const double r = reveal();
    const double s =
        KSNotificationCenterViewControllerTestApi::speedupOffsetForNotificationPulldown(*controller);
    // The slow stretch is 80 points of finger travel, from the reveal r to the speed-up point s.
    EXPECT_DOUBLE_EQ(s, r + 80);
    EXPECT_DOUBLE_EQ(controller->minimumTranslationToEndGestureWithReveal(), r);
    const double scale = TKScreen::mainScreen()->scale();
    EXPECT_DOUBLE_EQ(bottomFor(r), SWFloatRoundForScale(r, scale));
    // Within the stretch the sheet moves at a fifth of the finger's pace: 80 points of travel add
    // only 16, so the edge is near r + 16 while the finger is at r + 80. The tolerance of one
    // pixel allows for rounding.
    EXPECT_NEAR(bottomFor(s), r + 0.2 * (s - r), 1 / scale) << "the rubber band";
    // Once past s the edge belongs at the finger again. It has to go from about r + 16 to r + 83,
    // a gap of some 67 points, which is why an animation closes it.
    EXPECT_DOUBLE_EQ(bottomFor(s + 3), SWFloatRoundForScale(s + 3, scale)) << "caught up";
    EXPECT_TRUE(controller->containerView()->layer()->animationForKey("position")) << "with an animation";
    // Going back into the stretch no longer slows the sheet: the edge is at r + 10, where the slow
    // pace would have put it at r + 2.
    EXPECT_DOUBLE_EQ(bottomFor(r + 10), SWFloatRoundForScale(r + 10, scale)) << "the band is spent";

    // Cleaning up and preparing again makes the stretch available once more, so the next part
    // starts like a new pull.
    controller->cleanUpAfterTransition();
    allowPartialPulldown();
    bottomFor(r - 10);
    // The animation from the first pull may still be on the layer. It is removed so that finding
    // none below says something about this jump alone.
    controller->containerView()->layer()->removeAllAnimations();
    // The finger goes from r - 10 straight past s, which is r + 80. The sheet never lagged inside
    // the stretch, so there is no gap to close with an animation.
    EXPECT_DOUBLE_EQ(bottomFor(r + 101), SWFloatRoundForScale(r + 101, scale)) << "a jump past the band";
    EXPECT_FALSE(controller->containerView()->layer()->animationForKey("position"));
}

TEST_F(KSNotificationCenterGeometryTests, APullStopsAtTheSearchFieldOnlyWhenSlowAndShort) {
    allowPartialPulldown();
    const double s =
        KSNotificationCenterViewControllerTestApi::speedupOffsetForNotificationPulldown(*controller);
    // This finger position is r + 60, inside the slow stretch, where a pull may stop at the search
    // field.
    bottomFor(s - 20);
    // The limit lies between 799 and 801 and applies to the speed in both directions, as -801 is
    // refused too.
    EXPECT_TRUE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, 799}));
    EXPECT_FALSE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, 801}));
    EXPECT_FALSE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, -801}));
    // Here the distance alone decides, since even a finger at rest is refused.
    bottomFor(s + 150);
    EXPECT_FALSE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, 0})) << "beyond the band";
    controller->setGrabberViewEnabled(true);
    bottomFor(s - 20);
    EXPECT_FALSE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, 0})) << "the grabber is locked";
}

TEST_F(KSNotificationCenterGeometryTests, AHapticTickMarksAPullDownAcrossTheSearchFieldsReveal) {
    allowPartialPulldown();
    const double r = reveal();
    bottomFor(r - 10);
    // Each question concerns a move from where bottomFor last left the sheet to the new touch.
    // From r - 10 to r + 5 at 100 the pull crosses the reveal downward and ticks. The other cases
    // change the end point, the direction or the speed, and each is refused.
    EXPECT_TRUE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, r + 5}, {0, 100}));
    EXPECT_FALSE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, r + 6}, {0, 100})) << "too close";
    bottomFor(r + 20);
    EXPECT_FALSE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, r - 10}, {0, -100})) << "upward";
    bottomFor(r - 10);
    EXPECT_FALSE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, r + 5}, {0, 900})) << "a fling";
}

TEST(KSNotificationSeparatorViewTests, TheHairlineKeepsItsPixelHeightAndFollowsTheContrastSetting) {
    const auto separator = KSNotificationSeparatorView::separatorWithScreenScaleMode(2, 2);
    // One pixel at a scale of 2 is 0.5 points. The setters below keep the given origin and width
    // but replace the height, so 10 and 4 both end up as 0.5.
    EXPECT_DOUBLE_EQ(separator->frame().size.height, 0.5);
    separator->setFrame({{0, 10}, {320, 10}});
    EXPECT_EQ(separator->frame(), (Rect{{0, 10}, {320, 0.5}}));
    separator->setBounds({{0, 0}, {100, 4}});
    EXPECT_DOUBLE_EQ(separator->bounds().size.height, 0.5);

    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    // The setting is shared, so it is switched off explicitly before the ordinary look is checked.
    accessibility->setEnhanceBackgroundContrastEnabled(false);
    separator->updateForCurrentState();
    const std::int64_t mode = KSNotificationSeparatorView::separatorViewModeForCurrentState();
    ASSERT_NE(mode, 2) << "the mode given at creation is not kept";
    // The expected look depends on the mode the current state yields: mode 1 is opaque and blended
    // with plus lighter, and any other is 15 percent opaque without a filter.
    EXPECT_NEAR(separator->backgroundColor()->alpha(), mode == 1 ? 1.0 : 0.15, 1e-6);
    EXPECT_EQ(separator->layer()->compositingFilter(), mode == 1 ? TKCompositingFilterPlusLighter : std::string());

    // Higher contrast overrides the mode: the line becomes fully opaque and loses its blending
    // filter.
    accessibility->setEnhanceBackgroundContrastEnabled(true);
    separator->updateForCurrentState();
    EXPECT_EQ(separator->backgroundColor()->alpha(), 1);
    EXPECT_EQ(separator->backgroundColor()->red(), 1);
    EXPECT_TRUE(separator->layer()->compositingFilter().empty());
    accessibility->setEnhanceBackgroundContrastEnabled(false);
}

TEST_F(KSNotificationCenterViewControllerTests, TheBackgroundIsRebuiltAtTheNextAppearanceAfterItsBlurChanges) {
    ASSERT_TRUE(std::dynamic_pointer_cast<TKBackdropView>(controller->backgroundView())) << "blurred at first";
    ASSERT_TRUE(controller->tintView());
    EXPECT_EQ(backgroundViews(), (std::vector<std::shared_ptr<TKView>>{controller->backgroundView(), controller->tintView()}));
    EXPECT_EQ(controller->containerView()->subviews().front(), controller->backgroundView());
    EXPECT_NEAR(controller->tintView()->backgroundColor()->alpha(), 0.35, 1e-6);

    const auto blurred = controller->backgroundView();
    // Setting the value already in force must not mark the background for rebuilding, so the same
    // view object survives the appearance that follows.
    controller->setBlursBackground(true);
    appear(true);
    EXPECT_EQ(controller->backgroundView(), blurred) << "the same value changes nothing";

    controller->setBlursBackground(false);
    EXPECT_EQ(controller->backgroundView(), blurred) << "not before the next appearance";
    // The sheet is already showing at this point, so it has to disappear first for there to be a
    // next appearance that picks up the change.
    appear(false);
    appear(true);
    EXPECT_FALSE(std::dynamic_pointer_cast<TKBackdropView>(controller->backgroundView()));
    EXPECT_FALSE(controller->tintView()) << "no tint without blur";
    EXPECT_EQ(backgroundViews(), (std::vector<std::shared_ptr<TKView>>{controller->backgroundView()}));

    // Unlike the blur, this switch takes effect at once, without another appearance. Blur is still
    // off, so turning it on again brings back one view and no tint.
    controller->setShowsBackground(false);
    EXPECT_TRUE(backgroundViews().empty());
    controller->setShowsBackground(true);
    EXPECT_EQ(backgroundViews().size(), 1u);
}

// A plain test without the fixture, because the fixture makes its controller up front, whereas
// here each controller must be made after its profile and contrast are set.
TEST(KSNotificationCenterViewControllerOverlayTests, TheChevronAndTheTintBlendWithWhatLiesBehindThemByGraphicsQuality) {
    struct Case {
        std::int64_t quality;
        bool enhancedContrast;
        std::int64_t chevronBlend;
    };
    const auto device = SimulatedDevice::sharedInstance();
    // Copied by value, so it stays intact while the loop replaces the device's profile. Each case
    // starts from this copy and changes only the graphics quality.
    const auto saved = *device->profile();
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    for (const Case& c :
         {Case{100, false, TKBackdropOverlayPlusLighter}, Case{100, true, TKBackdropOverlayNone},
          Case{10, false, TKBackdropOverlayPlusDarker}, Case{50, false, TKBackdropOverlayNone}}) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << ", contrast " << c.enhancedContrast);
        DeviceProfile profile = saved;
        profile.capabilities.set("graphics-quality", Value(c.quality));
        device->setProfile(std::move(profile));
        accessibility->setEnhanceBackgroundContrastEnabled(c.enhancedContrast);
        const auto controller = std::make_shared<KSNotificationCenterViewController>();
        controller->view();
        const auto chevron = controller->grabberView();
        EXPECT_EQ(chevron->_backdropOverlayBlendMode(), c.chevronBlend);
        EXPECT_EQ(chevron->state(), 0);
        ASSERT_TRUE(controller->tintView());
        EXPECT_EQ(controller->tintView()->_backdropOverlayBlendMode(), TKBackdropOverlaySourceOver);
        EXPECT_FALSE(controller->containerView()->layer()->allowsGroupBlending());
        // Above the lowest quality the blur is one group with the banners'.
        ASSERT_TRUE(controller->backdropView());
        EXPECT_EQ(controller->backdropView()->groupName(),
                  c.quality > 10 ? KSNotificationCenterViewController::kBackdropGroupName : "");

        // The tab shown alone lights its chevron, when it blends.
        controller->setGrabberViewEnabled(true);
        // Comparing with 0 relies on the constant for no blending being zero. The first and third
        // cases therefore expect 0.75, while the other two stay at 0.52, the value all of them
        // return to once the grabber is switched off.
        EXPECT_DOUBLE_EQ(chevron->color()->white(), c.chevronBlend != 0 ? 0.75 : 0.52);
        controller->setGrabberViewEnabled(false);
        EXPECT_DOUBLE_EQ(chevron->color()->white(), 0.52);
    }
    accessibility->setEnhanceBackgroundContrastEnabled(false);
    device->setProfile(saved);
}

TEST_F(KSNotificationCenterViewControllerTests, AnEnabledGrabberIsLockedUntilTheLockIsDisabled) {
    // The frame reported as the content's is that of whatever a pull moves: the sheet's container
    // at first, and the tab once the grabber is locked.
    EXPECT_EQ(controller->contentFrame(), controller->containerView()->frame());
    controller->setGrabberViewEnabled(true);
    EXPECT_TRUE(controller->isGrabberLocked());
    EXPECT_EQ(controller->contentFrame(), controller->grabberContentView()->frame()) << "a pull moves only the tab";
    // Releasing the lock leaves the grabber enabled. The release lasts only until the grabber is
    // switched off and on again, which locks it anew.
    controller->disableGrabberLock();
    EXPECT_TRUE(controller->isGrabberViewEnabled());
    EXPECT_FALSE(controller->isGrabberLocked());
    controller->setGrabberViewEnabled(false);
    controller->setGrabberViewEnabled(true);
    EXPECT_TRUE(controller->isGrabberLocked()) << "enabling again engages the lock again";
    controller->setGrabberViewEnabled(false);
    EXPECT_FALSE(controller->isGrabberViewEnabled());
    EXPECT_FALSE(controller->isGrabberLocked());
}

TEST_F(KSNotificationCenterViewControllerTests, NewClippingInsetsKeepTheSheetInPlaceOnScreen) {
    const auto root = controller->view();
    // The container's frame is relative to its superview, which the insets may move. Converting
    // its bounds to the root view gives a place that can be compared before and after.
    const auto sheetOnScreen = [&] {
        return controller->containerView()->convertRectToView(controller->containerView()->bounds(), root);
    };
    const Rect before = sheetOnScreen();
    controller->setClippingInsets({40, 0, 10, 0});
    const EdgeInsets insets = controller->clippingInsets();
    EXPECT_EQ(insets.top, 40);
    EXPECT_EQ(insets.bottom, 10);
    EXPECT_EQ(sheetOnScreen(), before);
    // Repeating the same insets must not apply the compensation twice, or the sheet would drift by
    // another 40 points.
    controller->setClippingInsets({40, 0, 10, 0});
    EXPECT_EQ(sheetOnScreen(), before);
}

TEST_F(KSNotificationCenterViewControllerTests, AppearingAndDisappearingAreAnnouncedAlsoWithoutACoverController) {
    std::vector<std::string> posted;
    std::vector<std::shared_ptr<Object>> tokens;
    for (const char* name : {"KSNotificationCenterWillAppearNotification", "KSNotificationCenterDidDisappearNotification"}) {
        // The observers capture the local vector by reference, so they have to be removed before
        // the test returns. The tokens are collected for that purpose.
        tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [&posted](const Notification& n) { posted.push_back(n.name()); }));
    }
    appear(true);
    appear(false);
    // Comparing the whole list checks the order too, and that one appearance and one disappearance
    // post one notification each.
    EXPECT_EQ(posted, (std::vector<std::string>{"KSNotificationCenterWillAppearNotification",
                                                "KSNotificationCenterDidDisappearNotification"}));
    for (const auto& token : tokens) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
}

TEST_F(KSNotificationCenterGeometryTests,
       ALentChevronEnablesTheGrabberAndTheTabWaitsOverItUntilTheSheetsEdgeComes) {
    // The lock screen's chevron, 40 points down its own window.
    const auto lender = std::make_shared<TKWindow>(TKScreen::mainScreen()->bounds());
    const auto chevron = std::make_shared<KSUIChevronView>(TKColor::whiteColor());
    // Only the y of 40 matters for the tab's place. The x of 100 is not matched, since the tab is
    // centred in the sheet's view.
    chevron->setFrame({{100, 40}, chevron->sizeThatFits({})});
    chevron->setState(1);
    lender->addSubview(chevron);
    controller->registerSharedGrabberViewWithHideBlock(chevron, nullptr);
    EXPECT_TRUE(controller->isGrabberViewEnabled());
    // Registering a lent chevron enables the grabber without the lock, whereas
    // setGrabberViewEnabled(true) on a disabled grabber engages it.
    EXPECT_FALSE(controller->isGrabberLocked()) << "a pull brings the sheet";
    EXPECT_EQ(controller->grabberView()->state(), 1) << "the own chevron takes the lent one's state";
    EXPECT_TRUE(controller->grabberBackgroundView()->isHidden()) << "not the look of a tab alone";

    const Rect tab =
        KSNotificationCenterViewControllerTestApi::grabberContentViewFrameForRegisteredGrabber(*controller);
    // The own chevron sits some way down inside the tab, so the tab's top plus that inset must
    // equal the lent chevron's 40.
    EXPECT_EQ(tab.minY() + controller->grabberView()->frame().minY(), 40)
        << "the own chevron over the lent one";
    EXPECT_EQ(tab.midX(), controller->view()->bounds().midX()) << "centred, on whole points";
    // Converted to the root view's coordinates through whichever superview the tab has at the
    // time, so the waiting and the hanging position can be compared directly.
    const auto tabOnScreen = [&] {
        const auto view = controller->grabberContentView();
        return view->superview()->convertRectToView(view->frame(), controller->view());
    };
    // The sheet's edge is still 20 points above the tab's bottom, so the tab keeps its place. With
    // the edge 10 points below that bottom, the tab moves down by 10 along with it.
    controller->positionContentForTouchAtLocation({0, tab.maxY() - 20});
    EXPECT_EQ(tabOnScreen(), tab) << "it waits while the sheet's edge is above it";
    controller->positionContentForTouchAtLocation({0, tab.maxY() + 10});
    EXPECT_EQ(tabOnScreen().maxY(), tab.maxY() + 10) << "then it hangs at the edge";

    // A new width moves the lent chevron's place: it is found again.
    const Rect bounds = controller->view()->bounds();
    controller->view()->setFrame({bounds.origin, {bounds.size.width + 100, bounds.size.height}});
    // The resize takes the tab out of the view tree, and its place is worked out again from the
    // new width. A view growing from 320 to 420, say, would move the middle from 160 to 210.
    EXPECT_FALSE(controller->grabberContentView()->superview());
    EXPECT_EQ(
        KSNotificationCenterViewControllerTestApi::grabberContentViewFrameForRegisteredGrabber(*controller)
            .midX(),
        (bounds.size.width + 100) / 2);

    // Unregistering hands back the lent chevron, forgets it and disables the grabber that the
    // registration had enabled.
    EXPECT_EQ(controller->unregisterSharedGrabberView(), chevron);
    EXPECT_FALSE(controller->isGrabberViewEnabled());
    EXPECT_FALSE(controller->registeredGrabberView());
    controller->setGrabberViewEnabled(true);
    EXPECT_FALSE(controller->grabberBackgroundView()->isHidden()) << "alone, the tab has its own background";
}

TEST_F(KSNotificationCenterViewControllerTests,
       AContrastChangeGivesTheTabANewChevronInTheOldOnesPlaceAndState) {
    const auto old = controller->grabberView();
    // A new chevron starts in state 0, so -1 shows that the state was really carried over.
    old->setState(-1);
    const Rect frame = old->frame();
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    // The chevron is exchanged as soon as the setting changes, without an appearance or an update
    // call. The local pointer keeps the old one alive, so it can still be asked for its superview.
    accessibility->setEnhanceBackgroundContrastEnabled(true);
    const auto chevron = controller->grabberView();
    EXPECT_NE(chevron, old);
    EXPECT_FALSE(old->superview());
    EXPECT_EQ(chevron->superview(), controller->grabberContentView());
    EXPECT_EQ(chevron->state(), -1);
    EXPECT_EQ(chevron->frame(), frame);
    accessibility->setEnhanceBackgroundContrastEnabled(false);
}
