#include "base/KSShellServices.h"
#include "multitasking/tests/KSPIPTesting.h"

#include "multitasking/KSPIPContentViewLayoutSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKDisplayLayoutElement.h"

#include <cmath>
#include <numbers>

namespace {

constexpr Size kDefaultContent{280, 157.5};
constexpr Size kMaximumContent{467.5, 263};
constexpr Size kMinimumContent{220, 124};

double angleOf(const AffineTransform& transform) {
    return std::atan2(transform.b, transform.a);
}

} // namespace

TEST_F(KSPIPTest, ContentRestsInTheStoredCornerKeepingThePaddingAway) {
    struct Case {
        KSPIPContentViewPosition position;
        Point origin;
    };
    const Case cases[] = {
        {KSPIPContentViewPosition::TopLeft, {20, 20}},
        {KSPIPContentViewPosition::TopRight, {468, 20}},
        {KSPIPContentViewPosition::BottomLeft, {20, 846.5}},
        {KSPIPContentViewPosition::BottomRight, {468, 846.5}},
    };
    startPictureInPicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<long>(c.position));
        KSPIPContentViewLayoutSettings::setContentViewPosition(c.position);
        RunLoop::advance(0.1);
        EXPECT_EQ(contentFrame(), (Rect{c.origin, kDefaultContent}));
    }
    EXPECT_EQ(library->activePictureInPictureViewController()->hostedWindowSize(), kDefaultContent);

    container()->setContentViewPaddingAnimationDurationAnimationOptions({0, 0, 100, 0}, 0, 0);
    RunLoop::advance(0.1);
    EXPECT_EQ(contentFrame(), (Rect{{468, 1024 - 120 - 157.5}, kDefaultContent}));
}

TEST_F(KSPIPTest, AFlickEndsInTheCornerItIsThrownTowards) {
    KSPIPContentViewLayoutSettings::setContentViewPosition(KSPIPContentViewPosition::TopLeft);
    startPictureInPicture();
    ASSERT_EQ(contentFrame(), (Rect{{20, 20}, kDefaultContent}));
    const auto injector = TKEventInjector::sharedInstance();
    const Point start = contentCenter();
    // Fast, but the finger lifts in the top-left quarter.
    injector->swipe(start, {start.x + 100, start.y + 150}, 0.05, 5);
    RunLoop::advance(1);

    EXPECT_EQ(container()->contentViewPosition(), KSPIPContentViewPosition::BottomRight);
    EXPECT_EQ(KSPIPContentViewLayoutSettings::currentContentViewPosition(),
              KSPIPContentViewPosition::BottomRight);
    EXPECT_EQ(contentFrame(), (Rect{{468, 846.5}, kDefaultContent}));
    EXPECT_EQ(container()->layoutConstraintStyle(), KSPIPContainerViewController::LayoutStyle::Corner);
}

TEST_F(KSPIPTest, ASlowDragSettlesInTheNearestCorner) {
    startPictureInPicture();
    dragContentBy({-300, 0});
    EXPECT_EQ(container()->contentViewPosition(), KSPIPContentViewPosition::BottomLeft);
    EXPECT_EQ(contentFrame(), (Rect{{20, 846.5}, kDefaultContent}));
}

TEST_F(KSPIPTest, StashingPastASideEdgeHasHysteresisAndATapBringsItBack) {
    KSPIPContentViewLayoutSettings::setContentViewPosition(KSPIPContentViewPosition::TopLeft);
    startPictureInPicture();
    const auto injector = TKEventInjector::sharedInstance();
    const double centreX = contentCenter().x;
    const auto moveCentreTo = [&](double x) {
        injector->touchMove(*finger, {x, contentCenter().y});
        RunLoop::advance(0.016);
    };

    dragContentBy({-centreX - 4, 0}, false);
    EXPECT_FALSE(container()->isContentViewStashed()) << "4 points past the edge";
    moveCentreTo(-6);
    EXPECT_TRUE(container()->isContentViewStashed()) << "6 points past the edge";
    EXPECT_TRUE(library->activePictureInPictureViewController()->stashState());
    moveCentreTo(4);
    EXPECT_TRUE(container()->isContentViewStashed()) << "4 points inside, still stashed";
    moveCentreTo(6);
    EXPECT_FALSE(container()->isContentViewStashed()) << "6 points inside";
    moveCentreTo(-6);
    RunLoop::advance(0.3);
    injector->touchUp(*finger);
    RunLoop::advance(1);

    ASSERT_TRUE(container()->isContentViewStashed());
    EXPECT_EQ(contentFrame(), (Rect{{50 - 280, 20}, kDefaultContent})) << "50 points stay on screen";

    EXPECT_TRUE(container()->handleTapGesture());
    RunLoop::advance(1);
    EXPECT_FALSE(container()->isContentViewStashed());
    EXPECT_FALSE(library->activePictureInPictureViewController()->stashState());
    EXPECT_EQ(contentFrame(), (Rect{{20, 20}, kDefaultContent}));
    EXPECT_FALSE(container()->handleTapGesture()) << "a tap on content that is not stashed is declined";
}

TEST_F(KSPIPTest, PinchingRubberBandsPastTheLimitsAndSettlesAtThem) {
    struct Case {
        const char* name;
        double spread;
        Size settled;
    };
    const Case cases[] = {
        {"three times apart", 3, kMaximumContent},
        {"to half the minimum", 0.4, kMinimumContent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KSPIPContentViewLayoutSettings::setContentViewSize(kDefaultContent);
        RunLoop::advance(0.1);
        startPictureInPicture();
        const auto viewController = library->activePictureInPictureViewController();
        const auto injector = TKEventInjector::sharedInstance();
        const Point centre = contentCenter();
        const double half = 50;
        const long left = *injector->touchDown({centre.x - half, centre.y});
        const long right = *injector->touchDown({centre.x + half, centre.y});
        for (int step = 1; step <= 10; ++step) {
            const double apart = half * (1 + (c.spread - 1) * step / 10);
            injector->touchMove(left, {centre.x - apart, centre.y});
            injector->touchMove(right, {centre.x + apart, centre.y});
            RunLoop::advance(0.016);
        }
        const double width = contentFrame().size.width;
        if (c.spread > 1) {
            EXPECT_GT(width, kMaximumContent.width);
            EXPECT_LT(width, kMaximumContent.width + (kMaximumContent.width - kMinimumContent.width));
            EXPECT_LT(width, c.spread * kDefaultContent.width);
        } else {
            EXPECT_LT(width, kMinimumContent.width);
            EXPECT_GT(width, c.spread * kDefaultContent.width);
        }
        EXPECT_TRUE(viewController->isHostedWindowSizeChanging());
        EXPECT_EQ(viewController->hostedWindowSize(), kDefaultContent)
            << "the window keeps its size while pinched";
        EXPECT_FALSE(viewController->layerHostTransform().isIdentity());

        injector->touchUp(left);
        injector->touchUp(right);
        RunLoop::advance(1);
        EXPECT_EQ(container()->contentViewSize(), c.settled);
        EXPECT_EQ(contentFrame().size, c.settled);
        EXPECT_EQ(viewController->hostedWindowSize(), c.settled);
        EXPECT_TRUE(viewController->layerHostTransform().isIdentity());
        EXPECT_FALSE(viewController->isHostedWindowSizeChanging());
        EXPECT_EQ(KSShellServices::current().multitasking().pipContentViewLayoutSettings()->size(), c.settled.width);
        library->stopPictureInPicture();
        RunLoop::advance(1);
    }
}

TEST_F(KSPIPTest, TwistingTurnsLessAndLessAndSpringsBack) {
    startPictureInPicture();
    const auto injector = TKEventInjector::sharedInstance();
    const Point centre = contentCenter();
    const double radius = 40;
    const auto at = [&](double angle, double side) {
        return Point{centre.x + side * radius * std::cos(angle), centre.y + side * radius * std::sin(angle)};
    };
    const long first = *injector->touchDown(at(0, -1));
    const long second = *injector->touchDown(at(0, 1));
    for (int step = 1; step <= 16; ++step) {
        injector->touchMove(first, at(0.25 * step, -1));
        injector->touchMove(second, at(0.25 * step, 1));
        RunLoop::advance(0.016);
    }
    EXPECT_NEAR(angleOf(container()->contentView()->transform()), (1 - std::exp(-1.0)) * std::numbers::pi / 2,
                1e-6);

    injector->touchUp(first);
    injector->touchUp(second);
    RunLoop::advance(1);
    EXPECT_TRUE(container()->contentView()->transform().isIdentity());
    EXPECT_EQ(contentFrame(), (Rect{{468, 846.5}, kDefaultContent}));
}

TEST_F(KSPIPTest, AQuarterTurnSwapsTheSidesInTheSameCorner) {
    startPictureInPicture();
    bool done = false;
    container()->performRotateAnimationWithRotationCompletionHandler(0, [&] { done = true; });
    RunLoop::advance(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(container()->contentViewSize(), (Size{157.5, 280}));
    EXPECT_EQ(contentFrame(), (Rect{{768 - 20 - 157.5, 1024 - 20 - 280}, {157.5, 280}}));
    EXPECT_TRUE(container()->contentView()->transform().isIdentity());

    container()->performRotateAnimationWithRotationCompletionHandler(3, nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(container()->contentViewSize(), (Size{157.5, 280})) << "a half turn keeps the sides";
}

TEST_F(KSPIPTest, ADoubleTapGoesBackToTheDefaultSize) {
    startPictureInPicture();
    EXPECT_FALSE(container()->handleDoubleTapGesture()) << "already at the default size";

    KSPIPContentViewLayoutSettings::setContentViewSize({400, 225});
    RunLoop::advance(0.1);
    ASSERT_EQ(container()->contentViewSize(), (Size{400, 225})) << "follows the shared settings";
    EXPECT_TRUE(container()->handleDoubleTapGesture());
    RunLoop::advance(1);
    EXPECT_EQ(contentFrame().size, kDefaultContent);
    EXPECT_EQ(KSShellServices::current().multitasking().pipContentViewLayoutSettings()->size(), kDefaultContent.width);
}

TEST_F(KSPIPTest, AccessibilityScaleRunsFromTheMinimumToTheMaximum) {
    startPictureInPicture();
    container()->KS_accessibilitySetContentViewScale(1);
    RunLoop::advance(1);
    EXPECT_NEAR(container()->contentViewSize().width, kMaximumContent.width, 1e-9);
    EXPECT_NEAR(container()->KS_accessibilityContentViewScale(), 1, 1e-9);

    container()->KS_accessibilitySetContentViewScale(0);
    RunLoop::advance(1);
    EXPECT_NEAR(container()->contentViewSize().width, kMinimumContent.width, 1e-9);
    EXPECT_NEAR(container()->KS_accessibilityContentViewScale(), 0, 1e-9);

    EXPECT_THROW(container()->KS_accessibilitySetContentViewScale(1.5), InternalInconsistencyException);
}

TEST_F(KSPIPTest, ANewAspectResizesTheContentAndOneWithoutASideMakesItSquare) {
    startPictureInPicture();
    const auto viewController = library->activePictureInPictureViewController();
    viewController->setPreferredContentSize({1080, 1920});
    EXPECT_EQ(contentFrame(), (Rect{{768 - 20 - 157.5, 1024 - 20 - 280}, {157.5, 280}}));
    EXPECT_EQ(viewController->hostedWindowSize(), (Size{157.5, 280}));

    viewController->setPreferredContentSize({0, 1080});
    EXPECT_EQ(contentFrame().size, (Size{280, 280}));
    EXPECT_EQ(container()->KS_accessibilityContentViewScale(), 0);
    container()->KS_accessibilitySetContentViewScale(1);
    const auto injector = TKEventInjector::sharedInstance();
    const Point centre = contentCenter();
    const long left = *injector->touchDown({centre.x - 20, centre.y});
    const long right = *injector->touchDown({centre.x + 20, centre.y});
    for (int step = 1; step <= 5; ++step) {
        injector->touchMove(left, {centre.x - 20 - 10 * step, centre.y});
        injector->touchMove(right, {centre.x + 20 + 10 * step, centre.y});
        RunLoop::advance(0.016);
    }
    injector->touchUp(left);
    injector->touchUp(right);
    RunLoop::advance(1);
    EXPECT_EQ(contentFrame().size, (Size{280, 280})) << "nothing to scale without an aspect";
}

TEST_F(KSPIPTest, PublishesWhereTheContentIs) {
    startPictureInPicture(true);
    const auto& element = container()->displayLayoutElement();
    ASSERT_TRUE(element->isActivated());
    EXPECT_EQ(element->element()->layoutRole(), 5);
    EXPECT_EQ(element->element()->bundleIdentifier(), "com.example.video");
    EXPECT_TRUE(element->element()->isTKApplicationElement());
    EXPECT_EQ(element->element()->referenceFrame(), (Rect{{468, 846.5}, kDefaultContent}));

    dragContentBy({-300, -600});
    EXPECT_EQ(element->element()->referenceFrame(), (Rect{{20, 20}, kDefaultContent}));
}

TEST(KSPIPRubberBandTest, GrowsLessAndLessPastTheLimitsAndNeverPastTheRange) {
    EXPECT_EQ(KSPIPRubberBand(0.5, 0, 1, 1), 0.5);
    double previous = 1;
    for (const double x : {1.5, 3.0, 10.0, 1000.0}) {
        const double banded = KSPIPRubberBand(x, 0, 1, 1);
        EXPECT_GT(banded, previous);
        EXPECT_LT(banded, 2);
        EXPECT_LT(banded - previous, x);
        previous = banded;
    }
    EXPECT_NEAR(KSPIPRubberBand(-1, 0, 1, 1), -(1 - 1 / (static_cast<double>(0.55f) + 1)), 1e-15);
    EXPECT_NEAR(KSPIPExponentialRubberBand(-4, std::numbers::pi / 2, 0.25), -0.99293, 1e-5);
}
