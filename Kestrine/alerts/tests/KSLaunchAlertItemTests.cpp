/*
 * Covers the alerts tied to launching an application: the launch alert that follows its
 * application, the notices for a retired photo application and the notice for an outdated one.
 * Tests that need real launches boot a whole test shell and move the run loop by hand, since
 * launches and alerts take effect only as simulated time passes. The others build an alert item
 * alone, ask it for its controller and inspect the title and actions.
 */
#include "alerts/KSLaunchAlertItem.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSApplication32BitDeprecationAlertItem.h"
#include "alerts/KSPixbookLaunchDeniedAlertItem.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconStrings.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "photos/PhotoMigrationService.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(KSLaunchAlertItemTests, TheAlertGoesAwayWhenItsApplicationLeavesTheForeground) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    RunLoop::advance(1.1);
    const auto applications = KSShellServices::current().applications().applicationController();
    const auto maps = applications->applicationWithBundleIdentifier("com.orvane.maps");
    const auto clock = applications->applicationWithBundleIdentifier("com.orvane.clock");
    ASSERT_TRUE(maps && clock);
    KSTestLaunch(maps);
    RunLoop::advance(10);
    // The alert is to vanish when this application leaves the foreground, so the application must
    // really be there first.
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), maps);

    const auto controller = KSShellServices::current().alerts().alertItemsController();
    const auto inCall = std::make_shared<KSLaunchAlertItem>(2, true, false, maps->bundleIdentifier());
    // The association ties the alert to one application. It is what lets the alert ignore the
    // clock's deactivation below and react to that of the maps application.
    inCall->setAssociatedWithDisplay(maps);
    EXPECT_EQ(inCall->associatedDisplay(), maps);
    EXPECT_TRUE(inCall->allowInCar()) << "a launch during a call may show on a car display";
    controller->activateAlertItem(inCall);
    RunLoop::advance(1);
    ASSERT_TRUE(controller->hasAlertOfClass<KSLaunchAlertItem>());

    // Another application leaving changes nothing; its own leaving takes the alert away.
    NotificationCenter::defaultCenter()->post(std::string(KSDisplayDidDeactivateNotification), clock);
    EXPECT_TRUE(controller->hasAlertOfClass<KSLaunchAlertItem>());
    KSWorkspaceReturnHomeIfApplicationIsForeground(maps);
    RunLoop::advance(10);
    EXPECT_FALSE(controller->hasAlertOfClass<KSLaunchAlertItem>());
    // Once taken down, the item has also let go of its application.
    EXPECT_EQ(inCall->associatedDisplay(), nullptr);
    EXPECT_FALSE(std::make_shared<KSLaunchAlertItem>(1, true, false, std::nullopt)->allowInCar());
}

// Needs no shell: the item's controller is built directly for an unlocked device. Titles and
// buttons are compared by localization key, so the test doesn't depend on the wording of the
// strings.
TEST(KSLaunchAlertItemTests, TheRetiredPhotoApplicationOffersItsMigrationOnlyWhileThereIsContent) {
    struct Case {
        bool offersMigration;
        const char* title;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {true, "PIXBOOK_LAUNCH_ALERT_TITLE_PREMIGRATION",
         {"PIXBOOK_LAUNCH_BUTTON_MIGRATE", "PIXBOOK_LAUNCH_BUTTON_LEARN_MORE", "PIXBOOK_LAUNCH_BUTTON_CANCEL"}},
        {false, "PIXBOOK_LAUNCH_ALERT_TITLE_POSTMIGRATION", {"OK"}},
    };
    for (const Case& test : cases) {
        const auto alert = std::make_shared<KSPixbookLaunchDeniedAlertItem>();
        alert->setOffersMigration(test.offersMigration);
        EXPECT_TRUE(alert->ignoreIfAlreadyDisplaying());
        EXPECT_TRUE(alert->dismissOnLock());
        const auto controller = alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
        EXPECT_EQ(controller->title(), KSIconLocalizedString(test.title));
        std::vector<std::string> buttons;
        for (const auto& action : controller->actions()) {
            buttons.push_back(action->title());
            // Holds for the cancel button too, which has the default style here and not the cancel
            // style.
            EXPECT_EQ(action->style(), TKAlertActionStyle::Default);
        }
        std::vector<std::string> expected;
        for (const auto& key : test.buttons)
            expected.push_back(KSIconLocalizedString(key));
        // Comparing whole vectors checks the order of the buttons as well as their number.
        EXPECT_EQ(buttons, expected) << "migration offered: " << test.offersMigration;
    }
}

TEST(KSLaunchAlertItemTests, TheOutdatedApplicationNoticeRunsItsHandlerWhenAcknowledged) {
    int acknowledged = 0;
    // The item is built with a null application, which is enough for its message and its button.
    // The handler counts its calls in a local variable held by reference, so it must not run after
    // the test returns.
    const auto alert = std::make_shared<KSApplication32BitDeprecationAlertItem>(nullptr, [&acknowledged] { ++acknowledged; });
    EXPECT_TRUE(alert->dismissOnLock());
    EXPECT_EQ(alert->alertMessage(), KSIconLocalizedString("DEPRECATED_32_BIT_APP_BODY"));
    const auto controller = alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    ASSERT_EQ(controller->actions().size(), 1u);
    const auto& acknowledge = controller->actions().front();
    EXPECT_EQ(acknowledge->title(), KSIconLocalizedString("DEPRECATED_32_BIT_APP_ACKNOWLEDGE"));
    EXPECT_EQ(acknowledge->style(), TKAlertActionStyle::Cancel);
    // Runs the action's handler directly, without the alert being on screen.
    acknowledge->invokeHandler();
    EXPECT_EQ(acknowledged, 1);
}

// Launches the same application twice, first with a picture in its old library and then with the
// library removed. Both launches are refused, and the state of the library on disk decides whether
// the notice offers a migration.
TEST(KSLaunchAlertItemTests, TheRetiredPhotoApplicationIsRefusedWithTheNoticeThatFitsItsLibrary) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    RunLoop::advance(1.1);
    WKApplicationLibrary::sharedInstance()->installApplication(
        KSTestDevice::application(std::string(KSWorkspaceRetiredPhotoApplicationBundleIdentifier)));
    RunLoop::advance(1);
    const auto pixbook = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        std::string(KSWorkspaceRetiredPhotoApplicationBundleIdentifier));
    ASSERT_TRUE(pixbook);
    const auto controller = KSShellServices::current().alerts().alertItemsController();
    // The order matters: the first pass creates the library that the second one removes.
    for (const bool unmigrated : {true, false}) {
        const std::string library = PhotoMigrationService::retiredLibraryDirectory();
        if (unmigrated) {
            FileManager::createDirectory(library);
            // A single file in the directory is enough to count as content still to be migrated.
            FileManager::writeAtomically(FileManager::join(library, "IMG_0001.jpg"), std::string("jpeg"));
        } else {
            FileManager::removeItem(library);
        }
        KSTestLaunch(pixbook);
        RunLoop::advance(2);
        EXPECT_FALSE(pixbook->isRunning());
        // The cast gives null both when no alert is visible and when the visible one is of another
        // class, so the assertion below covers both.
        const auto notice = std::dynamic_pointer_cast<KSPixbookLaunchDeniedAlertItem>(controller->visibleAlertItem());
        ASSERT_TRUE(notice) << "unmigrated content: " << unmigrated;
        EXPECT_EQ(notice->offersMigration(), unmigrated);
        // Takes the notice down before the next pass, which would otherwise find this one still
        // visible and could not tell whether its own launch had raised any.
        controller->deactivateAlertItem(notice);
        RunLoop::advance(1);
    }
}

TEST(KSLaunchAlertItemTests, AnApplicationsLaunchAlertShowsOnceTiedToItUntilItsRecordForgetsIt) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    RunLoop::advance(1.1);
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.maps");
    ASSERT_TRUE(maps);
    // Set before the alert is raised, because the title expected below is the one for data on the
    // cellular network.
    maps->network().setUsesEdgeNetwork(true);
    const auto controller = KSShellServices::current().alerts().alertItemsController();
    // Reports whether the alert was accepted, and gives it a second to appear so that callers can
    // look at the visible item straight away.
    const auto raise = [&] {
        const bool raised = KSLaunchAlertItem::showLaunchAlertForApplicationType(maps, 1);
        RunLoop::advance(1);
        return raised;
    };

    ASSERT_TRUE(raise());
    const auto item = std::dynamic_pointer_cast<KSLaunchAlertItem>(controller->visibleAlertItem());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->associatedDisplay(), maps);
    ASSERT_TRUE(item->alertController());
    EXPECT_EQ(item->alertController()->title(), KSIconLocalizedString("AIRPLANE_CELL_PROMPT"))
        << "data, on the cellular network";
    // With the first alert gone, the refusal that follows can't be put down to an alert still on
    // screen. It comes from the application's own record of what has been shown.
    controller->deactivateAlertItem(item);
    RunLoop::advance(1);

    EXPECT_FALSE(raise()) << "shown once";
    EXPECT_FALSE(controller->hasAlertOfClass<KSLaunchAlertItem>());
    // The record is kept per alert type, so the type reset here must be the one that was raised,
    // 1.
    maps->network().resetLaunchAlertForType(1);
    EXPECT_TRUE(raise()) << "forgotten, so shown again";
    // Without an application nothing is raised and the answer is false.
    EXPECT_FALSE(KSLaunchAlertItem::showLaunchAlertForApplicationType(nullptr, 1));
}
