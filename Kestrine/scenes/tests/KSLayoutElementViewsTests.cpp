#include "kestrineuiservices/KSUIChevronView.h"
#include "multitasking/KSSideSwitcherViewController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementAdornmentView.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/tests/KSSceneManagerTesting.h"

#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "dispatch/RunLoop.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const Rect kReferenceBounds = Rect::make(0, 0, 768, 1024);

std::shared_ptr<KSSceneLayoutCoordinateSpace> spaceFor(TKInterfaceOrientation orientation) {
    return KSSceneLayoutCoordinateSpace::coordinateSpaceForInterfaceOrientation(orientation,
                                                                                 kReferenceBounds);
}

const std::vector<TKInterfaceOrientation> kOrientations{
    TKInterfaceOrientation::Portrait, TKInterfaceOrientation::PortraitUpsideDown,
    TKInterfaceOrientation::LandscapeRight, TKInterfaceOrientation::LandscapeLeft};

TEST(KSSceneLayoutCoordinateSpaceTests, BoundsSwapInLandscape) {
    EXPECT_EQ(spaceFor(TKInterfaceOrientation::Portrait)->bounds(), kReferenceBounds);
    EXPECT_EQ(spaceFor(TKInterfaceOrientation::PortraitUpsideDown)->bounds(), kReferenceBounds);
    EXPECT_EQ(spaceFor(TKInterfaceOrientation::LandscapeRight)->bounds(), Rect::make(0, 0, 1024, 768));
    EXPECT_EQ(spaceFor(TKInterfaceOrientation::LandscapeLeft)->bounds(), Rect::make(0, 0, 1024, 768));
}

TEST(KSSceneLayoutCoordinateSpaceTests, RectanglesRoundTripInEveryOrientation) {
    const Rect layoutRect = Rect::make(10, 20, 300, 400);
    for (const auto orientation : kOrientations) {
        SCOPED_TRACE(TKInterfaceOrientationName(orientation));
        const auto space = spaceFor(orientation);
        const Rect reference = space->convertRectToCoordinateSpace(layoutRect, nullptr);
        EXPECT_EQ(space->convertRectFromCoordinateSpace(reference, nullptr), layoutRect);
        EXPECT_EQ(space->convertRectToCoordinateSpace(space->bounds(), nullptr), kReferenceBounds)
            << "the full layout is the full display";
        // A point converts as the origin of a rectangle without size.
        const Point point{10, 20};
        EXPECT_EQ(space->convertPointToCoordinateSpace(point, nullptr),
                  space->convertRectToCoordinateSpace(Rect{point, Size{}}, nullptr).origin);
        EXPECT_EQ(space->convertPointFromCoordinateSpace(space->convertPointToCoordinateSpace(point, nullptr),
                                                         nullptr),
                  point);
    }
    EXPECT_EQ(spaceFor(TKInterfaceOrientation::Portrait)->convertRectToCoordinateSpace(layoutRect, nullptr),
              layoutRect);
}

TEST(KSSceneLayoutCoordinateSpaceTests, ConversionsBetweenTwoSpacesGoThroughPortrait) {
    const auto right = spaceFor(TKInterfaceOrientation::LandscapeRight);
    const auto left = spaceFor(TKInterfaceOrientation::LandscapeLeft);
    const Rect rect = Rect::make(0, 0, 100, 768);
    const Rect inLeft = right->convertRectToCoordinateSpace(rect, *left);
    EXPECT_EQ(inLeft, left->convertRectFromCoordinateSpace(right->convertRectToCoordinateSpace(rect, nullptr),
                                                           nullptr));
    EXPECT_EQ(left->convertRectToCoordinateSpace(inLeft, *right), rect);
    // A view filling the portrait display is the portrait reference space.
    const auto view = std::make_shared<TKView>(kReferenceBounds);
    EXPECT_EQ(right->convertRectToCoordinateSpace(rect, *view),
              right->convertRectToCoordinateSpace(rect, nullptr));
}

TEST(KSSceneLayoutCoordinateSpaceTests, DescriptionNamesBoundsAndOrientation) {
    const std::string description = spaceFor(TKInterfaceOrientation::LandscapeLeft)->description();
    EXPECT_NE(description.find("interfaceOrientation = TKInterfaceOrientationLandscapeLeft"),
              std::string::npos)
        << description;
    EXPECT_NE(description.find("bounds"), std::string::npos);
}

TEST(KSLayoutElementAdornmentViewTests, WithoutSideBySideThereIsOnlyTheDimmingView) {
    const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 100));
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->subviews()[0], view->dimmingView());
    EXPECT_EQ(view->dimmingLevel(), 0);
    EXPECT_EQ(view->dimmingView()->alpha(), 0);
    EXPECT_EQ(view->pinResizeGrabberView(), nullptr);
    EXPECT_EQ(view->sideSwitcherGrabberStyle(), 2);
    EXPECT_EQ(view->pinResizeGrabberFrame(), Rect{});
}

TEST(KSLayoutElementAdornmentViewTests, DimmingLevelsShowTheirColoursAtTheirStrength) {
    const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 100));
    struct Case {
        std::int64_t level;
        double percent;
        std::shared_ptr<const TKColor> colour;
        double alpha;
    };
    const auto dark = [](double alpha) {
        return TKColor::withRedGreenBlueAlpha(7.0 / 255, 11.0 / 255, 17.0 / 255, alpha);
    };
    for (const Case& c : std::vector<Case>{{0, 0, TKColor::clearColor(), 0},
                                           {1, 1, dark(0.5), 1},
                                           {2, 1, dark(0.75), 1},
                                           {2, 0.5, dark(0.75), 0.5},
                                           {5, 1, TKColor::withRedGreenBlueAlpha(1, 0, 1, 1), 1}}) {
        SCOPED_TRACE(c.level);
        if (c.percent == 1 || c.level == 0) {
            view->setDimmingLevel(c.level);
        } else {
            view->setDimmingLevelWithPercent(c.level, c.percent);
        }
        EXPECT_EQ(view->dimmingLevel(), c.level);
        EXPECT_EQ(view->dimmingView()->dimmingLevel(), c.level);
        EXPECT_EQ(*view->dimmingView()->backgroundColor(), *c.colour);
        EXPECT_EQ(view->dimmingView()->alpha(), c.alpha);
    }
}

class KSLayoutElementViewsOnATabletTests : public ::testing::Test {
protected:
    void SetUp() override { KSSceneManagerTesting::bootTablet(); }
};

TEST_F(KSLayoutElementViewsOnATabletTests, TheGrabberIsWantedOnlyAtFullAlpha) {
    const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 1000));
    ASSERT_NE(view->pinResizeGrabberView(), nullptr);
    EXPECT_FALSE(view->wantsPinResizeGrabber()) << "made transparent";
    view->setWantsPinResizeGrabberWithPercent(true, 0.5);
    EXPECT_FALSE(view->wantsPinResizeGrabber());
    view->setWantsPinResizeGrabber(true);
    EXPECT_TRUE(view->wantsPinResizeGrabber());
    view->layoutSubviews();
    EXPECT_EQ(view->pinResizeGrabberFrame(), Rect::make(-7, 478, 4, 44))
        << "3 points outside the leading edge";
    EXPECT_EQ(view->subviews().front(), view->pinResizeGrabberView()) << "at the back";
    EXPECT_EQ(view->subviews().back(), view->dimmingView()) << "the overlay stays in front";
}

TEST_F(KSLayoutElementViewsOnATabletTests, TouchesHitTheGrabberWithinItsMargins) {
    const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 1000));
    view->setPinResizeGrabberHorizontalOffset(50);
    view->setWantsPinResizeGrabber(true);
    view->layoutSubviews();
    const Rect grabber = view->pinResizeGrabberFrame();
    ASSERT_EQ(grabber, Rect::make(43, 478, 4, 44));
    struct Case {
        const char* where;
        Point point;
        bool hits;
    };
    for (const Case& c : std::vector<Case>{{"20 left", {grabber.minX() - 20, grabber.midY()}, true},
                                           {"23 left", {grabber.minX() - 23, grabber.midY()}, false},
                                           {"14 right", {grabber.maxX() + 14, grabber.midY()}, true},
                                           {"20 right", {grabber.maxX() + 20, grabber.midY()}, false},
                                           {"25 above", {grabber.midX(), grabber.minY() - 25}, true},
                                           {"29 below", {grabber.midX(), grabber.maxY() + 29}, true},
                                           {"35 above", {grabber.midX(), grabber.minY() - 35}, false}}) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(view->hitTestWithEvent(c.point, nullptr) == view->pinResizeGrabberView(), c.hits);
    }
    EXPECT_EQ(view->hitTestWithEvent({5, 5}, nullptr), nullptr) << "touches pass through elsewhere";
    view->setWantsPinResizeGrabber(false);
    EXPECT_EQ(view->hitTestWithEvent({grabber.midX(), grabber.midY()}, nullptr), nullptr)
        << "a transparent grabber";
    // Outside the element, the grabber's margin still counts as inside, whatever its alpha.
    view->setPinResizeGrabberHorizontalOffset(0);
    view->layoutSubviews();
    EXPECT_TRUE(view->pointInsideWithEvent({-20, grabber.midY()}, nullptr));
    EXPECT_FALSE(view->pointInsideWithEvent({-40, grabber.midY()}, nullptr));
}

TEST_F(KSLayoutElementViewsOnATabletTests, TheGrabberChangesItsLookOnlyOnAChange) {
    const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 1000));
    const auto& grabber = view->pinResizeGrabberView();
    EXPECT_EQ(grabber->vibrantView(), nullptr);
    grabber->setVibrant(true);
    ASSERT_NE(grabber->vibrantView(), nullptr);
    EXPECT_EQ(grabber->subviews().back(), grabber->vibrantView()) << "the incoming look in front";
    RunLoop::advance(1);
    const auto vibrant = grabber->vibrantView();
    grabber->setVibrant(true);
    EXPECT_EQ(grabber->vibrantView(), vibrant);
    EXPECT_EQ(grabber->subviews().back(), vibrant);
    grabber->setVibrant(false);
    EXPECT_EQ(grabber->subviews().back(), grabber->solidView());
    EXPECT_FALSE(grabber->isVibrant());
}

TEST_F(KSLayoutElementViewsOnATabletTests, TheChevronShowsInTheSideSwitchersLookForEveryStyleButTwo) {
    const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 1000));
    const auto& chevron = view->chevronView();
    ASSERT_NE(chevron, nullptr);
    EXPECT_EQ(chevron->state(), 0) << "flat";
    EXPECT_EQ(chevron->alpha(), 0) << "style 2 at first";
    struct Case {
        std::int64_t style;
        bool pressed;
    };
    for (const Case& c : {Case{1, false}, Case{1, true}, Case{0, true}, Case{0, false}}) {
        SCOPED_TRACE(std::to_string(c.style) + (c.pressed ? " pressed" : ""));
        view->setSideSwitcherGrabberStyle(c.style);
        view->setSideSwitcherGrabberPressed(c.pressed);
        EXPECT_EQ(chevron->alpha(), 1);
        EXPECT_EQ(*chevron->color(), *KSSideSwitcherViewController::grabberColorForGrabberStatePressed(c.style, c.pressed));
        EXPECT_EQ(chevron->_backdropOverlayBlendMode(),
                  KSSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(c.style, c.pressed));
    }
    view->setSideSwitcherGrabberStyle(2);
    EXPECT_EQ(chevron->alpha(), 0);

    // Whatever changed it meanwhile, moving into a view brings its look back.
    chevron->setAlpha(1);
    std::make_shared<TKView>()->addSubview(view);
    EXPECT_EQ(chevron->alpha(), 0);
}

TEST_F(KSLayoutElementViewsOnATabletTests, TheChevronCentresInTheStatusBarsBandBetweenTheGrabberAndTheOverlay) {
    const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 1000));
    view->layoutSubviews();
    const Size size = view->chevronView()->bounds().size;
    const double band = TKStatusBar::heightForStyleOrientation(0, TKInterfaceOrientation::Portrait);
    EXPECT_EQ(view->chevronView()->frame(), (Rect{{50 - size.width / 2, (band - size.height) / 2}, size}));
    const auto subviews = view->subviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[0], view->pinResizeGrabberView());
    EXPECT_EQ(subviews[1], view->chevronView());
    EXPECT_EQ(subviews[2], view->dimmingView());
}

TEST_F(KSLayoutElementViewsOnATabletTests, RightToLeftTheGrabberSitsOutsideTheTrailingEdge) {
    struct Case {
        TKSemanticContentAttribute direction;
        double horizontalOffset;
        double verticalOffset;
        Rect frame;
    };
    for (const Case& c : {Case{TKSemanticContentAttribute::ForceLeftToRight, 0, 0, Rect::make(-7, 478, 4, 44)},
                          Case{TKSemanticContentAttribute::ForceRightToLeft, 0, 0, Rect::make(103, 478, 4, 44)},
                          Case{TKSemanticContentAttribute::ForceRightToLeft, 50, 300, Rect::make(53, 328, 4, 44)},
                          Case{TKSemanticContentAttribute::ForceLeftToRight, 50, 300, Rect::make(43, 328, 4, 44)}}) {
        const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 1000));
        view->setSemanticContentAttribute(c.direction);
        view->setPinResizeGrabberHorizontalOffset(c.horizontalOffset);
        view->setPinResizeGrabberVerticalOffset(c.verticalOffset);
        view->layoutSubviews();
        EXPECT_EQ(view->pinResizeGrabberFrame(), c.frame);
    }
}

TEST_F(KSLayoutElementViewsOnATabletTests, TheAdornmentsDepthAnimatesWithTheView) {
    const auto view = KSLayoutElementAdornmentView::make(Rect::make(0, 0, 100, 1000));
    const TKPropertyAnimating& animating = *view;
    EXPECT_TRUE(animating._shouldAnimatePropertyWithKey("zPosition"));
    EXPECT_TRUE(animating._shouldAnimatePropertyWithKey("opacity"));
    EXPECT_FALSE(animating._shouldAnimatePropertyWithKey("cornerRadius"));
}

// A container whose layout's primary element can or cannot be resized.
class ContainerDelegate final : public Object, public KSLayoutElementContainerViewDelegate {
public:
    void handleReturnActionForLayoutElementContainingView(KSLayoutElementContainerView&) override {
        ++returns;
    }
    bool shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(
        const Point&, KSLayoutElementContainerView&) override {
        return true;
    }
    std::shared_ptr<KSLayoutState>
    layoutStateForLayoutElementContainingView(KSLayoutElementContainerView&) override {
        return state;
    }

    static std::shared_ptr<KSLayoutState> stateWithPrimaryAttributes(KSLayoutAttributes attributes) {
        return std::make_shared<KSLayoutState>(
            std::vector<std::shared_ptr<KSLayoutElement>>{std::make_shared<KSLayoutElement>(
                "primary", KSLayoutRole::Primary, 0, attributes, "KSLayoutElementViewController", nullptr)},
            TKInterfaceOrientation::Portrait);
    }

    std::shared_ptr<KSLayoutState> state;
    int returns = 0;
};

void postKeyboardFrame(const Rect& frame, double duration) {
    NotificationCenter::defaultCenter()->post(
        std::string(TKKeyboardWillChangeFrameNotification), nullptr,
        Value(Value::Dictionary{{std::string(TKKeyboardFrameEndUserInfoKey),
                                 Value(Value::Dictionary{{"x", Value(frame.origin.x)},
                                                         {"y", Value(frame.origin.y)},
                                                         {"width", Value(frame.size.width)},
                                                         {"height", Value(frame.size.height)}})},
                                {std::string(TKKeyboardAnimationDurationUserInfoKey), Value(duration)}}));
}

TEST_F(KSLayoutElementViewsOnATabletTests, TheGrabberCentresAboveTheKeyboard) {
    auto container = std::make_shared<KSLayoutElementContainerView>(Rect::make(0, 0, 100, 1000));
    container->init();
    const auto delegate = std::make_shared<ContainerDelegate>();
    delegate->state = ContainerDelegate::stateWithPrimaryAttributes(KSLayoutAttributePresentationAtAnySize |
                                                                    KSLayoutAttributeDynamicResizing);
    container->setDelegate(delegate);
    container->setWantsPinResizeGrabber(true);
    ASSERT_TRUE(container->wantsPinResizeGrabber());
    const double screenHeight = TKScreen::mainScreen()->bounds().height();
    const auto grabberY = [&] {
        container->adornmentView()->layoutIfNeeded();
        return container->adornmentView()->pinResizeGrabberFrame().origin.y;
    };

    postKeyboardFrame(Rect::make(0, screenHeight - 300, 100, 300), 0);
    EXPECT_TRUE(container->isKeyboardVisible());
    EXPECT_EQ(grabberY(), 328) << "centred in the upper 700 points";

    postKeyboardFrame(Rect::make(0, screenHeight, 100, 300), 0);
    EXPECT_FALSE(container->isKeyboardVisible()) << "slid off the bottom";
    EXPECT_EQ(grabberY(), 478);

    container->willBeginResize();
    postKeyboardFrame(Rect::make(0, screenHeight - 300, 100, 300), 0);
    EXPECT_EQ(grabberY(), 478) << "held back during a resize";
    container->didEndResize();
    RunLoop::advance(0.25);
    EXPECT_EQ(grabberY(), 328);
}

TEST_F(KSLayoutElementViewsOnATabletTests, TheGrabberStaysHiddenBesideAPrimaryThatCannotResize) {
    auto container = std::make_shared<KSLayoutElementContainerView>(Rect::make(0, 0, 100, 1000));
    container->init();
    const auto delegate = std::make_shared<ContainerDelegate>();
    delegate->state = ContainerDelegate::stateWithPrimaryAttributes(KSLayoutAttributePresentationAtAnySize);
    container->setDelegate(delegate);
    container->setWantsPinResizeGrabber(true);
    EXPECT_FALSE(container->wantsPinResizeGrabber());
}

TEST_F(KSLayoutElementViewsOnATabletTests, PreparingForReuseClearsTheContainer) {
    auto container = std::make_shared<KSLayoutElementContainerView>(Rect::make(0, 0, 100, 1000));
    container->init();
    const auto content = std::make_shared<TKView>(Rect::make(0, 0, 100, 1000));
    container->setContentView(content);
    container->setDimmingLevel(2);
    container->setResizing(true);
    postKeyboardFrame(Rect::make(0, 0, 100, 300), 0);
    container->prepareForReuse();
    EXPECT_TRUE(container->isHidden());
    EXPECT_EQ(container->dimmingLevel(), 0);
    EXPECT_EQ(container->contentView(), nullptr);
    EXPECT_EQ(content->superview(), nullptr);
    EXPECT_FALSE(container->isKeyboardVisible());
    EXPECT_FALSE(container->isResizing());
}

// Three element views side by side: undimmed, dimmed and strongly dimmed,
// over the same striped content.
TEST(KSLayoutElementViewsGoldenTests, DimmedElementViews) {
    auto root = std::make_shared<TKView>(Rect::make(0, 0, 90, 60));
    root->setBackgroundColor(TKColor::whiteColor());
    for (std::int64_t level = 0; level < 3; ++level) {
        auto container = std::make_shared<KSLayoutElementContainerView>(Rect::make(30.0 * level, 0, 30, 60));
        container->init();
        auto content = std::make_shared<TKView>(Rect::make(0, 0, 30, 60));
        content->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.9, 0.6, 0.2, 1));
        auto stripe = std::make_shared<TKView>(Rect::make(0, 20, 30, 20));
        stripe->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.2, 0.5, 0.9, 1));
        content->addSubview(stripe);
        container->setContentView(content);
        container->setDimmingLevel(level);
        root->addSubview(container);
        container->layoutIfNeeded();
        container->_contentWrapperView()->layoutIfNeeded();
        container->adornmentView()->layoutIfNeeded();
    }
    auto surface = TKRenderer::surfaceWithLayerScale(root->layer(), 1);
    ASSERT_TRUE(surface);
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        surface->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(),
                          "Kestrine/scenes/tests/goldens/KSLayoutElementDimming.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

// The vibrant grabber blurs a hard edge behind it and lightens it; the solid
// one covers it in flat grey.
TEST(KSLayoutElementViewsGoldenTests, TheVibrantGrabberBlursAndLightensWhatLiesBehind) {
    auto root = std::make_shared<TKView>(Rect::make(0, 0, 40, 60));
    root->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.1, 0.2, 0.5, 1));
    auto half = std::make_shared<TKView>(Rect::make(20, 0, 20, 60));
    half->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0.6, 0.1, 0.1, 1));
    root->addSubview(half);
    auto grabber = KSLayoutElementPinResizeGrabberView::make();
    grabber->setFrame(Rect::make(18, 8, 4, 44));
    root->addSubview(grabber);
    grabber->setVibrant(true);
    RunLoop::advance(1);
    grabber->layoutIfNeeded();
    const auto& vibrant = grabber->vibrantView();
    ASSERT_NE(vibrant, nullptr);
    vibrant->layoutIfNeeded();
    EXPECT_EQ(vibrant->blurView()->blurRadius(), KSLayoutElementPinResizeGrabberVibrantView::kBlurRadius);
    EXPECT_EQ(vibrant->blurView()->frame(), Rect::make(-10, -10, 24, 64));
    EXPECT_EQ(vibrant->colorDodgeView()->layer()->compositingFilter(), TKCompositingFilterColorDodge);
    EXPECT_EQ(vibrant->plusLView()->layer()->compositingFilter(), TKCompositingFilterPlusLighter);

    auto surface = TKRenderer::surfaceWithLayerScale(root->layer(), 1);
    ASSERT_TRUE(surface);
    const auto& pixels = surface->pixelBuffer();
    const TKPixel left = pixels.pixelAt(18, 30);
    const TKPixel right = pixels.pixelAt(21, 30);
    const TKPixel background = pixels.pixelAt(5, 30);
    // Lighter than the colour behind, and the two halves run into each other.
    EXPECT_GT(left.blue, background.blue);
    EXPECT_GT(left.red, background.red);
    EXPECT_LT(std::abs(int(left.red) - int(right.red)), 100);
    EXPECT_NE(left, right) << "not one flat grey";
}

} // namespace

TEST(KSLayoutElementContainerViewTests, ItsDepthAnimatesInAViewAnimation) {
    auto container = std::make_shared<KSLayoutElementContainerView>(Rect::make(0, 0, 100, 200));
    container->init();
    TKView::animateWithDurationAnimations(0.3, [&] {
        container->layer()->setZPosition(10);
        container->layer()->setBorderWidth(2);
    });
    EXPECT_NE(container->layer()->animationForKey("zPosition"), nullptr);
    EXPECT_EQ(container->layer()->animationForKey("borderWidth"), nullptr) << "only its depth animates";
    RunLoop::advance(0.5);
}
