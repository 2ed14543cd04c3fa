/*
 * Drives the placeholder controller with simulated downloads and checks what the home screen, the
 * notifications and the installation log show for them. Most tests add a profile to the
 * application library, let the run loop go idle so that the controller picks it up, and then
 * advance time to move the download on. The fixture records the posted changes for the tests' own
 * bundle identifiers in order, and its helpers look up icons, their views and log entries. Some
 * tests call the controller's added, cancelled or installed methods directly, to report things the
 * library would not at that moment.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSApplicationPlaceholderController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationPlaceholder.h"
#include "base/KSFeatureNotifications.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSIconView.h"
#include "icons/KSRootFolder.h"
#include "testsupport/KSShellTest.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "welkin/WKAppLibraryLogger.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The downloads the tests start (the device's own come and go beside them).
const std::set<std::string> testDownloads{"com.example.fresh", "com.example.slow", "com.example.other"};

// Builds a download that moves to its next progress value at intervals of 1, so the length of the
// list sets how long it stays under way: {0.5, 1} is over well within an advance of 5. The display
// name is the same for every bundle identifier.
PlaceholderProfile download(const std::string& bundleIdentifier, std::vector<double> steps) {
    PlaceholderProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.infoDictionary = Value{{"BundleIdentifier", bundleIdentifier}, {"BundleDisplayName", "Fresh"}};
    profile.progressSteps = std::move(steps);
    profile.stepInterval = 1;
    return profile;
}

class KSApplicationPlaceholderControllerTests : public KSShellTest {
protected:
    void SetUp() override {
        KSShellTest::SetUp();
        controller = KSShellServices::current().homeScreen().applicationPlaceholderController();
        model = KSShellServices::current().homeScreen().iconController()->model();
        // Listens only to changes sent by this controller and flattens them into posted, one
        // string for each placeholder, in the order added, modified, removed within one
        // notification.
        changes = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSApplicationPlaceholdersDidChangeNotification), controller, nullptr,
            [this](const Notification& notification) {
                const Value& info = notification.userInfo();
                for (const auto* key : {&KSApplicationPlaceholdersAddedKey, &KSApplicationPlaceholdersModifiedKey,
                                        &KSApplicationPlaceholdersRemovedKey}) {
                    // A notification need not carry all three keys; one that is absent counts as
                    // an empty list.
                    for (const Value& item : info[*key].isArray() ? info[*key].arrayValue() : Value::Array{}) {
                        const auto placeholder = std::dynamic_pointer_cast<KSApplicationPlaceholder>(item.objectValue());
                        if (placeholder && testDownloads.contains(placeholder->applicationBundleID())) {
                            // Drops the 14 characters of the shared key prefix, so an entry reads
                            // like "Added com.example.fresh".
                            posted.push_back(std::string(*key).substr(std::string("__placeholders").size()) + " " +
                                             placeholder->applicationBundleID());
                        }
                    }
                }
            });
    }
    void TearDown() override {
        // The observer's callback captures this, so it has to be gone before the fixture is.
        NotificationCenter::defaultCenter()->removeObserver(changes);
    }

    // Finding the icon in the model is not enough: it must also have a place in the root folder,
    // placeholders included. An icon that is known but not placed gives null, like an unknown one.
    std::shared_ptr<KSIcon> iconInLayout(const std::string& leafIdentifier) const {
        const std::shared_ptr<KSLeafIcon> icon = model->leafIconForIdentifier(leafIdentifier);
        return icon && model->rootFolder()->indexPathForIconIncludingPlaceholders(*icon, true) ? icon : nullptr;
    }

    // The view the home screen shows for the icon on its page, once that page is shown.
    std::shared_ptr<KSIconView> shownView(const std::shared_ptr<KSIcon>& icon) const {
        const auto iconController = KSShellServices::current().homeScreen().iconController();
        const auto path = icon ? model->rootFolder()->indexPathForIconIncludingPlaceholders(*icon, true) : std::nullopt;
        if (!path) return nullptr;
        const auto list = static_cast<std::int64_t>(KSIconIndexPathListIndex(*path));
        // This lookup has a side effect: it leaves the home screen on the icon's page. A test that
        // cares about the current page must scroll back afterwards.
        iconController->scrollToIconListAtIndexAnimate(list, false);
        RunLoop::runUntilIdle();
        const auto view = iconController->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        const auto page = iconController->rootIconListAtIndex(list);
        // A mapped view alone does not count; it must sit directly in the page's list view. A null
        // icon or one without a place has already returned null above.
        return view && page && view->superview() == std::static_pointer_cast<TKView>(page) ? view : nullptr;
    }

    // The installation log's entries for one application, as "<log> <success> <text>".
    static std::vector<std::string> installationSteps(const std::string& bundleIdentifier) {
        // Keeps the log's own order and filters by bundle identifier, so entries of other
        // downloads do not disturb the comparison.
        std::vector<std::string> steps;
        for (const auto& entry : WKAppLibraryLogger::sharedInstance()->entries()) {
            if (entry.bundleID == bundleIdentifier) {
                steps.push_back(std::to_string(entry.log) + (entry.success ? " yes " : " no ") + entry.description);
            }
        }
        return steps;
    }

    std::shared_ptr<KSApplicationPlaceholderController> controller;
    std::shared_ptr<KSIconModel> model;
    std::shared_ptr<Object> changes;
    std::vector<std::string> posted;
};

TEST_F(KSApplicationPlaceholderControllerTests, ADownloadShowsADownloadingIconThatBecomesTheApplicationsIcon) {
    const std::string downloadingLeaf = KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID("com.example.fresh");
    WKApplicationLibrary::sharedInstance()->addPlaceholder(download("com.example.fresh", {0.5, 1}));
    RunLoop::runUntilIdle();

    ASSERT_NE(controller->placeholderForDisplayID("com.example.fresh"), nullptr);
    EXPECT_TRUE(controller->hasDownloadedStoreApplication());
    const std::shared_ptr<KSIcon> downloading = iconInLayout(downloadingLeaf);
    EXPECT_NE(shownView(downloading), nullptr) << "the downloading icon is placed on a page of the home screen";
    EXPECT_EQ(controller->placeholderForDisplayID(""), nullptr);

    const auto iconController = KSShellServices::current().homeScreen().iconController();
    // The shownView call above may have moved to another page, so the test returns to page 0
    // before the download ends; otherwise the index check below would say nothing about the
    // finish.
    iconController->scrollToIconListAtIndexAnimate(0, false);
    RunLoop::advance(5);
    EXPECT_EQ(iconController->currentIconListIndex(), 0) << "a finished download does not move the home screen";
    EXPECT_EQ(controller->placeholderForDisplayID("com.example.fresh"), nullptr) << "finished once installed";
    EXPECT_NE(KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                  "com.example.fresh"),
              nullptr);
    EXPECT_EQ(iconInLayout(downloadingLeaf), nullptr);
    // The old icon is still held by the local variable, which lets the test ask the map for it
    // after it has left the layout.
    EXPECT_EQ(KSShellServices::current().homeScreen().iconController()->homescreenIconViewMap()->mappedIconViewForIcon(
                  downloading),
              nullptr);
    EXPECT_NE(shownView(iconInLayout("com.example.fresh")), nullptr) << "the application's icon takes its place on the page";
    // The whole list is compared, so a stray Modified entry for the progress steps, or a second
    // Added, would fail here.
    EXPECT_EQ(posted, (std::vector<std::string>{"Added com.example.fresh", "Removed com.example.fresh"}));
    // The texts are matched character for character, spelling included, so any change to the log's
    // wording has to be made here as well. The leading number is the entry's log and "yes" its
    // success flag.
    EXPECT_EQ(installationSteps("com.example.fresh"),
              (std::vector<std::string>{"1 yes Processing placeholder to add.", "1 yes Added placeholder to icon list.",
                                        "1 yes Proessing placeholder to remove.", "1 yes Added KSApplication.",
                                        "1 yes Replacing downloading icon with application icon."}));
}

TEST_F(KSApplicationPlaceholderControllerTests, TheHomeScreenLoadsADownloadingIconForEachDownloadUnderWay) {
    WKApplicationLibrary::sharedInstance()->addPlaceholder(download("com.example.slow", {0.1, 0.2, 0.3, 1}));
    RunLoop::runUntilIdle();
    ASSERT_TRUE(controller->placeholderForDisplayID("com.example.slow"));

    // No time is advanced after the download is added, so it is still under way when the model
    // loads its icons.
    model->loadAllIcons();
    const auto icon = std::dynamic_pointer_cast<KSDownloadingIcon>(model->downloadingIconForBundleIdentifier("com.example.slow"));
    ASSERT_NE(icon, nullptr) << "the icon model asks the controller for the downloads when it loads";
    // Compares pointers: the icon must refer to the controller's own record, not to an equal copy.
    EXPECT_EQ(icon->appPlaceholder(), controller->placeholderForDisplayID("com.example.slow"));
    EXPECT_EQ(model->applicationIconForBundleIdentifier("com.example.slow"), nullptr);
}

TEST_F(KSApplicationPlaceholderControllerTests, AReportedAgainPlaceholderIsModifiedAndKeepsItsFirstRecord) {
    WKApplicationLibrary::sharedInstance()->addPlaceholder(download("com.example.slow", {0.1, 0.2, 0.3, 1}));
    RunLoop::runUntilIdle();
    const std::shared_ptr<KSApplicationPlaceholder> first = controller->placeholderForDisplayID("com.example.slow");
    ASSERT_TRUE(first);

    // Reports the same proxy a second time, straight to the controller. The record must stay the
    // same object, since first is compared by pointer, and the repeat must be posted as Modified
    // rather than Added.
    controller->applicationPlaceholdersAdded({first->proxy()});
    EXPECT_EQ(controller->placeholderForDisplayID("com.example.slow"), first);
    EXPECT_EQ(posted, (std::vector<std::string>{"Added com.example.slow", "Modified com.example.slow"}));
    // The download ends and its application takes the icon's place.
    RunLoop::advance(6);
    EXPECT_EQ(controller->placeholderForDisplayID("com.example.slow"), nullptr);
}

TEST_F(KSApplicationPlaceholderControllerTests, ARemovalOfAnUnknownPlaceholderIsIgnored) {
    WKApplicationLibrary::sharedInstance()->addPlaceholder(download("com.example.other", {0.1, 0.2, 1}));
    RunLoop::runUntilIdle();
    // The proxy is fetched while the placeholder is still tracked; after the cancellation the
    // lookup returns null and there would be nothing to take it from.
    const auto proxy = controller->placeholderForDisplayID("com.example.other")->proxy();
    controller->applicationPlaceholdersCancelled({proxy});
    RunLoop::advance(2);
    EXPECT_EQ(controller->placeholderForDisplayID("com.example.other"), nullptr);
    EXPECT_EQ(iconInLayout(KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID("com.example.other")),
              nullptr)
        << "a cancelled first install takes its downloading icon away";
    // Forgets the Added and Removed entries of the real cancellation, so that only the calls below
    // can fill the list.
    posted.clear();
    // Covers three harmless inputs: a proxy whose placeholder has already ended, a null proxy, and
    // an empty list of installed ones.
    controller->applicationPlaceholdersCancelled({proxy, nullptr});
    controller->applicationPlaceholdersInstalled({});
    RunLoop::advance(2);
    EXPECT_TRUE(posted.empty());
    const std::vector<std::string> steps = installationSteps("com.example.other");
    // Guards the end() - 3 below, which would be out of range for a shorter list.
    ASSERT_GE(steps.size(), 3u);
    // Only the tail is compared, which skips the entries from adding the download. The first two
    // lines come from the first cancellation and the last from the repeated one; the null proxy
    // leaves no entry for this application.
    EXPECT_EQ(std::vector<std::string>(steps.end() - 3, steps.end()),
              (std::vector<std::string>{
                  "2 yes Proessing placeholder to remove.",
                  "2 yes Removing downloading icon because it was cancelled or no application exists.",
                  "2 no Attempt to remove placeholder we are no longer tracking."}))
        << "a cancellation goes to the removal log; the unknown one is a failed step";
}

TEST_F(KSApplicationPlaceholderControllerTests, ACancelledDownloadWhoseIconIsHeldDropsItAndWaitsForTheLanding) {
    WKApplicationLibrary::sharedInstance()->addPlaceholder(download("com.example.slow", {0.1, 0.2, 0.3, 1}));
    RunLoop::runUntilIdle();
    const std::string leaf = KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID("com.example.slow");
    const std::shared_ptr<KSIcon> downloading = iconInLayout(leaf);
    ASSERT_NE(shownView(downloading), nullptr);
    const auto iconController = KSShellServices::current().homeScreen().iconController();
    // Sets up the grab that the cancellation has to undo: the icon is on its page, editing is on,
    // and the icon is held as if by a finger.
    iconController->setIsEditing(true);
    iconController->dragAndDrop().setGrabbedIcon(downloading);
    ASSERT_EQ(iconController->dragAndDrop().grabbedIcon(), downloading);

    controller->applicationPlaceholdersCancelled({controller->placeholderForDisplayID("com.example.slow")->proxy()});
    // These four checks run before the run loop does, so they show what the cancellation does at
    // once: the grab becomes a drop and the placeholder ends, while the icon keeps its place.
    EXPECT_EQ(iconController->dragAndDrop().grabbedIcon(), nullptr) << "the grab is let go";
    EXPECT_TRUE(iconController->dragAndDrop().isDroppingIcon(downloading));
    EXPECT_EQ(controller->placeholderForDisplayID("com.example.slow"), nullptr) << "the placeholder ends at once";
    EXPECT_NE(iconInLayout(leaf), nullptr) << "the icon stays until it has landed";

    // Advances by just the drag animation's length to end the drop; the further 2 gives the
    // removal of the icon time to follow.
    RunLoop::advance(KSIconDragAndDrop::kDragAnimationDuration);
    EXPECT_FALSE(iconController->dragAndDrop().isDroppingIcon(downloading));
    RunLoop::advance(2);
    EXPECT_EQ(iconInLayout(leaf), nullptr) << "then it goes";
    iconController->setIsEditing(false);
}

TEST_F(KSApplicationPlaceholderControllerTests, TheNetworkUsageIsAnnouncedOnlyWhenItChanges) {
    int announced = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSApplicationPlaceholdersNetworkUsageDidChangeNotification), controller, nullptr,
        [&](const Notification&) { ++announced; });
    // Starts from whatever the state happens to be and flips it, so the first call is a real
    // change and the second, with the same value, is not: two calls, one announcement.
    const bool before = controller->isUsingNetwork();
    controller->applicationPlaceholdersNetworkUsageChanged(!before);
    controller->applicationPlaceholdersNetworkUsageChanged(!before);
    EXPECT_EQ(controller->isUsingNetwork(), !before);
    EXPECT_EQ(announced, 1);
    // The callback refers to the local counter, so it must not outlive this test.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

} // namespace

namespace {

// A delegate that always refuses, used to show that the delegate's answer overrides a library
// proxy that does allow pausing.
struct RefusingPause final : Object, KSApplicationPlaceholderDelegate {
    bool placeholderShouldAllowPausing(const KSApplicationPlaceholder&) const override { return false; }
};

} // namespace

TEST_F(KSApplicationPlaceholderControllerTests, ADownloadPausesOnlyWhileTheHomeScreenAllowsEditing) {
    WKApplicationLibrary::sharedInstance()->addPlaceholder(download("com.example.slow", {0.1, 0.2, 0.3, 1}));
    RunLoop::runUntilIdle();
    const std::shared_ptr<KSApplicationPlaceholder> placeholder = controller->placeholderForDisplayID("com.example.slow");
    ASSERT_TRUE(placeholder);
    // Establishes that the library permits pausing and that editing is allowed, so the later
    // refusal can only come from the swapped delegate.
    ASSERT_TRUE(placeholder->proxy()->isPausable());
    EXPECT_TRUE(KSShellServices::current().homeScreen().iconController()->isEditingAllowed());
    EXPECT_TRUE(controller->placeholderShouldAllowPausing(*placeholder));
    EXPECT_TRUE(placeholder->isPausable());

    const auto refusing = std::make_shared<RefusingPause>();
    placeholder->setDelegate(refusing);
    EXPECT_FALSE(placeholder->isPausable()) << "whatever the library says";
}

// A tap on a downloading icon acts on the download: it pauses one under way
// and lets a paused one go on; the icon is not left highlighted.
TEST_F(KSApplicationPlaceholderControllerTests, ATapOnADownloadPausesItAndASecondLetsItGoOn) {
    WKApplicationLibrary::sharedInstance()->addPlaceholder(download("com.example.slow", {0.1, 0.2, 0.3, 0.4, 1}));
    RunLoop::runUntilIdle();
    // Lets the download make some progress before the tap, with enough steps left that it cannot
    // finish during the test.
    RunLoop::advance(1);
    const std::shared_ptr<KSApplicationPlaceholder> placeholder = controller->placeholderForDisplayID("com.example.slow");
    ASSERT_TRUE(placeholder);
    // The leaf identifier is written out here instead of being asked for, so a change to its
    // format makes this lookup fail.
    const auto icon = iconInLayout("com.orvane.downloadingicon-com.example.slow");
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->displayNameForLocation(KSIconLocation::HomeScreen), "Loading…");
    ASSERT_TRUE(icon->launchEnabled());
    const auto iconController = KSShellServices::current().homeScreen().iconController();

    iconController->launching().iconWasTapped(icon);
    // The tap's effect is read only after the run loop has gone idle, as the library may report
    // the new state later than the tap.
    RunLoop::runUntilIdle();
    EXPECT_EQ(placeholder->proxy()->installState(), WKApplicationPlaceholderInstallState::Paused);
    EXPECT_EQ(icon->displayNameForLocation(KSIconLocation::HomeScreen), "Paused");
    EXPECT_EQ(iconController->launching().highlightedIcon(), nullptr);

    iconController->launching().iconWasTapped(icon);
    RunLoop::runUntilIdle();
    // Asks only that the download is no longer paused, without fixing which running state it has
    // taken up.
    EXPECT_NE(placeholder->proxy()->installState(), WKApplicationPlaceholderInstallState::Paused);
    RunLoop::advance(1);
    // The first progress value is 0.1, so anything above it shows that the resumed download has
    // moved past its first step.
    EXPECT_GT(placeholder->proxy()->percentComplete(), 0.1) << "the download goes on";
}
