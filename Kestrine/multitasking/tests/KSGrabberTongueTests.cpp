#include "base/KSShellServices.h"
#include "multitasking/KSGrabberTongue.h"
#include "multitasking/KSGrabberTongueDelegate.h"

#include "backlight/KSOrientationLockManager.h"
#include "base/KSScreenScale.h"
#include "core/KSCommonInitialize.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "multitasking/KSGrabberTongueTestApi.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records what the tongue reports and answers as each test sets it up.
class RecordingTongueDelegate final : public KSGrabberTongueDelegate {
public:
    struct Report {
        std::string kind;
        double distance;
        double velocity;
    };

    bool enabled = true;
    bool requiredForWholeEdge = false;
    bool requiredOutsideFreeRegion = false;
    std::optional<double> activeWidth;
    std::vector<Report> reports;
    int presentations = 0;

    bool grabberTongueOrPullEnabled(KSGrabberTongue&) override { return enabled; }
    bool grabberTongueRequiredForWholeEdge(KSGrabberTongue&) override { return requiredForWholeEdge; }
    bool grabberTongueRequiredOutsideGrabberFreeRegion(KSGrabberTongue&) override { return requiredOutsideFreeRegion; }
    std::optional<double> grabberTongueWidthOfActiveEdge(KSGrabberTongue&) override { return activeWidth; }
    void grabberTongueBeganPulling(KSGrabberTongue&, double distance, double velocity) override {
        reports.push_back({"began", distance, velocity});
    }
    void grabberTongueUpdatedPulling(KSGrabberTongue&, double distance, double velocity) override {
        reports.push_back({"updated", distance, velocity});
    }
    void grabberTongueEndedPulling(KSGrabberTongue&, double distance, double velocity) override {
        reports.push_back({"ended", distance, velocity});
    }
    void grabberTongueCanceledPulling(KSGrabberTongue&, double distance, double velocity) override {
        reports.push_back({"cancelled", distance, velocity});
    }
    void grabberTongueWillPresent(KSGrabberTongue&) override { ++presentations; }
};

bool overridesRotationLock() {
    return KSShellServices::current().backlight().orientationLockManager()->lockOverrideReasons().contains(
        std::string(KSGrabberTongue::kOrientationLockReason));
}

// A tongue on the right edge of a full-screen view. The scene host gives
// display-level gestures no touches here, so the tongue's recognizer is also
// attached to the view, where the injected touches reach it.
class KSGrabberTongueTests : public ::testing::Test {
protected:
    void SetUp() override {
        KSCommonInitialize();
        window->setHidden(false);
        view = std::make_shared<TKView>(window->bounds());
        window->addSubview(view);
        install(TKRectEdgeRight);
    }
    void TearDown() override {
        TKEventInjector::sharedInstance()->cancelAllTouches();
        tongue->invalidate();
    }

    void install(TKRectEdge edge) {
        tongue = std::make_shared<KSGrabberTongue>(delegate, edge, 8);
        tongue->installInViewWithColorStyle(view, 0);
        TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(tongue->edgePullGestureRecognizer(), view);
    }

    // A finger down at the right edge at height `y`, pulled in by `distance`
    // in steps of 10 points; answers the finger, still down.
    long pullFromRightEdge(double y, double distance) {
        const auto injector = TKEventInjector::sharedInstance();
        const double edge = view->bounds().width() - 2;
        const long finger = *injector->touchDown({edge, y});
        for (double pulled = 10; pulled <= distance; pulled += 10) {
            RunLoop::advance(0.01);
            injector->touchMove(finger, {edge - pulled, y});
        }
        return finger;
    }
    void pullAndLift(double y, double distance) {
        const long finger = pullFromRightEdge(y, distance);
        TKEventInjector::sharedInstance()->touchUp(finger);
        RunLoop::runUntilIdle();
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> result;
        for (const auto& report : delegate->reports) {
            result.push_back(report.kind);
        }
        return result;
    }
    double middleY() const { return view->bounds().midY(); }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKView> view;
    std::shared_ptr<RecordingTongueDelegate> delegate = std::make_shared<RecordingTongueDelegate>();
    std::shared_ptr<KSGrabberTongue> tongue;
};

} // namespace

TEST_F(KSGrabberTongueTests, APullProperIsReportedWithItsDistanceFromTheEdge) {
    pullAndLift(middleY(), 100);
    ASSERT_GE(delegate->reports.size(), 3u);
    EXPECT_EQ(delegate->reports.front().kind, "began");
    EXPECT_EQ(delegate->reports.back().kind, "ended");
    EXPECT_NEAR(delegate->reports.back().distance, 102, 0.5);
    EXPECT_GT(delegate->reports[1].velocity, 0) << "moving away from the right edge";
    EXPECT_FALSE(tongue->isTongueVisible());
    EXPECT_EQ(delegate->presentations, 0);
    EXPECT_TRUE(tongue->edgePullGestureRecognizer()->cancelsTouchesInView());
}

TEST_F(KSGrabberTongueTests, AnEdgeThatNeedsTheTabShowsItFirstAndTheSecondPullFromTheTabIsReported) {
    delegate->requiredForWholeEdge = true;
    pullAndLift(middleY(), 60);
    EXPECT_TRUE(delegate->reports.empty()) << "the pull that brings the tab out is not reported";
    EXPECT_TRUE(tongue->isTongueVisible());
    EXPECT_EQ(delegate->presentations, 1);
    EXPECT_TRUE(overridesRotationLock());
    RunLoop::advance(1);
    EXPECT_EQ(tongue->tongueContainer()->frame(),
              KSGrabberTongueTestApi::frameForTongueWhenVisible(*tongue, true));

    // From the tab itself: a pull proper.
    pullAndLift(middleY() + 20, 60);
    EXPECT_EQ(kinds().front(), "began");
    EXPECT_EQ(kinds().back(), "ended");
}

TEST_F(KSGrabberTongueTests, AnUnusedTabSlidesBackAfterTwoSecondsAndReleasesTheRotationLock) {
    delegate->requiredForWholeEdge = true;
    pullAndLift(middleY(), 60);
    ASSERT_TRUE(tongue->isTongueVisible());
    RunLoop::advance(1.9);
    EXPECT_TRUE(tongue->isTongueVisible());
    RunLoop::advance(0.2);
    EXPECT_FALSE(tongue->isTongueVisible());
    EXPECT_TRUE(overridesRotationLock()) << "until the slide back completes";
    RunLoop::advance(1);
    EXPECT_FALSE(overridesRotationLock());
    EXPECT_EQ(tongue->tongueContainer()->alpha(), 0);
    EXPECT_EQ(tongue->tongueContainer()->frame(),
              KSGrabberTongueTestApi::frameForTongueWhenVisible(*tongue, false));
}

TEST_F(KSGrabberTongueTests, APullAwayFromTheShowingTabDismissesItAndIsNotReported) {
    delegate->requiredForWholeEdge = true;
    pullAndLift(middleY(), 60);
    ASSERT_TRUE(tongue->isTongueVisible());
    pullAndLift(middleY() + 200, 60);
    EXPECT_TRUE(delegate->reports.empty());
    EXPECT_FALSE(tongue->isTongueVisible());
}

TEST_F(KSGrabberTongueTests, TheGrabberFreeRegionDecidesWhetherTheTabIsNeeded) {
    // The default free region is 62 points around the middle of the edge.
    delegate->requiredOutsideFreeRegion = true;
    struct Case {
        double offsetFromMiddle;
        bool reported;
    };
    for (const Case& c : {Case{0, true}, Case{30, true}, Case{-30, true}, Case{40, false}, Case{-300, false}}) {
        SCOPED_TRACE(c.offsetFromMiddle);
        delegate->reports.clear();
        tongue->dismissWithStyleAnimated(1, false);
        pullAndLift(middleY() + c.offsetFromMiddle, 60);
        EXPECT_EQ(!delegate->reports.empty(), c.reported);
        EXPECT_EQ(tongue->isTongueVisible(), !c.reported);
        // Where the tab is needed the touches stay with the view below.
        EXPECT_EQ(tongue->edgePullGestureRecognizer()->cancelsTouchesInView(), c.reported);
    }
}

TEST_F(KSGrabberTongueTests, APullBeginsOnlyOnAnEnabledEdgeInsideTheActiveZone) {
    delegate->activeWidth = 200;
    pullAndLift(middleY() + 150, 60);
    EXPECT_TRUE(delegate->reports.empty()) << "outside the active zone";
    pullAndLift(middleY() + 100, 60);
    EXPECT_FALSE(delegate->reports.empty()) << "its bounds are inclusive";

    delegate->reports.clear();
    delegate->enabled = false;
    pullAndLift(middleY(), 60);
    EXPECT_TRUE(delegate->reports.empty());
    EXPECT_FALSE(tongue->isTongueVisible());
}

TEST_F(KSGrabberTongueTests, ACancelledPullIsReportedWithItsLastDistance) {
    pullFromRightEdge(middleY(), 80);
    TKEventInjector::sharedInstance()->cancelAllTouches();
    RunLoop::runUntilIdle();
    ASSERT_FALSE(delegate->reports.empty());
    EXPECT_EQ(delegate->reports.back().kind, "cancelled");
    EXPECT_NEAR(delegate->reports.back().distance, 82, 0.5);
}

TEST_F(KSGrabberTongueTests, DismissingReleasesTheRotationLockWhateverTheStyle) {
    delegate->requiredForWholeEdge = true;
    EXPECT_FALSE(tongue->dismissWithStyleAnimated(0, true)) << "a hidden tab";
    for (const std::int64_t style : {0, 1}) {
        SCOPED_TRACE(style);
        pullAndLift(middleY(), 60);
        ASSERT_TRUE(tongue->isTongueVisible());
        EXPECT_TRUE(tongue->dismissWithStyleAnimated(style, true));
        RunLoop::advance(1);
        EXPECT_FALSE(overridesRotationLock());
        EXPECT_EQ(tongue->tongueContainer()->alpha(), 0);
        // Sliding back puts the tab beyond the edge; fading leaves it where it was.
        EXPECT_EQ(tongue->tongueContainer()->frame(),
                  KSGrabberTongueTestApi::frameForTongueWhenVisible(*tongue, style != 0));
    }
}

TEST_F(KSGrabberTongueTests, TheTabSitsSixPointsBeyondItsEdge) {
    tongue->invalidate();
    const Rect bounds = view->bounds();
    struct Case {
        TKRectEdge edge;
        Rect visible;
    };
    // On the screen's pixel grid.
    const double middleX = FloorToScale(bounds.midX() - 31, KSScreenScale());
    const double middleY = FloorToScale(bounds.midY() - 31, KSScreenScale());
    for (const Case& c : {Case{TKRectEdgeTop, Rect::make(middleX, -6, 62, 36)},
                          Case{TKRectEdgeLeft, Rect::make(-6, middleY, 36, 62)},
                          Case{TKRectEdgeBottom, Rect::make(middleX, bounds.height() + 6 - 36, 62, 36)},
                          Case{TKRectEdgeRight, Rect::make(bounds.width() + 6 - 36, middleY, 36, 62)}}) {
        SCOPED_TRACE(c.edge);
        KSShellServices::current().hardware().mainDisplaySystemGestureManager()->removeGestureRecognizer(
            tongue->edgePullGestureRecognizer());
        install(c.edge);
        // The tongue on the top and bottom edges lies flat, on the others upright.
        tongue->tongueContainer()->setTransform(KSGrabberTongueTestApi::transformForTongue(*tongue));
        EXPECT_EQ(KSGrabberTongueTestApi::frameForTongueWhenVisible(*tongue, true), c.visible);
        tongue->invalidate();
    }
}

TEST_F(KSGrabberTongueTests, MisuseIsAProgrammingError) {
    EXPECT_THROW(tongue->installInViewWithColorStyle(view, 1), InternalInconsistencyException);
    EXPECT_THROW(KSGrabberTongue(nullptr, TKRectEdgeTop, 11), InternalInconsistencyException);
}
