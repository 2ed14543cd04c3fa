/*
 * Checks the application record: the facts it takes from its bundle information, its activation
 * and process states, its settings records, badge, icon, network use and what it keeps in its
 * stores. A test typically makes a record from a profile, changes it through its own methods or
 * the test API, and reads the result back. Where a change is announced, a PostedNotifications made
 * beforehand collects the posts, so that silence on an unchanged value is checked too. Values
 * meant to outlast a record are checked by making a second one for the same bundle identifier.
 */
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSSMSApplication.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "testsupport/KSTestAfresh.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSLeafIconDataSource.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "simulator/SimulatedDevice.h"
#include "usernotifications/UserNotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "welkin/RWSApplicationDataStore.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSApplicationDataStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using KSApplicationRecordTesting::PostedNotifications;
using KSApplicationRecordTesting::profile;
using KSApplicationRecordTesting::record;
using State = KSApplicationActivationState;

TEST(KSApplication, ANewRecordIsNotRunningAndSupportsReachability) {
    const auto application = record(profile("com.example.notes"));
    ASSERT_TRUE(application);

    EXPECT_EQ(application->bundleIdentifier(), "com.example.notes");
    EXPECT_EQ(application->iconIdentifier(), "com.example.notes");
    EXPECT_EQ(application->scenes().mainSceneID(), "com.example.notes");
    EXPECT_EQ(application->lifecycle().activationState(), State::NotRunning);
    // 1 is the bit for a terminated process. This state is separate from the activation state
    // above: one follows the process, the other the application's way to the front and back.
    EXPECT_EQ(application->lifecycle().applicationState(), 1u);
    EXPECT_EQ(KSApplicationLifecycle::stringForApplicationState(application->lifecycle().applicationState()),
              "TERMINATED");
    EXPECT_EQ(application->pid(), -1);
    EXPECT_FALSE(application->isRunning());
    // Set when the record is made, so a new record has state settings already, while it has no
    // activation settings.
    EXPECT_EQ(application->flagForStateSetting(kKSStateSettingReachabilitySupported), SWSettingFlagYes);
    EXPECT_EQ(application->classic().defaultClassicModeOverride(), -1);
    EXPECT_EQ(application->lifecycle()._activationToken(), 0u);
    EXPECT_FALSE(application->isKestrine());
    EXPECT_EQ(application->copyActivationSettings(), nullptr);
    // Its profile names no folders: no bundle, and no data container for a user application.
    EXPECT_EQ(application->bundle(), nullptr);
    EXPECT_EQ(application->dataContainerPath(), "");
    // A system application without a data container of its own answers with the home directory,
    // where a user application answers with an empty path.
    EXPECT_EQ(record(profile("com.orvane.weather", 1))->dataContainerPath(), FileManager::homeDirectory());
    // Gives the path back unchanged when something is there and nullopt when not, so a caller can
    // tell the two apart without a second look at the disk.
    EXPECT_EQ(KSApplicationTestApi::pathIfFileExistsAtPath(TestEnvironment::home()), TestEnvironment::home());
    EXPECT_EQ(KSApplicationTestApi::pathIfFileExistsAtPath(TestEnvironment::home() + "/missing"),
              std::nullopt);
}

TEST(KSApplication, OnlyTheShellsInformationMakesARecord) {
    const ApplicationProfile notes = profile("com.example.notes");
    // Information of the base class is refused although it comes from the same profile: a record
    // needs the shell's own KSApplicationInfo, and without it the caller gets null. The template
    // argument further down picks the class of the record to make.
    EXPECT_EQ(KSApplication::withApplicationInfo(std::make_shared<WKApplicationInfo>(notes)), nullptr);
    EXPECT_EQ(KSApplication::withApplicationInfo(nullptr), nullptr);
    EXPECT_NE(KSApplication::withApplicationInfo<KSSMSApplication>(KSApplicationRecordTesting::info(notes)),
              nullptr);
}

TEST(KSApplication, StatesHaveTheirNamesAndKinds) {
    struct Case {
        // A plain int, so that values outside the enumeration, 8 and -1, can be put through as
        // well. They must come out without a name, and as neither transitory nor having contexts.
        int state;
        std::optional<std::string> name;
        bool transitory;
        bool hasContexts;
    };
    // The two properties do not go together. ACTIVATING is on its way but has no contexts,
    // ACTIVATED has settled with them, and DEACTIVATED_EVENTS_ONLY has settled too but, unlike
    // DEACTIVATED, keeps them.
    const std::vector<Case> cases = {
        {0, "NOT RUNNING", false, false},
        {1, "ACTIVATING_EVENTS_ONLY", true, true},
        {2, "ACTIVATING", true, false},
        {3, "ACTIVATED", false, true},
        {4, "DEACTIVATING_EVENTS_ONLY", true, true},
        {5, "DEACTIVATED_EVENTS_ONLY", false, true},
        {6, "DEACTIVATING", true, true},
        {7, "DEACTIVATED", false, false},
        {8, std::nullopt, false, false},
        {-1, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        const auto state = static_cast<State>(c.state);
        EXPECT_EQ(KSApplicationTestApi::stringForActivationState(state), c.name) << c.state;
        EXPECT_EQ(KSApplicationLifecycle::activationStateIsTransitory(state), c.transitory) << c.state;
        EXPECT_EQ(KSApplicationLifecycle::shouldHaveContextsForActivationState(state), c.hasContexts)
            << c.state;
    }

    // Process states are single bits, and a name needs an exact match: 3 has the bits of 1 and 2
    // set and is UNKNOWN, as are 0 and the next bit up, 64.
    const std::vector<std::pair<std::uint32_t, std::string>> processStates = {
        {1, "TERMINATED"},
        {2, "BACKGROUND_TASK_SUSPENDED"},
        {4, "BACKGROUND_RUNNING"},
        {8, "FOREGROUND_RUNNING"},
        {16, "PROCESS_SERVER"},
        {32, "FOREGROUND_RUNNING_OBSCURED"},
        {3, "UNKNOWN"},
        {0, "UNKNOWN"},
        {64, "UNKNOWN"},
    };
    for (const auto& [state, name] : processStates) {
        EXPECT_EQ(KSApplicationLifecycle::stringForApplicationState(state), name) << state;
    }
}

TEST(KSApplication, AnActivationStateChangePostsLogsAndTracksFrontmost) {
    const auto application = record(profile("com.example.notes"));
    PostedNotifications changes(KSApplicationActivationStateDidChangeNotification, application);

    KSApplicationTestApi::setActivationState(*application, State::Activating);
    EXPECT_TRUE(application->lifecycle().isActivating());
    EXPECT_FALSE(application->lifecycle().hasBeenFrontmost());
    KSApplicationTestApi::setActivationState(*application, State::Activated);
    EXPECT_TRUE(application->lifecycle().hasBeenFrontmost());
    // Four calls but three posts: going from Activated to Activated is no change, so it must
    // neither post nor log.
    KSApplicationTestApi::setActivationState(*application, State::Activated);
    KSApplicationTestApi::setActivationState(*application, State::NotRunning);
    // Having been frontmost is remembered for one run: Activated sets it, Activating alone does
    // not, and falling back to NotRunning clears it.
    EXPECT_FALSE(application->lifecycle().hasBeenFrontmost());

    EXPECT_EQ(changes.posted().size(), 3u);
    for (const Notification& notification : changes.posted()) {
        EXPECT_EQ(notification.object(), application);
        EXPECT_TRUE(notification.userInfo().isNull());
    }
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Activation state changed for com.example.notes: ACTIVATING"));
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage("Activation state changed for com.example.notes: ACTIVATED"));
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Activation state changed").size(), 3u);
}

// An observer that changes the state again no longer trips an assertion: the
// change waits until every observer has heard of the first one.
TEST(KSApplication, AChangeFromAnObserverFollowsOnceAllObserversHeardTheFirst) {
    const auto application = record(profile("com.example.notes"));
    PostedNotifications first(KSApplicationActivationStateDidChangeNotification, application,
                              [&](const Notification&) {
                                  // This observer hears its own change too; the condition keeps it
                                  // from acting a second time.
                                  if (application->lifecycle().activationState() == State::Activating) {
                                      KSApplicationTestApi::setActivationState(*application,
                                                                               State::Activated);
                                  }
                              });
    // Registered after the first observer, which has asked for Activated by the time this one
    // hears of Activating. Were the second change posted from inside the first, this list would
    // begin with Activated and the Activating step would be lost to it.
    std::vector<State> seenBySecond;
    PostedNotifications second(
        KSApplicationActivationStateDidChangeNotification, application,
        [&](const Notification&) { seenBySecond.push_back(application->lifecycle().activationState()); });

    KSApplicationTestApi::setActivationState(*application, State::Activating);

    EXPECT_EQ(application->lifecycle().activationState(), State::Activated);
    EXPECT_EQ(seenBySecond, (std::vector<State>{State::Activating, State::Activated}));
    EXPECT_TRUE(application->lifecycle().hasBeenFrontmost());
}

TEST(KSApplication, AProcessStateChangePostsThePreviousState) {
    const auto application = record(profile("com.example.notes"));
    PostedNotifications changes(KSApplicationStateDidChangeNotification, application);

    // Starting from 1, the calls go 1 to 8, 8 to 8 and 8 to 2. The middle one posts nothing, so
    // there are two posts, with 1 and 8 as the previous states.
    application->lifecycle().setApplicationState(8);
    application->lifecycle().setApplicationState(8);
    application->lifecycle().setApplicationState(2);

    ASSERT_EQ(changes.posted().size(), 2u);
    EXPECT_EQ(
        changes.posted()[0].userInfo()[KSApplicationStateDidChangePreviousStateKey].unsignedIntegerValue(),
        1u);
    EXPECT_EQ(
        changes.posted()[1].userInfo()[KSApplicationStateDidChangePreviousStateKey].unsignedIntegerValue(),
        8u);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Application state changed for com.example.notes: FOREGROUND_RUNNING"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Application state changed for com.example.notes: BACKGROUND_TASK_SUSPENDED"));
}

TEST(KSApplication, TheProcessStateGivesThePidAndWhetherItRuns) {
    const auto application = record(profile("com.example.notes"));
    // Pid and running both follow the process state, so setting a null one below is enough to go
    // back from 104 to -1 and not running.
    application->lifecycle().setProcessState(
        std::make_shared<WKProcessState>(104, WKProcessTaskState::Running, WKProcessVisibility::Foreground));
    EXPECT_EQ(application->pid(), 104);
    EXPECT_TRUE(application->isRunning());
    EXPECT_NE(application->description().find("processState"), std::string::npos);

    application->lifecycle().setProcessState(nullptr);
    EXPECT_EQ(application->pid(), -1);
    EXPECT_FALSE(application->isRunning());
    EXPECT_EQ(application->description().find("processState"), std::string::npos);
}

// Holders make a record only for a write that stores something; clearing
// drops the activation, deactivation and state records and empties the
// process record in place.
TEST(KSApplication, SettingsRecordsAreMadeByWritesAndClearedByKind) {
    const auto application = record(profile("com.example.notes"));

    // NotSet and a null value mean that there is nothing to store, so none of these writes may
    // bring a record into being. Reads have to cope with that and answer NotSet, false or null.
    application->setFlagForActivationSetting(SWSettingFlagNotSet, kKSAppActivationSettingSuspended);
    application->setObjectForDeactivationSetting(Value(), 1);
    application->setFlagForProcessSetting(SWSettingFlagNotSet, kKSProcessSettingRelaunchAfterExiting);
    EXPECT_EQ(application->_activationSettings(), nullptr);
    EXPECT_EQ(application->_deactivationSettings(), nullptr);
    EXPECT_EQ(application->_processSettings(), nullptr);
    EXPECT_EQ(application->flagForActivationSetting(kKSAppActivationSettingSuspended), SWSettingFlagNotSet);
    EXPECT_FALSE(application->boolForDeactivationSetting(1));
    EXPECT_TRUE(application->objectForActivationSetting(kKSAppActivationSettingURL).isNull());

    application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
    application->setObjectForActivationSetting(Value("notes://today"), kKSAppActivationSettingURL);
    // SWSettingFlagNo is a stored answer, unlike NotSet: it makes the deactivation record and
    // reads back as No.
    application->setFlagForDeactivationSetting(SWSettingFlagNo, 1);
    application->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingRelaunchAfterExiting);
    EXPECT_TRUE(application->boolForActivationSetting(kKSAppActivationSettingSuspended));
    EXPECT_EQ(application->objectForActivationSetting(kKSAppActivationSettingURL), Value("notes://today"));
    EXPECT_EQ(application->flagForDeactivationSetting(1), SWSettingFlagNo);

    // Gathers the four kinds in one object as they stand now; the Suspended flag read here must
    // still be there after the records are cleared below.
    const std::shared_ptr<KSDisplaySettings> display = application->copyDisplaySettings();
    EXPECT_TRUE(display->boolForActivationSetting(kKSAppActivationSettingSuspended));
    EXPECT_EQ(display->flagForDeactivationSetting(1), SWSettingFlagNo);
    EXPECT_TRUE(display->boolForStateSetting(kKSStateSettingReachabilitySupported));
    EXPECT_TRUE(display->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting));

    // Held before clearing, to tell emptying in place from replacement: afterwards the application
    // must still have this very object, now empty.
    const std::shared_ptr<KSProcessSettings> processRecord = application->_processSettings();
    application->clearActivationSettings();
    application->clearDeactivationSettings();
    application->clearStateSettings();
    application->clearProcessSettings();
    EXPECT_EQ(application->_activationSettings(), nullptr);
    EXPECT_EQ(application->_deactivationSettings(), nullptr);
    EXPECT_EQ(application->_stateSettings(), nullptr);
    // Clearing also takes the reachability flag that a new record starts with, and it is not put
    // back.
    EXPECT_EQ(application->flagForStateSetting(kKSStateSettingReachabilitySupported), SWSettingFlagNotSet);
    EXPECT_EQ(application->_processSettings(), processRecord);
    EXPECT_TRUE(processRecord->isEmpty());
    // The display settings were a copy.
    EXPECT_TRUE(display->boolForActivationSetting(kKSAppActivationSettingSuspended));
}

TEST(KSApplication, SettingsRecordsAreTakenAsCopies) {
    const auto application = record(profile("com.example.notes"));
    auto settings = std::make_shared<KSActivationSettings>();
    settings->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromHomeScreen);

    application->setActivationSettings(settings);
    // Changes the caller's object after it was handed over. The application took a copy, so it
    // must go on reading Suspended as not set.
    settings->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
    // Applying null must leave the settings as they are, FromHomeScreen included, and not clear
    // them.
    application->applyActivationSettings(nullptr);

    EXPECT_NE(application->_activationSettings(), settings);
    EXPECT_TRUE(application->boolForActivationSetting(kKSAppActivationSettingFromHomeScreen));
    EXPECT_FALSE(application->boolForActivationSetting(kKSAppActivationSettingSuspended));
    const std::shared_ptr<KSActivationSettings> copy = application->copyActivationSettings();
    EXPECT_NE(copy, application->_activationSettings());
    EXPECT_TRUE(copy->boolForActivationSetting(kKSAppActivationSettingFromHomeScreen));
}

// The built-in table comes from the resources folder; this test points it at
// a folder of its own.
class KSApplicationDefaultValues : public testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv(ResourceDirectory::kEnvironmentVariable.data());
        // Copied at once, as a later setenv may overwrite what getenv points to. nullopt keeps a
        // variable that was not set apart from one set to an empty string.
        _previousResources = previous ? std::optional<std::string>(previous) : std::nullopt;
        const std::string resources = FileManager::join(TestEnvironment::home(), "resources");
        FileManager::createDirectory(resources);
        // The key for a scheme's entry is the bundle identifier, a hyphen and the scheme:
        // com.example.maps-geo holds what maps answers for geo. Its style value is text on
        // purpose, to see a value of the wrong type passed over.
        const Value table{
            {"com.example.maps", Value{{"KSDefaultPNGNameKey", Value("Default-table")}}},
            {"com.example.maps-geo", Value{{"KSDefaultPNGNameKey", Value("Default-geo")},
                                           {"KSDefaultStatusBarStyleKey", Value("not a number")}}},
        };
        // The result tests false on success. Asserting it stops the set-up here, before the
        // variable points to a folder without a table.
        ASSERT_FALSE(PropertyList::writeFile(
            table, FileManager::join(resources, "DefaultApplicationState.plist"), PropertyList::Format::XML));
        ::setenv(ResourceDirectory::kEnvironmentVariable.data(), resources.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so it is put back as it was, by unsetting
        // when there was nothing; otherwise later tests would be pointed at this test's folder.
        if (_previousResources) {
            ::setenv(ResourceDirectory::kEnvironmentVariable.data(), _previousResources->c_str(), 1);
        } else {
            ::unsetenv(ResourceDirectory::kEnvironmentVariable.data());
        }
    }

private:
    std::optional<std::string> _previousResources;
};

TEST_F(KSApplicationDefaultValues,
       TheSchemeEntryOfTheTableWinsOverTheStoredValueAndTheStoredValueOverTheTable) {
    const std::string maps = "com.example.maps";
    EXPECT_EQ(KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(
                  "KSDefaultPNGNameKey", maps, std::nullopt, Value::Type::String),
              Value("Default-table"));

    KSApplication::setDefaultValueForKeyBundleIdentifier(Value("Default-stored"), "KSDefaultPNGNameKey",
                                                         maps);
    KSApplication::setDefaultValueForKeyBundleIdentifier(Value(3), "KSDefaultStatusBarStyleKey", maps);

    struct Case {
        std::string key;
        std::optional<std::string> scheme;
        std::optional<Value::Type> type;
        Value expected;
    };
    // A lookup tries the scheme's entry, then the stored value, then the plain entry, and passes
    // over a value that is not of the type asked for. For the style with geo, the table's text is
    // not an integer, so the stored 3 answers. For the name asked as an integer, neither
    // Default-stored nor Default-table fits, and the result is null. The scheme web has no entry,
    // so the stored name answers.
    const std::vector<Case> cases = {
        {"KSDefaultPNGNameKey", std::nullopt, Value::Type::String, Value("Default-stored")},
        {"KSDefaultPNGNameKey", "geo", Value::Type::String, Value("Default-geo")},
        {"KSDefaultPNGNameKey", "web", Value::Type::String, Value("Default-stored")},
        {"KSDefaultPNGNameKey", std::nullopt, Value::Type::Integer, Value()},
        {"KSDefaultPNGNameKey", std::nullopt, std::nullopt, Value("Default-stored")},
        // The table's string is not a number: the stored number stands.
        {"KSDefaultStatusBarStyleKey", "geo", Value::Type::Integer, Value(3)},
        {"KSDefaultStatusBarHiddenKey", "geo", std::nullopt, Value()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(c.key, maps, c.scheme, c.type),
            c.expected)
            << c.key << " " << c.scheme.value_or("(no scheme)");
    }

    // Storing null takes the stored value out, and the table's entry shows through again.
    KSApplication::setDefaultValueForKeyBundleIdentifier(Value(), "KSDefaultPNGNameKey", maps);
    EXPECT_EQ(KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType("KSDefaultPNGNameKey", maps,
                                                                               std::nullopt, std::nullopt),
              Value("Default-table"));
}

TEST(KSApplication, WithoutATableOnlyStoredValuesAnswer) {
    // With no table to read, the state is still a dictionary rather than null, and a lookup in it
    // finds nothing.
    EXPECT_TRUE(KSApplicationTestApi::defaultDisplayState().isDictionary());
    EXPECT_TRUE(KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(
                    "KSDefaultPNGNameKey", "com.example.maps", "geo", std::nullopt)
                    .isNull());
}

// Everything the record keeps goes to the application's stores, which are
// read again by the records of the next start.
TEST(KSApplication, StoredValuesSurviveARestart) {
    const ApplicationProfile notes = profile("com.example.notes");
    const Date acknowledged = Date::withTimeIntervalSinceReferenceDate(800000000);
    {
        // The block ends the first record's life before the restart, so what the second one knows
        // must come from the stores.
        const auto application = record(notes);
        EXPECT_FALSE(KSApplicationTestApi::isRecentlyUpdated(*application));
        EXPECT_FALSE(application->_lastDeprecationPresentationDate());
        application->markRecentlyUpdated();
        KSApplication::setDefaultValueForKeyBundleIdentifier(
            Value(true), std::string(KSClassicAppZoomedInKey), "com.example.notes");
        WKSApplicationDataStore::storeForApplication("com.example.notes")
            ->setObjectForKey(Value(acknowledged),
                              std::string(KSApplication32DeprecationAcknowledgementDateKey));
    }
    KSTestStartAfresh();

    const auto application = record(notes);
    EXPECT_TRUE(KSApplicationTestApi::isRecentlyUpdated(*application));
    EXPECT_EQ(application->_lastDeprecationPresentationDate(), acknowledged);
    EXPECT_EQ(KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(
                  KSClassicAppZoomedInKey, "com.example.notes", std::nullopt, Value::Type::Boolean),
              Value(true));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("com.example.notes is now recently updated."));
}

TEST(KSApplication, PreparingForUninstallationInvalidatesItsIcons) {
    const auto application = record(profile("com.example.notes"));
    PostedNotifications invalidations(KSLeafIconDataSourceDidInvalidateNotification, application);

    // The one call both marks the record as uninstalled and tells its icons, a single time.
    application->prepareForUninstallation();

    EXPECT_TRUE(application->isUninstalled());
    EXPECT_EQ(invalidations.posted().size(), 1u);
}

TEST(KSApplication, BundleFactsFollowTheInformation) {
    struct Case {
        std::string bundleIdentifier;
        int type;
        Value::Dictionary info;
        bool hiddenTag;
        bool suppressesPermissionAlert;
        bool requiresNotificationProvider;
        bool setup;
        bool phone;
    };
    // A user application needs the notification provider without asking, while the system ones
    // here need it when their bundle has KSAppUsesLocalNotifications; the permission alert is
    // suppressed for the system ones. The setup application has an empty dictionary, so it is its
    // bundle identifier that tells it.
    const std::vector<Case> cases = {
        {"com.example.notes", 2, {}, false, false, true, false, false},
        {"com.orvane.weather", 1, {{"KSAppTags", Value::array({"hidden"})}}, true, true, false, false, false},
        {"com.orvane.mobilephone",
         1,
         {{"KSAppUsesLocalNotifications", Value(true)}},
         false,
         true,
         true,
         false,
         true},
        {std::string(KSApplicationController::kSetupApplicationBundleIdentifier),
         1,
         {},
         false,
         true,
         false,
         true,
         false},
        // Tags count only for the maker's own applications.
        {"com.example.sneaky",
         2,
         {{"KSAppTags", Value::array({"hidden"})}},
         false,
         false,
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        const auto application = record(profile(c.bundleIdentifier, c.type, c.info));
        EXPECT_EQ(application->hasHiddenTag(), c.hiddenTag) << c.bundleIdentifier;
        EXPECT_EQ(application->shouldSuppressUserNotificationPermissionAlert(), c.suppressesPermissionAlert)
            << c.bundleIdentifier;
        EXPECT_EQ(application->requiresRLNDataProvider(), c.requiresNotificationProvider)
            << c.bundleIdentifier;
        EXPECT_EQ(application->isSetup(), c.setup) << c.bundleIdentifier;
        EXPECT_EQ(application->isMobilePhone(), c.phone) << c.bundleIdentifier;
        EXPECT_TRUE(application->isSameExecutableAsApplication(application.get()));
    }
}

TEST(KSApplication, TheMessagesLaunchImageFollowsUnreadConversations) {
    struct Case {
        Value unread;
        bool composing;
        Value suspendedGroup;
        bool running;
        Value expected;
    };
    const Value stored("Default-stored");
    // One unread conversation gives Default-sms, three give Default. With none unread, a suspended
    // group also gives Default-sms, and without one the stored name stands. Composing a message or
    // a running process sets the count aside: the last two rows have 3 and 1 unread and still give
    // the stored name.
    const std::vector<Case> cases = {
        {Value(1), false, Value(), false, Value("Default-sms")},
        {Value(3), false, Value(), false, Value("Default")},
        {Value(0), false, Value("group-7"), false, Value("Default-sms")},
        {Value(0), false, Value(), false, stored},
        {Value(3), true, Value(), false, stored},
        {Value(1), false, Value(), true, stored},
    };
    const std::shared_ptr<UserDefaults> messages = UserDefaults::forDomain("com.orvane.messages");
    // The defaults domain outlives a case, so the three keys are written each time; a null
    // suspended group takes out the group-7 left by the third case.
    for (const Case& c : cases) {
        messages->setObjectForKey(c.unread, "UnreadConversationCount");
        messages->setObjectForKey(Value(c.composing), "ComposingNewMessage");
        messages->setObjectForKey(c.suspendedGroup, "SuspendedGroupIdentifier");
        const auto application = KSApplication::withApplicationInfo<KSSMSApplication>(
            KSApplicationRecordTesting::info(profile("com.orvane.messages", 1)));
        // A stored name is there in each case, so an answer of Default or Default-sms shows the
        // class overriding it and not merely filling a gap.
        application->setObjectForActivationSetting(stored, kKSAppActivationSettingLaunchImageName);
        if (c.running) {
            application->lifecycle().setProcessState(std::make_shared<WKProcessState>(
                120, WKProcessTaskState::Running, WKProcessVisibility::Background));
        }
        EXPECT_EQ(application->objectForActivationSetting(kKSAppActivationSettingLaunchImageName), c.expected)
            << c.unread.description() << " composing " << c.composing;
        // The special answer is for the launch image name; another key must read as stored, here
        // not set at all.
        EXPECT_EQ(application->objectForActivationSetting(kKSAppActivationSettingURL), Value());
    }
}

} // namespace

namespace {

TEST(KSApplication, ARequestedBackgroundStyleCountsOnlyWhereTheApplicationMayChangeIt) {
    // The last argument gives the application the entitlement that lets it change its style; the
    // plain one goes without and stays at 0.
    const auto entitled = record(profile("com.example.glass", 2, {},
                                         {{"com.orvane.kestrine.appbackgroundstyle", Value(true)}}));
    const auto plain = record(profile("com.example.plain"));
    ASSERT_TRUE(entitled && plain);
    EXPECT_EQ(entitled->backgroundStyle(), 0);
    EXPECT_FALSE(entitled->isTranslucent());
    // The result tells whether the style changed, not whether a change is allowed: asking for the
    // style already in force gives false for the entitled application too.
    EXPECT_FALSE(entitled->setBackgroundStyleForRequestedBackgroundStyle(0)) << "already in force";
    EXPECT_TRUE(entitled->setBackgroundStyleForRequestedBackgroundStyle(1));
    EXPECT_EQ(entitled->backgroundStyle(), 1);
    EXPECT_TRUE(entitled->isTranslucent());
    EXPECT_FALSE(entitled->setBackgroundStyleForRequestedBackgroundStyle(1));

    EXPECT_FALSE(plain->setBackgroundStyleForRequestedBackgroundStyle(1)) << "its information allows only its default";
    EXPECT_EQ(plain->backgroundStyle(), 0);
}

} // namespace

namespace {

TEST(KSApplication, ClearingTheBadgeRecordsWhenAndSetsTheIconChanging) {
    const auto application = record(profile("com.example.notes"));
    PostedNotifications changes(KSLeafIconDataSourceDidChangeNotification, application);
    EXPECT_EQ(application->lastBadgeClearTime(), 0);

    application->setBadge(Value(Value::Array{Value(1)}));
    EXPECT_TRUE(changes.posted().empty()) << "neither a number nor a string";

    application->setBadge(Value(0));
    // Compared exactly, which counts on the current clock standing still between the call and this
    // line.
    EXPECT_EQ(application->lastBadgeClearTime(), Clock::current().now().timeIntervalSinceReferenceDate());
    EXPECT_EQ(changes.posted().size(), 1u) << "a clear without a badge still tells the icon";

    // The text "0" is a badge to show, while the number 0 just above is a clear. The posts so far
    // are one for that clear and one for the first "0".
    application->setBadge(Value("0"));
    application->setBadge(Value("0"));
    EXPECT_EQ(application->badgeNumberOrString(), Value("0"));
    EXPECT_EQ(changes.posted().size(), 2u) << "the same badge again changes nothing";
    application->setBadge(Value(7));
    EXPECT_EQ(application->badgeNumberOrString(), Value(7));
    application->setBadge(Value());
    EXPECT_TRUE(application->badgeNumberOrString().isNull());

    EXPECT_FALSE(application->badgeHasBeenSetLocally());
    application->noteBadgeSetLocally();
    EXPECT_TRUE(record(profile("com.example.notes"))->badgeHasBeenSetLocally()) << "kept in its store";
}

// What the application's notification centre still holds as delivered.
std::size_t deliveredCount(const std::string& bundleIdentifier) {
    std::size_t count = 0;
    UserNotificationCenter::centerForBundleIdentifier(bundleIdentifier)
        ->getDeliveredNotificationsWithCompletionHandler(
            [&count](const std::vector<UserNotificationRef>& notifications) { count = notifications.size(); });
    // The handler writes to `count` by reference, so it has to be run before the function returns;
    // turning the loop until it is idle sees to that.
    RunLoop::runUntilIdle();
    return count;
}

void deliverOne(const std::string& bundleIdentifier) {
    UserNotificationCenter::centerForBundleIdentifier(bundleIdentifier)
        ->addNotificationRequestsWithCompletionHandler(
            {std::make_shared<const UserNotificationRequest>("reminder", "Reminder", "Now", Value(), std::nullopt)},
            nullptr);
}

TEST(KSApplication, ClearingABadgeClearsTheDeliveredNotificationsOfAnythingButASystemApplication) {
    // The last value is the number of notifications kept after the clear: none for a user
    // application (type 2), the one delivered for a system application (type 1).
    for (const auto& [bundleIdentifier, type, kept] :
         std::vector<std::tuple<std::string, int, std::size_t>>{{"com.example.notes", 2, 0u},
                                                                {"com.orvane.weather", 1, 1u}}) {
        const auto application = record(profile(bundleIdentifier, type));
        deliverOne(bundleIdentifier);
        // A null badge where there was none is no clear as far as the notifications go, though a
        // clear without a badge does tell the icon. A badge of 2 has to be set before 0 can take
        // them out.
        application->setBadge(Value());
        EXPECT_EQ(deliveredCount(bundleIdentifier), 1u) << bundleIdentifier << ": there was no badge to clear";
        application->setBadge(Value(2));
        application->setBadge(Value(0));
        EXPECT_EQ(deliveredCount(bundleIdentifier), kept) << bundleIdentifier;
    }
}

TEST(KSApplication, ABetaBuildMarksItsIconAndADisabledApplicationDoesNotLaunchFromIt) {
    ApplicationProfile beta = profile("com.example.notes");
    beta.beta = true;
    beta.enabled = false;
    // The same icon is passed to two records. The answers come from the record asked, not from the
    // icon, so the beta and the plain one differ on it.
    const KSLeafIcon icon("com.example.notes", std::string("com.example.notes"));
    const auto notes = record(beta);
    EXPECT_TRUE(notes->iconIsBeta(icon));
    EXPECT_FALSE(notes->info()->isEnabled());
    EXPECT_FALSE(notes->iconAllowsLaunch(icon));

    const auto plain = record(profile("com.example.notes"));
    EXPECT_FALSE(plain->iconIsBeta(icon));
    EXPECT_TRUE(plain->iconAllowsLaunch(icon));
}

TEST(KSApplication, TheIconsLabelAndBadgeFollowWhereItShowsAndWhatTheApplicationIs) {
    // The key with #Car holds the car display's own name. The Dock has none here, so it falls back
    // to the plain BundleDisplayName.
    const auto notes = record(profile("com.example.notes", 2,
                                      {{"BundleDisplayName", Value("Notes")}, {"BundleDisplayName#Car", Value("Jot")}}));
    const KSLeafIcon icon("com.example.notes", std::string("com.example.notes"));
    EXPECT_EQ(notes->iconDisplayNameForLocation(icon, KSIconLocation::CarDisplay), "Jot");
    EXPECT_EQ(notes->iconDisplayNameForLocation(icon, KSIconLocation::Dock), "Notes");

    // Whether there is a badge and whether it has something to show are separate questions, so
    // code that draws the icon has to take a Badge type without a string.
    notes->setBadge(Value(-3));
    EXPECT_EQ(notes->iconAccessoryType(icon), KSIconAccessoryType::Badge) << "a negative badge still counts";
    EXPECT_EQ(notes->iconFormattedAccessoryString(icon), std::nullopt) << "but shows no text";
    notes->setBadge(Value());
    EXPECT_EQ(notes->iconAccessoryType(icon), KSIconAccessoryType::None);

    struct Case {
        int type;
        bool ellipsizes;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        EXPECT_EQ(record(profile("com.example.kind", c.type))->iconCanEllipsizeLabel(icon), c.ellipsizes) << c.type;
    }

    EXPECT_FALSE(notes->iconIsRecentlyUpdated(icon));
    notes->markNewlyInstalled();
    EXPECT_TRUE(notes->iconIsRecentlyUpdated(icon)) << "a new application is marked as an updated one is";
}

TEST(KSApplication, DataUsageStartsAsDeclaredAndAnnouncesEachChange) {
    const auto application = record(profile("com.example.maps", 2, {{"KSUsesNetwork", Value(5)}}));
    PostedNotifications changes(KSApplicationNetworkFlagsChangedNotification, application);
    EXPECT_EQ(application->network().dataUsage(), 5u) << "cellular and the cell network, as its bundle says";

    // 5 is 4 + 1; using WiFi adds the bit 2, which gives 7. The second call finds the bit set and
    // posts nothing.
    application->network().setUsesWiFiNetwork(true);
    application->network().setUsesWiFiNetwork(true);
    EXPECT_EQ(application->network().dataUsage(), 7u);
    ASSERT_EQ(changes.posted().size(), 1u);
    EXPECT_EQ(changes.posted().front().userInfo()[std::string(kKSNotificationKeyDisplayIdentifier)],
              Value("com.example.maps"));

    // Background use is counted rather than switched: two calls with true need two with false, so
    // after the first false the bit is still set and after the second it is gone.
    application->network().setUsesBackgroundNetwork(true);
    application->network().setUsesBackgroundNetwork(true);
    application->network().setUsesBackgroundNetwork(false);
    EXPECT_NE(application->network().dataUsage() & KSApplicationNetworkUse::kDataUsageBackgroundNetworking,
              0u);
    application->network().setUsesBackgroundNetwork(false);
    EXPECT_EQ(application->network().dataUsage() & KSApplicationNetworkUse::kDataUsageBackgroundNetworking,
              0u);
    const std::size_t posted = changes.posted().size();
    // The count must not go below zero, or the next true would just bring it back to zero and the
    // bit would stay off.
    application->network().setUsesBackgroundNetwork(false);
    EXPECT_EQ(changes.posted().size(), posted) << "a NO at none changes nothing";

    // Resetting goes back to the declared 5, not to 0. It drops the WiFi bit, so setting that
    // afterwards is a change again; the reset and the change add one post between them.
    application->network().resetDataUsage();
    EXPECT_EQ(application->network().dataUsage(), 5u);
    application->network().setUsesWiFiNetwork(true);
    EXPECT_EQ(changes.posted().size(), posted + 1);
}

} // namespace

TEST(KSApplication, UninstallNeedsTheStoreForARemovableSystemApplicationAndManagementForTheFriendFinder) {
    // Copies the current profile, changes the one capability and sets it back, so the device
    // otherwise stays as it was. The records are asked again afterwards and not remade: whether
    // uninstalling is supported follows the device at that moment.
    auto useStore = [](bool store) {
        DeviceProfile device = *SimulatedDevice::sharedInstance()->profile();
        device.capabilities.set("application-store", Value(store));
        SimulatedDevice::sharedInstance()->setProfile(device);
    };
    // A user application, a system application marked removable and one that is not stand side by
    // side. Without a store, just the user application can go; with one, the removable system
    // application can as well.
    ApplicationProfile removableSystem = profile("com.example.stocks", 1);
    removableSystem.removable = true;
    const auto user = record(profile("com.example.notes"));
    const auto system = record(removableSystem);
    const auto fixed = record(profile("com.example.fixed", 1));
    ASSERT_TRUE(user && system && fixed);

    useStore(false);
    EXPECT_TRUE(user->isUninstallSupported());
    EXPECT_FALSE(system->isUninstallSupported()) << "no store to bring it back from";
    EXPECT_FALSE(fixed->isUninstallSupported());
    useStore(true);
    EXPECT_TRUE(system->isUninstallSupported());
    EXPECT_TRUE(system->isUninstallAllowed()) << "nothing stored";

    const auto finder = record(profile(std::string(KSApplication::kFriendFinderBundleIdentifier)));
    ASSERT_TRUE(finder);
    const auto management = PWProfileConnection::sharedConnection();
    // The store is still on from above, so it is not what holds the finder back. Unset counts like
    // No; an explicit Yes is needed.
    for (const auto& [value, supported] : {std::pair{PWRestrictedBoolValue::Unset, false},
                                           std::pair{PWRestrictedBoolValue::No, false},
                                           std::pair{PWRestrictedBoolValue::Yes, true}}) {
        management->setEffectiveBoolValueForSetting(value, PWFeatureFriendFinderModificationAllowed);
        EXPECT_EQ(finder->isUninstallSupported(), supported) << static_cast<int>(value);
    }
}

TEST(KSApplication, OnlyASystemApplicationNamingAnApplicationIconClassGetsIt) {
    // Registers a class that exists but is not an application icon, so that the test covers a name
    // of the wrong kind as well as one that is not registered. Both must give null, since the name
    // comes from the bundle and may be anything.
    SWPluginClassRegistry::programRegistry().registerClassNamed<Object>("KSNotAnIconClass");
    struct Case {
        int type;
        const char* iconClass;
        bool named;
    };
    for (const Case c : {Case{1, "KSClockApplicationIcon", true}, Case{2, "KSClockApplicationIcon", false},
                         Case{1, "KSNotAnIconClass", false}, Case{1, "KSNoSuchClass", false}}) {
        SCOPED_TRACE(c.iconClass);
        const auto application = record(profile("com.example.clocky", c.type, {{"KSIconClass", Value(c.iconClass)}}));
        ASSERT_TRUE(application);
        EXPECT_EQ(application->iconClass() != nullptr, c.named);
        if (c.named) {
            EXPECT_EQ(application->iconClass()->name(), c.iconClass);
        }
    }
}

TEST(KSApplication, SearchIconsAreFoundOnceInTheBundleBySizeThenByName) {
    // Maps a search key to an image name in the bundle, without width or extension. One entry
    // names a file that is not written and one is a number instead of a name; both must give
    // nullopt.
    ApplicationProfile finder = profile("com.example.finder", 2,
                                        {{"KSQuesaIcons", Value{{"sized", Value("Find")},
                                                                {"plain", Value("Glass")},
                                                                {"missing", Value("Nowhere")},
                                                                {"number", Value(3)}}}});
    finder.bundlePath = FileManager::join(FileManager::homeDirectory(), "Finder.app");
    // The sized file's name carries the icon's width in whole units, taken from the format and not
    // written as a number, so the test follows the format's size.
    const int width = static_cast<int>(KSIconImageSizeForFormat(0).width);
    for (const std::string& name : {"Find-" + std::to_string(width) + ".png", std::string("Find.png"),
                                   std::string("Glass.png")}) {
        // The content is no real image: finding goes by the file's name and presence.
        FileManager::writeAtomically(FileManager::join(finder.bundlePath, name), std::string("png"));
    }
    const auto application = record(finder);
    ASSERT_TRUE(application);
    // Both Find.png and the sized file exist, and the sized one wins. Glass exists without a width
    // and is taken by its plain name.
    EXPECT_EQ(application->customQuesaIconPathsForKey("sized"),
              FileManager::join(finder.bundlePath, "Find-" + std::to_string(width) + ".png"));
    EXPECT_EQ(application->customQuesaIconPathsForKey("plain"), FileManager::join(finder.bundlePath, "Glass.png"));
    EXPECT_EQ(application->customQuesaIconPathsForKey("missing"), std::nullopt);
    EXPECT_EQ(application->customQuesaIconPathsForKey("number"), std::nullopt);
}
