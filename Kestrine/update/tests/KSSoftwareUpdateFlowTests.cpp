/*
 * Follows an update from its download through alerts, reminders and installation, with the clock,
 * the update manager, the network and the alert presenter simulated. The tests play the manager's
 * part; the controller answers by recording a flow, a repop strategy and a deferral count in its
 * alert model, and by showing an alert item, setting an install timer or waiting until an alert is
 * possible. Much of this passes through the run loop, so tests run it until idle before they read
 * the results. The second half follows the operation behind "install tonight", which the
 * controller, an alert item or a life cycle handler holds and which is cancelled when it is
 * dropped without being chosen.
 */
#include "base/KSShellServices.h"
#include "update/KSSoftwareUpdateController.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/tests/KSAlertItemsTesting.h"
#include "base/KSDefaults.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSSoftwareUpdateSettings.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSAutoInstallOperationAdditions.h"
#include "update/KSModelessSyncController.h"
#include "update/KSSoftwareUpdateAvailableAlertItem.h"
#include "update/KSSoftwareUpdateControllerTestApi.h"
#include "update/KSSoftwareUpdateDownloadFailedAlertItem.h"
#include "update/KSSoftwareUpdateInstallAlertItem.h"
#include "update/KSSoftwareUpdateInstallAlertItemTestApi.h"
#include "update/KSSoftwareUpdateInstallLaterAlertItem.h"
#include "update/KSSoftwareUpdateInstallOperationLifeCycleHandler.h"
#include "update/KSSoftwareUpdateUnableToInstallAlertItem.h"
#include "update/KSSoftwareUpdateVerificationFailedAlertItem.h"
#include "update/KSSoftwareUpdateVerifyingUpdateAlertItem.h"

#include "dispatch/RunLoop.h"
#include "foundation/Calendar.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSoftwareUpdateDefaults.h"
#include "power/PersistentTimer.h"
#include "power/SystemPower.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "softwareupdate/SUDownload.h"
#include "softwareupdate/SUManagerClient.h"
#include "softwareupdate/SUNetworkMonitor.h"
#include "telephony/RadlCallCenter.h"
#include "toolkit/TKAlertController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Flow = KSSoftwareUpdateInstallAlertFlow;
using Strategy = KSSoftwareUpdateRepopStrategy;

constexpr const char* kDescriptor = "18.2 (22C150)";

// The wall clock at the given hour of 2027-01-04 (a Monday), in the device's time zone.
Date at(int hour, int minute = 0) {
    // Built with the current calendar, as local time, so the results can be compared directly with
    // the controller's fire dates: at(20) is eight in the evening of that day.
    DateComponents components;
    components.year = 2027;
    components.month = 1;
    components.day = 4;
    components.hour = hour;
    components.minute = minute;
    components.second = 0;
    return *Calendar::currentCalendar().dateFromComponents(components);
}

class KSSoftwareUpdateFlowTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored before a controller exists, so that its construction does not migrate and wipe
        // the flow state these tests are about.
        KSShellServices::current().base().localDefaults()->softwareUpdateDefaults()->setLastOSVersion(
            KSSoftwareUpdateControllerTestApi::stringForCurrentVersionPreference());
        const auto items = KSShellServices::current().alerts().alertItemsController();
        // The presenter records the items in a list instead of putting them on a screen; shown()
        // reads that list.
        items->setUnlockedAlertItemPresenter(presenter);
        // Lifts the hold that keeps alerts pending during boot. While it lasted, no item would
        // reach the presenter.
        items->setForceAlertsToPendForReason(false, "KSForceAlertItemsToPendForBoot");
        manager = SUManager::sharedInstance();
    }

    // The process's controller (the setup manager, which the alert items ask, makes it too).
    static std::shared_ptr<KSSoftwareUpdateController> makeController() {
        // Repeated calls reach the same controller, which the start-up tests rely on. Where a test
        // needs a restarted shell, it makes a separate controller with make_shared.
        return KSShellServices::current().update().softwareUpdateController();
    }

    // A download the manager finishes, by the user or on its own.
    void download(bool automatic) {
        // The automatic flag travels in the metadata and decides the flow: false leads to
        // ManualUserDownload with an alert at once, true to AutoDownloadNotify with a reminder for
        // later.
        manager->startDownload(std::make_shared<SUDownload>(kDescriptor, SUDownloadMetadata{automatic, 0}));
        manager->finishDownload();
        RunLoop::runUntilIdle();
    }

    // Gives the items of one type that are up at the moment, not a history: a dismissed item
    // leaves the presenter's list. The returned pointers share ownership, so a result kept in a
    // variable keeps an alert alive after it has been taken down, which matters to tests that wait
    // for an alert to be let go.
    template <class Item> std::vector<std::shared_ptr<Item>> shown() const {
        std::vector<std::shared_ptr<Item>> items;
        for (const auto& item : presenter->shown) {
            if (auto typed = std::dynamic_pointer_cast<Item>(item)) {
                items.push_back(typed);
            }
        }
        return items;
    }

    // Prepares a new alert controller for the item on each call and reads the titles from it in
    // order. The locked state is passed on because an item may offer other buttons, or none, over
    // a locked device.
    static std::vector<std::string> buttons(const std::shared_ptr<KSAlertItem>& item, bool locked = false) {
        std::vector<std::string> titles;
        const auto controller = item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(locked, false);
        for (const auto& action : controller->actions()) {
            titles.push_back(action->title());
        }
        return titles;
    }

    std::shared_ptr<KSTestAlertItemPresenter> presenter = std::make_shared<KSTestAlertItemPresenter>();
    std::shared_ptr<SUManager> manager;
};

TEST_F(KSSoftwareUpdateFlowTests, ReasonLabelsNameOneBitAndBothRestoresReadAlike) {
    EXPECT_EQ(KSSoftwareUpdateControllerTestApi::stringForInstallNotAllowableReason(
                  KSSoftwareUpdateReasonCloudRestore),
              "Skyvault Restore");
    EXPECT_EQ(KSSoftwareUpdateControllerTestApi::stringForInstallNotAllowableReason(
                  KSSoftwareUpdateReasonHostRestore),
              "Skyvault Restore");
    EXPECT_EQ(KSSoftwareUpdateControllerTestApi::stringForInstallNotAllowableReason(0), "None");
    // The label function names a single bit only. Two bits together read "None", just like 0; the
    // call below is the one that lists several.
    EXPECT_EQ(KSSoftwareUpdateControllerTestApi::stringForInstallNotAllowableReason(
                  KSSoftwareUpdateReasonBatteryLow | KSSoftwareUpdateReasonPhoneCall),
              "None");
    std::string labels;
    // Only bits in the given mask count. Each one found adds its label and a comma with a space,
    // the last one included, and the order is fixed by the function and not by the caller.
    EXPECT_TRUE(KSSoftwareUpdateController::_doesStateContainNonInstallableReasons(
        KSSoftwareUpdateReasonPhoneCall | KSSoftwareUpdateReasonAppSync,
        KSSoftwareUpdateControllerTestApi::waitableReasonsForShowingInstallAlert(), &labels));
    EXPECT_EQ(labels, "Tunevale Sync, Phone Call, ");
    // Insufficient disk space is not among the reasons worth waiting for, so the answer is false.
    // The output string is overwritten with "None" and does not keep the labels of the call
    // before.
    EXPECT_FALSE(KSSoftwareUpdateController::_doesStateContainNonInstallableReasons(
        KSSoftwareUpdateReasonInsufficientDiskSpace,
        KSSoftwareUpdateControllerTestApi::waitableReasonsForShowingInstallAlert(), &labels));
    EXPECT_EQ(labels, "None");
}

TEST_F(KSSoftwareUpdateFlowTests, AManualDownloadShowsTheCountdownAlertAndBadgesSettings) {
    const auto controller = makeController();
    int downloadingPosts = 0;
    std::optional<bool> lastDownloading;
    // Added before the download begins, so that no post is missed. One download must make two
    // posts, and the last one must say that nothing is downloading any more.
    NotificationCenter::defaultCenter()->addObserver(
        controller, KSSoftwareUpdateDownloadStateChangedNotification, nullptr, [&](const Notification& notification) {
            ++downloadingPosts;
            lastDownloading = notification.userInfo()["downloading"].boolValue();
        });
    download(false);
    EXPECT_EQ(downloadingPosts, 2);
    EXPECT_EQ(lastDownloading, false);
    ASSERT_TRUE(controller->updateToInstall());
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::ManualUserDownload);
    const auto alerts = shown<KSSoftwareUpdateInstallAlertItem>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->style(), KSSoftwareUpdateInstallAlertStyle::InstallWithCountdown);
    EXPECT_TRUE(alerts.front()->shouldShowInLockScreen());
    EXPECT_EQ(buttons(alerts.front()).size(), 2u) << "install now and remind me later";
}

TEST_F(KSSoftwareUpdateFlowTests, AnAutomaticDownloadComesBackAtTheDefaultDateInTheEvening) {
    // Set before the download, because the default date is worked out from the wall clock: from
    // ten in the morning it is 20:00 the same day.
    TestEnvironment::clock().setWallClock(at(10));
    const auto controller = makeController();
    download(true);
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::AutoDownloadNotify);
    EXPECT_TRUE(shown<KSSoftwareUpdateInstallAlertItem>().empty());
    ASSERT_TRUE(controller->installTimer());
    EXPECT_EQ(controller->installTimer()->fireDate(), at(20));
    EXPECT_EQ(controller->alertModel()->nextAlertRepopStrategy(), Strategy::Default);

    // Ten hours and one second lead from 10:00:00 to 20:00:01, just past the fire date.
    RunLoop::advance(10 * 3600 + 1);
    const auto alerts = shown<KSSoftwareUpdateInstallAlertItem>();
    ASSERT_EQ(alerts.size(), 1u) << "the reminder fired";
    EXPECT_EQ(alerts.front()->style(), KSSoftwareUpdateInstallAlertStyle::AutoDownload);
    EXPECT_EQ(buttons(alerts.front()).size(), 3u) << "install now, remind me later and details";
}

// The reminder is kept at its wall-clock date by the power management: a
// device asleep past it shows the alert as it wakes, not hours of awake time
// later.
TEST_F(KSSoftwareUpdateFlowTests, AReminderDuePassedAsleepShowsTheInstallAlertOnTheWake) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto controller = makeController();
    download(true);
    ASSERT_TRUE(controller->installTimer());
    EXPECT_EQ(controller->installTimer()->serviceIdentifier(), "SoftwareUpdateInstallAlertReminder");
    EXPECT_FALSE(controller->installTimer()->options().wakesSystem);
    EXPECT_EQ(controller->installTimer()->options().minimumEarlyFireProportion, 1.0);
    // Nine hours of sleep from 10:00 end at 19:00, an hour short of the reminder. The two hours
    // further down lead to 21:00, past it.
    TestEnvironment::clock().sleep(9 * 3600);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(shown<KSSoftwareUpdateInstallAlertItem>().empty()) << "asleep: nothing fires, nothing wakes";
    TestEnvironment::clock().sleep(2 * 3600);
    // The sleep only moves the clock, so the test sends the wake message itself; the overdue
    // reminder fires in the idle run after it.
    SystemPower::sharedInstance()->sendMessage(kSystemPowerMessageSystemHasPoweredOn);
    RunLoop::runUntilIdle();
    EXPECT_EQ(shown<KSSoftwareUpdateInstallAlertItem>().size(), 1u) << "20:00 passed in the sleep";
    // The timer is gone once it has fired, so the reminder cannot show a second alert.
    EXPECT_FALSE(controller->installTimer());
}

TEST_F(KSSoftwareUpdateFlowTests, TheDefaultDateFallsBackToEightInTheEveningAndAWeekOnAfterThreeDeferrals) {
    const auto controller = makeController();
    // From 10:00 the same evening still serves. From 20:30, in the next check, eight o'clock has
    // passed, so the date moves on by 24 hours.
    EXPECT_EQ(KSSoftwareUpdateControllerTestApi::computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(
                  *controller, at(10)),
              at(20));
    EXPECT_EQ(KSSoftwareUpdateControllerTestApi::computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(
                  *controller, at(20, 30)),
              at(20).dateByAddingTimeInterval(24 * 3600));
    download(false);
    TestEnvironment::clock().setWallClock(at(10));
    // Each pass counts as one "remind me later" and sets the date anew from 10:00. The third
    // brings the count to 3, and the reminder moves from 20:00 this evening to 20:00 seven days
    // later.
    for (int deferral = 1; deferral <= 3; ++deferral) {
        controller->repopInstallAlertWithDefaultDurationFromNowForReason("test");
    }
    EXPECT_EQ(controller->alertModel()->remindMeLaterCount(), 3);
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::InstallWithoutCountdown);
    ASSERT_TRUE(controller->installTimer());
    EXPECT_EQ(controller->installTimer()->fireDate(), at(20).dateByAddingTimeInterval(7 * 24 * 3600));
}

TEST_F(KSSoftwareUpdateFlowTests, AStoredReminderIsScheduledAgainAtStartUp) {
    makeController();
    download(false);
    // Written through the first controller's model. The controller made below is another object,
    // so it can learn the strategy and the 21:00 date only from what was stored.
    makeController()->alertModel()->setInstallAlertRepopStrategyWithFireDate(Strategy::OneWeek, at(21));
    // The next start-up of the shell.
    const auto controller = std::make_shared<KSSoftwareUpdateController>();
    // A controller made directly has to be started before its timer is checked, since taking up a
    // stored reminder belongs to the start-up.
    controller->start();
    ASSERT_TRUE(controller->installTimer());
    EXPECT_EQ(controller->installTimer()->fireDate(), at(21));
    EXPECT_EQ(controller->alertModel()->nextAlertRepopStrategy(), Strategy::OneWeek);
    EXPECT_TRUE(shown<KSSoftwareUpdateInstallAlertItem>().size() <= 1u) << "no second alert at start-up";
}

TEST_F(KSSoftwareUpdateFlowTests, AKeyBagAwayFromTheHomeScreenWaitsUntilAble) {
    // Set before the download, because the controller decides between showing and waiting when the
    // download finishes.
    manager->setInstallationKeybagRequired(true);
    const auto controller = makeController();
    download(false);
    EXPECT_TRUE(shown<KSSoftwareUpdateInstallAlertItem>().empty());
    // The waiting flag and the UntilAble strategy go together: no date is known, so the alert
    // depends on a change of conditions and not on a timer.
    EXPECT_TRUE(controller->scheduleInstallAlertWhenAble());
    EXPECT_EQ(controller->alertModel()->nextAlertRepopStrategy(), Strategy::UntilAble);
}

// One row: `unmet` is a mask of constraint bits carried in the error's user info, and the two
// flags say what the controller does about it. With both false the install alert must appear as
// usual.
struct ConstraintCase {
    const char* name;
    std::int64_t unmet;
    bool showsUnableToInstall;
    bool waits;
};

// Takes the set-up and helpers from the flow fixture and adds only the parameter, so the
// parameterised tests start from the same state as the others.
class KSSoftwareUpdateConstraintTest : public KSSoftwareUpdateFlowTests,
                                       public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(KSSoftwareUpdateConstraintTest, UnmetConstraintsWaitOrTellTheUser) {
    const ConstraintCase& c = GetParam();
    // In place before the download ends, so that the controller meets the error when it asks
    // whether the update can be installed.
    manager->setReadinessError(SUError{SUErrorDomain, SUErrorCodeInstallationConstraintsUnmet,
                                       Value{{SUInstallationConstraintsUnmetKey, Value(c.unmet)}}});
    const auto controller = makeController();
    download(false);
    // The install alert is missing exactly when one of the flags is set. For 16 both are false, so
    // the list must not be empty; for 4, 1 and 2 it must be.
    EXPECT_TRUE(shown<KSSoftwareUpdateInstallAlertItem>().empty() == (c.showsUnableToInstall || c.waits));
    EXPECT_EQ(shown<KSSoftwareUpdateUnableToInstallAlertItem>().size(), c.showsUnableToInstall ? 1u : 0u);
    EXPECT_EQ(controller->scheduleInstallAlertWhenAble(), c.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, KSSoftwareUpdateConstraintTest,
    ::testing::Values(ConstraintCase{"DiskSpaceAloneShowsTheStorageAlert", 4, true, false},
                      ConstraintCase{"TheBatteryHoldsBackTheCountdown", 1, false, true},
                      ConstraintCase{"TheKeyBagNeverHoldsTheAlertBack", 16, false, false},
                      ConstraintCase{"TheNetworkWaits", 2, false, true}),
    [](const ::testing::TestParamInfo<ConstraintCase>& info) { return std::string(info.param.name); });

TEST_F(KSSoftwareUpdateFlowTests, AnUpdateThatCannotBeInstalledResetsTheState) {
    // Unlike unmet constraints, which may pass, this error gives the update up: there is nothing
    // left to install, the flow returns to None and no alert is shown.
    manager->setReadinessError(SUError{SUErrorDomain, SUErrorCodeDescriptorNotInstallable, Value()});
    const auto controller = makeController();
    download(false);
    EXPECT_FALSE(controller->updateToInstall());
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::None);
    EXPECT_TRUE(presenter->shown.empty());
}

TEST_F(KSSoftwareUpdateFlowTests, ACancelledDownloadShowsNothingAndOtherFailuresTheirAlert) {
    const auto controller = makeController();
    manager->startDownload(std::make_shared<SUDownload>(kDescriptor, SUDownloadMetadata{}));
    // The key in the user info marks the cancellation; the user ended the download and needs no
    // alert about it.
    manager->failDownload(SUError{SUErrorDomain, 1, Value{{SUUserRequestedCancellationKey, Value(true)}}});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(presenter->shown.empty());

    // A second download on the same manager: the silence after the cancellation must not swallow a
    // real failure that follows.
    manager->startDownload(std::make_shared<SUDownload>(kDescriptor, SUDownloadMetadata{}));
    manager->failDownload(SUError{SUErrorDomain, SUErrorCodeNotEnoughSpace, Value()});
    RunLoop::runUntilIdle();
    const auto failures = shown<KSSoftwareUpdateDownloadFailedAlertItem>();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(buttons(failures.front()).size(), 2u) << "storage settings and cancel";
}

TEST_F(KSSoftwareUpdateFlowTests, AnAutomaticDownloadThatFailsOffersTheUpdateUnlessItRetries) {
    const auto controller = makeController();
    // Both failures carry the same code. Only the user info tells them apart: with a retry to come
    // the controller stays quiet, without one it offers the update to the user.
    manager->failToStartAutomaticDownload(kDescriptor, SUError{SUErrorDomain, 1, Value{{SUAutoDownloadWillRetryKey, Value(true)}}});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(presenter->shown.empty());
    manager->failToStartAutomaticDownload(kDescriptor, SUError{SUErrorDomain, 1, Value()});
    RunLoop::runUntilIdle();
    EXPECT_EQ(shown<KSSoftwareUpdateAvailableAlertItem>().size(), 1u);
}

TEST_F(KSSoftwareUpdateFlowTests, InstallingShowsVerifyingAndAFailureItsAlert) {
    const auto controller = makeController();
    download(false);
    // Goes straight to the alert's install step, with false for an install that no timer set off.
    // This counts as the user's choice and moves the flow to InstallWithoutCountdown.
    KSSoftwareUpdateInstallAlertItemTestApi::installUpdateNowFromTimer(
        *shown<KSSoftwareUpdateInstallAlertItem>().front(), false);
    EXPECT_EQ(manager->requestedInstallations(), std::vector<std::string>{kDescriptor});
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::InstallWithoutCountdown);
    // Asking for an installation and starting it are separate steps. The controller has only made
    // the request so far; here the test plays the manager that begins the work.
    manager->startInstall();
    RunLoop::runUntilIdle();
    EXPECT_EQ(shown<KSSoftwareUpdateVerifyingUpdateAlertItem>().size(), 1u);
    manager->failInstall(SUError{SUErrorDomain, SUErrorCodeVerificationFailed, Value()});
    RunLoop::runUntilIdle();
    // The failure takes the verifying alert down before its own is checked, so the two are not up
    // together.
    EXPECT_TRUE(shown<KSSoftwareUpdateVerifyingUpdateAlertItem>().empty());
    const auto failures = shown<KSSoftwareUpdateVerificationFailedAlertItem>();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(buttons(failures.front(), true).empty()) << "no buttons over the locked device";
    // A failed install also drops its pending options, so they cannot carry over to a later
    // attempt.
    EXPECT_FALSE(controller->pendingInstallOptions());
}

TEST_F(KSSoftwareUpdateFlowTests, InstallingWaitsForTheKeyBagAndAnEmptyPasscodeMakesNone) {
    const auto controller = makeController();
    download(false);
    // Set after the download, unlike in the test for the waiting alert, so the install alert is
    // already up and only the installation itself is held back.
    manager->setInstallationKeybagRequired(true);
    controller->installNowFromSource(KSSoftwareUpdateInstallSource::User);
    EXPECT_TRUE(manager->requestedInstallations().empty());
    // An empty passcode is refused even though a key bag is needed, and nothing is requested.
    // After the right one the test asks for the installation again, and this time the request
    // reaches the manager.
    EXPECT_FALSE(controller->createKeybagForPasscode("", false));
    EXPECT_TRUE(controller->createKeybagForPasscode("1357", false));
    controller->installNowFromSource(KSSoftwareUpdateInstallSource::User);
    EXPECT_EQ(manager->requestedInstallations(), std::vector<std::string>{kDescriptor});
    EXPECT_TRUE(shown<KSSoftwareUpdateInstallAlertItem>().empty()) << "the install alerts went";
}

TEST_F(KSSoftwareUpdateFlowTests, AnInstallAlertPressedAfterItsUpdateWentInstallsNothingAndShowsNoFailure) {
    const auto controller = makeController();
    download(false);
    // Held in a variable on purpose: it keeps the alert object alive after its update has gone, so
    // that its button can still be pressed.
    const auto held = shown<KSSoftwareUpdateInstallAlertItem>();
    ASSERT_EQ(held.size(), 1u);
    manager->invalidateDownloadForNewUpdate("18.3 (22D60)");
    RunLoop::runUntilIdle();
    ASSERT_FALSE(controller->updateToInstall());
    // Tries both ways to an installation, through the stale alert and through the controller
    // itself. Each has to notice that there is no update to install and leave the flow, the
    // options and the screen untouched.
    KSSoftwareUpdateInstallAlertItemTestApi::installUpdateNowFromTimer(*held.front(), false);
    controller->installNowFromSource(KSSoftwareUpdateInstallSource::User);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->requestedInstallations().empty());
    EXPECT_FALSE(controller->pendingInstallOptions());
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::None) << "no install was chosen";
    EXPECT_TRUE(presenter->shown.empty()) << "neither an install alert nor an install failure";
}

TEST_F(KSSoftwareUpdateFlowTests, AnUnattendedCountdownInstallsDarkAndLeavesTheFlowAlone) {
    const auto controller = makeController();
    download(false);
    // The first option asks for a dark install, which is kept for a countdown that ran out with
    // nobody there. Since no user made a choice, the flow stays at ManualUserDownload.
    controller->installNowFromSourceOptions(KSSoftwareUpdateInstallSource::CountdownTimer,
                                            KSSoftwareUpdateInstallOptions{true, false});
    ASSERT_TRUE(controller->pendingInstallOptions());
    EXPECT_TRUE(controller->pendingInstallOptions()->installDark);
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::ManualUserDownload);
    // A second request replaces the pending options, so the dark setting of the countdown does not
    // survive a press of the button.
    controller->installNowFromSource(KSSoftwareUpdateInstallSource::User);
    EXPECT_FALSE(controller->pendingInstallOptions()->installDark) << "a button never installs dark";
}

TEST_F(KSSoftwareUpdateFlowTests, TheCountdownInstallsAfterTenSecondsAndRestartsWhenUncovered) {
    const auto controller = makeController();
    download(false);
    const auto alert = shown<KSSoftwareUpdateInstallAlertItem>().front();
    // The presenter only records the item, so the test prepares the alert controller and uncovers
    // the alert itself before the countdown is expected to run.
    alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    alert->_setOccluded(false);
    RunLoop::advance(5);
    EXPECT_EQ(alert->secondsLeft(), 5);
    alert->_setOccluded(true);
    // Twenty seconds are longer than the whole countdown, so an install would have been requested
    // if covered time counted.
    RunLoop::advance(20);
    EXPECT_TRUE(manager->requestedInstallations().empty()) << "covered, it stops counting";
    alert->_setOccluded(false);
    // Uncovering starts again from the full time and does not go on from the 5 seconds that were
    // left.
    EXPECT_EQ(alert->secondsLeft(), KSSoftwareUpdateInstallAlertItem::kCountdownSeconds);
    // Half a second short of the end nothing may be requested yet. One more second leads to 10.5,
    // past the tenth, and the install is requested once.
    RunLoop::advance(9.5);
    EXPECT_TRUE(manager->requestedInstallations().empty());
    RunLoop::advance(1);
    EXPECT_EQ(manager->requestedInstallations(), std::vector<std::string>{kDescriptor});
}

TEST_F(KSSoftwareUpdateFlowTests, TheUnableToInstallMessageFollowsTheConstraintsAsAWhole) {
    const auto controller = makeController();
    const auto item = std::make_shared<KSSoftwareUpdateUnableToInstallAlertItem>(kDescriptor, controller);
    // Gives the same item a new error and prepares its alert again, so each text follows from the
    // latest error alone.
    const auto messageFor = [&](std::int64_t unmet) {
        item->setError(SUError{SUErrorDomain, SUErrorCodeInstallationConstraintsUnmet,
                               Value{{SUInstallationConstraintsUnmetKey, Value(unmet)}}});
        return item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false)->message();
    };
    // 5 is 1 and 4 together, battery and disk space. No text for a single cause fits the pair, so
    // it gives the general message the others are compared with.
    const std::string generic = messageFor(5);
    EXPECT_NE(messageFor(1), generic) << "the battery's own text";
    EXPECT_EQ(messageFor(4), generic) << "an update of unknown size reads as the general case";
    EXPECT_TRUE(item->isInsufficientDiskSpace());
    // Called for its effect, the text is not needed. Disk space counts as the cause only when it
    // is alone: true for 4, false for 5, although 5 contains that bit.
    messageFor(5);
    EXPECT_FALSE(item->isInsufficientDiskSpace());
}

} // namespace

TEST_F(KSSoftwareUpdateFlowTests, ARepopStrategyTriedOutInTheSettingsReschedulesThePendingInstallAlert) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto controller = makeController();
    download(false);
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->softwareUpdateSettings();
    // Writing the setting alone does not reach the controller; the change call with its key does,
    // and that call is what the test tries with two different keys.
    settings->repopStrategyTest = static_cast<std::uint64_t>(Strategy::OneMinute);
    const auto before = controller->installTimer();
    controller->settingsChangedValueForKey(settings, "defaultRepopDuration");
    EXPECT_EQ(controller->installTimer(), before) << "another key changes nothing";

    controller->settingsChangedValueForKey(settings, "repopStrategyTest");
    ASSERT_TRUE(controller->installTimer());
    // The strategy is counted from the present wall clock, so one minute after 10:00 the alert is
    // due at 10:01.
    EXPECT_EQ(controller->installTimer()->fireDate(), at(10, 1));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[Install Alert] Repop strategy changed to: 1 Minute (Reason=Prototype Settings Changed)"));
}

TEST_F(KSSoftwareUpdateFlowTests, WaitingForTheNetworkEndsFiveSecondsAfterItComesBack) {
    TestEnvironment::clock().setWallClock(at(10));
    // An unmet network constraint, 2, puts the controller into the waiting state that the rest of
    // the test tries to end.
    manager->setReadinessError(SUError{SUErrorDomain, SUErrorCodeInstallationConstraintsUnmet,
                                       Value{{SUInstallationConstraintsUnmetKey, Value(2)}}});
    const auto controller = makeController();
    download(false);
    ASSERT_TRUE(controller->scheduleInstallAlertWhenAble());
    const auto network = SUNetworkMonitor::sharedInstance();
    // Going to no network is a change too, but one that must not end the wait. It also fixes the
    // starting point for the logged change from None to WiFi.
    network->setNetworkType(SUNetworkMonitor::kNetworkTypeNone);
    EXPECT_TRUE(controller->scheduleInstallAlertWhenAble()) << "still waiting without a network";
    EXPECT_FALSE(controller->installTimer());

    // Lifted before the network comes back, because the controller looks at the constraints again
    // when it hears of the change; still unmet, they would keep it waiting.
    manager->setReadinessError(std::nullopt);
    network->setNetworkType(SUNetworkMonitor::kNetworkTypeWiFi);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "network changed from None to WiFi, _scheduleInstallAlertWhenAble: 1"));
    // The wait gives way to a timer and not to an alert at once: with the clock at 10:00:00, it is
    // due at 10:00:05.
    EXPECT_FALSE(controller->scheduleInstallAlertWhenAble());
    ASSERT_TRUE(controller->installTimer());
    EXPECT_EQ(controller->installTimer()->fireDate(), at(10).dateByAddingTimeInterval(5));
}

TEST_F(KSSoftwareUpdateFlowTests, ACloudRestoreHoldsTheWaitingInstallAlertBackUntilItEnds) {
    TestEnvironment::clock().setWallClock(at(10));
    // The network constraint is only the means to get the controller waiting; no network change
    // happens in this test, so the end of the restore has to release it.
    manager->setReadinessError(SUError{SUErrorDomain, SUErrorCodeInstallationConstraintsUnmet,
                                       Value{{SUInstallationConstraintsUnmetKey, Value(2)}}});
    const auto controller = makeController();
    const auto modeless = KSShellServices::current().update().modelessSyncController();
    // Started before the state is posted, so that the restore is noticed, and ended at the close
    // because the modeless controller is shared.
    modeless->beginMonitoring();
    download(false);
    ASSERT_TRUE(controller->scheduleInstallAlertWhenAble());
    const auto notifications = SystemNotificationCenter::sharedInstance();
    // The state is set before the post, because the post itself carries no value and the listener
    // has to find the new state already there.
    notifications->setState(KSSkyvaultRestoreStateNotification, 1);
    notifications->post(KSSkyvaultRestoreStateNotification);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(modeless->isRestoringFromSkyvault());
    EXPECT_TRUE(controller->scheduleInstallAlertWhenAble()) << "still waiting during the restore";
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Skyvault Restore").empty());

    // The constraint is lifted while the restore is still going on, which leaves the restore as
    // the last obstacle. Its end then starts the five-second timer.
    manager->setReadinessError(std::nullopt);
    notifications->setState(KSSkyvaultRestoreStateNotification, 0);
    notifications->post(KSSkyvaultRestoreStateNotification);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controller->scheduleInstallAlertWhenAble());
    ASSERT_TRUE(controller->installTimer());
    EXPECT_EQ(controller->installTimer()->fireDate(), at(10).dateByAddingTimeInterval(5));
    modeless->endMonitoring();
}

TEST_F(KSSoftwareUpdateFlowTests, ACallInProgressHoldsTheInstallBack) {
    // The controller and the telephony manager are both made before the call comes in, so that
    // neither can miss it. The call has to be active before the download finishes, as that is when
    // the controller decides.
    makeController();
    KSShellServices::current().telephony().telephonyManager();
    const auto calls = RadlCallCenter::sharedInstance();
    const auto call = calls->receiveCall("5550123");
    calls->setCallStatus(call, RadlCallStatus::Active);
    RunLoop::runUntilIdle();
    download(false);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Phone Call").empty());
    EXPECT_TRUE(shown<KSSoftwareUpdateInstallAlertItem>().empty()) << "no install alert during the call";
}

// --- Install tonight

namespace {

// An operation whose night window starts and ends so many hours from now.
std::shared_ptr<SUAutoInstallOperation> tonightOperation(double startHours, double endHours) {
    // Read once, so both ends count from the same moment. Negative hours are allowed and give a
    // window that has begun or is over.
    const Date now = Date::now();
    return std::make_shared<SUAutoInstallOperation>(
        SUAutoInstallForecast{now.dateByAddingTimeInterval(startHours * 3600), now.dateByAddingTimeInterval(endHours * 3600)},
        true);
}

} // namespace

TEST_F(KSSoftwareUpdateFlowTests, InstallTonightTracksTheOperationWithTheUsersConsent) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto controller = makeController();
    download(false);
    // From 10:00 this is a window from 22:00 to 02:00, still ahead and so open to being scheduled.
    const auto operation = tonightOperation(12, 16);
    controller->installTonightWithOperation(operation);
    EXPECT_EQ(controller->tryTonightAutoInstallOperation(), operation);
    // The operation reports its end and its readiness through the delegate, so the controller has
    // to put itself there when it starts tracking.
    EXPECT_EQ(operation->delegate(), controller);
    EXPECT_EQ(operation->agreementStatus(), SUAutoInstallOperation::kAgreementStatusAccepted);
    EXPECT_TRUE(KSAutoInstallOperationIsScheduledByUser(*operation));
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::InstallTonightWithCountdown);
    EXPECT_FALSE(operation->isCancelled());

    // A newer choice replaces the tracked operation and cancels the old one.
    const auto newer = tonightOperation(12, 16);
    controller->installTonightWithOperation(newer);
    EXPECT_EQ(controller->tryTonightAutoInstallOperation(), newer);
    EXPECT_TRUE(operation->isCancelled());
    // With no delegate left, the replaced operation has no way back to the controller, and its
    // cancellation cannot be taken for the end of the newer one.
    EXPECT_EQ(operation->delegate(), nullptr);
}

TEST_F(KSSoftwareUpdateFlowTests, AnOperationThatCanNoLongerBeScheduledIsReplacedOrReportedWithTheDefaultRepop) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto controller = makeController();
    download(false);
    // Its window has begun: the manager's current one is asked for, and it is
    // the same, so it is cancelled and the alert comes back at the default date.
    const auto begun = tonightOperation(-1, 3);
    // The window runs from 09:00 to 13:00 and has already begun at 10:00. The manager holds the
    // same object, so asking it for a replacement brings nothing better.
    manager->setAutoInstallOperation(begun);
    controller->installTonightWithOperation(begun);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("it's start date had already begun.").empty());
    EXPECT_TRUE(begun->isCancelled());
    EXPECT_EQ(controller->tryTonightAutoInstallOperation(), nullptr);
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::InstallWithoutCountdown);
    ASSERT_TRUE(controller->installTimer());
    EXPECT_EQ(controller->installTimer()->fireDate(), at(20));

    // A stale one with a fresh one at the manager: the fresh one is tracked.
    const auto fresh = tonightOperation(12, 16);
    manager->setAutoInstallOperation(fresh);
    // The window given here, 08:00 to 09:00, is over. The manager now holds a different operation
    // that is still ahead, so that one is tracked instead of the argument.
    controller->installTonightWithOperation(tonightOperation(-2, -1));
    EXPECT_EQ(controller->tryTonightAutoInstallOperation(), fresh);
    // The manager is shared by the whole process, so the operation is taken out again at the end.
    manager->setAutoInstallOperation(nullptr);
}

TEST_F(KSSoftwareUpdateFlowTests, AnExpiredOperationRealertsAtOnceAndACancelledOneAtTheDefaultDate) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*end)(SUAutoInstallOperation&);
        bool alertAtOnce;
    };
    const std::vector<Case> cases{
        {"expired", [](SUAutoInstallOperation& operation) { operation.expire(); }, true},
        {"cancelled", [](SUAutoInstallOperation& operation) { operation.cancel(); }, false},
    };
    TestEnvironment::clock().setWallClock(at(10));
    const auto controller = makeController();
    download(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto operation = tonightOperation(12, 16);
        controller->installTonightWithOperation(operation);
        ASSERT_EQ(controller->tryTonightAutoInstallOperation(), operation);
        // Emptied after the choice and before the operation ends, so that any alert found
        // afterwards was caused by the end itself.
        presenter->shown.clear();
        c.end(*operation);
        EXPECT_EQ(controller->tryTonightAutoInstallOperation(), nullptr);
        EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::InstallWithoutCountdown);
        // An expired operation missed its night, so the user is asked again at once. A cancelled
        // one shows nothing now and leaves a timer for 20:00.
        EXPECT_EQ(shown<KSSoftwareUpdateInstallAlertItem>().size(), c.alertAtOnce ? 1u : 0u);
        if (!c.alertAtOnce) {
            ASSERT_TRUE(controller->installTimer());
            EXPECT_EQ(controller->installTimer()->fireDate(), at(20));
        }
    }
}

TEST_F(KSSoftwareUpdateFlowTests, TheWindowsArrivalShowsTheCountdownAlertForAnUnattendedInstall) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto controller = makeController();
    download(false);
    const auto operation = tonightOperation(12, 16);
    controller->installTonightWithOperation(operation);
    presenter->shown.clear();

    // An operation the controller does not track gets no answer.
    std::optional<bool> otherAnswer;
    const auto other = tonightOperation(12, 16);
    // Set by hand, since the controller never took this operation on. The report therefore does
    // reach the controller, which has to ignore it, and the optional stays empty.
    other->setDelegate(controller);
    other->becomeReadyToInstall([&](bool installing, const std::optional<SUError>&) { otherAnswer = installing; });
    EXPECT_FALSE(otherAnswer.has_value());

    std::optional<bool> answer;
    // The tracked operation gets the answer true, and the alert comes with a countdown so that the
    // install can go ahead with nobody at the device.
    operation->becomeReadyToInstall([&](bool installing, const std::optional<SUError>&) { answer = installing; });
    RunLoop::runUntilIdle();
    EXPECT_EQ(answer, std::optional<bool>(true));
    const auto alerts = shown<KSSoftwareUpdateInstallAlertItem>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->style(), KSSoftwareUpdateInstallAlertStyle::InstallWithCountdown);
}

TEST_F(KSSoftwareUpdateFlowTests, LeavingTheInstallTonightFlowStopsTrackingAndCancels) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto controller = makeController();
    download(false);
    const auto operation = tonightOperation(12, 16);
    controller->installTonightWithOperation(operation);
    // Putting the alert off changes the flow, and a night that is no longer the chosen flow must
    // not stay scheduled. The controller lets the operation go and cancels it in the same call.
    controller->repopInstallAlertWithDefaultDurationFromNowForReason("Remind me later");
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::InstallWithoutCountdown);
    EXPECT_EQ(controller->tryTonightAutoInstallOperation(), nullptr);
    EXPECT_TRUE(operation->isCancelled());
}

TEST(KSSoftwareUpdateInstallOperationLifeCycleHandlerTests, AnOfferedOperationIsCancelledUnlessTheUserChoseIt) {
    // The handler in the next block lives only as long as its braces, so the cancellation checked
    // afterwards comes from its destructor.
    const auto offered = tonightOperation(12, 16);
    { KSSoftwareUpdateInstallOperationLifeCycleHandler handler(offered); }
    EXPECT_TRUE(offered->isCancelled()) << "let go without being chosen";

    const auto chosen = tonightOperation(12, 16);
    {
        KSSoftwareUpdateInstallOperationLifeCycleHandler handler(chosen);
        // Marking the operation as used turns off both ways of cancelling: the explicit call on
        // the next line and the destructor at the end of the block. The operation also stays
        // available from the handler.
        handler.setUsed(true);
        handler.cancel();
        EXPECT_EQ(handler.tryTonightOperation(), chosen);
    }
    EXPECT_FALSE(chosen->isCancelled());

    const auto dropped = tonightOperation(12, 16);
    // This handler is still alive during the checks, so here the explicit cancel did the work. It
    // also lets go of the operation, while the used handler above kept its own.
    KSSoftwareUpdateInstallOperationLifeCycleHandler handler(dropped);
    handler.cancel();
    EXPECT_TRUE(dropped->isCancelled());
    EXPECT_EQ(handler.tryTonightOperation(), nullptr);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("for reason: User initiated cancel").empty());
}

namespace {

// Presses the button of `item` titled `title`; whether there was one.
bool press(const std::shared_ptr<KSAlertItem>& item, const std::string& title) {
    // Prepares its own alert controller and invokes the handler found there. The title must match
    // exactly, and the first match ends the search, so one press runs at most one handler.
    const auto controller = item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    for (const auto& action : controller->actions()) {
        if (action->title() == title) {
            action->invokeHandler();
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(KSSoftwareUpdateFlowTests, LaterOffersTheNightWindowAndInstallsInItWithoutAPasscode) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto offered = tonightOperation(12, 16);
    // Given to the manager before the download finishes, so that the install alert can pick it up
    // when it is made.
    manager->setAutoInstallOperation(offered);
    const auto controller = makeController();
    download(false);
    const auto alerts = shown<KSSoftwareUpdateInstallAlertItem>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->tryTonightOperation(), offered);
    EXPECT_EQ(buttons(alerts.front()), (std::vector<std::string>{"Install Now", "Later"}));
    // Only the locked flag differs from the line above. It replaces the second button, because the
    // night cannot be chosen over a locked device.
    EXPECT_EQ(buttons(alerts.front(), true), (std::vector<std::string>{"Install Now", "Remind Me Later"}))
        << "a locked device is reminded instead";

    ASSERT_TRUE(press(alerts.front(), "Later"));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(alerts.front()->choseInstallTonight());
    // The install alert hands the operation over and keeps none, so that letting the alert go
    // cannot cancel a night the user may still choose.
    EXPECT_EQ(alerts.front()->tryTonightOperation(), nullptr) << "the operation went on with the choice";
    const auto later = shown<KSSoftwareUpdateInstallLaterAlertItem>();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(buttons(later.front()), (std::vector<std::string>{"Install Tonight", "Remind Me Later"}));
    EXPECT_NE(later.front()->alertMessage().find("will be installed between"), std::string::npos);

    ASSERT_TRUE(press(later.front(), "Install Tonight"));
    // The same object has gone from the manager to the install alert, on to the second alert and
    // now to the controller, without being cancelled on the way.
    EXPECT_EQ(controller->tryTonightAutoInstallOperation(), offered);
    EXPECT_EQ(controller->alertModel()->alertFlow(), Flow::InstallTonightWithCountdown);
    EXPECT_FALSE(offered->isCancelled());
    manager->setAutoInstallOperation(nullptr);
}

TEST_F(KSSoftwareUpdateFlowTests, TheNightAlertTakenDownByTheLockWithoutAChoiceComesBackAtTheDefaultDate) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto offered = tonightOperation(12, 16);
    manager->setAutoInstallOperation(offered);
    const auto controller = makeController();
    download(false);
    const auto alerts = shown<KSSoftwareUpdateInstallAlertItem>();
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_TRUE(press(alerts.front(), "Later"));
    RunLoop::runUntilIdle();
    const auto later = shown<KSSoftwareUpdateInstallLaterAlertItem>();
    ASSERT_EQ(later.size(), 1u);
    // Read after "Later" was pressed, so that the increase checked below is due to the lock alone.
    const std::int64_t deferrals = controller->alertModel()->remindMeLaterCount();

    // The lock takes the second alert down before a choice is made. The controller treats this
    // like "remind me later": one more deferral and a timer for 20:00.
    KSShellServices::current().alerts().alertItemsController()->deactivateAlertItemReason(
        later.front(), KSAlertItemDeactivateReason::Lock);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("(Reason=Locked over install tonight alert.)")
                     .empty());
    EXPECT_EQ(controller->alertModel()->remindMeLaterCount(), deferrals + 1) << "counted as put off";
    ASSERT_TRUE(controller->installTimer());
    EXPECT_EQ(controller->installTimer()->fireDate(), at(20));
    manager->setAutoInstallOperation(nullptr);
}

TEST_F(KSSoftwareUpdateFlowTests, AnInstallAlertLetGoWithoutTheNightChosenCancelsItsOperation) {
    TestEnvironment::clock().setWallClock(at(10));
    const auto offered = tonightOperation(12, 16);
    manager->setAutoInstallOperation(offered);
    const auto controller = makeController();
    download(false);
    // Uses a temporary list on purpose: a list kept in a variable would keep the alert alive, and
    // with it the offer whose cancellation is awaited.
    ASSERT_EQ(shown<KSSoftwareUpdateInstallAlertItem>().size(), 1u);
    controller->installNowFromSource(KSSoftwareUpdateInstallSource::User);
    // Drops the references the presenter may still hold, so that the alert can be destroyed and
    // its offer with it.
    presenter->shown.clear();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(offered->isCancelled()) << "install now let the install alert and its offer go";
    manager->setAutoInstallOperation(nullptr);
}

TEST_F(KSSoftwareUpdateFlowTests, AtStartUpAChosenNightIsTrackedAgainUnlessItsKeyBagIsGone) {
    TestEnvironment::clock().setWallClock(at(10));
    // The first pass starts with the key bag in order, the second without it; each one makes its
    // own choice of the night before the restart.
    for (const bool keybagLost : {false, true}) {
        SCOPED_TRACE(keybagLost);
        download(false);
        const auto operation = tonightOperation(12, 16);
        manager->setAutoInstallOperation(operation);
        makeController()->installTonightWithOperation(operation);
        ASSERT_EQ(makeController()->alertModel()->alertFlow(), Flow::InstallTonightWithCountdown);
        // Changed after the night was chosen, as if the key bag had been lost while the shell was
        // down. Set any earlier, it would have got in the way of the choice itself.
        manager->setInstallationKeybagRequired(keybagLost);
        // The next start-up of the shell.
        const auto controller = std::make_shared<KSSoftwareUpdateController>();
        controller->start();
        // With the key bag in order the new controller takes up the stored choice and tracks the
        // manager's operation. Without it a night install could not go ahead unattended, so the
        // operation is cancelled and nothing is tracked.
        EXPECT_EQ(controller->tryTonightAutoInstallOperation(), keybagLost ? nullptr : operation);
        EXPECT_EQ(operation->isCancelled(), keybagLost);
        // Put back so that the shared manager does not carry the requirement out of this pass.
        manager->setInstallationKeybagRequired(false);
    }
    manager->setAutoInstallOperation(nullptr);
}

TEST_F(KSSoftwareUpdateFlowTests, AtStartUpAChosenNightWithoutItsOperationShowsTheCountdownAlertOfferingNoOtherNight) {
    TestEnvironment::clock().setWallClock(at(10));
    download(false);
    const auto operation = tonightOperation(12, 16);
    manager->setAutoInstallOperation(operation);
    makeController()->installTonightWithOperation(operation);
    ASSERT_EQ(makeController()->alertModel()->alertFlow(), Flow::InstallTonightWithCountdown);
    // The next start-up finds an operation that is not scheduled.
    manager->setAutoInstallOperation(tonightOperation(12, 16));
    // The manager still has an operation, but not one that is scheduled, so it cannot be the night
    // the stored flow speaks of.
    manager->autoInstallOperation()->setScheduled(false);
    // Removes what the download left at the presenter, so that the one alert counted below comes
    // from the start-up.
    presenter->shown.clear();
    const auto controller = std::make_shared<KSSoftwareUpdateController>();
    controller->start();
    const auto alerts = shown<KSSoftwareUpdateInstallAlertItem>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->style(), KSSoftwareUpdateInstallAlertStyle::InstallWithCountdown);
    // The manager's unscheduled operation is not offered on the alert, so the user gets the
    // countdown without a choice of another night.
    EXPECT_EQ(alerts.front()->tryTonightOperation(), nullptr);
    manager->setAutoInstallOperation(nullptr);
}
