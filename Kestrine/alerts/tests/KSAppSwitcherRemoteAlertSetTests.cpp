/*
 * Follows remote alerts into the app switcher at three levels: the set that holds alerts and
 * placeholders, the manager that hands out copies of its set and announces changes, and the cell
 * that shows one card. The fixture starts a workspace with two services, and alertOf connects a
 * new alert to either of them. Cells are driven through their visible life by hand: install,
 * prepare, present, dismiss. What they show is read from their wallpaper style, content view and
 * fake status bar.
 */
#include "switcher/KSAppSwitcherRemoteAlertCellView.h"
#include "alerts/KSAppSwitcherRemoteAlertManager.h"
#include "alerts/KSAppSwitcherRemoteAlertSet.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "testsupport/KSTestShell.h"

#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSDisplayItem.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace KSRemoteAlertTesting;

namespace {

using Item = KSAppSwitcherRemoteAlertSet::Item;

const std::string kCallService(KSRemoteAlertAdapter::kInCallServiceBundleIdentifier);

// Makes the display item by which the switcher refers to a remote alert, whether or not an alert
// stands behind it.
Item card(const std::string& identifier) {
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeRemoteAlert, identifier);
}

// Turns items into text such as "RemoteAlert:com.example.later", so that lists are compared by
// type and identifier and not by which item objects they hold.
std::vector<std::string> identifiersOf(const std::vector<Item>& items) {
    std::vector<std::string> identifiers;
    for (const auto& item : items)
        identifiers.push_back(item->type() + ":" + item->displayIdentifier());
    return identifiers;
}

class KSAppSwitcherRemoteAlertSetTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // Both applications are given to the workspace before their services are installed, and the
    // run loop is drained last, so that the tests start with no startup work waiting.
    void SetUp() override {
        KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kService, kCallService});
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        service.install();
        // The other registration keeps its default names. This one must get names of its own
        // before it is installed, or both would stand for the same service.
        callService.serviceName = kCallService;
        callService.className = KSRemoteAlertAdapter::kInCallServiceViewControllerClassName;
        callService.install();
        RunLoop::runUntilIdle();
    }

    // Connects anew on each call, so two calls with one registration give two distinct alerts. A
    // failed connection is recorded but does not stop the test, and the caller gets the null
    // pointer.
    std::shared_ptr<KSRemoteAlertAdapter> alertOf(const Registration& registration) {
        auto adapter = connect(Value(), nullptr, registration.className, registration.serviceName);
        EXPECT_TRUE(adapter);
        return adapter;
    }

    Registration service;
    Registration callService;
};

} // namespace

TEST_F(KSAppSwitcherRemoteAlertSetTests, TheSetFindsTheLaterOfTwoAlertsOfOneServiceAndNamesItsCards) {
    const auto first = alertOf(service);
    const auto call = alertOf(callService);
    const auto second = alertOf(service);
    KSAppSwitcherRemoteAlertSet set;
    // Placeholders go in before the alerts, so that adding the call's alert finds one to replace.
    // Of the two, only the one without an alert is left afterwards.
    set.addPlaceholderForIdentifier(kCallService);
    set.addPlaceholderForIdentifier("com.example.later");
    for (const auto& alert : {first, call, second})
        set.addRemoteAlert(alert);

    EXPECT_EQ(set.count(), 3u);
    // Two members share this identifier, and the one added later wins.
    EXPECT_EQ(set.alertForBundleIdentifier(kService), second);
    EXPECT_EQ(set.alertForDisplayItem(card(kCallService)), call);
    EXPECT_EQ(set.alertForBundleIdentifier("com.example.none"), nullptr);
    EXPECT_EQ(set.alertAtIndex(2), second);
    EXPECT_EQ(set.alertAtIndex(3), nullptr) << "the index equal to the count is beyond the end";
    // The items follow the order of adding and keep duplicates: the service with two alerts
    // appears twice.
    EXPECT_EQ(identifiersOf(set.displayItems()),
              (std::vector<std::string>{"RemoteAlert:" + kService, "RemoteAlert:" + kCallService,
                                        "RemoteAlert:" + kService}));
    EXPECT_EQ(set.placeholderBundleIdentifiers(), std::set<std::string>{"com.example.later"})
        << "the call's alert took its placeholder's place";
    EXPECT_EQ(identifiersOf(set.placeholderDisplayItems()),
              std::vector<std::string>{"RemoteAlert:com.example.later"});

    // Taken before the removals, to show that the two sets part ways from here: the original drops
    // to one member while the copy stays at three.
    const auto copy = set.copy();
    set.removeRemoteAlert(first);
    set.removeRemoteAlert(second);
    EXPECT_EQ(set.count(), 1u);
    EXPECT_FALSE(set.containsAlert(second));
    EXPECT_EQ(copy->count(), 3u) << "a copy keeps its own members";
    EXPECT_TRUE(copy->containsAlert(first));
}

TEST_F(KSAppSwitcherRemoteAlertSetTests, TheManagerHandsOutSnapshotsAndTellsOfEveryRemoval) {
    const auto manager = KSShellServices::current().alerts().appSwitcherRemoteAlertManager();
    // Read after the manager was fetched, because making it is what emits the codes. Only the last
    // two are compared, as starting the shell may have emitted others before.
    const auto traced = KSShellServices::current().base().tracePointSink()->emittedCodes();
    // Keeps the step back of two from the end within the vector.
    ASSERT_GE(traced.size(), 2u);
    EXPECT_EQ(std::vector<std::uint32_t>(traced.end() - 2, traced.end()),
              (std::vector<std::uint32_t>{730083096, 730083100}))
        << "its making is bracketed by trace points";
    // No set exists until the first alert is added, so callers get null here and not an empty set.
    EXPECT_EQ(manager->currentRemoteAlerts(), nullptr) << "nothing was ever added";
    std::vector<std::string> heard;
    const auto center = NotificationCenter::defaultCenter();
    // Registers an observer that notes its label and whether the user info carries an alert. It
    // writes to a local vector by reference, so it must be removed before the test returns.
    const auto record = [&](std::string_view name, const char* label) {
        return center->addObserverForName(std::string(name), nullptr, nullptr,
                                          [&heard, label](const Notification& notification) {
                                              const auto alert = notification.userInfo()
                                                                     [KSAppSwitcherRemoteAlertManagerRemoteAlertKey]
                                                                         .objectValueAs<KSRemoteAlertAdapter>();
                                              heard.push_back(std::string(label) + (alert ? " alert" : " none"));
                                          });
    };
    const auto added = record(KSAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification, "added");
    const auto removed = record(KSAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification, "removed");

    const auto call = alertOf(callService);
    // The call is not a member yet. The removal is announced all the same, which gives the first
    // entry in the list of what was heard.
    manager->removeRemoteAlert(call);
    EXPECT_EQ(manager->currentRemoteAlerts(), nullptr) << "a removal makes no set";
    manager->addRemoteAlert(call);
    const auto snapshot = manager->currentRemoteAlerts();
    manager->addRemoteAlert(alertOf(service));
    // A second alert of the same service, not the one just added. Members are matched by the alert
    // itself and not by its service, so the count stays at 2.
    manager->removeRemoteAlert(alertOf(service));
    EXPECT_EQ(snapshot->count(), 1u) << "later changes leave a snapshot alone";
    EXPECT_EQ(manager->currentRemoteAlerts()->count(), 2u);
    EXPECT_EQ(heard, (std::vector<std::string>{"removed alert", "added alert", "added alert", "removed alert"}))
        << "removing an alert that is no member is told all the same";
    // The notification center is the process's default one and would otherwise keep calling into a
    // vector that no longer exists.
    center->removeObserver(added);
    center->removeObserver(removed);
}

TEST_F(KSAppSwitcherRemoteAlertSetTests, APlaceholdersCardShowsItsOwnWallpaperAndTheShellsBar) {
    TKStatusBar& shellBar = TKStatusBar::applicationStatusBar();
    // The shell's bar gets values worth recognising first; the cell's style request is later
    // compared with exactly these.
    shellBar.setStyle(1, 0);
    shellBar.setLegibilityStyle(1);
    shellBar.setForegroundColor(TKColor::whiteColor(), false);
    const auto cell = KSAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(TKScreen::mainScreen()->bounds(), nullptr,
                                                                         card("com.example.later"));
    EXPECT_EQ(cell->wallpaperStyle(), 14) << "background style 4";
    // With no alert behind the card this must do nothing and must not fail.
    cell->installAlertInViewController(std::make_shared<TKViewController>());
    EXPECT_EQ(cell->contentView(), nullptr) << "nothing to install";
    // The fake status bar is looked at only after this call, which gets the cell ready to be seen.
    cell->prepareToBecomeVisibleIfNecessary();
    ASSERT_TRUE(cell->fakeStatusBar());
    ASSERT_TRUE(cell->fakeStatusBar()->styleRequest());
    EXPECT_EQ(*cell->fakeStatusBar()->styleRequest(), TKStatusBarStyleRequest(1, false, 1, TKColor::whiteColor()))
        << "without an alert the bar looks as the shell's own is asked to";
    cell->setOrientation(TKInterfaceOrientation::LandscapeLeft);
    const Size screen = TKScreen::mainScreen()->bounds().size;
    // The size passed in is empty and plays no part: the cell takes the screen's size, with width
    // and height swapped for landscape.
    EXPECT_EQ(cell->sizeThatFits({}), (Size{screen.height, screen.width}));
}

TEST_F(KSAppSwitcherRemoteAlertSetTests, ACardsWallpaperFollowsTheStyleItsAlertAsksFor) {
    const auto first = alertOf(service);
    const auto cell = KSAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(
        TKScreen::mainScreen()->bounds(), first, card(kService));
    // The cell already exists, so it has to notice the change itself. Style 2 gives wallpaper 9,
    // and style 5 below gives 19.
    first->setRequestedBackgroundStyle(2);
    EXPECT_EQ(cell->wallpaperStyle(), 9);
    first->setRequestedBackgroundStyle(5);
    EXPECT_EQ(cell->wallpaperStyle(), 19);

    // Another alert: the first is no longer followed.
    const auto second = alertOf(service);
    // Set before the cell gets this alert, so setAlert has to read the present style and cannot
    // wait for a change.
    second->setRequestedBackgroundStyle(3);
    cell->setAlert(second);
    EXPECT_EQ(cell->wallpaperStyle(), 12);
    // Style 6 on the replaced alert must leave the cell at 12; an observation left over from it
    // would show here.
    first->setRequestedBackgroundStyle(6);
    EXPECT_EQ(cell->wallpaperStyle(), 12);
    // The new alert is followed for later changes too, and style 1 turns 12 into 0.
    second->setRequestedBackgroundStyle(1);
    EXPECT_EQ(cell->wallpaperStyle(), 0);
}

TEST_F(KSAppSwitcherRemoteAlertSetTests, AnInstalledAlertStaysOnlyWhenTheSwitcherGoesIntoItsOwnCard) {
    // Both cases install the same kind of alert in its own card; they differ in the card the
    // switcher goes into.
    struct Case {
        const char* name;
        std::string destination;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"into the alert's card", kCallService, true},
        {"into another card", kService, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto call = alertOf(callService);
        call->setRequestedBackgroundStyle(2);
        const auto container = std::make_shared<TKViewController>();
        const auto cell = KSAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(TKScreen::mainScreen()->bounds(),
                                                                             call, card(kCallService));
        EXPECT_EQ(cell->wallpaperStyle(), 9) << "the wallpaper follows the alert's background style";
        cell->installAlertInViewController(container);
        ASSERT_EQ(cell->contentView(), call->view());
        EXPECT_EQ(call->parentViewController(), container);
        EXPECT_TRUE(call->display()) << "an alert without a display gets one";

        // Needed before the bar's alpha is read, since the bar is used without a null check from
        // here on.
        cell->prepareToBecomeVisibleIfNecessary();
        cell->viewPresenting(card(kCallService), false, 0, nullptr);
        EXPECT_EQ(cell->fakeStatusBar()->alpha(), 0);
        cell->viewDismissing(card(test.destination), false, 1, nullptr);
        EXPECT_EQ(cell->fakeStatusBar()->alpha(), 1) << "the alert shows the shell's status bar";
        // Content view, parent controller and superview stand or fall together. An alert that
        // leaves has to be taken out of all three, or it would stay half installed in the old
        // container.
        EXPECT_EQ(cell->contentView() != nullptr, test.stays);
        EXPECT_EQ(call->parentViewController() != nullptr, test.stays);
        EXPECT_EQ(call->view()->superview() != nullptr, test.stays);
    }
}
