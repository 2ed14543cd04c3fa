/*
 * Checks the widget controller that the shell's search services hand out, by calling it as its
 * discovery controller would and reading the answer, the log or the files left behind. The install
 * type, last exit reason, preferences and platter widget are set through shared objects or static
 * functions before the controller is asked. Some tests boot a shell or put the today view in a
 * window because the answer depends on it. The last tests use the discovery controller alone, on
 * bundles they make up.
 */
#include "base/KSShellServices.h"
#include "search/KSWidgetController.h"

#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"

#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "testsupport/KSTestShell.h"
#include "base/KSExtensionHandling.h"

#include "kestrineui/KSUIIconFirmpressController.h"
#include "widgets/WGWidgetDiscoveryController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "sillwork/SWBundle.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKSystemAppExitReason.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes to the shell's own defaults domain and tells nobody: a test that needs the discovery
// controller to notice has to post the preference notification itself.
void setShellDefault(const char* key, bool value) {
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(value, key);
}

std::string writeSnapshot(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    // An ofstream does not create folders, hence the step before. The unnamed stream is destroyed
    // at the end of the statement, so the file is closed when the path is returned.
    std::ofstream(path) << "snapshot";
    return path;
}

// The files under the quarantine folder.
std::vector<fs::path> quarantinedFiles() {
    std::vector<fs::path> files;
    const fs::path root = fs::path(TestEnvironment::home()) / "Library/Caches" / KSWidgetController::kQuarantineFolderPath;
    // The folder can be missing when nothing was quarantined, and the iterator would throw on a
    // missing root; no folder simply gives an empty list.
    if (fs::exists(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST(KSWidgetControllerTests, StartsDiscoveryAndRegistersForWidgetExtensions) {
    const auto controller = KSShellServices::current().search().widgetController();
    const auto discovery = controller->_widgetDiscoveryController();

    EXPECT_TRUE(discovery->isDiscovering());
    EXPECT_EQ(discovery->delegate().get(), controller.get());
    // The handler comes back as a KSExtensionHandling, so the controller is converted to that base
    // before the addresses are compared.
    EXPECT_EQ(KSWorkspaceExtensionPointHandler(KSWidgetController::kWidgetExtensionPointIdentifier).get(),
              static_cast<KSExtensionHandling*>(controller.get()));
    // A second handler for the same extension point is refused.
    EXPECT_FALSE(KSWorkspaceRegisterExtensionPointHandler(std::make_shared<KSWidgetController>(),
                                                          KSWidgetController::kWidgetExtensionPointIdentifier));

    const auto list = controller->newWidgetGroupViewController();
    EXPECT_EQ(list->discoveryController(), discovery);
    EXPECT_NE(list, controller->newWidgetGroupViewController());
}

// Logging, switched on before the discovery controller is fetched, is seen without a notification;
// the two later writes are not seen until one is posted. The snapshot timestamps follow the key
// showWidgetSnapshotDebugLabels.
TEST(KSWidgetControllerTests, PreferenceChangesReachTheDiscoveryControllerOnTheSystemNotification) {
    setShellDefault("widgetLoggingEnabled", true);
    const auto discovery = KSShellServices::current().search().widgetController()->_widgetDiscoveryController();
    EXPECT_TRUE(discovery->isWidgetLoggingEnabled());
    EXPECT_FALSE(discovery->areWidgetSnapshotTimestampsEnabled());

    setShellDefault("widgetLoggingEnabled", false);
    setShellDefault("showWidgetSnapshotDebugLabels", true);
    // Still the old value: the preference is now false, but the discovery controller keeps what it
    // last read.
    EXPECT_TRUE(discovery->isWidgetLoggingEnabled());

    SystemNotificationCenter::sharedInstance()->post(KSWidgetController::kPreferencesChangedNotification);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(discovery->isWidgetLoggingEnabled());
    EXPECT_TRUE(discovery->areWidgetSnapshotTimestampsEnabled());
}

TEST(KSWidgetControllerTests, InternalWidgetsFollowThePreference) {
    const auto controller = KSShellServices::current().search().widgetController();
    const auto discovery = controller->_widgetDiscoveryController();
    EXPECT_FALSE(controller->widgetDiscoveryControllerShouldIncludeInternalWidgets(discovery));
    // No notification is posted here, unlike for the logging preference: this answer follows the
    // default on the next call.
    setShellDefault("showInternalWidgets", true);
    EXPECT_TRUE(controller->widgetDiscoveryControllerShouldIncludeInternalWidgets(discovery));
}

TEST(KSWidgetControllerTests, ProblematicSnapshotIsQuarantinedOnInternalInstalls) {
    // The move is made on internal installs only; without this flag the file would stay, as the
    // customer install test shows.
    SWPlatform::sharedInstance()->setInternalInstall(true);
    const auto discovery = KSShellServices::current().search().widgetController()->_widgetDiscoveryController();
    const std::string snapshot = writeSnapshot(TestEnvironment::home() + "/widgets/com.example.widget/snapshot-1.png");

    discovery->_noteProblematicSnapshotForWidget("com.example.widget", snapshot);

    EXPECT_FALSE(fs::exists(snapshot));
    const auto files = quarantinedFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "snapshot-1.png");
    // The folder is named by the date and time, without spaces.
    const std::string folder = files[0].parent_path().filename().string();
    EXPECT_EQ(folder.find(' '), std::string::npos);
    EXPECT_FALSE(folder.empty());
    EXPECT_EQ(TestEnvironment::logs()
                  .recordsContaining("Moved potentially bad item from " + snapshot + " to " + files[0].string())
                  .size(),
              1u);
}

TEST(KSWidgetControllerTests, SnapshotThatCannotBeMovedIsLoggedAndLeft) {
    SWPlatform::sharedInstance()->setInternalInstall(true);
    const auto discovery = KSShellServices::current().search().widgetController()->_widgetDiscoveryController();

    // The file missing.png is never created, so the move has to fail. The internal install flag is
    // still needed, since otherwise no move would be tried and nothing logged.
    discovery->_noteProblematicSnapshotForWidget("com.example.widget", TestEnvironment::home() + "/missing.png");

    EXPECT_TRUE(quarantinedFiles().empty());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Failed to move potentially bad item from ").size(), 1u);
}

TEST(KSWidgetControllerTests, ProblematicSnapshotIsLeftAloneOnCustomerInstalls) {
    const auto discovery = KSShellServices::current().search().widgetController()->_widgetDiscoveryController();
    const std::string snapshot = writeSnapshot(TestEnvironment::home() + "/widgets/snapshot.png");

    discovery->_noteProblematicSnapshotForWidget("com.example.widget", snapshot);

    EXPECT_TRUE(fs::exists(snapshot));
    EXPECT_TRUE(quarantinedFiles().empty());
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("potentially bad item").empty());
}

// The exit reason is tested as a set of bits: 0x02, 0x08 and 0x40 each ask for a purge, 0x01 and
// 0x10 do not, and 0x10 does not stop a bit that does. So 0x12, which is 0x10 with 0x02, purges,
// while 0x11, which is 0x10 with 0x01, does not.
TEST(KSWidgetControllerTests, ArchivedSnapshotsArePurgedAfterAbnormalExits) {
    const struct {
        std::uint32_t exitReason;
        bool purge;
    } cases[] = {{0, false}, {0x01, false}, {0x02, true}, {0x08, true}, {0x10, false}, {0x40, true}, {0x11, false},
                 {0x12, true}};
    const auto controller = KSShellServices::current().search().widgetController();
    for (const auto& entry : cases) {
        // The same controller is asked after each new reason, so an answer kept from the first
        // reading would fail here.
        WKSystemAppSetLastExitReason(entry.exitReason);
        EXPECT_EQ(controller->widgetDiscoveryControllerShouldPurgeArchivedSnapshotsForWidgetWithBundleIdentifier(
                      controller->_widgetDiscoveryController(), "com.example.widget"),
                  entry.purge)
            << "exit reason " << entry.exitReason;
    }
}

TEST(KSWidgetControllerTests, WhiteStatusBarAssertionLastsUntilTheEditViewIsDone) {
    const auto controller = KSShellServices::current().search().widgetController();
    const auto discovery = controller->_widgetDiscoveryController();

    const auto handed = controller->whiteStatusBarAssertionForWidgetDiscoveryController(discovery);
    const auto assertion = std::dynamic_pointer_cast<KSAppStatusBarSettingsAssertion>(handed);
    ASSERT_NE(assertion, nullptr);
    EXPECT_EQ(assertion->level(), 4u);
    EXPECT_EQ(assertion->reason(), "WidgetListEditView");
    EXPECT_FALSE(assertion->statusBarHidden());
    ASSERT_NE(assertion->settings()->legibilitySettings(), nullptr);
    EXPECT_EQ(assertion->settings()->legibilitySettings()->style(), 2);
    EXPECT_TRUE(assertion->isValid());

    // Something else handed back is ignored.
    controller->widgetDiscoveryControllerDidEndUsingStatusBarAssertion(discovery, std::make_shared<Object>());
    EXPECT_TRUE(assertion->isValid());
    // Handing back the same object ends it. The test still holds two pointers to it, so it is
    // invalidated explicitly, not by its last owner going away.
    controller->widgetDiscoveryControllerDidEndUsingStatusBarAssertion(discovery, handed);
    EXPECT_FALSE(assertion->isValid());
}

TEST(KSWidgetControllerTests, UnlockRequestAuthenticatesOnly) {
    KSTestShell shell;
    shell.boot();
    const auto controller = KSShellServices::current().search().widgetController();
    // Cleared after the boot, so that the message found below can come only from this unlock
    // request.
    TestEnvironment::logs().clear();

    // Empty until the completion runs, which tells no answer apart from a refusal. The check
    // follows with no run loop turn in between, so the completion has to be called before the
    // request returns.
    std::optional<bool> unlocked;
    controller->widgetDiscoveryControllerRequestUnlockWithCompletion(controller->_widgetDiscoveryController(),
                                                                     [&unlocked](bool result) { unlocked = result; });

    EXPECT_EQ(unlocked, true);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[Unlock Request] AuthenticateOnly specified, and we are authenticated. Succeeding."));
}

TEST(KSWidgetControllerTests, WithoutATodayViewToShowNoWidgetIsLaunchedForDebugging) {
    const auto controller = KSShellServices::current().search().widgetController();
    const auto handler = KSWorkspaceExtensionPointHandler(KSWidgetController::kWidgetExtensionPointIdentifier);
    ASSERT_NE(handler, nullptr);

    // No home screen here: the today view cannot come up, so the widget is not debugged.
    std::vector<std::optional<std::string>> results;
    // Each call adds an entry, so the size check catches a completion that is never called as well
    // as one called twice.
    handler->launchExtensionWithBundleIDOptionsCompletion(
        "com.example.widget", Value(), [&results](const std::optional<std::string>& error) { results.push_back(error); });

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_EQ(controller->_widgetDiscoveryController()->lastDebuggedWidgetIdentifier(), "");
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Can't show the today view for widget debugging from here"));
}

TEST(KSWidgetControllerTests, WidgetInAQuickActionPlatterIsVisibleWhileTodayIsHidden) {
    const auto controller = KSShellServices::current().search().widgetController();
    EXPECT_FALSE(controller->isWidgetExtensionVisible("com.example.widget"));
    // The platter's widget is a static setting that is matched by its whole identifier, so
    // com.example.other stays invisible.
    KSUIIconFirmpressController::_setVisibleWidget("com.example.widget");
    EXPECT_TRUE(controller->isWidgetExtensionVisible("com.example.widget"));
    EXPECT_FALSE(controller->isWidgetExtensionVisible("com.example.other"));
    // The today list was not asked.
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Today view is visible").empty());
}

TEST(KSWidgetControllerTests, TodayListAnswersWhileTheTodayViewShows) {
    const auto host = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    host->contentView()->setFrame({{0, 0}, {375, 667}});
    host->setCurrentStyle(KSSearchEtceteraStyleHomeScreenToday);
    host->setDefaultMode(KSSearchEtceteraViewControllerModeToday);
    host->setCurrentMode(KSSearchEtceteraViewControllerModeToday);
    // The today list is asked only while the today view shows, so the host goes into a visible
    // window and the run loop settles before the first question.
    const auto window = std::make_shared<TKWindow>();
    window->setRootViewController(host);
    window->setHidden(false);
    RunLoop::runUntilIdle();
    host->_todayViewController()->_setVisibleWidgetIdentifiers({"com.example.widget"});
    const auto controller = KSShellServices::current().search().widgetController();

    EXPECT_TRUE(controller->isWidgetExtensionVisible("com.example.widget"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Today view is visible; WGWidgetGroupViewController says widget \"com.example.widget\" is: VISIBLE"));
    // Not in the list: the quick-action platter decides.
    EXPECT_FALSE(controller->isWidgetExtensionVisible("com.example.other"));
    // One yes is enough: the list still says NOT VISIBLE for this widget, and the platter turns
    // the answer to true.
    KSUIIconFirmpressController::_setVisibleWidget("com.example.other");
    EXPECT_TRUE(controller->isWidgetExtensionVisible("com.example.other"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Today view is visible; WGWidgetGroupViewController says widget \"com.example.other\" is: NOT VISIBLE"));

    window->setHidden(true);
    RunLoop::runUntilIdle();
}

// An empty display name counts as a missing one: both give com.example.widget and one log record
// that asks for the key, while Weather is used as it stands and logs nothing.
TEST(KSWidgetControllerTests, DisplayNameFallsBackToTheIdentifier) {
    const std::string path = TestEnvironment::home() + "/Widget.appex";
    fs::create_directories(path);
    const struct {
        Value::Dictionary info;
        std::string expected;
        bool logged;
    } cases[] = {
        {{{"BundleIdentifier", Value("com.example.widget")}, {"BundleDisplayName", Value("Weather")}}, "Weather", false},
        {{{"BundleIdentifier", Value("com.example.widget")}, {"BundleDisplayName", Value("")}}, "com.example.widget",
         true},
        {{{"BundleIdentifier", Value("com.example.widget")}}, "com.example.widget", true},
    };
    for (const auto& entry : cases) {
        // Each case rewrites the same Info.plist, and the log is cleared so that its count of 0 or
        // 1 belongs to this case alone.
        TestEnvironment::logs().clear();
        ASSERT_FALSE(PropertyList::writeFile(Value(entry.info), path + "/Info.plist", PropertyList::Format::XML).has_value());
        const auto bundle = KSWidgetExtensionBundle(path);
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(KSWidgetDisplayName(*bundle, ""), entry.expected);
        EXPECT_EQ(TestEnvironment::logs()
                      .recordsContaining("No display name found for identifier (com.example.widget): specify a "
                                         "display name with the 'BundleDisplayName' key")
                      .size(),
                  entry.logged ? 1u : 0u);
    }
}

TEST(KSWidgetControllerTests, NamelessWidgetTakesItsApplicationsName) {
    KSTestShell shell;
    shell.boot(KSTestShell::Options().withoutUnlocking());
    const std::string path = TestEnvironment::home() + "/Widget.appex";
    fs::create_directories(path);
    ASSERT_FALSE(PropertyList::writeFile(Value(Value::Dictionary{{"BundleIdentifier", Value("com.orvane.Music.widget")}}),
                                         path + "/Info.plist", PropertyList::Format::XML)
                     .has_value());
    const auto bundle = KSWidgetExtensionBundle(path);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(KSWidgetDisplayName(*bundle, "com.orvane.Music"), "Music");
    // An application that is not installed leaves the identifier.
    EXPECT_EQ(KSWidgetDisplayName(*bundle, "com.example.missing"), "com.orvane.Music.widget");
}

} // namespace

TEST(KSWidgetDiscoveryTests, AWidgetIsFoundInTheBundlesThatOfferOneAndABadOneIsLeftOutWithTheReason) {
    // Fills in a complete widget but for the name and text, so that a bad case differs from the
    // good one in a single field.
    const auto widget = [](Value name, Value text) {
        return Value{{"ExtensionPointIdentifier", WGWidgetExtensionPointIdentifier},
                     {"BundleDisplayName", std::move(name)},
                     {"ContainingBundleIdentifier", "com.example.app"},
                     {"WidgetText", std::move(text)}};
    };
    struct Case {
        const char* name;
        Value info;
        bool found;
        std::string refusal;
    };
    // There are two kinds of no: a bundle that offers no widget is passed over with an empty
    // reason, while one that claims the widget extension point but has a bad field gives a reason.
    // A name that is a number counts as no name, and 281 bytes is one over the limit of 280.
    const std::vector<Case> cases = {
        {"an application", Value{{"BundleDisplayName", "App"}}, false, ""},
        {"another extension point", Value{{"ExtensionPointIdentifier", "com.example.share"}}, false, ""},
        {"a widget", widget("Up Next", "Nothing today"), true, ""},
        {"no name", widget(Value(), "Nothing today"), false, "no BundleDisplayName"},
        {"a name of another type", widget(Value(7), "Nothing today"), false, "no BundleDisplayName"},
        {"no text", widget("Up Next", ""), false, "no WidgetText"},
        {"a text too long", widget("Up Next", std::string(281, 'x')), false,
         "WidgetText is longer than 280 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as other text so that the cases expecting an empty reason prove that the call
        // clears it, also when a widget is found.
        std::string refusal = "stale";
        const auto found = WGWidgetDiscoveryController::widgetOfBundle({"com.example.widget", c.info}, &refusal);
        EXPECT_EQ(found.has_value(), c.found);
        EXPECT_EQ(refusal, c.refusal);
        if (found) {
            EXPECT_EQ(*found, (WGWidgetInfo{"com.example.widget", "Up Next", "com.example.app", "Nothing today"}));
        }
    }
}

TEST(KSWidgetDiscoveryTests, DiscoveryListsTheInstalledWidgetsWithContentOnceItRuns) {
    // There is no ContainingBundleIdentifier here, and both widgets are still listed, so that key
    // is not required.
    const Value info{{"ExtensionPointIdentifier", WGWidgetExtensionPointIdentifier},
                     {"BundleDisplayName", "Up Next"},
                     {"WidgetText", "Nothing today"}};
    std::vector<WGInstalledBundle> installed{{"com.example.app", Value{{"BundleDisplayName", "App"}}},
                                             {"com.example.first", info},
                                             {"com.example.second", info}};
    // The controller gets a function, not a list, and the function reads installed by reference,
    // so a change to installed shows up the next time the widgets are listed.
    WGWidgetDiscoveryController discovery([&] { return installed; });
    EXPECT_TRUE(discovery.widgets().empty()) << "nothing is found before discovery begins";
    discovery.beginDiscovery();
    const auto identifiers = [&] {
        std::vector<std::string> found;
        for (const auto& widget : discovery.widgets()) {
            found.push_back(widget.bundleIdentifier);
        }
        return found;
    };
    EXPECT_EQ(identifiers(), (std::vector<std::string>{"com.example.first", "com.example.second"}));
    // The content flag is set through a static function and keyed by identifier, yet takes effect
    // on a discovery already running.
    WGWidgetDiscoveryController::setHasContentForWidgetWithBundleIdentifier(false, "com.example.first");
    installed.pop_back();
    EXPECT_TRUE(identifiers().empty()) << "one without content, the other no longer installed";
    // Turning the flag back on restores the first widget without a new beginDiscovery(); the
    // second stays away, its bundle being gone. It also leaves the static flag on for whatever
    // runs next.
    WGWidgetDiscoveryController::setHasContentForWidgetWithBundleIdentifier(true, "com.example.first");
    EXPECT_EQ(identifiers(), std::vector<std::string>{"com.example.first"});
}
