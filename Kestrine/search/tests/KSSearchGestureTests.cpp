#include "search/KSSearchGesture.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingObserver : public KSSearchGestureObserver {
public:
    void searchGestureChangedPercentComplete(KSSearchGesture&, double percent) override {
        progress.push_back(percent);
    }
    void searchGestureStartedShowing(KSSearchGesture&, bool showing) override {
        log.push_back(std::string("started ") + (showing ? "showing" : "hiding"));
    }
    void searchGestureCompletedShowing(KSSearchGesture&, bool showing) override {
        log.push_back(std::string("completed ") + (showing ? "shown" : "hidden"));
    }
    void searchGestureResetAnimated(KSSearchGesture&, bool animated) override {
        log.push_back(std::string("reset ") + (animated ? "animated" : "at once"));
    }

    std::vector<double> progress;
    std::vector<std::string> log;
};

// A window with the home screen's page scroll view (three pages side by
// side) as the gesture's target.
class KSSearchGestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        pages->setContentSize({3 * 375, 667});
        pages->setPagingEnabled(true);
        window->addSubview(pages);
        gesture->_setUp();
        gesture->setTargetView(pages);
        gesture->addObserver(observer);
    }

    double offset() const { return gesture->scrollView()->contentOffset().y; }
    void scrollTo(double y) { gesture->scrollView()->setContentOffset({0, y}); }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKScrollView> pages = std::make_shared<TKScrollView>(Rect::make(0, 0, 375, 667));
    std::shared_ptr<KSSearchGesture> gesture = std::make_shared<KSSearchGesture>();
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

} // namespace

TEST_F(KSSearchGestureTest, TheHiddenScrollViewFitsTheTargetAndRestsWithSearchHidden) {
    const auto scrollView = gesture->scrollView();
    EXPECT_EQ(scrollView->superview(), pages);
    EXPECT_TRUE(scrollView->isHidden());
    EXPECT_EQ(scrollView->frame(), pages->bounds());
    EXPECT_EQ(scrollView->contentSize(), (Size{375, 667 + KSSearchGesture::kRestingOffset}));
    EXPECT_EQ(offset(), KSSearchGesture::kRestingOffset);
    EXPECT_EQ(gesture->panGestureRecognizer()->view(), pages);
    EXPECT_EQ(gesture->panGestureRecognizer()->_hysteresis(), KSSearchGesture::kPanHysteresis);
    EXPECT_FALSE(gesture->isActivated());
}

TEST_F(KSSearchGestureTest, ProgressIsReportedOncePerOffsetAndNeverPastFullyShown) {
    scrollTo(47);
    scrollTo(47);
    EXPECT_EQ(observer->progress, (std::vector<double>{0.5}));
    EXPECT_TRUE(gesture->isActivated());
    scrollTo(-20);
    EXPECT_EQ(offset(), 0) << "no pull past fully shown";
    EXPECT_EQ(observer->progress.back(), 1);
    scrollTo(KSSearchGesture::kRestingOffset);
    EXPECT_EQ(observer->progress.back(), 0);
    EXPECT_FALSE(gesture->isActivated());
}

TEST_F(KSSearchGestureTest, AReleaseSnapsToTheNearerEnd) {
    struct Case {
        double target;
        double snapped;
    };
    // Pulled 46 points (offset 48) goes back; pulled 48 points (offset 46) opens.
    for (const Case& c : std::vector<Case>{{48, 94}, {46, 0}, {94, 94}, {0, 0}}) {
        SCOPED_TRACE(c.target);
        Point target{0, c.target};
        gesture->scrollViewWillEndDraggingWithVelocityTargetContentOffset(gesture->scrollView(), {}, &target);
        EXPECT_EQ(target.y, c.snapped);
    }
}

TEST_F(KSSearchGestureTest, ScrollingThatEndsBetweenTheEndsFinishesAtTheNearerOne) {
    scrollTo(30);
    gesture->scrollViewDidEndDraggingWillDecelerate(gesture->scrollView(), false);
    EXPECT_TRUE(observer->log.empty()) << "it animates on first";
    RunLoop::advance(1);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(observer->log, (std::vector<std::string>{"completed shown"}));

    observer->log.clear();
    scrollTo(60);
    gesture->scrollViewDidEndDraggingWillDecelerate(gesture->scrollView(), false);
    RunLoop::advance(1);
    EXPECT_EQ(offset(), KSSearchGesture::kRestingOffset);
    EXPECT_EQ(observer->log, (std::vector<std::string>{"completed hidden"}));
}

TEST_F(KSSearchGestureTest, AFingerPullsSearchDownButAnUpwardPanNeverBegins) {
    auto& injector = *TKEventInjector::sharedInstance();
    ASSERT_TRUE(injector.swipe({200, 400}, {200, 300}, 0.3, 10));
    RunLoop::advance(2);
    EXPECT_EQ(offset(), KSSearchGesture::kRestingOffset);
    EXPECT_TRUE(observer->log.empty());
    EXPECT_TRUE(observer->progress.empty());

    ASSERT_TRUE(injector.swipe({200, 200}, {200, 400}, 0.5, 20));
    RunLoop::advance(2);
    EXPECT_EQ(offset(), 0);
    ASSERT_FALSE(observer->log.empty());
    EXPECT_EQ(observer->log.front(), "started showing");
    EXPECT_EQ(observer->log.back(), "completed shown");
    EXPECT_EQ(observer->progress.back(), 1);
    EXPECT_EQ(pages->contentOffset(), (Point{0, 0})) << "the pages do not move with a vertical pull";
}

TEST_F(KSSearchGestureTest, MovingToAnotherTargetOrRotatingReportsNothing) {
    scrollTo(47);
    observer->progress.clear();
    const auto other = std::make_shared<TKView>(Rect::make(0, 0, 667, 375));
    window->addSubview(other);
    gesture->setTargetView(other);
    gesture->updateForRotation();
    EXPECT_TRUE(observer->progress.empty());
    EXPECT_TRUE(observer->log.empty());
    EXPECT_EQ(offset(), 47);
    EXPECT_EQ(gesture->scrollView()->superview(), other);
    EXPECT_EQ(gesture->scrollView()->frame(), other->bounds());
    EXPECT_EQ(gesture->panGestureRecognizer()->view(), other);
    EXPECT_TRUE(pages->gestureRecognizers().size() == 1) << "only the pages' own pan is left there";
}

TEST_F(KSSearchGestureTest, RevealAndReset) {
    gesture->revealAnimated(false);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(observer->log, (std::vector<std::string>{"started showing", "completed shown"}));

    observer->log.clear();
    gesture->resetAnimated(true);
    EXPECT_TRUE(gesture->isAnimatingResetOrReveal());
    RunLoop::advance(0.1);
    ASSERT_GT(offset(), 0);
    gesture->revealAnimated(true);
    EXPECT_EQ(observer->log, (std::vector<std::string>{"reset animated"})) << "an animated reveal waits out the reset";
    gesture->revealAnimated(false);
    EXPECT_EQ(offset(), 0) << "one without animation goes ahead";
    EXPECT_FALSE(gesture->isAnimatingResetOrReveal());
    EXPECT_EQ(observer->log.back(), "completed shown");

    observer->log.clear();
    gesture->resetAnimated(false);
    EXPECT_EQ(offset(), KSSearchGesture::kRestingOffset);
    EXPECT_EQ(observer->log, (std::vector<std::string>{"reset at once", "completed hidden"}));

    observer->log.clear();
    gesture->resetAnimated(false);
    EXPECT_EQ(observer->log, (std::vector<std::string>{"reset at once"})) << "at rest nothing moves or completes";
}

TEST_F(KSSearchGestureTest, AnyDisableReasonStopsThePull) {
    gesture->setDisabledForReason(true, "A");
    gesture->setDisabledForReason(true, "B");
    EXPECT_FALSE(gesture->scrollView()->isScrollEnabled());
    gesture->setDisabledForReason(false, "A");
    gesture->setDisabledForReason(false, "never held");
    EXPECT_FALSE(gesture->scrollView()->isScrollEnabled());
    gesture->setDisabledForReason(false, "B");
    EXPECT_TRUE(gesture->scrollView()->isScrollEnabled());
}
