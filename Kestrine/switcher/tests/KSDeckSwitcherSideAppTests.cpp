#include "base/KSShellServices.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "scenes/KSAppView.h"
#include "scenes/KSBreadcrumbState.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSLayoutElementViewController.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSDeckSwitcherItemContainerTestApi.h"
#include "switcher/KSDeckSwitcherViewController.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSReduceMotionDeckSwitcherViewController.h"
#include "switcher/KSSwitcherWallpaperPageContentView.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "dispatch/RunLoop.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSDeckSwitcherItemContainer.h"
#include "toolkit/TKLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using KSTestDevice::application;

constexpr const char* kPrimary = "com.example.primary";
constexpr const char* kSide = "com.example.side";
constexpr const char* kOther = "com.example.other";

// A tablet showing one application with another beside it.
class KSDeckSwitcherSideAppTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        installApplications({application(kPrimary, true), application(kSide, true), application(kOther, true)});
        KSShellServices::current().switcher().appSwitcherModel();
        switcher = KSShellServices::current().switcher().mainSwitcherViewController();
        launch(kOther);
        launch(kPrimary);
        putInSideRole(entityOf(kSide));
        ASSERT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
    }

    // The side application shares the screen rather than lying over it.
    void pinSideApplication() {
        const auto pin = workspace->createRequestWithOptions(0);
        pin->setApplicationContext(layout()->mainDisplayLayoutState()->transitionContextForSettingSideAppPinned(true));
        ASSERT_TRUE(workspace->executeTransitionRequest(pin));
        settle();
        ASSERT_EQ(layout()->mainDisplayLayoutState()->sideAppPresentationStyle(), KSSideAppPresentationStyle::Pinned);
    }

    std::shared_ptr<KSDeckSwitcherViewController> deck() const {
        return std::dynamic_pointer_cast<KSDeckSwitcherViewController>(switcher->contentViewController());
    }
    static std::shared_ptr<KSMainDisplaySceneLayoutViewController> layout() {
        return std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
            KSSceneLayoutViewController::mainDisplayLayoutViewController());
    }
    static std::shared_ptr<TKView> sideView() {
        const auto side = layout()->sideLayoutElementController();
        return side ? side->containerView() : nullptr;
    }

    // How far right of where it rests the side application shows now.
    static double shownOffset(const std::shared_ptr<TKView>& view = sideView()) {
        return view ? view->layer()->presentationLayer()->transform().affine().tx : 0;
    }

    void present() {
        const auto side = sideView();
        ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
        RunLoop::runUntilIdle();
        RunLoop::advance(0.15);
        sideOffsetWhilePresenting = shownOffset(side);
        settle();
        // The side application's spring settles well after the deck has come.
        RunLoop::advance(5);
        ASSERT_TRUE(switcher->isVisible());
        ASSERT_NE(deck(), nullptr);
    }

    // Taps the card of `identifier` and lets the deck begin to go.
    void choose(const char* identifier, double after) {
        const auto card = deck()->itemContainerForDisplayItem(
            KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, identifier));
        ASSERT_NE(card, nullptr);
        KSDeckSwitcherItemContainerTestApi::handlePageViewTap(*card);
        RunLoop::runUntilIdle();
        RunLoop::advance(after);
    }

    // Chooses the card of `identifier` and follows the deck out: the side
    // application's stand-in goes at once, and the side application comes
    // back from past its edge to rest beside the chosen one.
    void chooseAndExpectTheSideApplicationBack(const char* identifier) {
        const auto hidden = deck()->hiddenSideAppView();
        ASSERT_NE(hidden, nullptr);
        choose(identifier, 0.1);
        EXPECT_TRUE(hidden->isInvalidated());
        EXPECT_GT(shownOffset(), 0) << "it comes from past its edge";
        settle();
        RunLoop::advance(5);
        EXPECT_FALSE(switcher->isVisible());
        EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), identifier);
        EXPECT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
        const auto view = sideView();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->isHidden());
        EXPECT_EQ(shownOffset(), 0);
    }

    std::shared_ptr<KSMainSwitcherViewController> switcher;
    double sideOffsetWhilePresenting = 0;
};

} // namespace

TEST_F(KSDeckSwitcherSideAppTests, TheSideApplicationSlidesAwayForTheDeckAndStaysHostedOutOfSight) {
    present();
    EXPECT_GT(sideOffsetWhilePresenting, 0) << "the side application leaves by its own edge";
    const auto& hidden = deck()->hiddenSideAppView();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->superview(), nullptr);
    EXPECT_EQ(hidden->application()->bundleIdentifier(), kSide);
    EXPECT_FALSE(hidden->isInvalidated());
}

TEST_F(KSDeckSwitcherSideAppTests, GoingBackWhereTheUserCameFromBringsAnOverlaidSideApplicationBack) {
    present();
    chooseAndExpectTheSideApplicationBack(kPrimary);
}

TEST_F(KSDeckSwitcherSideAppTests, APinnedSideApplicationComesBackBesideAnyChosenApplication) {
    pinSideApplication();
    present();
    chooseAndExpectTheSideApplicationBack(kOther);
}

// Opening the switcher over an application, or an application over
// another, leaves no application behind as the way back: the tablet keeps
// no breadcrumbs unless they are turned on.
TEST_F(KSDeckSwitcherSideAppTests, OpeningTheSwitcherLeavesNoApplicationAsTheWayBack) {
    const auto breadcrumbs = [] { return layout()->mainDisplayLayoutState()->breadcrumbState()->breadcrumbIdentifiers(); };
    EXPECT_EQ(identifierInRole(KSLayoutRole::Breadcrumb), "");
    EXPECT_TRUE(breadcrumbs().empty());
    present();
    EXPECT_EQ(identifierInRole(KSLayoutRole::Breadcrumb), "");
    EXPECT_TRUE(breadcrumbs().empty());
}

// With reduced motion the side application does not slide: it is gone as
// soon as the deck comes, and fades back in place when the deck goes.
TEST_F(KSDeckSwitcherSideAppTests, WithReducedMotionTheSideApplicationGoesAtOnceAndFadesBack) {
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    const auto side = sideView();
    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.02);
    const double early = shownOffset(side);
    RunLoop::advance(0.13);
    EXPECT_GT(early, 0) << "off past its edge at once";
    EXPECT_EQ(shownOffset(side), early) << "no spring";
    settle();
    RunLoop::advance(5);
    ASSERT_TRUE(switcher->isVisible());
    ASSERT_NE(std::dynamic_pointer_cast<KSReduceMotionDeckSwitcherViewController>(deck()), nullptr);

    choose(kPrimary, 0.05);
    const auto view = sideView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(shownOffset(view), 0) << "in its place";
    EXPECT_LT(view->layer()->presentationLayer()->opacity(), 1) << "fading in";
    settle();
    RunLoop::advance(5);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), kSide);
    EXPECT_EQ(sideView()->alpha(), 1);
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
}

// A card's wallpaper copy turns black when the deck goes into a side
// application pinned beside the primary one, and stays as it is when the
// side application lies over it.
TEST_F(KSDeckSwitcherSideAppTests, GoingIntoAPinnedSideApplicationTurnsACardsWallpaperBlack) {
    for (const bool pinned : {true, false}) {
        SCOPED_TRACE(pinned ? "pinned" : "overlaid");
        const auto card = std::make_shared<KSSwitcherWallpaperPageContentView>(Rect::make(0, 0, 300, 400));
        card->setWallpaperStyle(KSWallpaperStyleBlur);
        const auto request = workspace->createRequestWithOptions(0);
        request->setApplicationContext(
            layout()->mainDisplayLayoutState()->transitionContextForSettingSideAppPinned(pinned));
        card->viewDismissing(nullptr, false, 0, request);
        const KSWallpaperStyleTransitionState state = card->wallpaperEffectView()->transitionState();
        EXPECT_EQ(state.endStyle, pinned ? KSWallpaperStyleBlack : KSWallpaperStyleBlur);
        EXPECT_EQ(state.transitionFraction, pinned ? 1 : 0);
    }
}
