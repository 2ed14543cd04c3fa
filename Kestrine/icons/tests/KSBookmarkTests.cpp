/*
 * Checks how web clips launch, share web-application containers, uninstall and appear as icons. A
 * clip that is not full screen opens in the browser, while a full-screen one takes a container
 * application. Launch tests boot a shell on a simulated device, launch, read the URL of the
 * running launch and only then move the clock, passing process states on to the application
 * records. The removal and display tests need no booted device.
 */
#include "base/KSShellServices.h"
#include "icons/KSBookmark.h"

#include "ApplicationTestSupport.h"
#include "IconTestSupport.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSWebApplication.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "icons/KSBookmarkIcon.h"
#include "praxwarden/PWProfileConnection.h"
#include "testsupport/KSTestShell.h"
#include "testsupport/KSTestLaunch.h"
#include "toolkit/TKWebClip.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

constexpr const char* kBrowser = "com.orvane.Roamer";
// The order of these two identifiers matters: A1 sorts before B2, and the container test expects
// them to be taken in that order.
constexpr const char* kFirstContainer = "com.orvane.webapp-A1";
constexpr const char* kSecondContainer = "com.orvane.webapp-B2";

// A device with these applications, booted to its idle home screen: an
// icon launch is taken only from there.
void useBootedDevice(KSTestShell& shell, std::vector<ApplicationProfile> applications) {
    // The applications are in place before the shell boots. The helper returns void because
    // ASSERT_TRUE leaves a failing function with a bare return, which ends this helper but not the
    // test that called it.
    useDevice(std::move(applications));
    // The home screen lays its pages and dock out on the screen.
    ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
    KSWorkspaceNoteSystemBootComplete();
}

// A browser and two web-application containers, the later one in bundle order listed first.
void useWebDevice(KSTestShell& shell) {
    // B2 stands before A1 on purpose. A search in listing order would pick B2 first, so the
    // container test can tell the two orders apart.
    useBootedDevice(shell, {applicationProfile(kBrowser, "Roamer", WKApplicationType::System),
                            applicationProfile(kSecondContainer, "Web B", WKApplicationType::System),
                            applicationProfile(kFirstContainer, "Web A", WKApplicationType::System)});
}

// Runs the clock on and gives each record its process's state, as the
// workspace does when the process host reports.
void advanceAndNoteProcessStates(TimeInterval seconds) {
    RunLoop::advance(seconds);
    for (const auto& process : WKProcessManager::sharedInstance()->allApplicationProcesses()) {
        // A process may belong to something the registry does not know, in which case the lookup
        // gives null and the process is passed over.
        if (const auto application = registeredApplication(process->bundleIdentifier())) {
            application->lifecycle().setProcessState(process->state());
        }
    }
}

// The identifier also goes into the title, so "abc" is shown as "Clip abc". An empty identifier is
// allowed and is used for the clip that cannot launch.
std::shared_ptr<KSBookmarkIcon> clipIcon(const std::string& identifier, bool fullScreen,
                                         bool removalDisallowed = false) {
    TKWebClip::Description description;
    description.identifier = identifier;
    description.title = "Clip " + identifier;
    description.fullScreen = fullScreen;
    description.removalDisallowed = removalDisallowed;
    return KSBookmarkIcon::withBookmark(
        KSBookmark::bookmarkWithWebClip(std::make_shared<TKWebClip>(std::move(description))));
}

// The application must be installed, as the result of the lookup is used without a check. The
// answer comes from its record, so it is current only after advanceAndNoteProcessStates.
bool isRunning(const std::string& bundleIdentifier) {
    return registeredApplication(bundleIdentifier)->isRunning();
}

// Reads the URL kept in the application's record, which is separate from the URL carried by a
// launch. It is null when none was set.
Value urlSetting(const std::string& bundleIdentifier) {
    return registeredApplication(bundleIdentifier)->objectForActivationSetting(kKSAppActivationSettingURL);
}

class KSBookmarkTests : public ::testing::Test {
protected:
    // The test framework makes a new fixture object for each test, so no test inherits another's
    // shell.
    KSTestShell shell;
};

// The URL of the launch running now, when it is one of `bundleIdentifier`.
std::optional<std::string> launchedURL(const std::string& bundleIdentifier) {
    // The result is empty when no launch is running, when it belongs to another application, or
    // when it carries no URL. Comparing with a URL therefore checks all three at once.
    const auto launch = KSTestRunningLaunch();
    return launch && launch->bundleIdentifier == bundleIdentifier ? launch->url : std::nullopt;
}

} // namespace

TEST_F(KSBookmarkTests, AClipOpensInTheBrowserWithItsWebApplicationURL) {
    useWebDevice(shell);
    const auto icon = clipIcon("abc", false);
    EXPECT_EQ(icon->launchURL(), "webapp:abc");
    EXPECT_EQ(icon->leafIdentifier(), "abc");
    EXPECT_EQ(icon->applicationBundleID(), std::nullopt);
    EXPECT_TRUE(icon->bookmark()->iconLaunchFromLocationContext(*icon, KSIconLocation::HomeScreen, nullptr));
    // Read before the clock moves, while the launch is still under way.
    EXPECT_EQ(launchedURL(kBrowser), "webapp:abc") << "the launch carries the URL";
    EXPECT_TRUE(urlSetting(kBrowser).isNull()) << "and leaves the record alone";
    advanceAndNoteProcessStates(1);
    EXPECT_TRUE(isRunning(kBrowser));
}

TEST_F(KSBookmarkTests, AClipWithoutAnIdentifierOpensNothing) {
    useWebDevice(shell);
    const auto icon = clipIcon("", false);
    EXPECT_EQ(icon->launchURL(), std::nullopt);
    EXPECT_FALSE(icon->bookmark()->iconLaunchFromLocationContext(*icon, KSIconLocation::HomeScreen, nullptr));
    // The clock runs on even though the launch was refused, so a start that was merely delayed
    // would show up in the next check.
    advanceAndNoteProcessStates(1);
    EXPECT_FALSE(isRunning(kBrowser));
    EXPECT_TRUE(urlSetting(kBrowser).isNull());
}

TEST_F(KSBookmarkTests, NothingLaunchedAnswersNo) {
    // A container is installed but no browser. The windowed clip must not fall back to the
    // container, so its launch answers no.
    useBootedDevice(shell, {applicationProfile(kFirstContainer, "Web A", WKApplicationType::System)});
    const auto windowed = clipIcon("abc", false);
    EXPECT_FALSE(
        windowed->bookmark()->iconLaunchFromLocationContext(*windowed, KSIconLocation::HomeScreen, nullptr))
        << "no browser is installed";
    const auto fullScreen = clipIcon("def", true);
    // The bookmark is asked with an icon that is not its own. It finds its container through the
    // icon, so it answers no although a free container is there.
    const auto notItsIcon = app("other");
    EXPECT_FALSE(fullScreen->bookmark()->iconLaunchFromLocationContext(*notItsIcon,
                                                                       KSIconLocation::HomeScreen, nullptr))
        << "only the clip's own icon finds its container";
    advanceAndNoteProcessStates(1);
    EXPECT_FALSE(isRunning(kFirstContainer));
    EXPECT_TRUE(urlSetting(kFirstContainer).isNull());
}

TEST_F(KSBookmarkTests, ARestrictedBrowserOpensNothing) {
    // Device management restricts the browser.
    PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({kBrowser});
    // The restriction is set before the boot, so it already holds when the shell comes up.
    useBootedDevice(shell, {applicationProfile(kBrowser, "Roamer", WKApplicationType::System)});
    const auto restrictions = KSShellServices::current().applications().applicationController()->restrictionController();
    restrictions->beginPostingChanges();
    // Makes sure that the restriction has reached the controller. Without this check the refused
    // launch below could have some other cause.
    ASSERT_TRUE(restrictions->isApplicationIdentifierRestricted(kBrowser));

    const auto icon = clipIcon("abc", false);
    EXPECT_FALSE(icon->bookmark()->iconLaunchFromLocationContext(*icon, KSIconLocation::HomeScreen, nullptr));
    advanceAndNoteProcessStates(1);
    EXPECT_FALSE(isRunning(kBrowser));
    EXPECT_TRUE(urlSetting(kBrowser).isNull());
}

TEST_F(KSBookmarkTests, FullScreenClipsTakeFreeContainersInBundleIdentifierOrder) {
    useWebDevice(shell);
    const auto first = clipIcon("first", true);
    const auto second = clipIcon("second", true);
    // The cast is unchecked, so the test relies on the registry making web applications for the
    // container identifiers.
    const auto a = std::static_pointer_cast<KSWebApplication>(registeredApplication(kFirstContainer));
    const auto b = std::static_pointer_cast<KSWebApplication>(registeredApplication(kSecondContainer));

    // Each activation carries its clip's URL to the container that shows it.
    first->launchFromLocationContext(KSIconLocation::HomeScreen, nullptr);
    EXPECT_EQ(launchedURL(kFirstContainer), "webapp:first");
    advanceAndNoteProcessStates(1);
    // The second icon is tapped back on the home screen, once the zoom home is over.
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    // Ten seconds cover the way back to the home screen. An icon launch is taken only from an idle
    // home screen, so a shorter wait could lose the second tap.
    advanceAndNoteProcessStates(10);
    second->launchFromLocationContext(KSIconLocation::HomeScreen, nullptr);
    EXPECT_EQ(launchedURL(kSecondContainer), "webapp:second");
    advanceAndNoteProcessStates(1);
    EXPECT_EQ(a->bookmarkIcon(), first);
    EXPECT_EQ(b->bookmarkIcon(), second);
    EXPECT_TRUE(a->isRunning() && b->isRunning());

    // Asking again for the first clip changes nothing, because A1 still shows it. This has to come
    // before the third clip is matched, which takes A1 away from it.
    EXPECT_EQ(first->matchedWebApplication(), a) << "a clip goes back to the running container that shows it";
    // Both containers are taken and B2 was launched last, so it is in front and A1 is given up.
    // Matching alone already moves the container to the third clip, without a launch.
    const auto third = clipIcon("third", true);
    EXPECT_EQ(third->matchedWebApplication(), a)
        << "with every container running, the first one not in front takes the clip";
    EXPECT_EQ(a->bookmarkIcon(), third);
}

TEST_F(KSBookmarkTests, RemovingAClipTakesItOffTheDisk) {
    const auto icon = clipIcon("abc", false);
    const auto locked = clipIcon("locked", false, true);
    // The clips exist only as descriptions so far. Their folders are created here so that removal
    // has something to delete, or to leave in place.
    for (const auto& clip : {icon, locked}) {
        FileManager::createDirectory(clip->webClip()->bundlePath());
    }
    EXPECT_TRUE(icon->isUninstallSupported());
    EXPECT_FALSE(locked->isUninstallSupported());

    EXPECT_TRUE(icon->bookmark()->iconCompleteUninstall(*icon));
    EXPECT_FALSE(FileManager::fileExists(icon->webClip()->bundlePath()));
    // The locked clip refuses even when asked directly, so the rule does not depend on a caller
    // checking isUninstallSupported first, and its folder stays.
    EXPECT_FALSE(locked->bookmark()->iconCompleteUninstall(*locked));
    EXPECT_TRUE(FileManager::fileExists(locked->webClip()->bundlePath()));
    EXPECT_FALSE(clipIcon("../escape", false)->bookmark()->iconCompleteUninstall(*icon));
}

TEST_F(KSBookmarkTests, TheIconShowsTheClip) {
    const auto icon = clipIcon("abc", false);
    EXPECT_EQ(icon->displayNameForLocation(KSIconLocation::Dock), "Clip abc");
    EXPECT_TRUE(icon->isBookmarkIcon());
    EXPECT_EQ(icon->folderTitleOptions(), std::vector<std::string>{"Web"});
    EXPECT_EQ(icon->folderFallbackTitle(), std::nullopt);
    // Stops the test on a missing image, since the next line reads the size through the pointer.
    ASSERT_NE(icon->generateIconImage(2), nullptr);
    EXPECT_EQ(icon->generateIconImage(2)->size(), KSIconImageSizeForFormat(2));
    const auto copy = std::dynamic_pointer_cast<KSBookmarkIcon>(icon->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->bookmark(), icon->bookmark()) << "copies share the bookmark";

    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    // The observer was added after all the other calls, so the single accessory update can only
    // come from this notification.
    NotificationCenter::defaultCenter()->post("KSFUserAuthenticatedForFirstTimeNotification");
    EXPECT_EQ(observer->accessoryUpdates, 1) << "the first unlock tells the icons again";
}
