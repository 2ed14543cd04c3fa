/*
 * Drives a scroll view with injected touches and a run loop advanced by hand, and checks where the
 * content rests, what state it reports and which delegate callbacks arrive in what order. A swipe
 * puts the finger down at once, but its moves and its lift play only as the run loop advances, so
 * a test can stop mid-drag, mid-deceleration or at rest. The recording delegate keeps the
 * callbacks and offsets for comparison, and can also change a release target or a zoomed content
 * size. Most expected numbers follow from pages of 375 points and a content of three pages, which
 * gives offsets from 0 to 750.
 */
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKScrollViewDelegate.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Writes each callback to a log; a run of scrolls is one "didScroll" line, and
// every offset scrolled to is kept apart.
class RecordingDelegate : public TKScrollViewDelegate {
public:
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override {
        offsets.push_back(scrollView->contentOffset());
        // Only neighbouring scrolls merge: a drag and the deceleration after it give two lines,
        // because the end-of-drag callbacks come between them. The number of scrolls depends on
        // the time steps, so the merged log can be compared exactly.
        if (log.empty() || log.back() != "didScroll") {
            log.push_back("didScroll");
        }
    }
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>&) override {
        log.push_back("willBeginDragging");
    }
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>&,
                                                                  const Point& velocity,
                                                                  Point* targetContentOffset) override {
        releaseVelocity = velocity;
        // The target is logged before it is replaced, so the log shows what the scroll view
        // proposed, not what the delegate chose.
        log.push_back("willEndDragging target " + targetContentOffset->description());
        if (replacementTarget) {
            *targetContentOffset = *replacementTarget;
        }
    }
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>&,
                                                bool decelerate) override {
        log.push_back(std::string("didEndDragging decelerate ") + (decelerate ? "YES" : "NO"));
    }
    void scrollViewWillBeginDecelerating(const std::shared_ptr<TKScrollView>&) override {
        log.push_back("willBeginDecelerating");
    }
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>&) override {
        log.push_back("didEndDecelerating");
    }
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>&) override {
        log.push_back("didEndScrollingAnimation");
        // The hook runs inside the callback, so a test can look at the scroll view's state at the
        // very moment the end is reported.
        if (onEndScrollingAnimation) onEndScrollingAnimation();
    }

    Size scrollViewContentSizeForZoomScaleWithProposedSize(const std::shared_ptr<TKScrollView>&, double scale,
                                                           const Size& proposedSize) override {
        log.push_back("contentSizeForZoomScale " + std::to_string(scale) + " proposed " +
                      proposedSize.description());
        // With no size set, the proposal is accepted as it stands, which lets a test check the
        // scroll view's own arithmetic.
        return zoomedContentSize ? *zoomedContentSize : proposedSize;
    }

    std::vector<std::string> log;
    std::vector<Point> offsets;
    std::optional<Size> zoomedContentSize;
    Point releaseVelocity;
    // Stays in force for each later release until a test changes it.
    std::optional<Point> replacementTarget;
    std::function<void()> onEndScrollingAnimation;
};

// A window filling the main screen (375 x 667) with a horizontal paging scroll
// view of three 375-point pages over it.
class TKScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GoogleTest builds a new fixture for each test, so the window, scroll view and log start
        // fresh, while the injector and the main run loop are shared between tests. That is why a
        // gesture should be played to its end before a test returns.
        window->makeKeyAndVisible();
        scrollView->setContentSize({3 * kPage, 667});
        scrollView->setPagingEnabled(true);
        scrollView->setDelegate(delegate);
        window->addSubview(scrollView);
    }

    static TKEventInjector& injector() { return *TKEventInjector::sharedInstance(); }

    // A finger drags horizontally across the middle of the screen and lifts.
    void swipe(double fromX, double toX, TimeInterval duration, int steps) {
        // Returns with the finger down and the rest of the gesture still to play. A fatal
        // assertion here leaves this helper alone; the calling test goes on.
        ASSERT_TRUE(injector().swipe({fromX, 300}, {toX, 300}, duration, steps));
    }

    // Plays the gesture and whatever motion follows it.
    static void settle() { RunLoop::advance(5); }

    // A horizontal drag from a resting offset, with the first page resting at
    // the paging origin, and where the content comes to rest after it.
    struct Release {
        const char* name;
        // Set without animation before the drag, so each case is independent of where the one
        // before it came to rest.
        Point startOffset;
        double fromX;
        double toX;
        // Together with the distance this sets the release speed: 60 points in 0.06 s is 1 point
        // per millisecond, 100 points in 1 s is a tenth of that.
        TimeInterval duration;
        int steps;
        double expectedOffset;
        double pagingOrigin = 0;
    };
    // Each case runs on the same scroll view and must be fully at rest before the next one starts,
    // so the three state flags are checked as well as the offset.
    void expectReleasesLand(const std::vector<Release>& releases) {
        for (const Release& r : releases) {
            SCOPED_TRACE(r.name);
            scrollView->setPagingOrigin({r.pagingOrigin, 0});
            scrollView->setContentOffset(r.startOffset);
            swipe(r.fromX, r.toX, r.duration, r.steps);
            settle();
            EXPECT_EQ(scrollView->contentOffset(), (Point{r.expectedOffset, 0}));
            EXPECT_FALSE(scrollView->isTracking() || scrollView->isDragging() ||
                         scrollView->isDecelerating());
        }
    }

    static constexpr double kPage = 375;

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKScrollView> scrollView = std::make_shared<TKScrollView>(Rect::make(0, 0, 375, 667));
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST_F(TKScrollViewTest, FlickLandsOnTheNextPageWithCallbacksInOrder) {
    // 200 points in 0.2 s: a flick at 1 point per millisecond.
    swipe(300, 100, 0.2, 10);
    // Tracking starts with the touch itself; dragging waits until the finger has moved past the
    // hysteresis.
    EXPECT_TRUE(scrollView->isTracking());
    EXPECT_FALSE(scrollView->isDragging());

    RunLoop::advance(0.1);
    EXPECT_TRUE(scrollView->isDragging());
    EXPECT_GT(scrollView->contentOffset().x, 0);

    RunLoop::advance(0.1);
    EXPECT_FALSE(scrollView->isTracking());
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_TRUE(scrollView->isDecelerating());
    // The velocity is in points per millisecond and has the sign of the offset, not of the finger:
    // 200 points to the left in 200 ms gives +1.
    EXPECT_NEAR(delegate->releaseVelocity.x, 1, 0.01);
    EXPECT_EQ(delegate->releaseVelocity.y, 0);

    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{375, 0}));
    EXPECT_FALSE(scrollView->isDecelerating());
    const std::vector<std::string> expected = {
        "willBeginDragging",
        "didScroll",
        "willEndDragging target {375, 0}",
        "didEndDragging decelerate YES",
        "willBeginDecelerating",
        "didScroll",
        "didEndDecelerating",
    };
    // The first "didScroll" stands for the whole drag and the second for the whole deceleration.
    EXPECT_EQ(delegate->log, expected);
    // The content moves on towards the page, never past it.
    EXPECT_TRUE(std::is_sorted(delegate->offsets.begin(), delegate->offsets.end(),
                               [](const Point& a, const Point& b) { return a.x < b.x; }));
}

// While the content decelerates it tells where it will rest; an animated
// offset is a scroll animation, a deceleration is not, and neither is once
// its end is reported.
TEST_F(TKScrollViewTest, ADecelerationTellsItsTargetAndAnAnimationSaysItRuns) {
    // At rest the target is simply the current offset.
    EXPECT_EQ(scrollView->decelerationTargetContentOffset(), (Point{0, 0}));
    swipe(300, 100, 0.2, 10);
    RunLoop::advance(0.2);
    ASSERT_TRUE(scrollView->isDecelerating());
    // The content must still be short of the page here; otherwise the next check could not tell
    // the target from the current offset.
    EXPECT_LT(scrollView->contentOffset().x, kPage);
    EXPECT_EQ(scrollView->decelerationTargetContentOffset(), (Point{kPage, 0}));
    EXPECT_FALSE(scrollView->isAnimatingScroll());
    settle();
    EXPECT_EQ(scrollView->decelerationTargetContentOffset(), (Point{kPage, 0}));

    scrollView->setContentOffsetAnimated({2 * kPage, 0}, true);
    EXPECT_TRUE(scrollView->isAnimatingScroll());
    EXPECT_FALSE(scrollView->isDecelerating());
    EXPECT_EQ(scrollView->decelerationTargetContentOffset(), scrollView->contentOffset()) << "not a deceleration";
    // Starts as true so that the check below also fails if the callback is never called.
    bool animatingAtItsEnd = true;
    delegate->onEndScrollingAnimation = [&] { animatingAtItsEnd = scrollView->isAnimatingScroll(); };
    settle();
    EXPECT_FALSE(animatingAtItsEnd);
    EXPECT_FALSE(scrollView->isAnimatingScroll());

    // An offset set at once stops it.
    scrollView->setContentOffsetAnimated({0, 0}, true);
    // The jump to the second page interrupts the animation towards 0 that was started just before.
    scrollView->setContentOffset({kPage, 0});
    EXPECT_FALSE(scrollView->isAnimatingScroll());
}

TEST_F(TKScrollViewTest, TheEndOfAnAnimatedMoveIsPostedAfterTheDelegateHeardIt) {
    std::vector<std::string> heard;
    delegate->onEndScrollingAnimation = [&] { heard.emplace_back("delegate"); };
    const auto center = NotificationCenter::defaultCenter();
    // Passing the scroll view as the object limits the observer to notifications about this one.
    const auto token = center->addObserverForName(TKScrollViewAnimationEndedNotification, scrollView, nullptr,
                                                  [&](const Notification&) { heard.emplace_back("posted"); });
    // The flick brings the content to the second page, so the animated move to the third that
    // follows has a real distance to cover.
    swipe(300, 100, 0.2, 10);
    settle();
    EXPECT_TRUE(heard.empty()) << "a deceleration is not an animated move";
    scrollView->setContentOffsetAnimated({2 * kPage, 0}, true);
    settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"delegate", "posted"}));
    center->removeObserver(token);
}

// Half a page is 187.5 points. A slow release goes to the nearer page: 100 points of finger travel
// fall short and return to 0, while 250 points leave the offset near 240 and go on to 375. A flick
// turns the page however short it is, but by one page from where the drag began: the 430-point
// drag ends beyond 375 at flick speed and still rests at 375, not 750.
TEST_F(TKScrollViewTest, ReleaseChoosesThePage) {
    // Slow drags move at 100 points per second, below the flick speed.
    expectReleasesLand({
        {"a slow drag short of half a page springs back", {0, 0}, 300, 200, 1, 10, 0},
        {"a slow drag past half a page goes on", {0, 0}, 300, 50, 2.5, 25, 375},
        {"a short flick turns the page", {0, 0}, 300, 240, 0.06, 6, 375},
        {"a flick back turns it back", {375, 0}, 100, 160, 0.06, 6, 0},
        {"a flick from the middle page goes one page on", {375, 0}, 300, 100, 0.2, 10, 750},
        {"a drag past the next page lands on it, one page at most", {0, 0}, 370, -60, 0.43, 43, 375},
        {"a flick past the last page stays on it", {750, 0}, 300, 100, 0.2, 10, 750},
        {"a flick back against the drag stays on the page", {0, 0}, 300, 60, 2.4, 24, 375},
    });
}

TEST_F(TKScrollViewTest, InterpageSpacingMakesPagesNarrowerThanTheView) {
    // Pages of 250 points: a flick from the second page lands on the third, at 500.
    scrollView->setInterpageSpacing({-125, 0});
    // The page length is the view's width plus the spacing, 375 - 125 = 250, so 250 is the resting
    // place of the second page.
    scrollView->setContentOffset({250, 0});
    swipe(300, 100, 0.2, 10);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{500, 0}));
    // A slow drag short of half a page of 250 springs back.
    swipe(300, 200, 1, 10);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{500, 0}));
}

// The first page rests at the paging origin, nearer or further than a page
// from the second, which keeps its place one page in; half of the first page
// is half of its own length.
TEST_F(TKScrollViewTest, APagingOriginMovesTheFirstPagesRestingPlaceOnly) {
    // The slow drags move 180 points at 100 points per second.
    expectReleasesLand({
        {"a flick back lands on a short first page", {kPage, 0}, 100, 160, 0.06, 6, 96, 96},
        {"a slow drag past half a short first page goes on to it", {kPage, 0}, 100, 280, 1.8, 18, 96, 96},
        {"a flick on from the short first page lands on the second", {96, 0}, 300, 100, 0.2, 10, kPage, 96},
        {"later pages stay at multiples of the page", {kPage, 0}, 300, 100, 0.2, 10, 2 * kPage, 96},
        {"a flick back lands on a first page before the content", {kPage, 0}, 100, 160, 0.06, 6, -96, -96},
        {"the same slow drag is short of half a long first page", {kPage, 0}, 100, 280, 1.8, 18, kPage, -96},
        {"a flick on from a first page before the content", {-96, 0}, 300, 100, 0.2, 10, kPage, -96},
    });

    scrollView->setPagingOrigin({96, 0});
    // The rectangle's centre is at 120, within the first page, whose resting place is now 96
    // instead of 0.
    scrollView->scrollRectToVisibleAnimated(Rect::make(100, 0, 40, 40), false);
    EXPECT_EQ(scrollView->contentOffset(), (Point{96, 0})) << "the first page holds its centre";
    scrollView->setPagingOrigin({std::numeric_limits<double>::infinity(), 0});
    EXPECT_EQ(scrollView->pagingOrigin(), (Point{96, 0})) << "a non-finite origin is refused";
}

TEST_F(TKScrollViewTest, SlowDragSpringsBackToTheFirstPage) {
    swipe(300, 200, 1, 10);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
    // The same callbacks as for a turned page. The release still decelerates, because the content
    // is about 90 points away from its target of 0.
    const std::vector<std::string> expected = {
        "willBeginDragging",
        "didScroll",
        "willEndDragging target {0, 0}",
        "didEndDragging decelerate YES",
        "willBeginDecelerating",
        "didScroll",
        "didEndDecelerating",
    };
    EXPECT_EQ(delegate->log, expected);
}

TEST_F(TKScrollViewTest, ReleaseOnThePageDoesNotDecelerate) {
    // Out and back at a crawl: the finger lifts where the drag began (at 180).
    ASSERT_TRUE(injector().touchDown({200, 300}));
    // The drag begins at 180, so the offset runs 0, 20, 10, 0. The waits keep the finger at 100
    // points per second or less, too slow for a flick.
    for (double x : {180.0, 160.0, 170.0, 180.0}) {
        RunLoop::advance(0.2);
        injector().touchMove(0, {x, 300});
    }
    RunLoop::advance(0.2);
    injector().touchUp(0);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
    // The content is already at its target on release, so no deceleration starts and neither of
    // its callbacks comes.
    const std::vector<std::string> expected = {
        "willBeginDragging",
        "didScroll",
        "willEndDragging target {0, 0}",
        "didEndDragging decelerate NO",
    };
    EXPECT_EQ(delegate->log, expected);
}

TEST_F(TKScrollViewTest, DelegateMayMoveTheTarget) {
    // The scroll view proposes 375, one page on. The delegate's answer is not held to that one
    // page, so the content goes two pages in a single flick.
    delegate->replacementTarget = Point{750, 0};
    swipe(300, 100, 0.2, 10);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{750, 0}));

    // A target beyond the content is kept within it.
    delegate->replacementTarget = Point{5000, 40};
    scrollView->setContentOffset({0, 0});
    swipe(300, 100, 0.2, 10);
    settle();
    // The 5000 is cut to 750, the content width less the view's, and the 40 to 0, because the
    // content is just as high as the view.
    EXPECT_EQ(scrollView->contentOffset(), (Point{750, 0}));
}

TEST_F(TKScrollViewTest, RubberBandBeyondTheEdge) {
    struct Case {
        bool bounces;
        bool pulledBeyond;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.bounces ? "bounces" : "does not bounce");
        delegate->offsets.clear();
        scrollView->setBounces(c.bounces);
        // 200 points to the right, past the start of the content.
        swipe(50, 250, 1, 20);
        // Plays exactly the one second of the swipe, so the offset read next is the one at the
        // release, before any spring back has had time to run.
        RunLoop::advance(1);
        const double furthest = scrollView->contentOffset().x;
        if (c.pulledBeyond) {
            // Behind the finger (190 points after the hysteresis), and slower and slower.
            EXPECT_LT(furthest, -20);
            EXPECT_GT(furthest, -190);
        } else {
            EXPECT_EQ(furthest, 0);
        }
        settle();
        EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
        EXPECT_FALSE(scrollView->isDecelerating());
    }
    // The band gives less for each further point.
    scrollView->setBounces(true);
    // Paging is turned off so that this longer pull is governed by the band alone.
    scrollView->setPagingEnabled(false);
    delegate->offsets.clear();
    swipe(50, 350, 1, 30);
    settle();
    // Guards the indexes used below. Each step of this swipe moves the finger by the same 10
    // points, so offset differences from early and late in the drag can be compared directly.
    ASSERT_GT(delegate->offsets.size(), 20u);
    const double early = delegate->offsets[2].x - delegate->offsets[1].x;
    const double late = delegate->offsets[20].x - delegate->offsets[19].x;
    EXPECT_LT(early, 0);
    EXPECT_LT(late, 0);
    // Both differences are negative, as the offset sinks further below 0, so the signs are turned
    // to compare their lengths.
    EXPECT_LT(-late, -early);
}

TEST_F(TKScrollViewTest, FlickWithoutPagingDeceleratesAndStopsAtTheEnd) {
    scrollView->setPagingEnabled(false);
    scrollView->setContentSize({10 * kPage, 667});
    // 1 point per millisecond carries the content about 500 points at the normal rate.
    swipe(300, 100, 0.2, 10);
    RunLoop::advance(0.2);
    // Read at the moment of release, so that the distance covered by the drag is left out of the
    // measurement.
    const double released = scrollView->contentOffset().x;
    settle();
    // The speed is multiplied by the rate every millisecond. Summed over all time, a start of v
    // points per millisecond covers v / -ln(rate) points, and here v is 1.
    EXPECT_NEAR(scrollView->contentOffset().x - released, 1 / -std::log(TKScrollViewDecelerationRateNormal),
                1);

    // Near the end it stops there instead.
    scrollView->setContentOffset({9 * kPage - 100, 0});
    swipe(300, 100, 0.2, 10);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{9 * kPage, 0}));
}

// A touch puts the main run loop into tracking mode. Both timers are due at 0.1 s, while the
// finger is down: the one added for the common modes fires on time, the one for the default mode
// is held back until the lift at 0.5 s and then fires once.
TEST_F(TKScrollViewTest, DefaultModeTimersWaitWhileTheScrollViewTracks) {
    std::vector<std::string> log;
    auto defaultTimer = RunLoopTimer::withTimeInterval(0.1, false, [&](RunLoopTimer&) {
        log.push_back(
            "default timer, mode " +
            std::string(RunLoop::main().currentMode() == RunLoopMode::Default ? "default" : "tracking"));
    });
    auto commonTimer = RunLoopTimer::withTimeInterval(0.1, false, [&](RunLoopTimer&) {
        log.push_back(std::string("common timer, dragging ") + (scrollView->isDragging() ? "YES" : "NO"));
    });
    RunLoop::main().addTimerForMode(defaultTimer, RunLoopMode::Default);
    RunLoop::main().addTimerForMode(commonTimer, RunLoopMode::Common);

    // 150 points in 0.5 s: dragging from 0.1 s on, then back to the first page.
    swipe(300, 150, 0.5, 10);
    EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);
    RunLoop::advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"common timer, dragging YES"}));
    EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);

    // Now 0.6 s in, which is 0.1 s after the lift.
    RunLoop::advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"common timer, dragging YES", "default timer, mode default"}));
    EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
    // The content springs back while default-mode work runs again.
    EXPECT_TRUE(scrollView->isDecelerating());
}

TEST_F(TKScrollViewTest, ARestingFingerTracksWithoutDragging) {
    bool fired = false;
    auto timer = RunLoopTimer::withTimeInterval(0.1, false, [&](RunLoopTimer&) { fired = true; });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);

    ASSERT_TRUE(injector().touchDown({200, 300}));
    // Five times the timer's interval: only the tracking mode keeps it from firing.
    RunLoop::advance(0.5);
    EXPECT_TRUE(scrollView->isTracking());
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_FALSE(fired);

    injector().touchUp(0);
    // The timer is long overdue, so going back to the default mode is enough to let it fire.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(fired);
    EXPECT_FALSE(scrollView->isTracking());
    // With no drag and the content already on a page, a touch and lift tell the delegate nothing.
    EXPECT_TRUE(delegate->log.empty());
}

TEST_F(TKScrollViewTest, TouchCatchesTheContentInFlight) {
    swipe(300, 100, 0.2, 10);
    // The swipe lasts 0.2 s, so this is 0.05 s into the deceleration, with the content still
    // between two pages.
    RunLoop::advance(0.25);
    ASSERT_TRUE(scrollView->isDecelerating());

    ASSERT_TRUE(injector().touchDown({200, 300}));
    // Read after the touch, which is what stops the content. A full second later it must not have
    // moved.
    const Point caught = scrollView->contentOffset();
    EXPECT_FALSE(scrollView->isDecelerating());
    RunLoop::advance(1);
    EXPECT_EQ(scrollView->contentOffset(), caught);

    // Let go between pages without dragging: it settles on the nearer one.
    delegate->log.clear();
    injector().touchUp(0);
    settle();
    // The expected page is worked out from the caught offset, because the content is caught close
    // to the half-way point of 187.5 and may lie on either side of it.
    EXPECT_EQ(scrollView->contentOffset(), (Point{caught.x > kPage / 2 ? kPage : 0, 0}));
    EXPECT_EQ(delegate->log,
              (std::vector<std::string>{"willBeginDecelerating", "didScroll", "didEndDecelerating"}));
}

TEST_F(TKScrollViewTest, DragAcrossTheScrollingAxisDoesNotScroll) {
    // The content is exactly as high as the view, so it has no room to move vertically and the pan
    // does not begin at all, which leaves its state at Possible.
    ASSERT_TRUE(injector().swipe({200, 300}, {200, 100}, 0.2, 10));
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
    EXPECT_TRUE(delegate->log.empty());
    EXPECT_EQ(scrollView->panGestureRecognizer()->state(), TKGestureRecognizerState::Possible);

    // Always bouncing vertically, it follows the finger that way, and springs back.
    scrollView->setAlwaysBounceVertical(true);
    ASSERT_TRUE(injector().swipe({200, 300}, {200, 100}, 0.2, 10));
    RunLoop::advance(0.2);
    // The finger moves up, so the offset grows below the end of the content.
    EXPECT_GT(scrollView->contentOffset().y, 0);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
}

// Over content that scrolls both ways, a slanted drag moves it both ways,
// unless the directional lock keeps it to the axis the drag went most along.
TEST_F(TKScrollViewTest, TheDirectionalLockKeepsADragToItsFirstAxis) {
    scrollView->setPagingEnabled(false);
    scrollView->setBounces(false);
    // The content now has room on both axes: offsets run to 750 across and to 2000 - 667 = 1333
    // down. Paging and bouncing are off so that nothing but the drag decides where it ends.
    scrollView->setContentSize({3 * kPage, 2000});
    struct Case {
        bool locked;
        Point from, to;
        bool movesX, movesY;
    };
    // The first drag goes 200 points across and 150 up, so the lock keeps it horizontal; the last
    // goes 80 across and 300 up, so it is kept vertical. Without the lock the first one moves both
    // ways.
    for (const Case& c : {Case{false, {300, 500}, {100, 350}, true, true}, Case{true, {300, 500}, {100, 350}, true, false},
                          Case{true, {200, 500}, {120, 200}, false, true}}) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " to " << c.to.description());
        // A start away from all four edges makes sure that an axis which stays still does so
        // because of the lock, not for lack of room.
        scrollView->setContentOffset({kPage, 500});
        scrollView->setDirectionalLockEnabled(c.locked);
        ASSERT_TRUE(injector().swipe(c.from, c.to, 0.5, 20));
        settle();
        EXPECT_EQ(scrollView->contentOffset().x != kPage, c.movesX);
        EXPECT_EQ(scrollView->contentOffset().y != 500, c.movesY);
    }
    EXPECT_FALSE(std::make_shared<TKScrollView>(Rect::make(0, 0, 10, 10))->isDirectionalLockEnabled());
}

TEST_F(TKScrollViewTest, DisablingScrollingMidDragEndsTheDragAndSettles) {
    ASSERT_TRUE(injector().swipe({300, 300}, {50, 300}, 2.5, 25));
    RunLoop::advance(1);
    ASSERT_TRUE(scrollView->isDragging());
    // The finger is still down, with 1.5 s of its swipe left to play. The drag must end inside
    // this call and the run loop must leave tracking mode with it.
    scrollView->setScrollEnabled(false);
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
    // Plays the remaining moves of the swipe too, which must no longer reach the content.
    settle();
    // About 90 points in: back to the first page, whatever the finger does next.
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(delegate->log.back(), "didEndDecelerating");
}

// The drag has ended by the time the cancel returns, so what the caller does
// next (a move of its own) is not undone when the recognizer hears of it.
TEST_F(TKScrollViewTest, CancellingTouchTrackingMidDragEndsTheDragAtOnceAndSettles) {
    const auto finger = injector().touchDown({300, 300});
    ASSERT_TRUE(finger);
    // The first move starts the drag at 290, so by 100 the offset is 190, just past half a page.
    for (double x = 290; x >= 100; x -= 10) {
        injector().touchMove(*finger, {x, 300});
        RunLoop::advance(0.02);
    }
    ASSERT_TRUE(scrollView->isDragging());
    // Drops the start of the drag, so that the log holds just what the cancel itself reports.
    delegate->log.clear();
    EXPECT_TRUE(scrollView->cancelTouchTracking());
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_FALSE(scrollView->isTracking());
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"didEndDragging decelerate NO", "willBeginDecelerating"}))
        << "half way between pages, the content settles";
    // Replaces the settling motion that the cancel has started. The injector cancels the touch
    // only after this, and the recognizer hearing of it must not stop the move.
    scrollView->setContentOffsetAnimated({2 * kPage, 0}, true);
    injector().cancelAllTouches();
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{2 * kPage, 0}));
    // One line means the later cancel of the touch did not end the same drag a second time.
    EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "didEndDragging decelerate NO"), 1);
    EXPECT_FALSE(scrollView->cancelTouchTracking()) << "nothing tracked any more";
}

TEST_F(TKScrollViewTest, LeavingTheWindowMidDragEndsIt) {
    swipe(300, 50, 2.5, 25);
    RunLoop::advance(1);
    ASSERT_TRUE(scrollView->isDragging());
    // The finger is still down when the view goes. Were tracking to go on, the run loop would stay
    // in tracking mode and hold back its default-mode timers.
    scrollView->removeFromSuperview();
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_FALSE(scrollView->isTracking());
    EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
    settle();
    // The drag was about 90 points in, so the first page is the nearer one, and the content gets
    // there although the view is out of the window.
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
}

TEST_F(TKScrollViewTest, AnimatedOffset) {
    scrollView->setContentOffsetAnimated({750, 0}, true);
    // An animated move does not change the offset at once; it changes as the run loop advances.
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
    RunLoop::advance(TKScrollView::kScrollAnimationDuration / 2);
    // Past the middle of the distance at half the time: the animation covers more ground in its
    // first half than in its second.
    EXPECT_GT(scrollView->contentOffset().x, 375);
    EXPECT_LT(scrollView->contentOffset().x, 750);
    RunLoop::advance(TKScrollView::kScrollAnimationDuration);
    EXPECT_EQ(scrollView->contentOffset(), (Point{750, 0}));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"didScroll", "didEndScrollingAnimation"}));

    // Already there: nothing to animate, nothing to report.
    delegate->log.clear();
    scrollView->setContentOffsetAnimated({750, 0}, true);
    settle();
    EXPECT_TRUE(delegate->log.empty());

    // A new offset stops an animation under way.
    scrollView->setContentOffsetAnimated({0, 0}, true);
    RunLoop::advance(0.1);
    scrollView->setContentOffset({375, 0});
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{375, 0}));
    // A stopped animation reports no end. The scrolls of the animation and the jump to 375 follow
    // each other directly and so share one line.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"didScroll"}));
}

TEST_F(TKScrollViewTest, ContentOffsetIsTheBoundsOrigin) {
    // The offset and the bounds origin are one value, so setting the bounds is a scroll and the
    // delegate hears of it. The 30 is kept although the content has no vertical room: offsets set
    // directly are not brought within the range.
    scrollView->setBounds(Rect::make(20, 30, 375, 667));
    EXPECT_EQ(scrollView->contentOffset(), (Point{20, 30}));
    scrollView->setContentOffset({40, 0});
    EXPECT_EQ(scrollView->bounds(), Rect::make(40, 0, 375, 667));
    // A change of size alone is no scroll.
    scrollView->setFrame(Rect::make(0, 0, 300, 600));
    EXPECT_EQ(delegate->offsets, (std::vector<Point>{{20, 30}, {40, 0}}));
}

// A refused value leaves the earlier one whole: the size of -1 by 10 does not even pass on its
// valid height. A deceleration rate of 1 would lose no speed, so the content would never come to
// rest.
TEST_F(TKScrollViewTest, BadValuesAreRefused) {
    scrollView->setContentOffset({40, 0});
    scrollView->setContentOffset({std::numeric_limits<double>::quiet_NaN(), 0});
    scrollView->setContentSize({-1, 10});
    scrollView->setDecelerationRate(1);
    scrollView->setContentInset({std::numeric_limits<double>::infinity(), 0, 0, 0});
    EXPECT_EQ(scrollView->contentOffset(), (Point{40, 0}));
    EXPECT_EQ(scrollView->contentSize(), (Size{3 * kPage, 667}));
    EXPECT_EQ(scrollView->decelerationRate(), TKScrollViewDecelerationRateNormal);
    EXPECT_EQ(scrollView->contentInset(), EdgeInsets{});
}

TEST_F(TKScrollViewTest, AZoomScaleChangeAsksTheDelegateForTheContentSize) {
    // From a scale of 1 to 2 the proposal is the current size doubled, 1125 x 667 to 2250 x 1334.
    scrollView->setZoomScale(2);
    EXPECT_EQ(scrollView->contentSize(), (Size{6 * kPage, 2 * 667})) << "the proposed size by default";
    EXPECT_EQ(delegate->log, std::vector<std::string>{"contentSizeForZoomScale 2.000000 proposed " +
                                                      (Size{6 * kPage, 2 * 667}).description()});

    delegate->zoomedContentSize = Size{100, 50};
    // The proposal scales the current size by the new scale over the old one, 0.5 / 2, so 2250 x
    // 1334 becomes 562.5 x 333.5. The delegate's 100 x 50 is used in its place.
    scrollView->setZoomScale(0.5);
    EXPECT_EQ(scrollView->zoomScale(), 0.5);
    EXPECT_EQ(scrollView->contentSize(), (Size{100, 50})) << "the delegate's answer";
    ASSERT_EQ(delegate->log.size(), 2u);
    EXPECT_EQ(delegate->log.back(),
              "contentSizeForZoomScale 0.500000 proposed " + (Size{1.5 * kPage, 0.5 * 667}).description());

    scrollView->setZoomScale(0.5);
    scrollView->setZoomScale(0);
    scrollView->setZoomScale(std::numeric_limits<double>::infinity());
    // Still the two lines from the accepted changes; the unchanged 0.5, the 0 and the infinity add
    // none.
    EXPECT_EQ(delegate->log.size(), 2u) << "an unchanged or a refused scale asks nothing";
    EXPECT_EQ(scrollView->zoomScale(), 0.5);
}

TEST_F(TKScrollViewTest, ScrollingToARectShowsItsPageOrMovesTheLeast) {
    // The rectangle's centre is at 820, in the third page, which runs from 750 to 1125.
    scrollView->scrollRectToVisibleAnimated(Rect::make(800, 100, 40, 40), false);
    EXPECT_EQ(scrollView->contentOffset(), (Point{2 * kPage, 0})) << "the page that holds its centre";
    scrollView->scrollRectToVisibleAnimated(Rect::make(800, 600, 40, 40), false);
    // At 600 to 640 the rectangle is within the 667 points in view, so no second scroll is
    // recorded.
    EXPECT_EQ(delegate->offsets.size(), 1u) << "it shows already";

    scrollView->setPagingEnabled(false);
    // Without paging the content moves just far enough. The view shows 750 to 1125 and the
    // rectangle lies before it, so its left edge at 100 becomes the offset.
    scrollView->scrollRectToVisibleAnimated(Rect::make(100, 0, 40, 40), false);
    EXPECT_EQ(scrollView->contentOffset(), (Point{100, 0})) << "its near edge at the view's";
    // The view now shows 100 to 475 and the rectangle lies after it, so its right edge at 640
    // meets the view's right edge: 640 - 375 = 265.
    scrollView->scrollRectToVisibleAnimated(Rect::make(600, 0, 40, 40), false);
    EXPECT_EQ(scrollView->contentOffset(), (Point{640 - 375, 0})) << "its far edge at the view's";
    scrollView->scrollRectToVisibleAnimated(Rect::make(5000, 0, 40, 40), false);
    EXPECT_EQ(scrollView->contentOffset(), (Point{2 * kPage, 0})) << "within the content";
    scrollView->scrollRectToVisibleAnimated(Rect::make(std::numeric_limits<double>::quiet_NaN(), 0, 40, 40),
                                            false);
    // A rectangle that is not a number leaves the offset where it was.
    EXPECT_EQ(scrollView->contentOffset(), (Point{2 * kPage, 0}));
}

TEST_F(TKScrollViewTest, ContentInsetsWidenTheRange) {
    scrollView->setPagingEnabled(false);
    // The second value is the left inset, so the offsets now start at -50. The swipe pulls the
    // content well beyond that, and it springs back to the edge of the inset.
    scrollView->setContentInset({0, 50, 0, 0});
    scrollView->setContentOffset({0, 0});
    // A slow drag to the right rests at the inset edge, not at 0.
    swipe(100, 300, 2, 20);
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{-50, 0}));
}

TEST_F(TKScrollViewTest, AnIndicatorShowsWhileTheContentMovesAndGoesAfterItRests) {
    const auto indicator = [this] { return scrollView->_horizontalScrollIndicator(); };
    // No bar exists until the content first moves.
    EXPECT_EQ(indicator(), nullptr);
    swipe(300, 100, 0.2, 10);
    RunLoop::advance(0.1);
    ASSERT_TRUE(scrollView->isDragging());
    ASSERT_NE(indicator(), nullptr);
    // Only the axis whose content is larger than the view has one, over the content.
    EXPECT_EQ(scrollView->_verticalScrollIndicator(), nullptr);
    // The last sublayer is drawn on top.
    EXPECT_EQ(scrollView->layer()->sublayers().back(), indicator());
    EXPECT_EQ(indicator()->opacity(), 1);

    // Through the deceleration to the second page, then the delay, then the fade.
    RunLoop::advance(0.1);
    ASSERT_TRUE(scrollView->isDecelerating());
    EXPECT_NE(indicator(), nullptr);
    // Small steps find the end of the deceleration to within 0.01 s, since the hide delay checked
    // below counts from there.
    while (scrollView->isDecelerating()) {
        RunLoop::advance(0.01);
    }
    ASSERT_NE(indicator(), nullptr);
    // A third of the content shows: the bar is a third of the edge inside its insets,
    // as far along as the offset through its range.
    const double track = kPage - 2 * TKScrollView::kScrollIndicatorInset;
    // The bar is track / 3 long and has 2/3 of the track to move in. The offset of 375 is half of
    // the range of 750, which puts the bar another track / 3 along. The leading kPage is that
    // offset: the layer's frame is in content coordinates, so it has to move with the content to
    // stay still on screen.
    EXPECT_EQ(indicator()->frame(), Rect::make(kPage + TKScrollView::kScrollIndicatorInset + track / 3,
                                               667 - TKScrollView::kScrollIndicatorInset -
                                                   TKScrollView::kScrollIndicatorThickness,
                                               track / 3, TKScrollView::kScrollIndicatorThickness));
    // The margin of 0.01 s allows for the loop above having noticed the end up to one step late;
    // the next advance then goes past the delay for certain.
    RunLoop::advance(TKScrollView::kScrollIndicatorHideDelay - 0.01);
    ASSERT_NE(indicator(), nullptr);
    EXPECT_EQ(indicator()->opacity(), 1);
    RunLoop::advance(0.02);
    // Kept in a local so that the layer can still be looked for among the sublayers after the
    // scroll view has let go of it.
    const std::shared_ptr<TKLayer> fading = indicator();
    ASSERT_NE(fading, nullptr);
    // The layer's own opacity is 0 as soon as the fade starts; the presentation layer shows how
    // far the fade has come.
    EXPECT_EQ(fading->opacity(), 0);
    EXPECT_GT(fading->presentationLayer()->opacity(), 0);
    RunLoop::advance(TKScrollView::kScrollIndicatorFadeDuration);
    EXPECT_EQ(indicator(), nullptr);
    EXPECT_EQ(std::ranges::count(scrollView->layer()->sublayers(), fading), 0);
}

TEST_F(TKScrollViewTest, MovingAgainBringsAHidingIndicatorBackAndBeyondAnEndItShortens) {
    scrollView->setContentOffset({0, 0});
    scrollView->setContentOffsetAnimated({kPage, 0}, true);
    // Stops 0.05 s into the fade: the bar's opacity is already 0, but the layer is still there.
    RunLoop::advance(TKScrollView::kScrollAnimationDuration + TKScrollView::kScrollIndicatorHideDelay + 0.05);
    const auto fading = scrollView->_horizontalScrollIndicator();
    ASSERT_NE(fading, nullptr);
    ASSERT_EQ(fading->opacity(), 0);

    // Pulled beyond the start: the same bar, back at once, at the start and shorter.
    ASSERT_TRUE(injector().touchDown({100, 300}));
    // This move starts the drag at 160, with the offset at 375. The move to 700 pulls 540 points
    // to the right, 165 more than the way back to 0, so the content ends up beyond its start.
    ASSERT_TRUE(injector().touchMove(0, {160, 300}));
    RunLoop::advance(0.05);
    ASSERT_TRUE(injector().touchMove(0, {700, 300}));
    RunLoop::advance(0.05);
    ASSERT_LT(scrollView->contentOffset().x, 0);
    // The same layer is used again, with its fade removed, rather than a second bar being added
    // while the first one fades.
    EXPECT_EQ(scrollView->_horizontalScrollIndicator(), fading);
    EXPECT_EQ(fading->opacity(), 1);
    EXPECT_EQ(fading->animationForKey("TKScrollIndicatorFade"), nullptr);
    const Rect frame = fading->frame();
    // Beyond the start the bar stays at the view's left inset and gets shorter instead of sliding
    // out, but not shorter than it is thick.
    EXPECT_DOUBLE_EQ(frame.minX(), scrollView->contentOffset().x + TKScrollView::kScrollIndicatorInset);
    EXPECT_LT(frame.width(), (kPage - 2 * TKScrollView::kScrollIndicatorInset) / 3);
    EXPECT_GE(frame.width(), TKScrollView::kScrollIndicatorThickness);
    injector().touchUp(0);
    settle();
    EXPECT_EQ(scrollView->_horizontalScrollIndicator(), nullptr);
}

TEST_F(TKScrollViewTest, AnIndicatorTurnedOffNeverShows) {
    scrollView->setShowsHorizontalScrollIndicator(false);
    swipe(300, 100, 0.2, 10);
    // Twenty steps of 0.05 s look in on the drag and on the deceleration after it, not just on the
    // state at rest.
    for (int step = 0; step < 20; ++step) {
        RunLoop::advance(0.05);
        EXPECT_EQ(scrollView->_horizontalScrollIndicator(), nullptr);
    }
    // Turned off while it shows, it goes at once.
    scrollView->setShowsHorizontalScrollIndicator(true);
    swipe(300, 100, 0.2, 10);
    RunLoop::advance(0.1);
    ASSERT_NE(scrollView->_horizontalScrollIndicator(), nullptr);
    // The finger is still dragging here, and the bar goes without waiting for the delay or the
    // fade.
    scrollView->setShowsHorizontalScrollIndicator(false);
    EXPECT_EQ(scrollView->_horizontalScrollIndicator(), nullptr);
    // Plays the rest of the swipe, so that no finger stays down in the shared injector.
    settle();
}

TEST_F(TKScrollViewTest, WithoutImmediateTrackingATouchLetsTheContentGlideOnUntilItDrags) {
    // With this off, a touch alone no longer catches moving content, so tracking and decelerating
    // can both be true at once.
    scrollView->setTracksImmediatelyWhileDecelerating(false);
    swipe(300, 100, 0.2, 10);
    RunLoop::advance(0.25);
    ASSERT_TRUE(scrollView->isDecelerating());

    // A resting finger: tracked, and the content moves on to its page under it.
    ASSERT_TRUE(injector().touchDown({200, 300}));
    EXPECT_TRUE(scrollView->isTracking());
    EXPECT_TRUE(scrollView->isDecelerating());
    const Point touched = scrollView->contentOffset();
    RunLoop::advance(0.05);
    EXPECT_GT(scrollView->contentOffset().x, touched.x);
    injector().touchUp(0);
    // Cleared after the lift, so that what follows shows the first deceleration running on to its
    // end: no second "willBeginDecelerating" appears, as it would if the touch had caught the
    // content.
    delegate->log.clear();
    settle();
    EXPECT_EQ(scrollView->contentOffset(), (Point{kPage, 0}));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"didScroll", "didEndDecelerating"}));

    // A finger that drags catches it: the drag takes over from where it is.
    swipe(300, 100, 0.2, 10);
    RunLoop::advance(0.25);
    ASSERT_TRUE(scrollView->isDecelerating());
    ASSERT_TRUE(injector().touchDown({200, 300}));
    // A move of 60 points is well past the hysteresis, so it starts a drag, and that ends the
    // deceleration.
    ASSERT_TRUE(injector().touchMove(0, {260, 300}));
    RunLoop::advance(0.02);
    EXPECT_TRUE(scrollView->isDragging());
    EXPECT_FALSE(scrollView->isDecelerating());
    injector().touchUp(0);
    // Lets the content come to rest after the lift, so that nothing is still moving when the test
    // ends.
    settle();
}
