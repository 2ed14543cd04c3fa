/*
 * Checks the icon controller end to end: how its root lists mirror the icon model, how a tapped
 * icon becomes a launch, and when a change to the model is placed quietly, laid out at once or
 * postponed. A test first chooses the device and installs applications, then fetches the
 * controller from the shell services, imports a layout where it needs one, and sizes and lays out
 * the content view so that lists and icon views exist. Results are read back from the model, the
 * views on screen, the model's layout notification and the log. The log, the notification centres
 * and the shell services are shared, so tests clear or restore them around the step they measure.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSHomeScreenIconModelDelegate.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconLaunchController.h"
#include "testsupport/KSTestShell.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSUIController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestDevice.h"
#include "update/KSSyncController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKApplicationTerminationAssertionService.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceFacility.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Identifiers count from 0, so applications(3) gives com.example.app0, com.example.app1 and
// com.example.app2. Where the model sorts them as text, app10 comes before app2.
std::vector<ApplicationProfile> applications(std::size_t count) {
    std::vector<ApplicationProfile> profiles;
    for (std::size_t i = 0; i < count; ++i) {
        profiles.push_back(KSTestDevice::application("com.example.app" + std::to_string(i)));
    }
    return profiles;
}

// Puts the first two applications into the dock; the others find places on the pages.
void importTwoDockIcons(KSIconController& controller) {
    const Value dock = Value::array({Value{{"displayIdentifier", "com.example.app0"}},
                                     Value{{"displayIdentifier", "com.example.app1"}}});
    // The first inner array of an imported state is the dock and the later ones are pages. None is
    // given here, so the model places the remaining applications itself. A failed ASSERT leaves
    // this helper alone and the calling test goes on.
    ASSERT_TRUE(controller.importIconState(Value::array({dock})));
}

// The icons of a list as its model holds them, without holes.
std::vector<std::shared_ptr<KSIcon>> iconsOf(const KSIconListView& list) { return list.icons(); }

// Every icon of the list shows in a view of the home screen's map, placed in its slot.
void expectIconViewsInTheirSlots(KSIconController& controller, KSIconListView& list) {
    const auto icons = iconsOf(list);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const auto view = controller.homescreenIconViewMap()->mappedIconViewForIcon(icons[i]);
        // Fatal, because the next two lines use the view. It ends this helper at the first icon
        // without one.
        ASSERT_NE(view, nullptr) << i;
        EXPECT_EQ(view->superview().get(), &list) << i;
        // The index serves both as the icon's number and as its slot, which agrees as long as the
        // list has no gap in front of the icon.
        EXPECT_EQ(view->frame().origin, list.originForIconAtIndex(i)) << i;
    }
}

} // namespace

TEST(KSIconControllerRootListTests, TheRootListsShowTheIconModelOnPhonesAndTablets) {
    struct Device {
        const char* name;
        std::int64_t deviceClass;
        Size size;
    };
    const Device devices[] = {{"phone", 1, {375, 667}}, {"tablet", 2, {768, 1024}}};
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        useDevice(device.deviceClass, device.size, 2);
        KSTestDevice::install(applications(30), false);
        const auto controller = KSShellServices::current().homeScreen().iconController();
        // This has to stay ahead of contentView() below, since it checks the answer given while no
        // view is loaded.
        EXPECT_EQ(KSIconControllerTestApi::effectiveOrientation(*controller),
                  TKInterfaceOrientation::Portrait)
            << "before the view loads";
        importTwoDockIcons(*controller);

        const auto content = controller->contentView();
        content->setFrame({{0, 0}, device.size});
        content->layoutIfNeeded();
        const auto& root = controller->_rootFolderController();
        ASSERT_NE(root, nullptr);
        const auto rootFolder = controller->model()->rootFolder();
        ASSERT_EQ(root->folder(), rootFolder);
        // Views and model lists are paired by index in the loop below, so their counts must agree
        // before either is indexed.
        ASSERT_EQ(root->iconListViewCount(), rootFolder->listCount());
        ASSERT_GE(rootFolder->listCount(), 2u) << "thirty applications fill more than one page";
        for (std::size_t page = 0; page < root->iconListViewCount(); ++page) {
            const auto list = root->iconListViewAtIndex(page);
            EXPECT_EQ(list->model(), rootFolder->listAtIndex(page));
            EXPECT_LE(iconsOf(*list).size(), list->maxIcons());
        }
        EXPECT_EQ(controller->currentIconListIndex(), 0);
        // The first page is the current one, so each of its icons must already have a view. Pages
        // further away are treated differently below.
        expectIconViewsInTheirSlots(*controller, *controller->currentRootIconList());

        const auto dock = controller->dockListView();
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(dock->model(), rootFolder->dock());
        EXPECT_EQ(dock->icons().size(), 2u);
        // The dock is reached through the same lookup as the pages, under an index of its own.
        EXPECT_EQ(controller->rootIconListAtIndex(KSRootFolderController::kDockListIndex), dock);
        expectIconViewsInTheirSlots(*controller, *dock);

        // Pages far from the current one keep no icon views.
        const auto last = root->iconListViewAtIndex(root->iconListViewCount() - 1);
        // With two pages the last one is next to the current page and may keep its views. With
        // three, page 2 is two steps away from page 0 and must have none.
        if (root->iconListViewCount() > 2) {
            EXPECT_EQ(controller->homescreenIconViewMap()->mappedIconViewForIcon(iconsOf(*last).front()), nullptr);
        }
        // Nothing is being dragged here, and the current page is the answer.
        EXPECT_EQ(controller->dropDestinationIconList(), controller->currentRootIconList());
    }
}

TEST(KSIconControllerRootListTests, ARebuildKeepsThePageAndADockIconScrollsNothing) {
    useDevice(1, {375, 667}, 2);
    KSTestDevice::install(applications(30), false);
    const auto controller = KSShellServices::current().homeScreen().iconController();
    importTwoDockIcons(*controller);
    controller->contentView()->setFrame({{0, 0}, {375, 667}});
    controller->contentView()->layoutIfNeeded();
    // Page 1 is chosen because page 0 is where a new controller starts: from there a page kept
    // over the rebuild could not be told from one that was reset.
    ASSERT_TRUE(controller->scrollToIconListAtIndexAnimate(1, false));
    ASSERT_EQ(controller->currentIconListIndex(), 1);
    // Kept for comparison: a different root controller after the relayout shows that the lists
    // were built anew and not just updated.
    const auto before = controller->_rootFolderController();

    controller->relayout();
    ASSERT_NE(controller->_rootFolderController(), before) << "a layout of the model rebuilds the root lists";
    EXPECT_EQ(controller->currentIconListIndex(), 1);

    // The dock holds this icon and no page does, so there is nothing to scroll to and page 1
    // stays.
    const auto dockIcon = controller->dockListView()->icons().front();
    controller->scrollToIconListContainingIconAnimate(dockIcon, false);
    EXPECT_EQ(controller->currentIconListIndex(), 1);
    // The counterpart: an icon that does live on another page moves the home screen there, so the
    // check before it did not pass merely because scrolling does nothing.
    const auto firstPageIcon = controller->rootIconListAtIndex(0)->icons().front();
    controller->scrollToIconListContainingIconAnimate(firstPageIcon, false);
    EXPECT_EQ(controller->currentIconListIndex(), 0);
}

TEST(KSIconControllerRootListTests, TagsKnownBeforeTheModelIsMadeLayItOutOnce) {
    // At boot the restriction controller's tags reach the icon controller
    // before anything has asked for its model: making the model then applies
    // the tags and lays it out, and the root lists are built once.
    useDevice(1, {375, 667}, 2);
    KSTestDevice::install(applications(30), false);
    const auto controller = KSShellServices::current().homeScreen().iconController();
    int layouts = 0;
    // The block writes to a local variable, so the observer is removed again before the test ends.
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        KSIconModel::KSIconModelDidLayoutIconStateNotification, nullptr, nullptr,
        [&](const Notification&) { ++layouts; });

    // The first call that needs the model. Asking for the model, the content view or a list above
    // this line would lay it out early and lose the case under test.
    controller->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(nullptr, {}, {});
    EXPECT_EQ(layouts, 1);
    const auto root = controller->_rootFolderController();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->folder(), controller->model()->rootFolder());

    // The same tags again change nothing; a layout asked for lays out once.
    controller->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(nullptr, {}, {});
    EXPECT_EQ(layouts, 1);
    // True means that the layout took place within the call. A relayout that has to wait returns
    // false instead.
    ASSERT_TRUE(controller->relayout());
    EXPECT_EQ(layouts, 2);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

namespace {

// The identifiers of the model's pages, the dock last, and the layout it saved.
struct LaidOut {
    std::vector<std::vector<std::string>> lists;
    Value saved;
};

LaidOut laidOut(KSIconController& controller) {
    LaidOut result;
    const auto root = controller.model()->rootFolder();
    auto identifiers = [](const KSIconListModel& list) {
        std::vector<std::string> names;
        // An icon without a leaf identifier is written as "?", so it still takes its position and
        // the icons after it keep theirs.
        for (const auto& icon : list.icons()) names.push_back(icon->leafIdentifier().value_or("?"));
        return names;
    };
    for (std::size_t page = 0; page < root->listCount(); ++page) result.lists.push_back(identifiers(*root->listAtIndex(page)));
    // Appended after the pages, so that an index into lists is also a page index: lists.at(1) is
    // the second page whenever there are at least two.
    result.lists.push_back(identifiers(*root->dock()));
    KSIconModelStoreError error;
    // Read from the store and not from the model's lists, because a hidden icon is missing from
    // the lists while its place is kept in what was saved.
    result.saved = controller.model()->store()->loadCurrentIconState(&error);
    return result;
}

} // namespace

TEST(KSIconControllerRootListTests, TagsBeforeTheFirstLayoutHideAnIconWhereALaterHidingWould) {
    // The reference: laid out without tags, then the tags hide an icon of the
    // second page, which keeps its place in the saved layout.
    const std::set<std::string> hidden{"com.example.app12"};
    useDevice(1, {375, 667}, 2);
    KSTestDevice::install(applications(30), false);
    LaidOut twoLayouts;
    {
        const auto controller = KSShellServices::current().homeScreen().iconController();
        controller->contentView()->setFrame({{0, 0}, {375, 667}});
        // Called for its effect alone: it makes the model and lays it out before the tags arrive.
        // This line is the whole difference between the reference run and the one below.
        controller->model();
        controller->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(nullptr, {}, hidden);
        twoLayouts = laidOut(*controller);
    }

    useDevice(1, {375, 667}, 2);
    KSTestDevice::install(applications(30), false);
    const auto controller = KSShellServices::current().homeScreen().iconController();
    controller->contentView()->setFrame({{0, 0}, {375, 667}});
    // Counts a layout only if the root folder controller exists when it is announced, so a layout
    // made before there are pages would not add to it.
    int builds = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        KSIconModel::KSIconModelDidLayoutIconStateNotification, nullptr, nullptr, [&](const Notification&) {
            if (controller->_rootFolderController()) ++builds;
        });
    controller->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(nullptr, {}, hidden);
    NotificationCenter::defaultCenter()->removeObserver(token);
    const LaidOut once = laidOut(*controller);
    EXPECT_EQ(once.lists, twoLayouts.lists);
    EXPECT_EQ(once.saved, twoLayouts.saved) << "the hidden icon keeps its place in the saved layout";
    // Two pages and the dock make three lists. With fewer, lists.at(1) would be the dock and the
    // next check would look in the wrong place.
    ASSERT_GE(once.lists.size(), 3u);
    EXPECT_EQ(std::ranges::count(once.lists.at(1), "com.example.app12"), 0);
    const auto root = controller->_rootFolderController();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->folder(), controller->model()->rootFolder());
    // The snapshot has one list more than there are page views, because it includes the dock: two
    // pages give three lists.
    EXPECT_EQ(root->iconListViewCount() + 1, once.lists.size());
    EXPECT_EQ(builds, 1) << "the pages are built for the tagged layout only";

    // Shown again, the icon goes back to its place: the first page holds the
    // first application alone, and names sort as text (app1, app10, app11, app12).
    controller->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(nullptr, {}, {});
    const LaidOut shown = laidOut(*controller);
    const auto& page = shown.lists.at(1);
    const auto place = std::ranges::find(page, "com.example.app12");
    ASSERT_NE(place, page.end());
    EXPECT_EQ(place - page.begin(), 3);
}

TEST(KSIconControllerRootListTests, TheHomeButtonTapGoesBackToTheFirstPage) {
    useDevice(1, {375, 667}, 2);
    // Sixty applications make at least three pages, so the test can start on page 2, where going
    // back to the first page differs from going back by one.
    KSTestDevice::install(applications(60), false);
    const auto controller = KSShellServices::current().homeScreen().iconController();
    controller->contentView()->layoutIfNeeded();
    ASSERT_GE(controller->_rootFolderController()->iconListViewCount(), 3u);
    controller->scrollToIconListAtIndexAnimate(2, false);
    controller->handleHomeButtonTap();
    // The page is read after a second of run loop time, so the scroll back may be animated.
    RunLoop::advance(1);
    EXPECT_EQ(controller->currentIconListIndex(), 0);
}

TEST(KSIconControllerRootListTests, IconViewsMadeAfterTheWallpaperSettingsArriveFollowThem) {
    useDevice(1, {375, 667}, 2);
    KSTestDevice::install(applications(10), false);
    const auto controller = KSShellServices::current().homeScreen().iconController();
    // A light wallpaper, known before the home screen's map is first made: dark labels.
    const auto light = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    controller->setLegibilitySettings(light);
    importTwoDockIcons(*controller);
    // The map is the link between the two: it is made after the settings arrived, must take them
    // over, and hands them on to the views it makes later.
    EXPECT_EQ(controller->homescreenIconViewMap()->legibilitySettings(), light);

    controller->contentView()->setFrame({{0, 0}, {375, 667}});
    controller->contentView()->layoutIfNeeded();
    const std::shared_ptr<KSIconListView> lists[] = {controller->currentRootIconList(),
                                                     controller->dockListView()};
    for (const auto& list : lists) {
        ASSERT_NE(list, nullptr);
        for (const auto& icon : iconsOf(*list)) {
            const auto view = controller->homescreenIconViewMap()->mappedIconViewForIcon(icon);
            ASSERT_NE(view, nullptr);
            // Compares the style and not the pointer, so a view may hold a settings object of its
            // own as long as its labels come out the same.
            EXPECT_EQ(view->legibilitySettings()->style(), 2) << icon->displayName().value_or("");
        }
    }
}

TEST(KSIconControllerRootListTests, TheNamesOfProposedOrders) {
    // The position in this list is the order's number: 0 is "unchanged", 3 is "after" and 6 is
    // "unknown". Renumbering an order would pair it with the wrong name here.
    const std::vector<std::string> names{"unchanged", "before", "overlapping", "after", "move out of the way",
                                         "fill placeholder", "unknown"};
    for (std::int64_t order = 0; order < 7; ++order) {
        EXPECT_EQ(KSIconControllerTestApi::debugStringForIconOrder(order),
                  names[static_cast<std::size_t>(order)]);
    }
}

namespace {

// The workspace started and booted on an unlocked phone with a few
// applications installed, the home window showing the home screen.
class KSIconLaunchTests : public ::testing::Test {
protected:
    // A member, so the booted shell stays up for the whole test body and is taken down with the
    // fixture.
    KSTestShell shell;
    void SetUp() override {
        useDevice(1, {375, 667}, 2);
        KSTestDevice::install(applications(3), false);
        // A fatal failure in SetUp makes gtest skip the test body, so the launch tests do not run
        // against a shell that failed to boot.
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        controller = KSShellServices::current().homeScreen().iconController();
        ASSERT_NE(controller, nullptr);
        // Laying out the window is what brings up the root lists that the ASSERT further down asks
        // for, so it comes before the boot is noted as complete.
        KSShellServices::current().homeScreen().uiController()->window()->layoutIfNeeded();
        RunLoop::runUntilIdle();
        KSWorkspaceNoteSystemBootComplete();
        ASSERT_NE(controller->_rootFolderController(), nullptr);
        // A launch is refused while the home screen is not idle, so each launch test depends on
        // this as its starting state.
        ASSERT_TRUE(KSWorkspaceIsIdleOnHomeScreen(false));
    }

    std::shared_ptr<KSIcon> iconFor(const std::string& bundleIdentifier) const {
        return controller->model()->leafIconForIdentifier(bundleIdentifier);
    }

    std::shared_ptr<KSApplication> application(const std::string& bundleIdentifier) const {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            bundleIdentifier);
    }

    // The centre of the icon's image on the screen, with the icon's page in front.
    Point screenPointOfIcon(const std::shared_ptr<KSIcon>& icon) const {
        // Scrolling comes first and the layout second: icons on distant pages have no view, and
        // the position is right only once the page is in front and laid out.
        controller->scrollToIconListContainingIconAnimate(icon, false);
        KSShellServices::current().homeScreen().uiController()->window()->layoutIfNeeded();
        const auto view = controller->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        EXPECT_NE(view, nullptr);
        // The EXPECT above records the failure but does not stop, so the null view is caught here
        // and the origin is returned in place of a point.
        if (!view) return {};
        const Point center = view->iconImageCenter();
        return view->convertPointToView(center, nullptr);
    }

    // Compares pointers, so the application passed in must be the same object that the workspace
    // lists, as application() returns it.
    static bool isForeground(const std::shared_ptr<KSApplication>& application) {
        const auto foreground = KSWorkspaceForegroundApplications();
        return std::find(foreground.begin(), foreground.end(), application) != foreground.end();
    }

    // Long enough for a launch: the zoom out of the icon (its springs take
    // some 6 s to settle), the wait for the application and the crossfade.
    static constexpr double kLaunchTime = 10;

    std::shared_ptr<KSIconController> controller;
};

} // namespace

TEST_F(KSIconLaunchTests, ATapOnAnIconOpensItsApplicationThroughTheWorkspace) {
    const std::string identifier = "com.example.app1";
    const auto icon = iconFor(identifier);
    ASSERT_NE(icon, nullptr);
    const Point point = screenPointOfIcon(icon);
    // Cleared after the scrolling and layout, so that the records read below stem from the tap.
    TestEnvironment::logs().clear();

    TKEventInjector::sharedInstance()->tap(point);
    // Read before the run loop moves on, so the highlight must be set by the tap itself and not by
    // a later step of the launch.
    EXPECT_EQ(controller->launching().highlightedIcon(), icon) << "highlighted until the launch zoom ends";
    RunLoop::advance(kLaunchTime);

    // The log record shows that the workspace was asked to activate the application, and the next
    // check that it did come to the front.
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("ActivateApplication = " + identifier).empty());
    EXPECT_TRUE(isForeground(application(identifier)));
    EXPECT_EQ(controller->launching().highlightedIcon(), nullptr);

}

TEST_F(KSIconLaunchTests, WhileTheWorkspaceIsHeldOnlyTheLastTappedIconWaits) {
    // Two icons of one page, that page in front.
    std::vector<std::shared_ptr<KSIcon>> icons;
    // Passes over pages with fewer than two icons, such as a first page that holds one application
    // alone. If no page has two, the lookup finally yields no list and the ASSERT ends the loop.
    for (std::int64_t page = 0; icons.size() < 2; ++page) {
        const auto list = controller->rootIconListAtIndex(page);
        ASSERT_NE(list, nullptr);
        icons = list->icons();
        controller->scrollToIconListAtIndexAnimate(page, false);
    }
    const auto first = std::dynamic_pointer_cast<KSLeafIcon>(icons[0]);
    const auto second = std::dynamic_pointer_cast<KSLeafIcon>(icons[1]);
    // While this lock is held the workspace's queue does not run, so both taps are taken in before
    // either launch can start.
    const auto lock = WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason("CurrentTransaction");
    controller->launching().iconWasTapped(first);
    controller->launching().iconWasTapped(second);
    // The highlight has moved on to the second icon while both launches are still held, so the
    // first icon has already lost its turn.
    EXPECT_EQ(controller->launching().highlightedIcon(), second);
    // Emptied just before the lock is released, so the log shows what the queue let through and
    // nothing from the taps.
    TestEnvironment::logs().clear();

    lock->relinquish();
    RunLoop::advance(kLaunchTime);
    // The first icon must not launch even briefly. A check of the foreground alone would miss an
    // application that opened and was then replaced.
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("ActivateApplication = " + *first->leafIdentifier()).empty());
    EXPECT_TRUE(isForeground(application(*second->leafIdentifier())));
}

TEST_F(KSIconLaunchTests, ATapWhileAnApplicationIsInFrontLaunchesNothing) {
    // Taps are reported straight to the launch controller, without a touch, so the second one
    // reaches it even though an application covers the home screen by then.
    controller->launching().iconWasTapped(iconFor("com.example.app0"));
    RunLoop::advance(kLaunchTime);
    ASSERT_TRUE(isForeground(application("com.example.app0")));

    TestEnvironment::logs().clear();
    controller->launching().iconWasTapped(iconFor("com.example.app1"));
    RunLoop::advance(kLaunchTime);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("ActivateApplication = com.example.app1").empty())
        << "the home screen is not idle";
    // A refused launch must also take the highlight off again, or the icon would stay dark with
    // nothing under way.
    EXPECT_EQ(controller->launching().highlightedIcon(), nullptr);
    // The workspace alone asks whether it takes the launch.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("the home screen is busy").size(), 1u);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("the home screen is not idle").empty());
}

namespace {

// A process allowed to hold applications off while it works on them.
class TerminationAssertionClient {
public:
    TerminationAssertionClient() {
        SWProcessTable::Process process;
        process.processName = "installer";
        process.entitlements.set(std::string(WKApplicationTerminationAssertionService::kClientEntitlement), true);
        // The process is entered, with its entitlement, before the client is made, because the
        // client's token names it by process number alone.
        SWProcessTable::sharedInstance()->addProcessWithPID(kPID, process);
        _client = std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(kPID),
                                                          WKSystemServiceClient::MessageReceiver{});
    }

    // The assertion's identifier, or a null value when it was refused.
    Value acquire(const std::string& bundleIdentifier, std::string_view reason) {
        using Service = WKApplicationTerminationAssertionService;
        const Value reply = send(Service::MessageType::Acquire,
                                 Value{{std::string(Service::kBundleIdentifierKey), bundleIdentifier},
                                       {std::string(Service::kReasonKey), std::string(reason)}});
        // A granted request answers with a number, which the caller keeps and hands back to
        // relinquish().
        return reply[Service::kAssertionIdentifierKey];
    }
    void relinquish(const Value& identifier) {
        using Service = WKApplicationTerminationAssertionService;
        send(Service::MessageType::Relinquish, Value{{std::string(Service::kAssertionIdentifierKey), identifier}});
    }

private:
    static constexpr pid_t kPID = 7402;

    Value send(WKApplicationTerminationAssertionService::MessageType type, Value payload) {
        Value reply;
        WKSystemServiceFacility::sendMessageToServiceFromClient(WKApplicationTerminationAssertionService::kIdentifier,
                                                                static_cast<std::int64_t>(type), std::move(payload),
                                                                _client, [&](const Value& value) { reply = value; });
        // Drained before returning, so that an answer given from the run loop is already in place.
        // The callback also writes to a local variable, which must still exist when it runs.
        RunLoop::runUntilIdle();
        return reply;
    }

    std::shared_ptr<WKSystemServiceClient> _client;
};

} // namespace

// An application still held off is tried once more a second later, without
// asking again; a second tap within that second starts the wait again.
TEST_F(KSIconLaunchTests, AnApplicationStillHeldOffLaunchesASecondLaterAndASecondTapStartsTheWaitAgain) {
    const std::string identifier = "com.example.app1";
    const auto icon = iconFor(identifier);
    // The wait is traced from the first tap at 0 s. The second tap at 0.6 s moves the retry from
    // 1.0 s to 1.6 s, so at 1.2 s nothing has launched, and at 1.7 s the launch has been made.
    TerminationAssertionClient installer;
    const Value assertion = installer.acquire(identifier, WKSApplicationTerminationAssertionReasonInstallation);
    // A refused request would give a null value, and the application would then launch at once
    // without any wait to test.
    ASSERT_TRUE(assertion.isNumber());
    ASSERT_TRUE(icon->launchEnabled()) << "an installation leaves the icon tappable";
    // Looks at the log anew on each call, so the same question can be asked before and after the
    // retry.
    const auto launched = [&] {
        return !TestEnvironment::logs().recordsContaining("ActivateApplication = " + identifier).empty();
    };
    controller->scrollToIconListContainingIconAnimate(icon, false);
    TestEnvironment::logs().clear();

    controller->launching().iconWasTapped(icon);
    // The icon that waits for its retry. It is tracked apart from the highlighted icon, which
    // outlasts the wait and stays until the launch zoom ends.
    EXPECT_EQ(controller->launching().launchingIcon(), icon);
    RunLoop::advance(0.6);
    controller->launching().iconWasTapped(icon);
    EXPECT_EQ(controller->launching().launchingIcon(), icon) << "waiting again";
    // Let go at 0.6 s, before either wait could end, so a launch missing at 1.2 s is due to the
    // cancelled wait and not to the assertion.
    installer.relinquish(assertion);
    RunLoop::advance(0.6);
    EXPECT_FALSE(launched()) << "the first wait was cancelled by the second tap";
    // The highlight holds through the wait, so the icon goes on showing that its tap was taken.
    EXPECT_EQ(controller->launching().highlightedIcon(), icon);

    // Brings the time to 1.7 s, just past the end of the second wait at 1.6 s. The launch has been
    // asked for by then but its zoom has not finished, hence the longer advance below.
    RunLoop::advance(0.5);
    EXPECT_EQ(controller->launching().launchingIcon(), nullptr);
    EXPECT_TRUE(launched());
    RunLoop::advance(kLaunchTime);
    EXPECT_TRUE(isForeground(application(identifier)));
}

TEST_F(KSIconLaunchTests, TheHomeButtonOnTheFirstPageOnlyCancelsTheTouchOnAnIcon) {
    const auto icon = iconFor("com.example.app1");
    const Point point = screenPointOfIcon(icon);
    // The finger stays down, so the icon is touched but not yet tapped when the home button comes.
    const auto finger = TKEventInjector::sharedInstance()->touchDown(point);
    ASSERT_TRUE(finger);
    const auto view = controller->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    ASSERT_TRUE(view->isTouchDownInIcon());

    controller->handleHomeButtonTap();
    EXPECT_FALSE(view->isTouchDownInIcon());
    // Lifting the finger over the icon would normally complete the tap. It comes after the
    // cancelling, so it must have no effect.
    TKEventInjector::sharedInstance()->touchUp(*finger);
    // A full launch time is allowed to pass, so that a launch wrongly begun would have reached the
    // front and be seen.
    RunLoop::advance(kLaunchTime);
    EXPECT_FALSE(isForeground(application("com.example.app1"))) << "the cancelled touch taps nothing";
    EXPECT_EQ(controller->currentIconListIndex(), 0);
}

TEST(KSIconControllerRootListTests, ARebuildOpensTheOpenFolderAgainOnItsPage) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2, [](std::vector<ApplicationProfile>& profiles) {
        // Starts at the number of profiles already there, so the shell's own applications are kept
        // and the list is filled up to thirty.
        for (std::size_t i = profiles.size(); i < 30; ++i) profiles.push_back(KSTestDevice::application(hometest::appID(i)));
    });
    ASSERT_TRUE(controller);
    Value::Array inside;
    // Numbers 3 to 24 make 22 icons, given to the folder as a single list. They have to spill over
    // onto further folder pages, and the page count is checked below before page 2 is used.
    for (std::size_t i = 3; i < 25; ++i) inside.push_back(hometest::leaf(i));
    ASSERT_TRUE(controller->importIconState(Value::array(
        {Value::array({hometest::leaf(0), hometest::leaf(1)}),
         Value::array({hometest::leaf(2),
                       Value{{"listType", "folder"}, {"displayName", "Many"}, {"iconLists", Value::array({Value(inside)})}}})})));
    RunLoop::runUntilIdle();
    // The page was imported as one leaf followed by the folder, so the folder sits at index 1.
    const auto folderIcon = controller->rootIconListAtIndex(0)->icons().at(1);
    ASSERT_TRUE(folderIcon->isFolderIcon());
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, false, nullptr);
    RunLoop::advance(hometest::kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());
    ASSERT_GE(controller->openFolderController()->iconListViewCount(), 3u);
    // The third page, since a folder opens on its first and a page kept over the rebuild has to
    // differ from that.
    controller->openFolderController()->setCurrentPageIndexAnimated(2, false);
    const auto before = controller->_rootFolderController();

    ASSERT_TRUE(controller->relayout());
    ASSERT_NE(controller->_rootFolderController(), before);
    ASSERT_TRUE(controller->hasOpenFolder());
    const auto open = controller->openFolderController();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->folder()->displayName(), "Many");
    // Compared with the icon of the folder now open and not with folderIcon from above, so the
    // controller's two records of the open folder must agree after the rebuild.
    EXPECT_EQ(controller->expandedIcon(), open->folder()->icon());
    EXPECT_EQ(controller->currentFolderIconListIndex(), 2);
    // The page inside the folder and the page of the root are kept apart: 2 for the folder and 0
    // for the root behind it.
    EXPECT_EQ(controller->currentIconListIndex(), 0);

    // Closed, it closes as any open folder does.
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_EQ(controller->openFolderController(), nullptr);
}

namespace {

// One folder entry for an imported page. Its icons are bare identifier strings in a single inner
// list, a form the import takes as well as the dictionaries with a displayIdentifier used for the
// dock above.
Value folder(const std::string& name, const std::vector<std::string>& identifiers) {
    Value::Array icons;
    for (const auto& identifier : identifiers) icons.emplace_back(identifier);
    return Value{{"listType", "folder"}, {"displayName", name}, {"iconLists", Value::array({Value(icons)})}};
}

// A phone whose home screen holds `page` as its first page, laid out on screen.
std::shared_ptr<KSIconController> homeScreenWithFirstPage(const Value& page, std::size_t applicationCount = 8) {
    useDevice(1, {375, 667}, 2);
    KSTestDevice::install(applications(applicationCount), false);
    const auto controller = KSShellServices::current().homeScreen().iconController();
    // The empty first array is the dock, which makes `page` the first page. Installed applications
    // that the page does not name are left to the model to place. An EXPECT, as the function
    // returns a value.
    EXPECT_TRUE(controller->importIconState(Value::array({Value::array({}), page})));
    controller->contentView()->setFrame({{0, 0}, {375, 667}});
    controller->contentView()->layoutIfNeeded();
    return controller;
}

std::shared_ptr<KSIcon> icon(KSIconController& controller, const std::string& identifier) {
    return controller.model()->leafIconForIdentifier(identifier);
}

// Counts the model's layouts while it lives.
struct LayoutCounter {
    LayoutCounter()
        : token(NotificationCenter::defaultCenter()->addObserverForName(
              KSIconModel::KSIconModelDidLayoutIconStateNotification, nullptr, nullptr,
              [this](const Notification&) { ++layouts; })) {}
    ~LayoutCounter() { NotificationCenter::defaultCenter()->removeObserver(token); }
    // Declared before the token, so it is already 0 when the constructor registers the observer.
    int layouts = 0;
    std::shared_ptr<Object> token;
};

void hide(KSIconController& controller, const std::set<std::string>& identifiers) {
    // The set replaces the one given before and does not add to it. Hiding nothing therefore shows
    // again whatever was hidden.
    controller.applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(nullptr, {}, identifiers);
}

// Returns the first folder of that name in the root's order, or null when there is none. Folders
// may share a name, so tests that depend on there being one count them separately.
std::shared_ptr<KSIcon> folderIconNamed(const KSRootFolder& root, const std::string& name) {
    for (const auto& candidate : root.orderedIcons()) {
        if (candidate->isFolderIcon() && candidate->folder()->displayName() == name) return candidate;
    }
    return nullptr;
}

} // namespace

TEST(KSIconControllerModelTests, AnIconShownAgainGoesBackToItsFolderOrToOneOfItsName) {
    struct Case {
        const char* name;
        bool deleteFolder;
        bool otherFolderOfTheName;
    };
    const Case cases[] = {{"the folder is still there", false, false},
                          {"the folder was deleted, another has its name", true, true},
                          {"the folder was deleted, none has its name", true, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Value::Array page{folder("Games", {"com.example.app0", "com.example.app1"}), Value("com.example.app2")};
        if (test.otherFolderOfTheName) page.push_back(folder("Games", {"com.example.app3"}));
        const auto controller = homeScreenWithFirstPage(Value(page));
        const auto model = controller->model();
        const auto root = model->rootFolder();
        // Not const, since the test gives up its hold on the folder icon once the folder is
        // deleted.
        auto games = folderIconNamed(*root, "Games");
        ASSERT_NE(games, nullptr);
        const auto shown = icon(*controller, "com.example.app0");
        // Hiding app0 leaves app1 alone in the folder, where it closes up from slot 1 to slot 0.
        // This is why the place offered below is slot 1.
        hide(*controller, {"com.example.app0"});
        ASSERT_FALSE(root->indexPathForIcon(*shown)) << "hidden";
        if (test.deleteFolder) {
            // The gap is left, so the icons behind the folder keep their slots and the removal
            // alone changes the page.
            controller->placement().removeIconCompactFolder(games,
                                                            KSIconController::FolderCompaction::LeaveGap);
            // The test lets go of the removed folder's icon and does not look at it again. The
            // cases with a deleted folder go by the folder that the returned path leads to.
            games = nullptr;
        }

        // Asks the delegate for the place without inserting anything, so the path can be studied
        // while the icon is still hidden.
        const auto path = controller->iconModelDelegate().iconModelCustomInsertionIndexPathForIconInRootFolder(*model, *shown, *root);
        ASSERT_TRUE(path);
        KSIndexPath relative;
        // Splits the path from the root into the folder that it enters and the remainder inside
        // that folder, so {0, 1} below means the first list of the folder, slot 1.
        const auto into = root->folderContainingIndexPathRelativeIndexPath(*path, relative);
        ASSERT_NE(into, nullptr);
        EXPECT_EQ(into->displayName(), "Games");
        if (!test.deleteFolder) {
            EXPECT_EQ(into, games->folder());
            EXPECT_EQ(relative, (KSIndexPath{0, 1})) << "after the icon left in it";
        } else if (test.otherFolderOfTheName) {
            // The folder is recognised by app3, which was imported into it. app3 takes slot 0, so
            // the returning icon gets slot 1.
            EXPECT_TRUE(into->indexPathForIcon(*icon(*controller, "com.example.app3")));
            EXPECT_EQ(relative, (KSIndexPath{0, 1}));
        } else {
            EXPECT_TRUE(into->isEmpty()) << "a new folder";
            EXPECT_EQ(relative, (KSIndexPath{0, 0}));
        }
        std::size_t folders = 0;
        // Each match adds 1, as true counts as one. The three cases all end at 1: the folder that
        // stayed, the other one reused, or a new one made for the path.
        for (const auto& each : root->orderedIcons()) folders += each->isFolderIcon() && each->folder()->displayName() == "Games";
        EXPECT_EQ(folders, 1u) << "a new folder only when none has the name";
    }
}

TEST(KSIconControllerModelTests, AnIconHiddenInAFolderOfAFullPageComesBackIntoThatFolder) {
    // Its page has no room, so only its folder can take it back.
    Value::Array page{folder("Games", {"com.example.app0", "com.example.app1"})};
    // The folder and app2 to app24 make 24 entries, which is what one page of this phone holds,
    // and 25 applications are installed to match.
    for (std::size_t i = 2; i < 25; ++i) page.emplace_back("com.example.app" + std::to_string(i));
    const auto controller = homeScreenWithFirstPage(Value(page), 25);
    const auto root = controller->model()->rootFolder();
    ASSERT_EQ(root->listAtIndex(0)->firstFreeSlotIndex(), KSNotFound) << "the page is full";
    // The folder object is taken before the icon is hidden, so the last check is about this same
    // folder and not another one named "Games".
    const auto games = folderIconNamed(*root, "Games")->folder();
    const auto shown = icon(*controller, "com.example.app0");

    hide(*controller, {"com.example.app0"});
    ASSERT_FALSE(games->indexPathForIcon(*shown));
    hide(*controller, {});
    // It comes back behind app1, which had moved up to slot 0, and not to the slot it held before.
    EXPECT_EQ(games->indexPathForIcon(*shown), (KSIndexPath{0, 1}));
}

TEST(KSIconControllerModelTests, OneIconShownOrHiddenIsPlacedWithoutALayoutAnythingMoreLaysOut) {
    const auto controller = homeScreenWithFirstPage(Value::array({"com.example.app0", "com.example.app1", "com.example.app2"}));
    const auto root = controller->model()->rootFolder();
    const auto app1 = icon(*controller, "com.example.app1");
    // Made once the home screen is up, so the layouts of the import are not counted.
    LayoutCounter counter;

    hide(*controller, {"com.example.app1"});
    EXPECT_EQ(counter.layouts, 0);
    EXPECT_FALSE(root->indexPathForIcon(*app1));
    // Of app0, app1 and app2 the middle one is gone, so app2 moves from index 1 + 1 to index 1.
    EXPECT_EQ(root->listAtIndex(0)->icons().at(1), icon(*controller, "com.example.app2")) << "the page closes up";
    // The visible list must follow without a layout having been announced, as the count above is
    // still 0.
    EXPECT_EQ(controller->rootIconListAtIndex(0)->icons(), root->listAtIndex(0)->icons()) << "the page on screen follows";

    hide(*controller, {});
    EXPECT_EQ(counter.layouts, 0);
    EXPECT_TRUE(root->indexPathForIcon(*app1));

    // From nothing hidden to two icons hidden is a change of two, which is past what is placed
    // singly. The whole model is laid out once, not once for each icon.
    hide(*controller, {"com.example.app0", "com.example.app2"});
    EXPECT_EQ(counter.layouts, 1) << "two icons at once";
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Relaying out icon model due to visibility changes").size() > 0);
}

TEST(KSIconControllerModelTests, ShowingASystemApplicationLaysTheModelOut) {
    useDevice(1, {375, 667}, 2);
    auto profiles = applications(4);
    // The type is what marks the application as a system one; index 3 is com.example.app3. Apart
    // from this, the case is the same single icon that is placed without a layout in the test
    // above.
    profiles[3].type = 1;
    KSTestDevice::install(profiles, false);
    const auto controller = KSShellServices::current().homeScreen().iconController();
    controller->contentView()->setFrame({{0, 0}, {375, 667}});
    controller->contentView()->layoutIfNeeded();
    // Hidden before the counter exists, so the one layout counted below belongs to showing the
    // icon again.
    hide(*controller, {"com.example.app3"});
    LayoutCounter counter;
    hide(*controller, {});
    EXPECT_EQ(counter.layouts, 1);
    EXPECT_TRUE(controller->model()->rootFolder()->indexPathForIcon(*icon(*controller, "com.example.app3")));
}

// Tags that show and hide nothing leave pages on show as they are, but a
// model with no pages yet is laid out by them.
TEST(KSIconControllerModelTests, TagsThatChangeNothingLayOutAModelThatHasNoPagesYet) {
    const auto controller = homeScreenWithFirstPage(Value::array({"com.example.app0", "com.example.app1"}));
    // The first call puts the empty set in force, so the second one, made with the counter
    // running, is certain to change nothing.
    hide(*controller, {});
    LayoutCounter counter;
    hide(*controller, {});
    EXPECT_EQ(counter.layouts, 0) << "the pages stand";

    // A profile that enforces a layout brings a new model; the tags it is
    // given change nothing, and lay it out.
    const auto before = controller->_rootFolderController();
    const auto connection = PWProfileConnection::sharedConnection();
    connection->setRestrictionEnforcedHomeScreenLayout(Value::array({Value::array({"com.example.app1"})}));
    // The layout is set first and announced second, since the controller acts on the announcement
    // and has to find the new layout there.
    connection->noteProfileListChanged();
    EXPECT_EQ(counter.layouts, 1);
    ASSERT_TRUE(controller->hasRestrictedEnforcedLayout());
    const auto root = controller->_rootFolderController();
    ASSERT_NE(root, nullptr);
    // The tags were the same as before, so it is the new model's lack of pages that caused this
    // build.
    EXPECT_NE(root, before) << "the pages were built again";
    ASSERT_NE(root->folder(), nullptr);
    EXPECT_TRUE(root->folder()->indexPathForIcon(*icon(*controller, "com.example.app1")));
    // The profile connection is shared, so the enforced layout is withdrawn and the change
    // announced, or later tests would start under it.
    connection->setRestrictionEnforcedHomeScreenLayout(Value());
    connection->noteProfileListChanged();
}

TEST(KSIconControllerModelTests, SavesAreAnnouncedButNotThoseOfAnImportAndNoneDuringARestore) {
    const auto controller = homeScreenWithFirstPage(Value::array({"com.example.app0", "com.example.app1"}));
    const auto notifications = SystemNotificationCenter::sharedInstance();
    const int token = notifications->registerCheck(KSIconController::kIconStateChangedNotification);
    // Clears whatever is pending after the registration, so the checks below report only what was
    // posted since.
    notifications->check(token);

    ASSERT_TRUE(controller->importIconState(Value::array({Value::array({}), Value::array({"com.example.app1"})})));
    EXPECT_FALSE(notifications->check(token)) << "the import's saves";

    const auto model = controller->model();
    // Saving is allowed before the restore begins, which ties the refusal below to the restore
    // state.
    EXPECT_TRUE(controller->iconModelDelegate().canSaveIconState(*model));
    KSShellServices::current().update().syncController()->setRestoreState(1);
    TestEnvironment::logs().clear();
    EXPECT_FALSE(controller->iconModelDelegate().canSaveIconState(*model));
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Icon state save prevented due to in progress restore").empty());
    // The sync controller is shared, so the restore state is put back as soon as the refusal has
    // been checked.
    KSShellServices::current().update().syncController()->setRestoreState(0);

    // The save is reported to the delegate by hand. Outside an import this must post the
    // notification.
    controller->iconModelDelegate().didSaveIconState(*model);
    EXPECT_TRUE(notifications->check(token));
    // The state holds an empty dock and no pages, so the import fails. Announcements are held back
    // during an import, and they must be let through again on this path as well.
    EXPECT_FALSE(controller->importIconState(Value::array({Value::array({})}))) << "nothing to import";
    controller->iconModelDelegate().didSaveIconState(*model);
    EXPECT_TRUE(notifications->check(token)) << "a failed import leaves saves announced";
    notifications->cancel(token);
}

TEST(KSIconControllerModelTests, ARelayoutWaitsForAFolderAnimationAndLetsAGrabbedIconGo) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_TRUE(controller);
    LayoutCounter counter;
    // Set through the test interface, which stands in for a real folder animation and lets the
    // test choose the moment it ends.
    KSIconControllerTestApi::setHasAnimatingFolder(*controller, true);
    TestEnvironment::logs().clear();
    // False says that the layout was put off. It is remembered in needsRelayout() and made up for
    // later without another call.
    EXPECT_FALSE(controller->relayout());
    EXPECT_TRUE(controller->needsRelayout());
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("KSIconModel: delaying relayout because folder is animating or icon is dropping")
                     .empty());
    EXPECT_EQ(counter.layouts, 0);
    KSIconControllerTestApi::setHasAnimatingFolder(*controller, false);
    EXPECT_EQ(counter.layouts, 1) << "the end of the animation lays out";
    EXPECT_FALSE(controller->needsRelayout());

    // A grabbed icon is let go; its landing lays out.
    controller->setIsEditing(true);
    const auto grabbed = controller->rootIconListAtIndex(0)->icons().front();
    controller->dragAndDrop().setGrabbedIcon(grabbed);
    ASSERT_EQ(controller->dragAndDrop().grabbedIcon(), grabbed);
    // The call releases the icon but does not lay out yet, so the count stays at 1 until the icon
    // has landed.
    EXPECT_FALSE(controller->relayout());
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), nullptr);
    EXPECT_EQ(counter.layouts, 1);
    // Gives the icon time to land. The landing brings the second layout, with no further request
    // from the test.
    RunLoop::advance(1);
    EXPECT_EQ(counter.layouts, 2);
    EXPECT_FALSE(controller->needsRelayout());
    // The icon returns to the slot it was taken from, so letting go in this way does not reorder
    // the page.
    EXPECT_EQ(controller->model()->rootFolder()->indexPathForIcon(*grabbed), (KSIndexPath{0, 0}));
}

TEST(KSIconControllerModelTests, ALayoutFromOutsideDuringADragDropsTheIconAndLaysOutAgainOnceItHasLanded) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_TRUE(controller);
    controller->setIsEditing(true);
    // The second icon is used, so that a landing in the wrong place, at the front of the page,
    // would show in the last two checks.
    const auto grabbed = controller->rootIconListAtIndex(0)->icons().at(1);
    controller->dragAndDrop().setGrabbedIcon(grabbed);
    ASSERT_EQ(controller->dragAndDrop().grabbedIcon(), grabbed);
    LayoutCounter counter;
    TestEnvironment::logs().clear();

    // Calls the model directly and not the controller's relayout(), so the layout cannot be put
    // off as above. It happens with the icon still in hand, and the controller has to clean up
    // afterwards.
    controller->model()->layout();
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), nullptr);
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("KSIconModel: enqueuing relayout because icon is dropping when layout "
                                        "occurred (cleanup)")
                     .empty());
    EXPECT_TRUE(controller->needsRelayout());
    RunLoop::advance(1);
    // One layout is the direct call and the other the one queued behind the landing.
    EXPECT_EQ(counter.layouts, 2) << "once more after the landing";
    EXPECT_FALSE(controller->needsRelayout());
    EXPECT_EQ(controller->model()->rootFolder()->indexPathForIcon(*grabbed), (KSIndexPath{0, 1}));
    // The model and the list on screen are checked separately, since the pages were rebuilt while
    // the icon was on its way down.
    EXPECT_EQ(controller->rootIconListAtIndex(0)->icons().at(1), grabbed);
}
