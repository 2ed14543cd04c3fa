#include "notifications/KSNotificationCenterViewController.h"

#include "notifications/KSNotificationSeparatorView.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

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

// A controller that lets the pull stop at the search field.
class PartialPulldownDelegate final : public KSNotificationCenterViewControllerDelegate {
public:
    bool shouldClipContentView() const override { return true; }
    bool shouldAllowPartialPulldownForCurrentTransition() const override { return true; }
    bool shouldPinViewsForPartialPulldown() const override { return false; }
    void dismissPartialPulldownQuesaAnimatedCompletion(bool, std::function<void()>) override {}
};

class KSNotificationCenterGeometryTests : public KSNotificationCenterViewControllerTests {
protected:
    double height() const { return controller->view()->bounds().size.height; }
    double bottomFor(double y) { return controller->positionContentForTouchAtLocation({0, y}).maxY(); }
    void allowPartialPulldown() {
        controller->setDelegate(delegate);
        controller->prepareForTransition();
        ASSERT_TRUE(controller->allowPartialPulldownForCurrentTransition());
    }
    double reveal() const { return height() - controller->_initialStatusBarSearchFieldOffset(); }

    std::shared_ptr<PartialPulldownDelegate> delegate = std::make_shared<PartialPulldownDelegate>();
};

} // namespace

TEST_F(KSNotificationCenterGeometryTests, TheSheetsBottomEdgeFollowsTheFingerWithinTheScreen) {
    struct Case {
        double finger;
        double bottom;
    };
    for (const Case& c : std::vector<Case>{{-10, 0}, {0, 0}, {300, 300}, {300.3, 300.5}, {height() + 50, height()}}) {
        SCOPED_TRACE(c.finger);
        const Rect frame = controller->positionContentForTouchAtLocation({0, c.finger});
        EXPECT_DOUBLE_EQ(frame.maxY(), c.bottom);
        EXPECT_EQ(frame, controller->contentFrame());
        EXPECT_EQ(frame.size.height, height());
    }
    EXPECT_TRUE(controller->viewHitTestsAsOpaque());
    EXPECT_EQ(controller->minimumTranslationToEndGestureWithReveal(), 64) << "no partial pull-down";
    EXPECT_FALSE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, 0}));
    EXPECT_FALSE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, 400}, {0, 100}));
    EXPECT_TRUE(controller->shouldEndGestureWithPresentationWithVelocity({0, -4.9}));
    EXPECT_FALSE(controller->shouldEndGestureWithPresentationWithVelocity({0, -5}));
}

TEST_F(KSNotificationCenterGeometryTests, WithTheGrabberLockedOnlyTheTabComesDown) {
    controller->setGrabberViewEnabled(true);
    for (const auto& [finger, top] : std::vector<std::pair<double, double>>{{0, -36}, {15, -21}, {100, -6}}) {
        SCOPED_TRACE(finger);
        const Rect tab = controller->positionContentForTouchAtLocation({0, finger});
        EXPECT_EQ(tab.origin.y, top);
        EXPECT_EQ(tab, controller->contentFrame());
    }
    EXPECT_EQ(controller->grabberContentView()->superview(), controller->view());
    EXPECT_DOUBLE_EQ(controller->_containerFrame().maxY(), 0) << "the sheet stays up";
    EXPECT_FALSE(controller->viewHitTestsAsOpaque());
}

TEST_F(KSNotificationCenterGeometryTests, PastTheSearchFieldTheSheetHoldsBackThenCatchesUpWithTheFinger) {
    allowPartialPulldown();
    const double r = reveal();
    const double s = controller->_speedupOffsetForNotificationPulldown();
    EXPECT_DOUBLE_EQ(s, r + 80);
    EXPECT_DOUBLE_EQ(controller->minimumTranslationToEndGestureWithReveal(), r);
    const double scale = TKScreen::mainScreen()->scale();
    EXPECT_DOUBLE_EQ(bottomFor(r), SWFloatRoundForScale(r, scale));
    EXPECT_NEAR(bottomFor(s), r + 0.2 * (s - r), 1 / scale) << "the rubber band";
    EXPECT_DOUBLE_EQ(bottomFor(s + 3), SWFloatRoundForScale(s + 3, scale)) << "caught up";
    EXPECT_TRUE(controller->containerView()->layer()->animationForKey("position")) << "with an animation";
    EXPECT_DOUBLE_EQ(bottomFor(r + 10), SWFloatRoundForScale(r + 10, scale)) << "the band is spent";

    controller->cleanUpAfterTransition();
    allowPartialPulldown();
    bottomFor(r - 10);
    controller->containerView()->layer()->removeAllAnimations();
    EXPECT_DOUBLE_EQ(bottomFor(r + 101), SWFloatRoundForScale(r + 101, scale)) << "a jump past the band";
    EXPECT_FALSE(controller->containerView()->layer()->animationForKey("position"));
}

TEST_F(KSNotificationCenterGeometryTests, APullStopsAtTheSearchFieldOnlyWhenSlowAndShort) {
    allowPartialPulldown();
    const double s = controller->_speedupOffsetForNotificationPulldown();
    bottomFor(s - 20);
    EXPECT_TRUE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, 799}));
    EXPECT_FALSE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, 801}));
    EXPECT_FALSE(controller->shouldPresentQuesaFromCurrentPositionWithVelocity({0, -801}));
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
    EXPECT_TRUE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, r + 5}, {0, 100}));
    EXPECT_FALSE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, r + 6}, {0, 100})) << "too close";
    bottomFor(r + 20);
    EXPECT_FALSE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, r - 10}, {0, -100})) << "upward";
    bottomFor(r - 10);
    EXPECT_FALSE(controller->shouldPlayFeedbackForNewTouchLocationVelocity({0, r + 5}, {0, 900})) << "a fling";
}

TEST(KSNotificationSeparatorViewTests, TheHairlineKeepsItsPixelHeightAndFollowsTheContrastSetting) {
    const auto separator = KSNotificationSeparatorView::separatorWithScreenScaleMode(2, 2);
    EXPECT_DOUBLE_EQ(separator->frame().size.height, 0.5);
    separator->setFrame({{0, 10}, {320, 10}});
    EXPECT_EQ(separator->frame(), (Rect{{0, 10}, {320, 0.5}}));
    separator->setBounds({{0, 0}, {100, 4}});
    EXPECT_DOUBLE_EQ(separator->bounds().size.height, 0.5);

    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    accessibility->setEnhanceBackgroundContrastEnabled(false);
    separator->updateForCurrentState();
    const std::int64_t mode = KSNotificationSeparatorView::separatorViewModeForCurrentState();
    ASSERT_NE(mode, 2) << "the mode given at creation is not kept";
    EXPECT_NEAR(separator->backgroundColor()->alpha(), mode == 1 ? 1.0 : 0.15, 1e-6);
    EXPECT_EQ(separator->layer()->compositingFilter(), mode == 1 ? TKCompositingFilterOverlay : std::string());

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
    controller->setBlursBackground(true);
    appear(true);
    EXPECT_EQ(controller->backgroundView(), blurred) << "the same value changes nothing";

    controller->setBlursBackground(false);
    EXPECT_EQ(controller->backgroundView(), blurred) << "not before the next appearance";
    appear(false);
    appear(true);
    EXPECT_FALSE(std::dynamic_pointer_cast<TKBackdropView>(controller->backgroundView()));
    EXPECT_FALSE(controller->tintView()) << "no tint without blur";
    EXPECT_EQ(backgroundViews(), (std::vector<std::shared_ptr<TKView>>{controller->backgroundView()}));

    controller->setShowsBackground(false);
    EXPECT_TRUE(backgroundViews().empty());
    controller->setShowsBackground(true);
    EXPECT_EQ(backgroundViews().size(), 1u);
}

TEST_F(KSNotificationCenterViewControllerTests, AnEnabledGrabberIsLockedUntilTheLockIsDisabled) {
    EXPECT_EQ(controller->contentFrame(), controller->containerView()->frame());
    controller->setGrabberViewEnabled(true);
    EXPECT_TRUE(controller->isGrabberLocked());
    EXPECT_EQ(controller->contentFrame(), controller->grabberContentView()->frame()) << "a pull moves only the tab";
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
    const auto sheetOnScreen = [&] {
        return controller->containerView()->convertRectToView(controller->containerView()->bounds(), root);
    };
    const Rect before = sheetOnScreen();
    controller->setClippingInsets({40, 0, 10, 0});
    const EdgeInsets insets = controller->clippingInsets();
    EXPECT_EQ(insets.top, 40);
    EXPECT_EQ(insets.bottom, 10);
    EXPECT_EQ(sheetOnScreen(), before);
    controller->setClippingInsets({40, 0, 10, 0});
    EXPECT_EQ(sheetOnScreen(), before);
}

TEST_F(KSNotificationCenterViewControllerTests, AppearingAndDisappearingAreAnnouncedAlsoWithoutACoverController) {
    std::vector<std::string> posted;
    std::vector<std::shared_ptr<Object>> tokens;
    for (const char* name : {"KSNotificationCenterWillAppearNotification", "KSNotificationCenterDidDisappearNotification"}) {
        tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [&posted](const Notification& n) { posted.push_back(n.name()); }));
    }
    appear(true);
    appear(false);
    EXPECT_EQ(posted, (std::vector<std::string>{"KSNotificationCenterWillAppearNotification",
                                                "KSNotificationCenterDidDisappearNotification"}));
    for (const auto& token : tokens) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
}
