#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "testsupport/KSTestShell.h"

#include "homescreen/KSCenterIconZoomAnimator.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSDockView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSIconRotationContainer.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "base/KSDefaults.h"
#include "hardware/KSReachabilityManager.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "telephony/KSTelephonyManager.h"
#include "toolkit/TKScrollView.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogCapture.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSIconDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "praxwarden/PWProfileConnection.h"
#include "toolkit/TKLabel.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include "analytics/AnalyticsCounters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The idle home screen of a phone: the dock holds apps 0 and 1, the first
// page apps 2 to 9 and the folder "Stuff", the second page app 12.
class KSIconPlacementTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_NE(controller, nullptr);
    }

    std::shared_ptr<KSIcon> iconOf(const std::string& identifier) const {
        return controller->model()->leafIconForIdentifier(identifier);
    }
    std::optional<KSIndexPath> pathOf(const std::string& identifier) const {
        const auto icon = iconOf(identifier);
        return icon ? controller->model()->rootFolder()->indexPathForIcon(*icon) : std::nullopt;
    }

    std::shared_ptr<KSIconController> controller;
};

} // namespace

// A newly installed application's icon goes to the first free slot after
// the first page, and the pages scroll there to reveal it.
TEST_F(KSIconPlacementTests, ANewApplicationsIconFindsItsPlaceAndIsRevealed) {
    ASSERT_EQ(controller->currentIconListIndex(), 0);
    WKApplicationLibrary::sharedInstance()->installApplication(KSTestDevice::application("com.example.fresh"));
    RunLoop::advance(3);

    const auto path = pathOf("com.example.fresh");
    ASSERT_TRUE(path) << "the icon is on the home screen";
    EXPECT_EQ(KSIconIndexPathListIndex(*path), 1u);
    EXPECT_EQ(controller->currentIconListIndex(), 1) << "scrolled to reveal it";
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr) << "the install is finished";
    EXPECT_EQ(pathOf(hometest::appID(12)), (KSIndexPath{1, 0})) << "nothing else moved";
}

// A hidden application installed takes no place on the pages, so the home
// screen neither scrolls to one nor offers the rearrange hint for it.
TEST_F(KSIconPlacementTests, AHiddenApplicationInstalledIsNotRevealed) {
    ApplicationProfile hidden = KSTestDevice::application("com.orvane.unseen");
    hidden.type = 1;
    hidden.infoDictionary.set("KSAppTags", Value::array({"hidden"}));
    WKApplicationLibrary::sharedInstance()->installApplication(hidden);
    RunLoop::advance(3);

    ASSERT_NE(iconOf("com.orvane.unseen"), nullptr);
    EXPECT_FALSE(pathOf("com.orvane.unseen"));
    EXPECT_EQ(controller->currentIconListIndex(), 0) << "no scroll";
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr);
    EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->hasAlertOfClass<KSReorderInfoAlert>());
}

// Inserting at the start of a full page pushes its last icon to the start of
// the next page; the dock inserts no further than its count.
TEST_F(KSIconPlacementTests, InsertingPushesIconsOnToTheNextPageAndTheDockInsertsAtItsEnd) {
    const auto first = controller->rootIconListAtIndex(0);
    ASSERT_NE(first, nullptr);
    const auto news = std::make_shared<KSLeafIcon>("com.example.news", std::nullopt);
    controller->model()->addIcon(news);
    const auto lastBefore = first->icons().back();
    while (first->icons().size() < first->maxIcons()) {
        const auto filler = std::make_shared<KSLeafIcon>("com.example.filler" + std::to_string(first->icons().size()), std::nullopt);
        controller->model()->addIcon(filler);
        ASSERT_EQ(controller->placement().insertIconIntoListViewIconIndexMoveNow(filler, first,
                                                                                 first->icons().size(), true),
                  nullptr);
    }
    const auto pushed = first->icons().back();
    EXPECT_EQ(controller->placement().insertIconAtIndexPathMoveNow(news, KSIndexPath{0, 0}, true), nullptr);
    EXPECT_EQ(first->icons().front(), news);
    const auto second = controller->rootIconListAtIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->icons().front(), pushed) << "the page's last icon moved on";
    EXPECT_NE(lastBefore, nullptr);

    const auto dock = controller->dockListView();
    const auto docked = std::make_shared<KSLeafIcon>("com.example.docked", std::nullopt);
    controller->model()->addIcon(docked);
    ASSERT_EQ(dock->icons().size(), 2u);
    controller->placement().insertIconIntoListViewIconIndexMoveNow(docked, dock, 9, true);
    EXPECT_EQ(dock->icons().at(2), docked);
}

// How much an icon view is shown scaled at this moment.
double shownScale(const std::shared_ptr<KSIconView>& view) {
    return view->layer()->presentationLayer()->transform().m11;
}

// An icon placed or inserted with pop grows from nothing to 1.2 times its
// size over 0.15 s and settles back over 0.075 s, in its slot from the
// start; without pop it stands at its size at once.
TEST_F(KSIconPlacementTests, PlacedAndInsertedIconsPopInOnlyWhenAsked) {
    enum class Road { Place, InsertFirst, InsertLast };
    struct Case {
        const char* name;
        Road road;
        bool pop;
    };
    const Case cases[] = {
        {"placed with pop", Road::Place, true},
        {"placed without pop", Road::Place, false},
        {"inserted first with pop", Road::InsertFirst, true},
        {"inserted first without pop", Road::InsertFirst, false},
        {"inserted last with pop", Road::InsertLast, true},
    };
    const auto page = controller->rootIconListAtIndex(1);
    ASSERT_NE(page, nullptr);
    const auto& map = controller->homescreenIconViewMap();
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto icon = std::make_shared<KSLeafIcon>("com.example.popped" + std::to_string(made++), std::nullopt);
        controller->model()->addIcon(icon);
        std::size_t index = 0;
        if (c.road == Road::Place) {
            index = page->firstFreeSlotIndex();
            page->placeIconAtIndexMoveNowPop(icon, index, true, c.pop);
        } else {
            index = c.road == Road::InsertFirst ? 0 : page->icons().size();
            page->insertIconAtIndexMoveNowPop(icon, index, true, c.pop);
        }
        const auto view = map->mappedIconViewForIcon(icon);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->superview(), page);
        const Point slot = page->originForIconAtIndex(index);
        EXPECT_EQ(view->layer()->presentationLayer()->position(), view->layer()->position())
            << "shown in its slot from the start";
        if (!c.pop) {
            EXPECT_EQ(shownScale(view), 1);
            EXPECT_EQ(view->frame().origin, slot);
            RunLoop::advance(1);
            continue;
        }
        EXPECT_NEAR(shownScale(view), 0.01, 1e-9);
        RunLoop::advance(0.075);
        EXPECT_GT(shownScale(view), 0.01);
        EXPECT_LT(shownScale(view), 1.2);
        RunLoop::advance(0.075);
        EXPECT_NEAR(shownScale(view), 1.2, 1e-9);
        RunLoop::advance(0.0375);
        EXPECT_GT(shownScale(view), 1);
        EXPECT_LT(shownScale(view), 1.2);
        RunLoop::advance(0.0375);
        EXPECT_TRUE(view->layer()->presentationLayer()->transform().isIdentity());
        EXPECT_TRUE(view->transform().isIdentity());
        EXPECT_EQ(view->frame().origin, slot);
        RunLoop::advance(1);
    }
}

// A pop stopped early still leaves the icon at its own size.
TEST_F(KSIconPlacementTests, AnIconWhosePopIsStoppedEndsAtItsSize) {
    const auto page = controller->rootIconListAtIndex(1);
    ASSERT_NE(page, nullptr);
    const auto icon = std::make_shared<KSLeafIcon>("com.example.stopped", std::nullopt);
    controller->model()->addIcon(icon);
    page->placeIconAtIndexMoveNowPop(icon, page->firstFreeSlotIndex(), true, true);
    RunLoop::advance(0.05);
    page->removeAllIconAnimations();
    RunLoop::advance(0);
    const auto view = controller->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->transform().isIdentity());
    EXPECT_TRUE(view->layer()->presentationLayer()->transform().isIdentity());
}

// An application installed while the home screen shows pops its icon in
// where it lands; icons placed while it is hidden do not pop.
TEST_F(KSIconPlacementTests, AnIconInstalledWhileTheHomeScreenShowsPopsIn) {
    const auto& map = controller->homescreenIconViewMap();
    WKApplicationLibrary::sharedInstance()->installApplication(KSTestDevice::application("com.example.fresh"));
    std::shared_ptr<KSIconView> view;
    for (int step = 0; step < 300 && !view; ++step) {
        RunLoop::advance(0.01);
        if (const auto icon = iconOf("com.example.fresh")) view = map->mappedIconViewForIcon(icon);
    }
    ASSERT_NE(view, nullptr);
    EXPECT_LT(shownScale(view), 1) << "growing";
    RunLoop::advance(0.3);
    EXPECT_TRUE(view->layer()->presentationLayer()->transform().isIdentity());

    const auto quiet = std::make_shared<KSLeafIcon>("com.example.quiet", std::nullopt);
    controller->model()->addIcon(quiet);
    controller->placement().addNewIconsToDesignatedLocationsSaveIconState({quiet}, false);
    const auto quietView = map->mappedIconViewForIcon(quiet);
    ASSERT_NE(quietView, nullptr);
    EXPECT_TRUE(quietView->layer()->presentationLayer()->transform().isIdentity());
}

// A list closing up a hole with move now puts the icons after it in their
// new slots at once; while a layout delegate holds the list, it hears of
// each icon that would have moved instead.
TEST_F(KSIconPlacementTests, ClosingUpAHoleMovesTheIconsAfterItAtOnceOrReportsThem) {
    struct Reporter final : KSIconListLayoutDelegate {
        void iconListViewWouldHaveMovedIcon(KSIconListView&, const std::shared_ptr<KSIcon>& icon) override {
            moved.push_back(icon);
        }
        std::vector<std::shared_ptr<KSIcon>> moved;
    };
    const auto page = controller->rootIconListAtIndex(0);
    ASSERT_NE(page, nullptr);
    const auto& map = controller->homescreenIconViewMap();
    for (const bool delegated : {false, true}) {
        SCOPED_TRACE(delegated ? "with a layout delegate" : "without one");
        const auto reporter = std::make_shared<Reporter>();
        const auto shown = page->icons();
        ASSERT_GE(shown.size(), 4u);
        page->removeIconAtIndex(1);
        if (delegated) page->setLayoutDelegate(reporter);
        EXPECT_TRUE(page->compactIcons(true));
        if (delegated) {
            EXPECT_EQ(reporter->moved, std::vector<std::shared_ptr<KSIcon>>(shown.begin() + 2, shown.end()));
            page->setLayoutDelegate(nullptr);
        } else {
            const auto view = map->mappedIconViewForIcon(shown[2]);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->frame().origin, page->originForIconAtIndex(1)) << "moved up at once";
        }
        EXPECT_FALSE(page->compactIcons(true)) << "nothing left to close up";
    }
}

// Reversing the dock's order puts its icons in their new slots at once.
TEST_F(KSIconPlacementTests, ReversingTheDocksOrderLaysItOutAtOnce) {
    const auto dock = controller->dockListView();
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(dock->icons().size(), 2u);
    const auto first = controller->homescreenIconViewMap()->mappedIconViewForIcon(dock->icons().front());
    ASSERT_NE(first, nullptr);
    dock->setLayoutReversed(true);
    EXPECT_EQ(first->frame().origin, dock->originForIconAtIndex(1));
    dock->setLayoutReversed(false);
    EXPECT_EQ(first->frame().origin, dock->originForIconAtIndex(0));
}

TEST_F(KSIconPlacementTests, RemovingTheIconToRevealClearsItAndNamesItsFolder) {
    const auto icon = iconOf(hometest::appID(12));
    ASSERT_NE(icon, nullptr);
    controller->placement().setIconToRevealRevealingPrevious(icon,
                                                             KSIconController::PreviousIconToReveal::Forget);
    ASSERT_EQ(controller->placement().iconToReveal(), icon);
    std::shared_ptr<KSFolder> folder;
    controller->placement().removeIconAndCompactFolderFolderRef(
        icon, KSIconController::FolderCompaction::Compact, &folder);
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr);
    EXPECT_EQ(folder, controller->model()->rootFolder());
    EXPECT_FALSE(pathOf(hometest::appID(12)));
    EXPECT_EQ(controller->homescreenIconViewMap()->mappedIconViewForIcon(icon), nullptr);
}

// A reload makes the model's icons anew: the icon waiting to be revealed is
// then the model's icon of the same identifier, and is still revealed; one
// the model no longer knows is dropped.
TEST_F(KSIconPlacementTests, AReloadKeepsTheIconToRevealWhileTheModelStillKnowsIt) {
    const auto before = iconOf(hometest::appID(12));
    ASSERT_NE(before, nullptr);
    controller->placement().setIconToRevealRevealingPrevious(before,
                                                             KSIconController::PreviousIconToReveal::Forget);
    controller->model()->loadAllIcons();
    const auto reloaded = iconOf(hometest::appID(12));
    ASSERT_NE(reloaded, before) << "the reload made the icon anew";
    EXPECT_EQ(controller->placement().iconToReveal(), reloaded);

    controller->relayout();
    controller->scrollToIconListAtIndexAnimate(0, false);
    controller->placement().tryScrollToIconToRevealAnimated(true);
    RunLoop::advance(2);
    EXPECT_EQ(controller->currentIconListIndex(), 1) << "revealed on its page";
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr);

    controller->placement().setIconToRevealRevealingPrevious(
        std::make_shared<KSLeafIcon>("com.example.gone", std::nullopt),
        KSIconController::PreviousIconToReveal::Forget);
    controller->model()->loadAllIcons();
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr) << "unknown to the model";
}

// Revealing an icon on the current page finishes at once; one on another
// page scrolls there first.
TEST_F(KSIconPlacementTests, RevealingScrollsOnlyToAnotherPage) {
    struct Case {
        const char* name;
        std::size_t app;
        std::int64_t page;
    };
    for (const Case& reveal : {Case{"on the current page", 3, 0}, Case{"on the next page", 12, 1}}) {
        SCOPED_TRACE(reveal.name);
        controller->scrollToIconListAtIndexAnimate(0, false);
        controller->placement().setIconToRevealRevealingPrevious(
            iconOf(hometest::appID(reveal.app)), KSIconController::PreviousIconToReveal::Forget);
        controller->placement().tryScrollToIconToRevealAnimated(true);
        RunLoop::advance(2);
        EXPECT_EQ(controller->currentIconListIndex(), reveal.page);
        EXPECT_EQ(controller->placement().iconToReveal(), nullptr);
    }
}

// A page move at once while the reveal scroll runs cuts the scroll short:
// the install still finishes, on the page the move went to.
TEST_F(KSIconPlacementTests, AMoveAtOnceDuringTheRevealScrollStillFinishesTheInstall) {
    controller->scrollToIconListAtIndexAnimate(0, false);
    controller->placement().setIconToRevealRevealingPrevious(iconOf(hometest::appID(12)),
                                                             KSIconController::PreviousIconToReveal::Forget);
    controller->placement().tryScrollToIconToRevealAnimated(true);
    RunLoop::advance(0.05);
    ASSERT_TRUE(controller->isScrolling());

    controller->scrollToIconListAtIndexAnimate(0, false);
    EXPECT_FALSE(controller->isScrolling());
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr);
    RunLoop::advance(2);
    EXPECT_EQ(controller->currentIconListIndex(), 0);
}

// The icons come in from zoomed past the viewer on the unlock's springs, and
// the dock rises with them on its heavier one; the unscatter counts until the
// last of them has settled, the icons back on their page and the dock in its
// place.
TEST_F(KSIconPlacementTests, UnscatteringZoomsTheIconsInAndCountsUntilItEnds) {
    int announced = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        KSFolderController::kUnscatterAnimationWillBeginNotification, nullptr, nullptr,
        [&](const Notification&) { ++announced; });
    const auto view = controller->homescreenIconViewMap()->mappedIconViewForIcon(iconOf(hometest::appID(2)));
    ASSERT_NE(view, nullptr);
    const auto dock = controller->_rootFolderController()->rootFolderView()->dockView();
    const auto shownDockOffset = [&] { return dock->layer()->presentationLayer()->transform().m42; };
    int calls = 0;
    bool finished = false;
    controller->unscatterAnimatedAfterDelayWithCompletion(true, 0.5, [&](bool done) {
        ++calls;
        finished = done;
    });
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(controller->isAnimatingForUnscatter());
    RunLoop::advance(0.25);
    EXPECT_NEAR(view->layer()->presentationLayer()->zPosition(), KSCenterIconZoomAnimator::kIconZoomedZ, 1e-6)
        << "zoomed past the viewer until the delay is over";
    const double dockOffscreen = shownDockOffset();
    EXPECT_GT(dockOffscreen, dock->bounds().height() / 2) << "the dock waits below the screen";
    RunLoop::advance(0.5);
    EXPECT_TRUE(controller->isAnimatingForUnscatter());
    const double midway = view->layer()->presentationLayer()->zPosition();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, KSCenterIconZoomAnimator::kIconZoomedZ);
    EXPECT_GT(shownDockOffset(), 0) << "the dock is on its way";
    EXPECT_LT(shownDockOffset(), dockOffscreen);
    EXPECT_NE(view->superview(), controller->rootIconListAtIndex(0)) << "in the zoom";
    RunLoop::advance(0.3);
    EXPECT_TRUE(controller->isAnimatingForUnscatter()) << "the dock's spring has not settled yet";
    EXPECT_EQ(calls, 0);
    RunLoop::advance(0.35);
    EXPECT_FALSE(controller->isAnimatingForUnscatter());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view->layer()->zPosition(), 0);
    EXPECT_NEAR(view->layer()->presentationLayer()->zPosition(), 0, 0.5);
    EXPECT_NEAR(shownDockOffset(), 0, 0.5) << "the dock is in place when the unscatter is over";
    EXPECT_EQ(view->superview(), controller->rootIconListAtIndex(0)) << "back on its page";
    RunLoop::advance(10);
    EXPECT_EQ(calls, 1) << "once";

    // Without animation the icons are simply in place: no completion.
    controller->unscatterAnimatedAfterDelayWithCompletion(false, 0, [&](bool) { ++calls; });
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(controller->isAnimatingForUnscatter());
    RunLoop::advance(10);
    EXPECT_EQ(calls, 1);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// An unscatter begun while another runs takes it over: the icons count as
// unscattering until the later one ends, though the earlier one reports first.
TEST_F(KSIconPlacementTests, AnUnscatterBegunDuringAnotherCountsUntilTheLaterEnds) {
    std::vector<int> reported;
    controller->unscatterAnimatedAfterDelayWithCompletion(true, 0, [&](bool) { reported.push_back(1); });
    RunLoop::advance(0.3);
    controller->unscatterAnimatedAfterDelayWithCompletion(true, 0, [&](bool) { reported.push_back(2); });
    RunLoop::advance(0.3);
    EXPECT_EQ(reported, std::vector<int>{1}) << "the earlier one is over";
    EXPECT_TRUE(controller->isAnimatingForUnscatter()) << "the later one is not";
    RunLoop::advance(1);
    EXPECT_EQ(reported, (std::vector<int>{1, 2}));
    EXPECT_FALSE(controller->isAnimatingForUnscatter());
}

// The idle line above the pages moves them down while it shows, stays
// through a rebuild of the pages, and goes once only white space is left.
TEST_F(KSIconPlacementTests, TheIdleTextMovesThePagesDownWhileItShows) {
    const auto view = [&] { return controller->_rootFolderController()->rootFolderView(); };
    const double statusBar = view()->statusBarHeight();
    EXPECT_EQ(view()->effectiveStatusBarHeight(), statusBar);

    controller->setIdleModeText("  Carrier notice\n");
    RunLoop::advance(1);
    ASSERT_NE(view()->_idleTextLabel(), nullptr);
    EXPECT_EQ(view()->_idleTextLabel()->text(), "Carrier notice");
    EXPECT_EQ(view()->_idleTextLabel()->alpha(), 1);
    EXPECT_EQ(view()->effectiveStatusBarHeight(), statusBar + 20);

    controller->relayout();
    RunLoop::advance(1);
    ASSERT_NE(view()->_idleTextLabel(), nullptr) << "a rebuild of the pages keeps it";

    controller->setIdleModeText(" \n ");
    RunLoop::advance(1);
    EXPECT_EQ(view()->_idleTextLabel(), nullptr);
    EXPECT_EQ(view()->effectiveStatusBarHeight(), statusBar);
}

// The carrier's idle line goes when the telephony server restarts: the new
// server sends its own.
TEST_F(KSIconPlacementTests, ATelephonyServerRestartTakesTheIdleTextAway) {
    const auto view = [&] { return controller->_rootFolderController()->rootFolderView(); };
    controller->setIdleModeText("Carrier notice");
    RunLoop::advance(1);
    ASSERT_NE(view()->_idleTextLabel(), nullptr);

    NotificationCenter::defaultCenter()->post(std::string(KSTelephonyDaemonRestartNotification));
    RunLoop::advance(1);
    EXPECT_EQ(view()->_idleTextLabel(), nullptr);
    EXPECT_EQ(view()->effectiveStatusBarHeight(), view()->statusBarHeight());
}

// Reachability moves the home screen's pages down by a share of the window's
// height and back; an opening folder takes them back first.
TEST_F(KSIconPlacementTests, ReachabilityMovesThePagesDownAndBack) {
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->reachabilitySettings()
        ->allowOnAllDevices = true;
    const auto reachability = KSShellServices::current().hardware().reachabilityManager();
    reachability->setReachabilityEnabled(true);
    const auto view = controller->_rootFolderController()->rootFolderView();
    ASSERT_EQ(view->scrollView()->transform(), AffineTransform::identity());
    const std::string activations = KSReachabilityShellActivationMetricKey(view->className());
    const std::int64_t activationsBefore = AnalyticsCounters::sharedInstance()->valueForScalarKey(activations);

    reachability->toggleReachability();
    RunLoop::advance(2);
    ASSERT_TRUE(controller->reachability().isReachabilityModeActive());
    EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey(activations), activationsBefore + 1)
        << "the pages count their moves down";
    EXPECT_GT(view->reachabilityYOffset(), 0);
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::makeTranslation(0, view->reachabilityYOffset()));
    view->scrollView()->setDirectionalLockEnabled(true);

    reachability->toggleReachability();
    RunLoop::advance(2);
    EXPECT_FALSE(controller->reachability().isReachabilityModeActive());
    EXPECT_EQ(view->reachabilityYOffset(), 0);
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
    RunLoop::advance(5);
    EXPECT_FALSE(view->scrollView()->isDirectionalLockEnabled()) << "back up, the pages scroll freely again";

    // While the user edits, the home screen does not answer.
    controller->setIsEditing(true);
    reachability->toggleReachability();
    RunLoop::advance(2);
    EXPECT_FALSE(controller->reachability().isReachabilityModeActive());
    EXPECT_EQ(view->scrollView()->transform(), AffineTransform::identity());
    controller->setIsEditing(false);
    reachability->deactivateReachabilityModeForObserver(nullptr);
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->reachabilitySettings()
        ->allowOnAllDevices = false;
}

// Reachability interrupted while the pages move back up: the move still ends
// and gives the workspace event queue back, and the pages end up where the
// last request wants them. Asked for again and ended while the move runs, the
// activation waiting in the queue behind the newer deactivation is dropped.
TEST_F(KSIconPlacementTests, AnInterruptedMoveBackFromReachabilityFreesTheEventQueue) {
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->reachabilitySettings()
        ->allowOnAllDevices = true;
    const auto reachability = KSShellServices::current().hardware().reachabilityManager();
    reachability->setReachabilityEnabled(true);
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    const auto view = [&] { return controller->_rootFolderController()->rootFolderView(); };
    struct Case {
        const char* name;
        std::function<void()> interrupt;
    };
    const Case cases[] = {
        {"reachability asked for again and ended", [&] {
             reachability->toggleReachability();
             RunLoop::advance(0.05);
             reachability->toggleReachability();
         }},
        {"the pages rebuilt", [&] { controller->resetRootIconLists(); }},
    };
    for (const Case& interruption : cases) {
        SCOPED_TRACE(interruption.name);
        const auto logs = LogCapture::begin();
        reachability->toggleReachability();
        RunLoop::advance(5);
        ASSERT_TRUE(controller->reachability().isReachabilityModeActive());
        ASSERT_FALSE(queue->isLocked());

        reachability->toggleReachability();
        RunLoop::advance(0.1);
        ASSERT_TRUE(queue->isLocked()) << "the move back holds the queue";
        interruption.interrupt();
        RunLoop::advance(15);
        EXPECT_FALSE(queue->isLocked());
        EXPECT_TRUE(logs->recordsContaining("was dropped without being relinquished").empty());
        LogCapture::end();
        EXPECT_FALSE(reachability->reachabilityModeActive());
        EXPECT_FALSE(controller->reachability().isReachabilityModeActive());
        EXPECT_EQ(view()->scrollView()->transform(), AffineTransform::identity()) << "the pages are back up";
    }
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->reachabilitySettings()
        ->allowOnAllDevices = false;
}

// A finished install on the home screen in view offers the rearrange hint,
// once: never a second one while it is up, and none after the user has
// dismissed it.
TEST_F(KSIconPlacementTests, AFinishedInstallOffersTheRearrangeHintUntilItIsSeen) {
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    WKApplicationLibrary::sharedInstance()->installApplication(KSTestDevice::application("com.example.fresh"));
    RunLoop::advance(3);
    ASSERT_EQ(controller->placement().iconToReveal(), nullptr);
    ASSERT_EQ(alertItems->alertItemsOfClass<KSReorderInfoAlert>().size(), 1u);

    WKApplicationLibrary::sharedInstance()->installApplication(KSTestDevice::application("com.example.second"));
    RunLoop::advance(3);
    controller->placement().showInfoAlertIfNeeded(true);
    EXPECT_EQ(alertItems->alertItemsOfClass<KSReorderInfoAlert>().size(), 1u) << "one at a time";

    alertItems->deactivateAlertItemReason(alertItems->alertItemsOfClass<KSReorderInfoAlert>().front(),
                                          KSAlertItemDeactivateReason::MenuButton);
    RunLoop::advance(1);
    ASSERT_TRUE(KSShellServices::current().base().localDefaults()->iconDefaults()->didShowIconReorderAlert());
    controller->placement().showInfoAlertIfNeeded(true);
    EXPECT_FALSE(alertItems->hasAlertOfClass<KSReorderInfoAlert>()) << "seen once is enough";
}

// Unless forced, the hint waits for a first application from the store; it
// never shows while editing is not allowed (an enforced home-screen layout).
TEST_F(KSIconPlacementTests, TheRearrangeHintWaitsForAStoreDownloadAndAllowedEditing) {
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    controller->placement().showInfoAlertIfNeeded(false);
    RunLoop::advance(1);
    EXPECT_FALSE(alertItems->hasAlertOfClass<KSReorderInfoAlert>()) << "nothing downloaded yet";

    PWProfileConnection::sharedConnection()->setRestrictionEnforcedHomeScreenLayout(Value::Dictionary());
    ASSERT_FALSE(controller->isEditingAllowed());
    controller->placement().showInfoAlertIfNeeded(true);
    RunLoop::advance(1);
    EXPECT_FALSE(alertItems->hasAlertOfClass<KSReorderInfoAlert>()) << "editing not allowed";

    PWProfileConnection::sharedConnection()->setRestrictionEnforcedHomeScreenLayout(Value());
    controller->placement().showInfoAlertIfNeeded(true);
    RunLoop::advance(1);
    EXPECT_TRUE(alertItems->hasAlertOfClass<KSReorderInfoAlert>());
}

// A page laid out before it had its size (made again while the home screen
// was hidden) puts its icons in their slots once it has it.
TEST_F(KSIconPlacementTests, APageLaidOutBeforeItHasItsSizePutsItsIconsInTheirSlotsOnceItHasIt) {
    const auto page = controller->_rootFolderController()->currentIconListView();
    ASSERT_NE(page, nullptr);
    const Rect frame = page->frame();
    // The first row's last icon: where it goes depends on the page's width.
    ASSERT_GE(page->icons().size(), 4u);
    const auto view = controller->homescreenIconViewMap()->mappedIconViewForIcon(page->icons()[3]);
    ASSERT_NE(view, nullptr);
    const Point slot = page->originForIconAtIndex(3);

    page->setFrame({frame.origin, {0, 0}});
    page->layoutIconsNow();
    ASSERT_NE(view->frame().origin, slot) << "the spacing follows the page's size";

    page->setFrame(frame);
    page->layoutIfNeeded();
    EXPECT_EQ(view->frame().origin, slot);
}

// A tablet's page turns from four columns to five: every slot of the larger
// grid cross-fades from the icon standing in it to the one that will, a slot
// left empty fading out in the first half; at the end the icons' own views
// stand in their new slots again.
TEST(KSIconListRotationTests, EachSlotCrossfadesToTheIconOfTheNewGrid) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 2, {768, 1024}, 2);
    ASSERT_NE(controller, nullptr);
    const auto page = controller->rootIconListAtIndex(0);
    ASSERT_NE(page, nullptr);
    const auto icons = page->icons();
    ASSERT_EQ(icons.size(), 9u);
    ASSERT_EQ(page->iconColumnsForCurrentOrientation(), 4u);
    const auto containerAt = [&](std::int64_t row, std::int64_t col) -> std::shared_ptr<KSIconRotationContainer> {
        for (const auto& container : page->rotationContainers()) {
            if (container->coordinate() == KSIconCoordinate{row, col}) return container;
        }
        return nullptr;
    };

    page->prepareToRotateToInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(page->isRotating());
    EXPECT_THROW(page->prepareToRotateToInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft),
                 InternalInconsistencyException);
    for (const auto& icon : icons) {
        const auto view = page->iconViewForIcon(icon);
        EXPECT_TRUE(!view || view->superview() != page) << "the containers stand in for the icons' views";
    }
    // (2, 1) holds the fifth icon now and the sixth after the turn.
    const auto swapped = containerAt(2, 1);
    ASSERT_NE(swapped, nullptr);
    const std::size_t landscapeIndex = page->indexForCoordinateForOrientation({2, 1}, TKInterfaceOrientation::LandscapeLeft);
    ASSERT_LT(landscapeIndex, icons.size());
    EXPECT_EQ(swapped->startView()->icon(), icons[4]);
    EXPECT_EQ(swapped->endIcon(), icons[landscapeIndex]);
    EXPECT_EQ(swapped->endView()->alpha(), 0) << "hidden behind the start view until the cross-fade";
    // (3, 1) holds the folder now and nothing after.
    const auto emptied = containerAt(3, 1);
    ASSERT_NE(emptied, nullptr);
    EXPECT_EQ(emptied->endIcon(), nullptr);
    EXPECT_EQ(emptied->startView()->icon(), icons[8]);
    // (1, 5) is new: only the end icon.
    const auto added = containerAt(1, 5);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->startView(), added->endView());
    EXPECT_EQ(added->endIcon(), icons[4]);

    page->setOrientation(TKInterfaceOrientation::LandscapeLeft);
    TKView::animateWithDurationAnimations(0.4, [&] { page->performRotationWithDuration(0.4); });
    EXPECT_EQ(swapped->frame().origin, page->originForIconAtCoordinate({2, 1}));
    EXPECT_EQ(swapped->startView()->alpha(), 0);
    EXPECT_EQ(swapped->endView()->alpha(), 1);
    RunLoop::advance(0.25);
    EXPECT_NEAR(emptied->startView()->layer()->presentationLayer()->opacity(), 0, 1e-6)
        << "a slot left empty fades out in half the time";

    RunLoop::advance(0.5);
    page->cleanupAfterRotation();
    EXPECT_FALSE(page->isRotating());
    EXPECT_TRUE(page->rotationContainers().empty());
    EXPECT_EQ(swapped->superview(), nullptr);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const auto view = page->iconViewForIcon(icons[i]);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->superview(), page);
        EXPECT_EQ(view->frame().origin, page->originForIconAtIndex(i));
    }
}

// A list asked to lay its icons out again (a return home asks every list)
// leaves them where they stand when nothing their slots follow has changed,
// but follows each thing that moves them: a view moved or taken out by
// someone else, the page's size, its orientation, its model.
TEST_F(KSIconPlacementTests, ALayoutAskedForAgainPutsEveryIconInTheSlotOfWhatItFollowsNow) {
    const auto page = controller->_rootFolderController()->currentIconListView();
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->icons().size(), 5u);
    const auto views = controller->homescreenIconViewMap();
    // By slot: a hole in the model keeps its slot.
    const auto viewAt = [&](std::size_t index) { return views->mappedIconViewForIcon(page->model()->icons()[index]); };
    const auto slots = [&] {
        std::vector<Point> origins;
        for (std::size_t index = 0; index < page->model()->icons().size(); ++index) {
            origins.push_back(page->originForIconAtIndex(index));
        }
        return origins;
    };
    const Rect frame = page->frame();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool slotsMove;
    };
    const std::vector<Case> cases{
        {"nothing", [] {}, false},
        {"a view moved by someone else", [&] { viewAt(1)->setFrame({{3, 3}, viewAt(1)->frame().size}); }, false},
        {"a view taken out of the page", [&] { viewAt(2)->removeFromSuperview(); }, false},
        {"the page's size", [&] { page->setFrame({frame.origin, {frame.width() - 60, frame.height()}}); }, true},
        {"the page's size back", [&] { page->setFrame(frame); }, true},
        {"the orientation", [&] { page->setOrientation(TKInterfaceOrientation::LandscapeLeft); }, true},
        {"the orientation back", [&] { page->setOrientation(TKInterfaceOrientation::Portrait); }, true},
        {"the model's order",
         [&] {
             const auto first = page->model()->iconAtIndex(0);
             page->model()->removeIconAtIndex(0);
             page->model()->removeIconAtIndex(3);
             std::size_t at = 3;
             page->model()->placeIconAtIndex(first, at);
         },
         false},
    };
    page->layoutIconsNow();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::vector<Point> before = slots();
        testCase.change();
        page->layoutIconsNow();
        const std::vector<Point> after = slots();
        EXPECT_EQ(before != after, testCase.slotsMove);
        for (std::size_t index = 0; index < after.size(); ++index) {
            const auto view = viewAt(index);
            if (!view) continue;
            EXPECT_EQ(view->superview(), page) << index;
            EXPECT_EQ(view->frame().origin, after[index]) << index;
        }
    }
}
