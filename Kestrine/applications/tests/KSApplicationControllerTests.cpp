/*
 * Checks how the registry turns the application library's reports into records, and what it
 * announces and answers from them. bootRegistry puts profiles on a simulated device and then
 * fetches the registry, which loads them while it is being made. After that, tests either change
 * the library, whose reports run as events on a workspace queue and need the run loop, or hand a
 * batch straight to the registry and look at once. A recorder copies each change notification as
 * it is posted; made before the boot it sees the first load, and made after it sees just the
 * changes under test.
 */
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationControllerTestApi.h"
#include "applications/KSApplicationTestApi.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationLibraryObserver.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSCameraApplication.h"
#include "applications/KSReverseCountedSemaphore.h"
#include "applications/KSSMSApplication.h"
#include "applications/KSWebApplication.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "icons/KSApplicationIcon.h"
#include "mediacapture/CapturePrewarm.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueLock.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSystemApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using KSApplicationRecordTesting::installOnDevice;
using KSApplicationRecordTesting::profile;

// Gives a set so that comparisons do not depend on the order in which the registry lists
// identifiers. An identifier listed twice would count once.
std::set<std::string> identifiers(const Value& array) {
    std::set<std::string> result;
    for (const Value& identifier : array.arrayValue()) {
        result.insert(identifier.stringValue());
    }
    return result;
}

// Each post of the registry's change notification, with the workspace event
// that was running when it came.
class InstalledApplicationsChanges {
public:
    // Copied while the notification is being delivered, because the running event and the
    // existence of the registry can be different a moment later.
    struct Change {
        std::string eventName;
        std::set<std::string> added;
        std::set<std::string> modified;
        std::set<std::string> removed;
        // False for the first load, which is announced before the shell's services have a finished
        // registry to hand out. An observer that needs the registry has to allow for that.
        bool registryExisted;
    };

    // The observer block holds this object's address, so the recorder has to stay where it was
    // made for as long as it is registered.
    InstalledApplicationsChanges()
        : _token(NotificationCenter::defaultCenter()->addObserverForName(
              std::string(KSInstalledApplicationsDidChangeNotification), nullptr, nullptr,
              [this](const Notification& notification) {
                  // The queue may have no event running when the post comes, for instance when a
                  // test calls the registry directly, so the event is tested for null and its name
                  // is then left empty.
                  const auto& event = KSApplicationLibraryObserver::workspaceEventQueue()->executingEvent();
                  const Value& info = notification.userInfo();
                  _changes.push_back({event ? event->name() : std::string(),
                                      identifiers(info[KSInstalledApplicationsAddedBundleIDs]),
                                      identifiers(info[KSInstalledApplicationsModifiedBundleIDs]),
                                      identifiers(info[KSInstalledApplicationsRemovedBundleIDs]),
                                      KSShellServices::current().applications().applicationControllerIfExists() != nullptr});
              })) {}
    // Without this the notification center would go on calling a block that points at a destroyed
    // recorder.
    ~InstalledApplicationsChanges() { NotificationCenter::defaultCenter()->removeObserver(_token); }

    const std::vector<Change>& changes() const { return _changes; }

private:
    // Declared before the token, so the list is constructed by the time the observer is registered
    // and can be called.
    std::vector<Change> _changes;
    std::shared_ptr<Object> _token;
};

// Six profiles, of which five become records, since the shell's own is left out. Messages, the
// camera and the web application are there because each gets a record class of its own.
const std::vector<ApplicationProfile>& deviceApplications() {
    static const std::vector<ApplicationProfile> applications = {
        profile("com.example.notes"),
        profile("com.example.maps"),
        profile("com.orvane.messages", 1),
        profile("com.orvane.camera", 1),
        profile("com.orvane.webapp-5F3A9C21", 1),
        profile(WKSystemAppBundleID(), 1),
    };
    return applications;
}

// An empty list gives a registry without records, which suits tests that add their own batches.
std::shared_ptr<KSApplicationController>
bootRegistry(std::vector<ApplicationProfile> applications = deviceApplications()) {
    // The device has to be filled before the registry is asked for, as the registry loads what is
    // installed while it is being made.
    installOnDevice(std::move(applications));
    return KSShellServices::current().applications().applicationController();
}

TEST(KSApplicationController, TheRegistryHoldsEveryInstalledApplicationButTheShell) {
    // Made before the boot, unlike in most of the tests below, so that it hears the announcement
    // of the first load.
    InstalledApplicationsChanges changes;
    const auto controller = bootRegistry();

    // The answer is sorted by identifier: notes is installed ahead of maps but comes after it
    // here.
    EXPECT_EQ(controller->allBundleIdentifiers(),
              (std::vector<std::string>{"com.example.maps", "com.example.notes", "com.orvane.camera",
                                        "com.orvane.messages", "com.orvane.webapp-5F3A9C21"}));
    EXPECT_EQ(controller->applicationWithBundleIdentifier(WKSystemAppBundleID()), nullptr);
    EXPECT_TRUE(
        controller->applicationWithBundleIdentifier("com.orvane.messages")->isKindOf<KSSMSApplication>());
    EXPECT_TRUE(controller->cameraApplication()->isKindOf<KSCameraApplication>());
    ASSERT_EQ(controller->webApplications().size(), 1u);
    EXPECT_TRUE(controller->webApplications().front()->isKindOf<KSWebApplication>());
    EXPECT_FALSE(
        controller->applicationWithBundleIdentifier("com.example.notes")->isKindOf<KSSMSApplication>());
    // Compares pointers, so asking twice has to give the same record and not two equal ones. State
    // set through one lookup is then seen through the next.
    EXPECT_EQ(controller->applicationWithBundleIdentifier("com.example.notes"),
              controller->applicationWithBundleIdentifier("com.example.notes"));
    // No phone application is on this device, and the registry answers null for it, so callers
    // have to check.
    EXPECT_EQ(controller->mobilePhone(), nullptr);

    // The first load is announced while the registry is being made, and its
    // loads stay out of the installation log.
    ASSERT_EQ(changes.changes().size(), 1u);
    // Six applications are installed and five are announced, because the shell's own is not
    // counted.
    EXPECT_EQ(changes.changes()[0].added.size(), 5u);
    EXPECT_FALSE(changes.changes()[0].registryExisted);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Added KSApplication.").empty());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Installed apps did change.\nAdded: (\n    com.example.maps,\n    com.example.notes,\n"
        "    com.orvane.camera,\n    com.orvane.messages,\n    com.orvane.webapp-5F3A9C21\n)\n"
        "Removed: ()\nModified: ()"));
}

// Each row makes one change in the library and expects exactly one notification, posted while the
// named event runs, with the identifier in exactly one of the three sets.
TEST(KSApplicationController, LibraryChangesRunAsWorkspaceEventsAndAreAnnounced) {
    struct Case {
        std::string what;
        std::function<void(WKApplicationLibrary& library)> change;
        std::string eventName;
        std::set<std::string> added;
        std::set<std::string> modified;
        std::set<std::string> removed;
        bool hasRecordAfter;
        std::string logLine;
    };
    // Same identifier and type as the installed notes with just the name changed, so the new name
    // on the record shows that the update was taken up. The row's function captures it by
    // reference, so it has to outlive the loop.
    ApplicationProfile renamed = profile("com.example.notes", 2, {{"BundleDisplayName", Value("Notebook")}});
    // An update is announced as modified alone, although its log line shows the old record being
    // removed. A demotion is announced as a removal and leaves no record; just the event name and
    // the logged reason tell the two apart.
    const std::vector<Case> cases = {
        {"install",
         [](WKApplicationLibrary& library) { library.installApplication(profile("com.example.weatherly")); },
         "Applications Added",
         {"com.example.weatherly"},
         {},
         {},
         true,
         "[installation log 1] step 0 succeeded com.example.weatherly: Added KSApplication."},
        {"update",
         [&](WKApplicationLibrary& library) { library.updateApplication(renamed); },
         "Applications Updated",
         {},
         {"com.example.notes"},
         {},
         true,
         "[installation log 1] step 0 succeeded com.example.notes: Removed KSApplication; reason = Update"},
        {"remove",
         [](WKApplicationLibrary& library) { library.removeApplication("com.example.notes"); },
         "Applications Removed",
         {},
         {},
         {"com.example.notes"},
         false,
         "[installation log 2] step 0 succeeded com.example.notes: Removed KSApplication; reason = Removed "
         "from the "
         "system."},
        {"demote",
         [](WKApplicationLibrary& library) { library.demoteApplication("com.example.notes"); },
         "Applications Demoted",
         {},
         {},
         {"com.example.notes"},
         false,
         "[installation log 2] step 0 succeeded com.example.notes: Removed KSApplication; reason = Demotion"},
    };
    for (const Case& c : cases) {
        // The rows change the device, and later ones expect notes to be there still, so every row
        // gets a new boot.
        KSTestStartAfresh();
        const auto controller = bootRegistry();
        const auto notes = controller->applicationWithBundleIdentifier("com.example.notes");
        // Made after the boot so that the first load is not counted as the row's change.
        InstalledApplicationsChanges changes;
        // Clears away what the boot logged, so that the expected line can come just from the
        // change.
        TestEnvironment::logs().clear();

        c.change(*WKApplicationLibrary::sharedInstance());
        // The library's report is queued as an event and not carried out inside the call, so the
        // registry is still unchanged until the loop has run.
        RunLoop::runUntilIdle();

        ASSERT_EQ(changes.changes().size(), 1u) << c.what;
        const auto& change = changes.changes()[0];
        EXPECT_EQ(change.eventName, c.eventName) << c.what;
        EXPECT_EQ(change.added, c.added) << c.what;
        EXPECT_EQ(change.modified, c.modified) << c.what;
        EXPECT_EQ(change.removed, c.removed) << c.what;
        const std::string identifier = c.what == "install" ? "com.example.weatherly" : "com.example.notes";
        const auto after = controller->applicationWithBundleIdentifier(identifier);
        EXPECT_EQ(after != nullptr, c.hasRecordAfter) << c.what;
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(c.logLine)) << c.what;
        // An install does not touch notes, so there is no replaced record to look at. In the other
        // rows the old pointer must be marked uninstalled, which warns whoever still holds it.
        if (c.what != "install") {
            // A replaced or removed record is gone for good.
            EXPECT_NE(after, notes) << c.what;
            EXPECT_TRUE(notes->isUninstalled()) << c.what;
        }
        if (c.what == "update") {
            EXPECT_EQ(after->displayName(), "Notebook");
        }
    }
}

TEST(KSApplicationController, LibraryChangesWaitForTheRunningTransaction) {
    const auto controller = bootRegistry();
    // Holding this lock stands in for a transaction in progress. Events on the queue wait behind
    // it, so records do not change underneath the transaction.
    const auto transaction =
        KSApplicationLibraryObserver::workspaceEventQueue()->acquireLockForReason("CurrentTransaction");

    WKApplicationLibrary::sharedInstance()->installApplication(profile("com.example.weatherly"));
    // The loop is emptied with the lock still held, which shows that the event is blocked and has
    // not merely missed its turn.
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->applicationWithBundleIdentifier("com.example.weatherly"), nullptr);

    // Giving up the lock lets the waiting event go, but it too runs from the loop, hence the
    // second turn.
    transaction->relinquish();
    RunLoop::runUntilIdle();
    EXPECT_NE(controller->applicationWithBundleIdentifier("com.example.weatherly"), nullptr);
}

TEST(KSApplicationController, AnUpdateOfARunningApplicationEndsItsProcess) {
    const auto controller = bootRegistry();
    const auto process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            "com.example.notes", nullptr);
    ASSERT_TRUE(process && process->launch());
    // Gives the process's state time to reach the registry. The log line checked next confirms
    // that the application was running before the update, so the exit below is not that of a
    // process that failed to start.
    RunLoop::advance(1.0);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Application state changed for com.example.notes: BACKGROUND_RUNNING"));

    // The profile is the same as the installed one, so it is the update itself and not some
    // difference in it that ends the process.
    WKApplicationLibrary::sharedInstance()->updateApplication(profile("com.example.notes"));
    RunLoop::advance(1.0);

    // The exit context is there once the process has exited. It is asserted because the next line
    // reads through it.
    ASSERT_TRUE(process->exitContext());
    EXPECT_EQ(process->exitContext()->terminationReason(), WKSApplicationTerminationReason::System);
}

// Records for a batch, made by libraries of their own.
KSApplicationLifecycleObserver::Applications
informationRecords(std::vector<ApplicationProfile> applications) {
    KSApplicationLifecycleObserver::Applications records;
    for (const ApplicationProfile& application : applications) {
        // The helper gives information of the shell's kind, which the registry accepts. The test
        // of plain information below builds its own to be refused.
        records.push_back(KSApplicationRecordTesting::info(application));
    }
    return records;
}

// Batches are handed over directly because the device's library is not needed to offer one
// identifier twice. Type decides first and order second.
TEST(KSApplicationController, ABatchWithAnIdentifierTwiceKeepsTheSystemApplicationElseTheFirst) {
    const auto controller = bootRegistry({});
    InstalledApplicationsChanges changes;

    // The system entry comes second on purpose: were the first kept regardless, the name would be
    // User. In the next batch both entries are of type 2, so the earlier one stays and the name is
    // First.
    controller->applicationsAdded(
        informationRecords({profile("com.example.twice", 2, {{"BundleDisplayName", Value("User")}}),
                            profile("com.example.twice", 1, {{"BundleDisplayName", Value("System")}})}));
    controller->applicationsAdded(
        informationRecords({profile("com.example.once", 2, {{"BundleDisplayName", Value("First")}}),
                            profile("com.example.once", 2, {{"BundleDisplayName", Value("Second")}})}));

    EXPECT_EQ(controller->applicationWithBundleIdentifier("com.example.twice")->displayName(), "System");
    EXPECT_EQ(controller->applicationWithBundleIdentifier("com.example.once")->displayName(), "First");
    // Two batches make two notifications. The entry that lost is not announced as a modification,
    // although its identifier was seen twice.
    ASSERT_EQ(changes.changes().size(), 2u);
    EXPECT_EQ(changes.changes()[0].added, (std::set<std::string>{"com.example.twice"}));
    EXPECT_TRUE(changes.changes()[0].modified.empty());
}

// A notification is posted just when the set of records changes. Reports about applications
// without a record, and about the shell itself, leave it as it was.
TEST(KSApplicationController, UnknownRemovalsAndTheShellsOwnRecordAnnounceNothing) {
    const auto controller = bootRegistry();
    InstalledApplicationsChanges changes;

    // Called directly, so a notification would already have come by the time the list is checked.
    controller->applicationsRemoved(informationRecords({profile("com.example.unknown")}));
    controller->applicationsDemoted(informationRecords({profile("com.example.unknown")}));
    controller->applicationsAdded(informationRecords({profile(WKSystemAppBundleID(), 1)}));

    EXPECT_TRUE(changes.changes().empty());
    EXPECT_EQ(controller->applicationWithBundleIdentifier(WKSystemAppBundleID()), nullptr);
}

TEST(KSApplicationController, InformationThatIsNotTheShellsIsRefusedAndReportedRemoved) {
    const auto controller = bootRegistry({});
    InstalledApplicationsChanges changes;

    // Made without the shell's factory, so it is the base kind of information, from which no
    // record can be built.
    controller->applicationsAdded({std::make_shared<WKApplicationInfo>(profile("com.example.plain"))});

    EXPECT_EQ(controller->applicationWithBundleIdentifier("com.example.plain"), nullptr);
    ASSERT_EQ(changes.changes().size(), 1u);
    EXPECT_TRUE(changes.changes()[0].added.empty());
    // Reported as removed although no record was ever held, so an observer must be ready for a
    // removal of an identifier it does not know.
    EXPECT_EQ(changes.changes()[0].removed, (std::set<std::string>{"com.example.plain"}));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[installation log 1] step 0 failed com.example.plain: Unable to add KSApplication; reason = "
        "KSApplication's initializer returned nil."));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "*** Application failed to load in 'loadApplications': com.example.plain"));
}

// A pid can come back before the exit of its last owner was heard: the
// record heard of last owns it, and the clash is logged rather than fatal.
TEST(KSApplicationController, APidClaimedTwiceAnswersTheRecordReportedLast) {
    const auto controller = bootRegistry();
    const auto notes = controller->applicationWithBundleIdentifier("com.example.notes");
    const auto maps = controller->applicationWithBundleIdentifier("com.example.maps");
    const auto running = [](int pid) {
        return std::make_shared<WKProcessState>(pid, WKProcessTaskState::Running,
                                                WKProcessVisibility::Background);
    };

    // Before any process state is reported the pid belongs to no one, and the lookup gives null.
    EXPECT_EQ(controller->applicationWithPid(130), nullptr);
    maps->lifecycle().setProcessState(running(130));
    EXPECT_EQ(controller->applicationWithPid(130), maps);
    // The state of maps still says 130 when notes reports the same pid. The lookup moves to notes,
    // and the one log record counted below comes from this clash.
    notes->lifecycle().setProcessState(running(130));
    EXPECT_EQ(controller->applicationWithPid(130), notes);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("claim the pid 130").size(), 1u);
    // A repeated report is enough to take the pid back, so it is the latest report that counts and
    // not who had the pid first.
    maps->lifecycle().setProcessState(running(130));
    EXPECT_EQ(controller->applicationWithPid(130), maps);
    // Losing the pid in the lookup does not make a record stop running: both still say they run
    // and both are listed.
    EXPECT_EQ(controller->runningApplications().size(), 2u);
}

TEST(KSApplicationController, UninstallingDropsTheRecordAtOnceAndWaitsForTheLibrary) {
    ApplicationProfile fixed = profile("com.example.maps");
    // Makes the library refuse the uninstall of maps, while notes can be removed.
    fixed.removable = false;
    const auto controller = bootRegistry({profile("com.example.notes"), fixed});
    InstalledApplicationsChanges changes;

    controller->uninstallApplication(controller->applicationWithBundleIdentifier("com.example.notes"));
    // The record is gone as soon as the call returns, before the library has been waited for, so
    // the user does not see an application that is on its way out.
    EXPECT_EQ(controller->applicationWithBundleIdentifier("com.example.notes"), nullptr);
    ASSERT_EQ(changes.changes().size(), 1u);
    EXPECT_EQ(changes.changes()[0].removed, (std::set<std::string>{"com.example.notes"}));
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage("[installation log 2] step 0 succeeded com.example.notes: "
                                                "Removed KSApplication; reason = User Requested"));
    // Here the library's side is finished. Up to this point the registry and the library may
    // disagree about notes.
    EXPECT_TRUE(controller->waitForUninstallsToComplete());
    EXPECT_EQ(
        WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier("com.example.notes"),
        nullptr);
    // The library's own report of the removal finds nothing left to remove.
    RunLoop::runUntilIdle();
    EXPECT_EQ(changes.changes().size(), 1u);

    // An uninstall the library refuses leaves the application installed, so its record comes back.
    controller->uninstallApplication(controller->applicationWithBundleIdentifier("com.example.maps"));
    // True means that no uninstall is pending, not that each one succeeded: maps was refused and
    // the wait still ends well. The run loop then brings the record back.
    EXPECT_TRUE(controller->waitForUninstallsToComplete());
    RunLoop::runUntilIdle();
    EXPECT_NE(controller->applicationWithBundleIdentifier("com.example.maps"), nullptr);
}

TEST(KSApplicationController, WaitingForUninstallsIsBounded) {
    // With nothing to wait for the answer is true, so callers need not check for pending
    // uninstalls first.
    EXPECT_TRUE(bootRegistry()->waitForUninstallsToComplete());

    // Works the other way round from a usual semaphore: waiting succeeds when the count is zero.
    // At 1 the wait runs out and gives false; after the decrement it is 0 and the same wait gives
    // true.
    KSReverseCountedSemaphore semaphore;
    semaphore.increment();
    // Taken so that the failed wait can be shown to last the full timeout and not to give up
    // early.
    const Date start = Date::now();
    EXPECT_FALSE(semaphore.waitWithTimeout(KSApplicationController::kUninstallWaitTimeout));
    EXPECT_GE(Date::now().timeIntervalSinceDate(start), KSApplicationController::kUninstallWaitTimeout);
    semaphore.decrement();
    EXPECT_TRUE(semaphore.waitWithTimeout(KSApplicationController::kUninstallWaitTimeout));
    EXPECT_EQ(semaphore.count(), 0);
}

// Being hidden counts for types 0 and 1 alone, so sneaky, of type 2, is left out although it
// carries the tag. Weather has no tag and stays out as well, while setup has none either and is
// let in by its identifier.
TEST(KSApplicationController, AlwaysAvailableApplicationsAreThePlatformsHiddenOnesAndSetup) {
    const auto controller = bootRegistry({
        profile("com.orvane.fieldtest", 1, {{"KSAppTags", Value::array({"hidden"})}}),
        profile("com.orvane.diagnostics", 0, {{"KSAppTags", Value::array({"hidden"})}}),
        profile(std::string(KSApplicationController::kSetupApplicationBundleIdentifier), 1),
        profile("com.orvane.weather", 1),
        profile("com.example.sneaky", 2, {{"KSAppTags", Value::array({"hidden"})}}),
    });

    EXPECT_EQ(
        controller->alwaysAvailableApplicationBundleIdentifiers(),
        (std::vector<std::string>{"com.orvane.diagnostics", "com.orvane.fieldtest",
                                  std::string(KSApplicationController::kSetupApplicationBundleIdentifier)}));
}

TEST(KSApplicationController, AHiddenVisibilityOverrideFollowsTheApplicationsPreference) {
    // The application asks for visibility by preference, is hidden by default and has the
    // entitlement that permits the change. With no preference stored yet, the default applies and
    // it starts out hidden.
    const ApplicationProfile hideaway =
        profile("com.example.hideaway", 2,
                {{"KSIconVisibilitySetByAppPreference", Value(true)},
                 {"KSIconVisibilityDefaultVisible", Value(false)}},
                {{"com.orvane.kestrine.allowIconVisibilityChanges", Value(true)}});
    const auto controller = bootRegistry({hideaway, profile("com.example.notes")});

    EXPECT_EQ(controller->bundleIdentifiersWithVisibilityOverrideHidden(),
              (std::set<std::string>{"com.example.hideaway"}));
    // The identifiers with an override join the standing hidden tag in one set, so the restriction
    // controller hides by either.
    EXPECT_EQ(controller->restrictionController()->hiddenTags(),
              (std::set<std::string>{"com.example.hideaway", "hidden"}));

    // The preference is in the application's own domain, not the shell's. It is written out before
    // the notification, so the registry finds the new value when it reads again.
    const auto domain = UserDefaults::forDomain("com.example.hideaway");
    domain->setObjectForKey(Value(true), "KSIconVisibility");
    domain->synchronize();
    // A change in another domain does not announce itself to the registry, so this post tells it
    // to look. Its handling is deferred, hence the turn of the loop.
    SystemNotificationCenter::sharedInstance()->post(KSAppIconVisibilityPreferencesChangedNotification);
    RunLoop::runUntilIdle();

    EXPECT_TRUE(controller->bundleIdentifiersWithVisibilityOverrideHidden().empty());
    EXPECT_EQ(controller->restrictionController()->hiddenTags(), (std::set<std::string>{"hidden"}));

    // Removing the application drops its override.
    domain->setObjectForKey(Value(false), "KSIconVisibility");
    domain->synchronize();
    // The direct way to ask for a new reading, with no notification and no turn of the loop before
    // the answer is checked.
    controller->noteNeedsToRefreshVisiblityOverrides();
    EXPECT_EQ(controller->bundleIdentifiersWithVisibilityOverrideHidden(),
              (std::set<std::string>{"com.example.hideaway"}));
    // The stored preference still says hidden, so an empty answer afterwards can be due just to
    // the application being gone.
    WKApplicationLibrary::sharedInstance()->removeApplication("com.example.hideaway");
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->bundleIdentifiersWithVisibilityOverrideHidden().empty());
}

TEST(KSApplicationController, AddedSystemApplicationsAreMarkedRecentlyUpdatedAcrossARestart) {
    // Starts empty so that both applications arrive as installs. Had they been on the device
    // already, they would count as part of the first load.
    bootRegistry({});
    WKApplicationLibrary::sharedInstance()->installApplication(profile("com.orvane.weather", 1));
    WKApplicationLibrary::sharedInstance()->installApplication(profile("com.example.notes"));
    RunLoop::runUntilIdle();

    // Stands for the restart: the old records go, and the next boot finds the same applications
    // installed. The mark survives because it is not kept in the record alone.
    KSTestStartAfresh();
    const auto controller = bootRegistry({profile("com.orvane.weather", 1), profile("com.example.notes")});

    // Both were installed in the same way and differ in type: 1 is marked and 2 is not.
    EXPECT_TRUE(KSApplicationTestApi::isRecentlyUpdated(
        *controller->applicationWithBundleIdentifier("com.orvane.weather")));
    EXPECT_FALSE(KSApplicationTestApi::isRecentlyUpdated(
        *controller->applicationWithBundleIdentifier("com.example.notes")));
}

// The flags are set before the registry exists and last until the test harness drops them.
TEST(KSApplicationController, SnapshotFlagsAreSetApartFromTheRegistry) {
    EXPECT_FALSE(KSApplicationControllerTestApi::clearSystemAppSnapshotsWhenLoaded());
    EXPECT_FALSE(KSApplicationControllerTestApi::clearAllLegacySnapshotsWhenLoaded());

    KSApplicationController::setClearAllLegacySnapshotsWhenLoaded(true);
    EXPECT_FALSE(KSApplicationControllerTestApi::clearSystemAppSnapshotsWhenLoaded());
    EXPECT_TRUE(KSApplicationControllerTestApi::clearAllLegacySnapshotsWhenLoaded());
    // Setting a flag must not bring the registry into being, as the flags are meant to be ready
    // for it when it loads.
    EXPECT_FALSE(KSShellServices::current().applications().applicationControllerIfExists());

    // One flag is switched on as the other is switched off, which shows that neither setter
    // touches the other's value.
    KSApplicationController::setClearSystemAppSnapshotsWhenLoaded(true);
    KSApplicationController::setClearAllLegacySnapshotsWhenLoaded(false);
    EXPECT_TRUE(KSApplicationControllerTestApi::clearSystemAppSnapshotsWhenLoaded());
    EXPECT_FALSE(KSApplicationControllerTestApi::clearAllLegacySnapshotsWhenLoaded());
}

} // namespace

TEST(KSApplicationController, ATouchOnTheCamerasIconStartsTheCapturePipelineForAWhile) {
    const auto controller = bootRegistry();
    // The icon wraps the registry's own camera record, and so the touch on it can reach the code
    // that warms up the pipeline.
    const auto camera = KSApplicationIcon::withApplication(controller->cameraApplication());
    const auto notes =
        KSApplicationIcon::withApplication(controller->applicationWithBundleIdentifier("com.example.notes"));
    // Notes is touched first, while the count is still 0, so a start caused by any icon at all
    // would show.
    notes->userTouchBegan();
    EXPECT_EQ(CapturePrewarm::prewarmCount(), 0) << "only the camera warms up";
    camera->userTouchBegan();
    EXPECT_EQ(CapturePrewarm::prewarmCount(), 1);
    EXPECT_TRUE(CapturePrewarm::isPrewarmedForClient("com.orvane.camera"));
    // Goes just past the set duration, since the pipeline is let go by time and not by the end of
    // the touch, which is not sent here.
    RunLoop::advance(CapturePrewarm::kDuration + 0.1);
    EXPECT_FALSE(CapturePrewarm::isPrewarmedForClient("com.orvane.camera"));
}
