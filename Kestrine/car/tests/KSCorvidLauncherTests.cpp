/*
 * Drives a simulated phone and car through the launcher's life: plugging in, laying out icons for
 * each vehicle, launching, paging, moving the focus and taking changes from another process. The
 * fixtures build on one another, from two paired vehicles to an added full-screen application or a
 * settings client. Tests that plug in a car act on its icon controller, advance the run loop by
 * hand and read the state back, so the time advanced decides which animations and timers have
 * finished. Layouts pass through property-list files named after the vehicle, which ties
 * reconnects, prepared files and service requests together. The last tests need no car and check
 * columns, identifiers and the parsing of bounds.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "applications/KSApplicationRestrictionController.h"
#include "base/KSLibraryDirectory.h"
#include "car/KSApplicationRoadlinkService.h"
#include "car/KSCorvidFakeIconOperationController.h"
#include "car/KSCorvidFolderView.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidIconController.h"
#include "car/KSCorvidIconLayoutOverrideStrategyFactory.h"
#include "car/KSCorvidIconListPageControl.h"
#include "car/KSCorvidIconView.h"
#include "car/KSCorvidIconWindow.h"
#include "car/KSCorvidRootFolderController.h"
#include "car/KSCorvidRootIconListView.h"
#include "car/KSRoadlinkIconModel.h"
#include "car/KSRoadlinkIconModelStore.h"
#include "car/KSCorvidLockOutViewController.h"
#include "car/KSCorvidStatusBarViewController.h"
#include "car/KSUICorvidStartupToHomeAnimation.h"
#include "homescreen/KSIconLayoutOverrideStrategy.h"
#include "icons/KSIconLabelImageParameters.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSIconStateArchiver.h"
#include "icons/KSLeafIcon.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "foundation/FileManager.h"
#include "graphics/TKImage.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Locale.h"
#include "foundation/PropertyList.h"
#include "kestrineservices/KSSApplicationRoadlinkService.h"
#include "kestrineservices/KSSCorvidIdentifiers.h"
#include "services/KSApplicationServer.h"
#include "simulator/SimulatedNowPlaying.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKFocusGuide.h"
#include "toolkit/TKFocusSystem.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceFacility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace KSCorvidTesting;

// Builds the array form in which the launcher takes and exports identifiers, so a list written
// here can be compared directly with an exported one. An empty list gives an empty array. Items
// are read up to their terminating null, which also holds for the identifiers passed in through
// data().
Value strings(std::initializer_list<const char*> items) {
    Value array = Value(Value::Array());
    for (const char* item : items) {
        array.append(std::string(item));
    }
    return array;
}

// Base for the tests that plug in a car. Two paired vehicles with different certificate serials
// let a test choose the vehicle, and with it the layout, by the serial the plugged-in car carries.
class KSCorvidLauncherTests : public KSCorvidPhoneWithCarApplications {
protected:
    void SetUp() override {
        KSCorvidPhoneWithCarApplications::SetUp();
        // The launcher loads its icons only after the first restriction post. Without this call
        // isLoaded() would stay false, as KSCorvidLauncherBeforeRestrictionsTests shows further
        // down.
        registry->restrictionController()->beginPostingChanges();
        // Icons launch only once the shell has booted.
        KSWorkspaceNoteSystemBootComplete();
        first.certificateSerialNumber = "serial-first";
        first.pairingStatus = RLPairedVehicle::Paired;
        second.certificateSerialNumber = "serial-second";
        second.pairingStatus = RLPairedVehicle::Paired;
        // Comes after both serials and pairing states are filled in, because cars are matched
        // against the vehicles given here. The idle run lets queued work finish before a test
        // plugs anything in.
        RLPairedVehicleManager::setVehicles({first, second});
        RunLoop::runUntilIdle();
    }

    // Sets nothing but the serial in the description, so the layout identifier expected below can
    // only come from the paired vehicle with that serial. Five seconds bring the controller to
    // Active. The new presenter goes in after that, so holdsBy counts what happens after the
    // latest connect and not the arrival itself.
    std::shared_ptr<KSCorvidScreenController> connect(const RLPairedVehicle& vehicle) {
        RLCarDevice::Description description;
        description.certificateSerialNumber = vehicle.certificateSerialNumber;
        auto controller = plugInCar(std::move(description));
        RunLoop::advance(5);
        EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
        EXPECT_EQ(controller->sessionConfiguration()->layoutId(), vehicle.identifier.UUIDString());
        presenter = std::make_shared<RecordingPresenter>();
        controller->setNotificationController(presenter);
        return controller;
    }
    // Five seconds let the old session come down before a test looks at it or plugs in the next
    // car. A failed ASSERT leaves this helper alone: the failure is recorded, but the calling test
    // runs on.
    static void disconnect() {
        ASSERT_TRUE(RLSimulatedCar::unplug());
        RunLoop::advance(5);
    }
    // Has to give the same name as KSRoadlinkIconModelStore does, since tests both read what the
    // launcher wrote here and put files here for it to load.
    static std::string currentStatePath(const RLPairedVehicle& vehicle) {
        return FileManager::join(KSLibraryDirectoryPath(),
                                 vehicle.identifier.UUIDString() + "-CarDisplayIconState.plist");
    }
    // Joins the pages in page order, keeping the order within a page: pages of two icons and one
    // give three entries. An item that is not a string turns into an empty string instead of being
    // dropped, so the length still equals the number of items.
    static std::vector<std::string> flattened(const Value& pages) {
        std::vector<std::string> identifiers;
        for (std::size_t page = 0; page < pages.count(); ++page) {
            for (std::size_t i = 0; i < pages[page].count(); ++i) {
                identifiers.push_back(pages[page][i].asString().value_or(""));
            }
        }
        return identifiers;
    }
    // The first vehicle plugged in as `description` says, its launcher holding two pages.
    std::shared_ptr<KSCorvidScreenController> plugInCarWithTwoPages(RLCarDevice::Description description) {
        // Replaces whatever serial the caller put in the description, so the car is the first
        // vehicle in any case. Unlike connect, this helper sets no presenter, so holdsBy cannot be
        // used after it alone.
        description.certificateSerialNumber = first.certificateSerialNumber;
        auto controller = plugInCar(std::move(description));
        RunLoop::advance(15);
        // One named icon to a page is the least that gives a page to go on to and a page to come
        // back to.
        controller->iconController()->importIconState(
            Value{{KSIconStateArchiver::kKSRoadlinkIconOrderKey,
                   Value::array({strings({kNavigation}), strings({kPodcasts})})}});
        return controller;
    }
    // The suspensions a class of animation made, in order.
    std::size_t holdsBy(const std::string& animation) const {
        // A call counts when its first element is true and its third is the animation's name.
        // Calls with a false first element are left out, so a suspension is not counted a second
        // time when it ends. Reads presenter, which connect has to have set.
        return static_cast<std::size_t>(
            std::count_if(presenter->calls.begin(), presenter->calls.end(), [&](const auto& call) {
                return std::get<0>(call) && std::get<2>(call) == animation;
            }));
    }

    RLPairedVehicle first;
    RLPairedVehicle second;
    // Null until connect has run and replaced by each further connect, which starts the recorded
    // calls afresh.
    std::shared_ptr<RecordingPresenter> presenter;
};

// Takes one layout through export, file, import, disconnect and reconnect. The export kept in
// arranged is compared as a whole once the first car is back, so anything the second car's session
// changed in the first one's layout would show as a difference.
TEST_F(KSCorvidLauncherTests, EachVehicleKeepsItsOwnLayoutAcrossReconnects) {
    auto controller = connect(first);
    const auto launcher = controller->iconController();
    ASSERT_NE(launcher, nullptr);
    ASSERT_TRUE(launcher->isLoaded());
    EXPECT_EQ(controller->iconWindow()->rootViewController(), launcher);

    // The car applications and the built-in now-playing icon; notes declares no car support.
    const Value initial = launcher->exportIconStateForDrivekit();
    std::vector<std::string> shown = flattened(initial[KSIconStateArchiver::kKSRoadlinkIconOrderKey]);
    // Both lists are sorted because the check is about which icons appear; the order of the
    // default layout is left open.
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected{kMessages, kNavigation, kPodcasts,
                                      std::string(KSCorvidNowPlayingIdentifier),
                                      std::string(KSCorvidOEMIdentifier)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(initial[KSIconStateArchiver::kKSRoadlinkMaxRowsKey].integerValue(),
              static_cast<std::int64_t>(KSCorvidRootIconListView::kKSRoadlinkDefaultRowCount));
    // The first layout wrote the vehicle's file, with the car's metadata.
    const auto stored = PropertyList::readFile(currentStatePath(first), StoredFileKind::Other);
    ASSERT_TRUE(stored);
    const Value& metadata = stored.value["metadata"];
    // The simulated screen is 800 by 480, written in the textual form that
    // KSRoadlinkIconModel::rectFromString reads back.
    EXPECT_EQ(metadata[KSRoadlinkIconModel::kKSRoadlinkScreenBoundsKey].asString(), "{{0, 0}, {800, 480}}");
    // The hidden list is stored as an empty array and not left out, so nothing hidden can be told
    // from a missing entry.
    EXPECT_EQ(metadata[KSIconStateArchiver::kKSRoadlinkHiddenIconKey], Value(Value::Array()));

    // The driver reorders and hides an application on this car.
    launcher->importIconState(Value{
        {KSIconStateArchiver::kKSRoadlinkIconOrderKey,
         Value::array({strings({kPodcasts, kNavigation}), strings({KSCorvidNowPlayingIdentifier.data()})})},
        {KSIconStateArchiver::kKSRoadlinkHiddenIconKey, strings({kMessages})}});
    const Value arranged = controller->iconController()->exportIconStateForDrivekit();
    const Value& pages = arranged[KSIconStateArchiver::kKSRoadlinkIconOrderKey];
    ASSERT_EQ(pages.count(), 2u);
    EXPECT_EQ(pages[0][0].asString(), kPodcasts);
    EXPECT_EQ(pages[0][1].asString(), kNavigation);
    EXPECT_EQ(pages[1][0].asString(), std::string(KSCorvidNowPlayingIdentifier));
    const std::vector<std::string> arrangedOrder = flattened(pages);
    // Hiding has two sides: the application goes into the hidden list, checked next, and it also
    // has to be gone from the pages.
    EXPECT_EQ(std::count(arrangedOrder.begin(), arrangedOrder.end(), kMessages), 0);
    EXPECT_EQ(arranged[KSIconStateArchiver::kKSRoadlinkHiddenIconKey], strings({kMessages}));
    EXPECT_GE(launcher->rootFolderController()->iconListViewCount(), 2u);

    disconnect();
    // The test still holds the old controller, so it can be asked after the car has gone. From
    // here on the launcher has to be fetched from the new screen controller, since this one does
    // no more work.
    EXPECT_TRUE(launcher->isInvalidated());

    // Another car has a layout of its own.
    controller = connect(second);
    EXPECT_EQ(controller->iconController()
                  ->exportIconStateForDrivekit()[KSIconStateArchiver::kKSRoadlinkHiddenIconKey],
              Value(Value::Array()));
    // Connecting was enough to give the second vehicle its file; the test changed nothing on that
    // car.
    EXPECT_TRUE(FileManager::fileExists(currentStatePath(second)));
    disconnect();

    // The first car comes back as the driver left it.
    controller = connect(first);
    // Compares pages, hidden list and row count in one go with what the driver left, now loaded
    // again from the first vehicle's file.
    EXPECT_EQ(controller->iconController()->exportIconStateForDrivekit(), arranged);

    // A reset goes back to the default car layout with nothing hidden.
    controller->iconController()->resetIconModelState();
    const Value reset = controller->iconController()->exportIconStateForDrivekit();
    EXPECT_EQ(reset[KSIconStateArchiver::kKSRoadlinkHiddenIconKey], Value(Value::Array()));
    // The expected list has five identifiers. With kMessages still hidden the pages could hold
    // four of them at most, so a count of five shows that it is back.
    EXPECT_EQ(flattened(reset[KSIconStateArchiver::kKSRoadlinkIconOrderKey]).size(), expected.size());
}

TEST_F(KSCorvidLauncherTests, AStoredHiddenListKeepsOnlyInstalledApplicationsOnce) {
    // Written before the car is plugged in, so the launcher meets it as a layout from an earlier
    // connection. The hidden list names kMessages twice and one application that is not installed,
    // and of these three entries one is to remain.
    const Value state{
        {"iconLists", Value::array({strings({kNavigation, kPodcasts})})},
        {"buttonBar", Value(Value::Array())},
        {"metadata", Value{{KSIconStateArchiver::kKSRoadlinkHiddenIconKey,
                            strings({kMessages, "com.example.uninstalled", kMessages})},
                           {KSRoadlinkIconModel::kKSRoadlinkScreenBoundsKey, Value("nonsense")}}}};
    // The result is the error, if there was one, so false means that the file was written.
    ASSERT_FALSE(PropertyList::writeFile(state, currentStatePath(first), PropertyList::Format::Binary));

    const auto controller = connect(first);
    const Value exported = controller->iconController()->exportIconStateForDrivekit();
    EXPECT_EQ(exported[KSIconStateArchiver::kKSRoadlinkHiddenIconKey], strings({kMessages}));
    const std::vector<std::string> order = flattened(exported[KSIconStateArchiver::kKSRoadlinkIconOrderKey]);
    // Pins the first two places only. Icons that the stored order does not name may follow, and
    // their number is left open.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], kNavigation);
    EXPECT_EQ(order[1], kPodcasts);
    // Unparsable bounds leave the car's own.
    EXPECT_EQ(controller->iconController()->iconModel()->screenBounds(), Rect::make(0, 0, 800, 480));
}

TEST_F(KSCorvidLauncherTests, ADamagedLayoutFileIsKeptAsideAndTheDefaultLayoutShows) {
    const std::string path = currentStatePath(first);
    // Plain text in place of a property list, so that reading fails as a whole instead of finding
    // single bad entries. As with writeFile, false means that the write succeeded.
    ASSERT_FALSE(FileManager::writeAtomically(path, std::string("this is no property list")));

    const auto controller = connect(first);
    EXPECT_GE(TestEnvironment::logs().recordsContaining("kept aside as").size(), 1u);
    // The damaged contents move to the same path with a numbered ending. That frees the original
    // path for the default layout, which the last check of this test reads back as a proper
    // property list.
    EXPECT_TRUE(FileManager::fileExists(path + ".corrupt-1"));
    const std::vector<std::string> order =
        flattened(controller->iconController()
                      ->exportIconStateForDrivekit()[KSIconStateArchiver::kKSRoadlinkIconOrderKey]);
    EXPECT_NE(std::find(order.begin(), order.end(), kNavigation), order.end());
    // The layout shown is written back in place of the damaged one.
    EXPECT_TRUE(PropertyList::readFile(path, StoredFileKind::Other));
}

TEST_F(KSCorvidLauncherTests, ALaunchFromACarIconZoomsUpAndHomeZoomsBackDown) {
    const auto controller = connect(first);
    const auto launcher = controller->iconController();
    const auto icon = launcher->leafIconForIdentifier(kNavigation);
    ASSERT_NE(icon, nullptr);

    launcher->tapIcon(icon);
    // The highlight is there as soon as tapIcon returns, before the run loop has turned. The
    // launch itself needs the time advanced next.
    EXPECT_EQ(launcher->highlightedIcon(), icon);
    // Ten seconds outlast both the zoom and the 1.5 s of the highlight, so the checks that follow
    // see the state at rest.
    RunLoop::advance(10);
    EXPECT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(kNavigation));
    // Exactly one suspension by the zoom: none would mean that it ran without holding
    // notifications back, two that it asked twice.
    EXPECT_EQ(holdsBy("KSUICorvidZoomUpAppFromHomeAnimation"), 1u);
    EXPECT_TRUE(launcher->isHidden());
    // The highlight goes 1.5 s after the launch.
    EXPECT_EQ(launcher->highlightedIcon(), nullptr);
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kNavigation));
    ASSERT_NE(scene, nullptr);
    // Looks for the zoom's name in the scene's host description. Finding npos means that the ended
    // animation no longer appears among the scene's hosting.
    EXPECT_EQ(scene->hostManager()->description().find("KSUICorvidZoomUpAppFromHomeAnimation"),
              std::string::npos);

    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(10);
    // Null stands for the launcher being in front, with no application on the car screen.
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    // Counted by name, so the suspension made by the zoom up earlier in this test does not add to
    // this one.
    EXPECT_EQ(holdsBy("KSUICorvidZoomDownAppToHomeAnimation"), 1u);
    EXPECT_FALSE(launcher->isHidden());
}

// Beside the car applications, one that does without the screen's frame.
class KSCorvidLauncherFullScreenTests : public KSCorvidLauncherTests {
protected:
    static constexpr const char* kFullScreen = "com.example.fullscreen";
    void SetUp() override {
        // Added before the base set-up runs, so the application is there when the phone is put
        // together and the icons are laid out.
        extraApplications.push_back(fullScreenCarApplicationProfile(kFullScreen));
        KSCorvidLauncherTests::SetUp();
    }
    // Where the icon shows in the launcher's window.
    static Rect onScreen(const KSCorvidIconController& launcher, const std::shared_ptr<KSLeafIcon>& icon) {
        const auto view = launcher.iconViewMap()->mappedIconViewForIcon(icon);
        // Converting to a null view gives window coordinates, which stay comparable when a view
        // between the icon and the window moves. An icon without a mapped view gives an empty
        // rectangle, and two of those would compare equal, so a caller has to check first that the
        // rectangle is not empty.
        return view ? view->convertRectToView(view->bounds(), nullptr) : Rect();
    }
};

TEST_F(KSCorvidLauncherFullScreenTests, OnlyAnApplicationWithoutTheScreensFrameReachesUnderTheStatusBar) {
    const auto controller = connect(first);
    const auto strategy = KSCorvidIconLayoutOverrideStrategyFactory::overrideStrategyForApplicationAnimation(
        registry->applicationWithBundleIdentifier(kFullScreen).get(), *controller);
    ASSERT_NE(strategy, nullptr);
    const EdgeInsets bar =
        KSCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(controller->sessionConfiguration().get());
    // The override is the status bar's insets with their signs turned. A bar 44 wide on the left
    // gives a left inset of -44, which moves the edge outwards by the bar's width instead of
    // inwards.
    EXPECT_EQ(strategy->layoutInsets(), (EdgeInsets{-bar.top, -bar.left, -bar.bottom, -bar.right}));
    EXPECT_EQ(strategy->layoutInsets().left, -44) << "the left-hand-drive bar's width";
    EXPECT_TRUE(strategy->preservesCurrentListOrigin());
    // Applications that stay in the screen's frame get no strategy at all rather than one with
    // zero insets, so callers can test the pointer alone.
    for (const char* identifier : {kNavigation, kPodcasts}) {
        SCOPED_TRACE(identifier);
        EXPECT_EQ(KSCorvidIconLayoutOverrideStrategyFactory::overrideStrategyForApplicationAnimation(
                      registry->applicationWithBundleIdentifier(identifier).get(), *controller),
                  nullptr);
    }
    // No application is valid input too and means no override.
    EXPECT_EQ(KSCorvidIconLayoutOverrideStrategyFactory::overrideStrategyForApplicationAnimation(nullptr, *controller),
              nullptr);
}

TEST_F(KSCorvidLauncherFullScreenTests, TheOverrideEnlargesTheFolderViewAndLeavesTheIconsWhereTheyAre) {
    const auto controller = connect(first);
    const auto launcher = controller->iconController();
    const auto icon = launcher->leafIconForIdentifier(kNavigation);
    ASSERT_NE(icon, nullptr);
    const auto folderView = launcher->rootFolderController()->contentView();
    const Rect folderFrame = folderView->frame();
    // Taken before the override goes in. Each later comparison is against this rectangle, so a
    // small shift at any stage cannot go unnoticed by being compared with the stage before it.
    const Rect before = onScreen(*launcher, icon);
    ASSERT_FALSE(before.isEmpty());

    // Made by hand, so no zoom has to run: 44 more on the left and, through the second argument,
    // the list's origin kept.
    const auto strategy = std::make_shared<const KSIconLayoutOverrideStrategy>(EdgeInsets{0, -44, 0, 0}, true);
    launcher->setIconLayoutOverrideStrategy(strategy);
    EXPECT_EQ(folderView->iconLayoutOverrideStrategy(), strategy);
    // A left inset of -44 moves the left edge out by 44 and adds 44 to the width, so the right
    // edge stays put. A view at x = 44 and 756 wide, for example, would come to x = 0 and 800
    // wide.
    EXPECT_EQ(folderView->frame(), (Rect{{folderFrame.minX() - 44, folderFrame.minY()},
                                         {folderFrame.width() + 44, folderFrame.height()}}));
    // The folder view's origin has gone 44 to the left, so inside it the icons have to sit 44
    // further to the right to look unmoved in the window.
    EXPECT_EQ(onScreen(*launcher, icon), before);
    // A layout of the container while the override holds keeps it.
    launcher->iconsView()->setNeedsLayout();
    launcher->iconsView()->layoutIfNeeded();
    // A second layout pass from the folder view's direct parent, as either container could
    // otherwise set the frame back to its usual size.
    folderView->superview()->setNeedsLayout();
    folderView->superview()->layoutIfNeeded();
    EXPECT_EQ(folderView->frame().width(), folderFrame.width() + 44);
    EXPECT_EQ(onScreen(*launcher, icon), before);

    launcher->setIconLayoutOverrideStrategy(nullptr);
    EXPECT_EQ(folderView->iconLayoutOverrideStrategy(), nullptr);
    // Clearing has to restore the exact frame. An enlargement left over would add up with each
    // later zoom.
    EXPECT_EQ(folderView->frame(), folderFrame);
    EXPECT_EQ(onScreen(*launcher, icon), before);
}

TEST_F(KSCorvidLauncherFullScreenTests, AZoomInstallsTheOverrideUntilItsCleanUp) {
    const auto controller = connect(first);
    const auto launcher = controller->iconController();
    // Starts an action and tells whether an override was present at any of 200 samples 0.05 s
    // apart, ten seconds in all. Looking before and after would miss it, since a zoom installs the
    // override and takes it away again within that time.
    const auto run = [&](const std::function<void()>& start) {
        bool seen = false;
        start();
        for (int step = 0; step < 200; ++step) {
            RunLoop::advance(0.05);
            // Once true, seen stays true, so the clearing of the override at the end of the zoom
            // does not undo the finding.
            seen = seen || launcher->iconLayoutOverrideStrategy() != nullptr;
        }
        return seen;
    };
    EXPECT_TRUE(run([&] { launcher->tapIcon(launcher->leafIconForIdentifier(kFullScreen)); }));
    EXPECT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(kFullScreen));
    EXPECT_EQ(launcher->iconLayoutOverrideStrategy(), nullptr) << "cleared when the zoom up ended";
    // The ASSERT is allowed here because this lambda returns nothing. Should it fail, it leaves
    // the lambda, and run still goes through its samples.
    EXPECT_TRUE(run([] { ASSERT_TRUE(KSWorkspaceActivateKestrine()); }));
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    EXPECT_EQ(launcher->iconLayoutOverrideStrategy(), nullptr) << "cleared when the zoom down ended";

    // An application in the screen's frame zooms with the launcher as it is.
    EXPECT_FALSE(run([&] { launcher->tapIcon(launcher->leafIconForIdentifier(kNavigation)); }));
    EXPECT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(kNavigation));
    // A car transaction drops whatever override is left when it completes.
    launcher->setIconLayoutOverrideStrategy(
        std::make_shared<const KSIconLayoutOverrideStrategy>(EdgeInsets{0, -44, 0, 0}, true));
    // kMessages stays in the screen's frame, so its own launch needs no override. The one put in
    // by hand just before can therefore only be removed by the transaction's completion.
    launch(kMessages);
    EXPECT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(kMessages));
    EXPECT_EQ(launcher->iconLayoutOverrideStrategy(), nullptr);
    // Back to the launcher first, so that the tap below starts from the icons and not from behind
    // an application.
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(10);

    // Reduced motion cross-fades the application without any override.
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    // The same application gave true earlier in this test, so false here is due to the motion
    // setting; the next check makes sure that the launch took place at all.
    EXPECT_FALSE(run([&] { launcher->tapIcon(launcher->leafIconForIdentifier(kFullScreen)); }));
    EXPECT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(kFullScreen));
    // The setting lives in a shared instance and would carry over into whatever runs next.
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(false);
}

TEST_F(KSCorvidLauncherTests, TheKnobMovesTheFocusAcrossTheIconsAndItsPressLaunchesTheFocusedOne) {
    const auto controller = connect(first);
    const auto launcher = controller->iconController();
    const auto device = RLCarDevice::currentCarDevice();
    ASSERT_TRUE(device);
    const auto focus = TKFocusSystem::focusSystemForScreen(controller->screen());
    // The knob acts on the screen's focus system, so the launcher's window has to be the focus
    // window before any of the turns below can reach an icon.
    ASSERT_EQ(focus->focusWindow(), controller->focusWindow()) << "the screen's focus follows the launcher's claim";

    // A focus update (the status bar's back asks for one) gives the focus to the first icon.
    controller->handleStatusBarBackPress();
    const auto start = std::dynamic_pointer_cast<KSCorvidIconView>(focus->focusedView());
    ASSERT_NE(start, nullptr) << "the launcher's first icon takes the focus";
    EXPECT_TRUE(start->isFocused());
    EXPECT_TRUE(start->wantsFocusHighlight());
    // The argument is a number of steps with a sign: two steps on from the first icon reach the
    // third, and -2 leads back to where it began.
    device->turnKnob(2);
    const auto third = std::dynamic_pointer_cast<KSCorvidIconView>(focus->focusedView());
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, start);
    // The old view has to give up its own focused state, or two icons would show as focused
    // together.
    EXPECT_FALSE(start->isFocused());
    device->turnKnob(-2);
    EXPECT_EQ(focus->focusedView(), start) << "turning back";
    EXPECT_TRUE(start->isFocused());
    // Read from the focused view because the order of the default layout is not set by this test.
    // An icon without an application gives an empty identifier, which the next line stops at,
    // since the launch check at the end needs an application.
    const std::string bundleID = start->icon()->applicationBundleID().value_or("");
    ASSERT_TRUE(registry->applicationWithBundleIdentifier(bundleID)) << "the first icon is an application's";

    device->pressKnob();
    // Checked before the run loop advances: the press sets the highlight at once, just as a direct
    // tapIcon does.
    EXPECT_EQ(launcher->highlightedIcon(), start->icon()) << "the press is the focused icon's tap";
    RunLoop::advance(10);
    EXPECT_EQ(controller->effectiveTopDisplay(), registry->applicationWithBundleIdentifier(bundleID));
}

TEST_F(KSCorvidLauncherTests, PagingMovesTheFocusToTheFirstIconOfTheNewPage) {
    const auto controller = connect(first);
    const auto launcher = controller->iconController();
    // A known order, so that the first icon of either page can be named: kPodcasts at page 0 and
    // the now-playing icon alone on page 1.
    launcher->importIconState(Value{
        {KSIconStateArchiver::kKSRoadlinkIconOrderKey,
         Value::array({strings({kPodcasts, kNavigation}), strings({KSCorvidNowPlayingIdentifier.data()})})},
        {KSIconStateArchiver::kKSRoadlinkHiddenIconKey, Value(Value::Array())}});
    RunLoop::advance(1);
    const auto focus = TKFocusSystem::focusSystemForScreen(controller->screen());
    // Used here for its focus update alone; the launcher is in front and on its first page.
    controller->handleStatusBarBackPress();
    const auto podcasts = std::dynamic_pointer_cast<KSCorvidIconView>(focus->focusedView());
    ASSERT_NE(podcasts, nullptr);
    EXPECT_EQ(podcasts->icon()->applicationBundleID().value_or(""), kPodcasts) << "the page's first icon";
    // The path is page first, then the place on the page. It goes from {0, 0} to {1, 0} below, so
    // the page is recorded along with the place.
    EXPECT_EQ(launcher->lastFocusedIndex(), (KSIndexPath{0, 0}));

    launcher->scrollToIconListAtIndexAnimatedCompletion(1, true, {});
    // The scroll is animated, and the focus and page index are read once it has had two seconds to
    // settle.
    RunLoop::advance(2);
    ASSERT_EQ(launcher->rootFolderController()->currentPageIndex(), 1);
    const auto nowPlaying = std::dynamic_pointer_cast<KSCorvidIconView>(focus->focusedView());
    ASSERT_NE(nowPlaying, nullptr);
    EXPECT_EQ(nowPlaying->icon()->leafIdentifier().value_or(""), std::string(KSCorvidNowPlayingIdentifier))
        << "the focus went to the new page";
    EXPECT_EQ(launcher->lastFocusedIndex(), (KSIndexPath{1, 0}));
    // True only if the view has label parameters and these carry a highlight colour, so a view
    // without parameters counts as not highlighted instead of being read through a null pointer.
    const auto highlighted = [](const KSCorvidIconView& view) {
        const auto label = view._labelImageParameters();
        return label && label->focusHighlightColor();
    };
    EXPECT_TRUE(highlighted(*nowPlaying)) << "the focused icon's label is drawn on its highlight";
    ASSERT_NE(nowPlaying->_labelImageParameters(), nullptr);
    EXPECT_EQ(nowPlaying->_labelImageParameters()->scale(), controller->sessionConfiguration()->screenScale())
        << "car labels are drawn at the car screen's scale, not the fallback of 2";

    // Back on the first page the focus returns to an icon there.
    launcher->scrollToIconListAtIndexAnimatedCompletion(0, true, {});
    RunLoop::advance(2);
    // Compares the view itself and not just its icon, so the first page's views have to outlive
    // the trip to the second page.
    EXPECT_EQ(focus->focusedView(), podcasts);
    EXPECT_FALSE(highlighted(*nowPlaying));
    // The focus is on the first page at this point, so the highlight checked next can only come
    // from this flag.
    nowPlaying->setAlwaysAppearsFocused(true);
    EXPECT_TRUE(highlighted(*nowPlaying)) << "a view that always appears focused";
}

// Each visible page's focus guides lead to the last icon of the page before
// and the first of the page after, those of the outermost visible pages
// nowhere; the knob goes on through them from page to page.
TEST_F(KSCorvidLauncherTests, TheKnobGoesOnPastAPagesLastIconToTheNextPagesFirstThroughItsFocusGuides) {
    const auto controller = connect(first);
    const auto launcher = controller->iconController();
    // Three pages of two, one and one icons. The middle page is needed to see one with both
    // neighbours, and its single icon is its first and last at once.
    launcher->importIconState(
        Value{{KSIconStateArchiver::kKSRoadlinkIconOrderKey,
               Value::array({strings({kPodcasts, kNavigation}),
                             strings({KSCorvidNowPlayingIdentifier.data()}), strings({kMessages})})},
              {KSIconStateArchiver::kKSRoadlinkHiddenIconKey, Value(Value::Array())}});
    RunLoop::advance(1);
    const auto folderView =
        std::dynamic_pointer_cast<KSCorvidFolderView>(launcher->rootFolderController()->contentView());
    ASSERT_NE(folderView, nullptr);
    // The guides checked below exist only if the folder view wants them, so a wrong answer here
    // stops the test before they are read.
    ASSERT_TRUE(folderView->shouldInstallFocusGuides());
    const auto pages = folderView->iconListViews();
    ASSERT_EQ(pages.size(), 3u);
    // The declared return type turns the icon view into a plain TKView pointer, so it can be
    // compared with the guides' targets and with focusedView(). The page must have at least one
    // icon, since front() on an empty list is undefined.
    const auto firstIconView = [&pages](std::size_t page) -> std::shared_ptr<TKView> {
        return pages[page]->iconViewForIcon(pages[page]->icons().front());
    };
    const auto lastIconView = [&pages](std::size_t page) -> std::shared_ptr<TKView> {
        return pages[page]->iconViewForIcon(pages[page]->icons().back());
    };
    // What is expected of one guide. A guide that leads nowhere is both off and without a target,
    // and both are checked.
    struct Guide {
        bool enabled;
        std::shared_ptr<TKView> to;
    };
    // Takes one pair for each page in page order, the previous guide before the next one. The
    // pairs are picked by index without a check on their number, so a call has to give as many as
    // there are pages.
    const auto expectGuides = [&pages](const std::vector<std::pair<Guide, Guide>>& expected,
                                       const char* when) {
        for (std::size_t page = 0; page < pages.size(); ++page) {
            const auto& [previous, next] = expected[page];
            EXPECT_EQ(pages[page]->previousIconFocusGuide()->isEnabled(), previous.enabled)
                << when << ", page " << page;
            EXPECT_EQ(pages[page]->previousIconFocusGuide()->preferredFocusedView(), previous.to)
                << when << ", page " << page;
            EXPECT_EQ(pages[page]->nextIconFocusGuide()->isEnabled(), next.enabled)
                << when << ", page " << page;
            EXPECT_EQ(pages[page]->nextIconFocusGuide()->preferredFocusedView(), next.to)
                << when << ", page " << page;
        }
    };
    const auto& bounds = pages[0]->bounds();
    // Both guides are one by one and lie outside the page: the next one at its right edge and 500
    // below its bottom, the previous one at its left edge and 500 above its top. For a page of 700
    // by 400 the next guide would be at (700, 900).
    EXPECT_EQ(pages[0]->nextIconFocusGuide()->layoutFrame(),
              Rect::make(bounds.width(), bounds.height() + 500, 1, 1));
    EXPECT_EQ(pages[0]->previousIconFocusGuide()->layoutFrame(), Rect::make(0, -500, 1, 1));
    // On the first page the first two are visible; the third keeps its guides as made, off.
    expectGuides({{{false, nullptr}, {true, firstIconView(1)}},
                  {{true, lastIconView(0)}, {false, nullptr}},
                  {{false, nullptr}, {false, nullptr}}},
                 "on the first page");

    const auto focus = TKFocusSystem::focusSystemForScreen(controller->screen());
    controller->handleStatusBarBackPress();
    ASSERT_EQ(focus->focusedView(), firstIconView(0));
    const auto device = RLCarDevice::currentCarDevice();
    // From the first icon, one step fewer than the number of icons reaches the last: with two
    // icons, one step.
    device->turnKnob(static_cast<std::int64_t>(pages[0]->icons().size()) - 1);
    ASSERT_EQ(focus->focusedView(), lastIconView(0)) << "the first page's last icon";
    device->turnKnob(1);
    // The focus is on the new page before the run loop has advanced; the scroll follows during the
    // two seconds after it.
    EXPECT_EQ(focus->focusedView(), firstIconView(1)) << "on to the second page's first";
    RunLoop::advance(2);
    ASSERT_EQ(folderView->currentPageIndex(), 1) << "the pages follow the focus";
    EXPECT_EQ(focus->focusedView(), firstIconView(1));
    // With the second page showing, the pages on both sides of it count as visible, so its two
    // guides are on and the outer ones move to the first and third pages.
    expectGuides({{{false, nullptr}, {true, firstIconView(1)}},
                  {{true, lastIconView(0)}, {true, firstIconView(2)}},
                  {{true, lastIconView(1)}, {false, nullptr}}},
                 "on the second page");

    // Going back enters the earlier page at its last icon, not its first, so the knob retraces the
    // order it came by.
    device->turnKnob(-1);
    EXPECT_EQ(focus->focusedView(), lastIconView(0)) << "back to the first page's last icon";
    RunLoop::advance(2);
    EXPECT_EQ(folderView->currentPageIndex(), 0);
}

TEST_F(KSCorvidLauncherTests, TheNowPlayingIconBringsTheNowPlayingApplicationsNowPlayingForwardPlayingOrPaused) {
    const auto controller = connect(first);
    const auto podcasts = registry->applicationWithBundleIdentifier(kPodcasts);
    // Both states matter: a player that is paused is still the now-playing application, and its
    // icon has to lead to it all the same.
    for (const bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        // Opening the player and then going home leaves its process running in the background.
        // That gives it a process identifier to report under and makes the tap bring it forward
        // again.
        launch(kPodcasts);
        ASSERT_TRUE(KSWorkspaceActivateKestrine());
        RunLoop::advance(10);
        // A pid of zero or less would stand for no process, and the state set next could not point
        // to the player.
        ASSERT_GT(podcasts->pid(), 0);
        // The podcast player reports itself to the now-playing service; in
        // the background, paused, it is not the music application's turn.
        SimulatedNowPlaying::sharedInstance()->setState(
            {.applicationPID = podcasts->pid(), .applicationIsPlaying = playing, .info = NowPlayingInfo{}});
        RunLoop::advance(1);

        const auto launcher = controller->iconController();
        launcher->tapIcon(launcher->leafIconForIdentifier(std::string(KSCorvidNowPlayingIdentifier)));
        RunLoop::advance(15);
        // Two separate things: the screen shows now playing, and the application behind it is the
        // player, so showing the player's ordinary screen would not pass.
        EXPECT_TRUE(controller->isShowingNowPlaying());
        EXPECT_EQ(controller->actualTopDisplay(), podcasts);
    }
}

TEST_F(KSCorvidLauncherTests, ABuiltInIconWithoutAnOperationOnlyFlashes) {
    const auto controller = connect(first);
    const auto launcher = controller->iconController();
    // Replaces the controller that carries out the built-in icons' operations with a newly made
    // one, to which this test adds none. The tap then has nothing to run for the icon.
    launcher->setFakeIconOperationController(std::make_shared<KSCorvidFakeIconOperationController>());
    const auto icon = launcher->leafIconForIdentifier(std::string(KSCorvidNowPlayingIdentifier));
    launcher->tapIcon(icon);
    EXPECT_EQ(launcher->highlightedIcon(), icon);
    // Two seconds are past the 1.5 s highlight, so the flash has ended, and a launch wrongly begun
    // would have had time to show.
    RunLoop::advance(2);
    EXPECT_EQ(launcher->highlightedIcon(), nullptr);
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    EXPECT_FALSE(controller->isShowingNowPlaying());
}

TEST_F(KSCorvidLauncherTests, TheLauncherArrivesWithItsIconsAndGivesTheStatusBarBack) {
    const auto controller = connect(first);
    // Added to the five seconds that connect has already spent, so the arrival animation has come
    // to its end when the state is read.
    RunLoop::advance(20);
    EXPECT_GE(TestEnvironment::logs().recordsContaining("KSUICorvidStartupToHomeAnimation").size(), 1u);
    EXPECT_FALSE(controller->iconController()->isHidden());
    // The bar is hidden by named reasons, and any single one left behind would keep it hidden. The
    // set therefore has to be empty, not merely smaller.
    EXPECT_EQ(controller->statusBarViewController()->statusBarHideReasons(), std::set<std::string>{});
    EXPECT_FALSE(controller->statusBarViewController()->isSeparatorHidden());
}

// The launcher's window starts beside the status bar's strip, so the copy
// the launcher's arrival slides in is placed by the screen, not by either
// window's own coordinates.
TEST_F(KSCorvidLauncherTests, TheStatusBarCopyOfTheLaunchersArrivalLandsOnTheLiveBar) {
    for (const bool rightHandDrive : {false, true}) {
        SCOPED_TRACE(rightHandDrive);
        RLCarDevice::Description description;
        description.certificateSerialNumber = first.certificateSerialNumber;
        description.rightHandDrive = rightHandDrive;
        const auto controller = plugInCar(std::move(description));
        ASSERT_NE(controller, nullptr);
        std::shared_ptr<KSUICorvidStartupToHomeAnimation> animation;
        // Steps by 0.05 s and stops as soon as the animation has its copy of the status bar, after
        // at most 100 steps or five seconds. The copy exists only during the arrival, so a single
        // long advance would go past it.
        for (int step = 0; step < 100 && !(animation && animation->fakeStatusBar()); ++step) {
            RunLoop::advance(0.05);
            // Null as long as there is no startup animation of this kind, which is why the loop
            // condition tests the pointer before asking it for the copy.
            animation = std::dynamic_pointer_cast<KSUICorvidStartupToHomeAnimation>(
                controller->lockOutViewController()->startupAnimation());
        }
        ASSERT_TRUE(animation && animation->fakeStatusBar());
        const auto fake = animation->fakeStatusBar();
        const auto live = controller->statusBarViewController()->statusBarView();
        // Goes from the view to its window and from there to the screen. Only the origin is
        // converted the second time, so the size is the one measured in the window.
        const auto onScreen = [](const TKView& view) {
            const Rect inWindow = view.convertRectToView(view.bounds(), nullptr);
            return Rect{view.window()->convertPointToScreen(inWindow.origin), inWindow.size};
        };
        // If both bars were in one window, the comparison that follows would hold without the
        // screen conversion and prove nothing about it.
        ASSERT_NE(fake->window(), live->window());
        // Where it slides to: the live bar, on the driver's side.
        EXPECT_EQ(onScreen(*fake), onScreen(*live));
        // With the driver on the right, the bar takes the right edge: 800 less its width of 44
        // gives 756.
        EXPECT_EQ(onScreen(*live).origin.x, rightHandDrive ? 756 : 0);
        RunLoop::advance(20);
        EXPECT_EQ(animation->fakeStatusBar(), nullptr);
        // The test's own pointer keeps the copy alive, so it can be seen that the view was taken
        // out of its window and not only forgotten by the animation.
        EXPECT_EQ(fake->superview(), nullptr);
        // The car has to be gone before the next pass plugs in one with the driver on the other
        // side.
        disconnect();
    }
}

TEST_F(KSCorvidLauncherTests, BackOnALaterPageScrollsToTheFirstBeforeAskingForTheCarsInterface) {
    RLCarDevice::Description description;
    // The final back press is to reach the car as a request that carries a name, which the last
    // check reads.
    description.supportsEnhancedRequestCarUI = true;
    const auto controller = plugInCarWithTwoPages(std::move(description));
    const auto launcher = controller->iconController();
    const auto pages = launcher->currentFolderController();
    const auto folderView = std::dynamic_pointer_cast<KSCorvidFolderView>(pages->contentView());
    ASSERT_NE(folderView, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KSCorvidIconListPageControl>(folderView->pageControl()), nullptr);
    // The car is worked by touch at touch level 1: paging arrows, the left one off on the first page.
    folderView->layoutIfNeeded();
    ASSERT_TRUE(folderView->buttonUXEnabled());
    EXPECT_FALSE(folderView->scrollLeftButton()->isHidden());
    EXPECT_FALSE(folderView->scrollLeftButton()->isEnabled());
    EXPECT_TRUE(folderView->scrollRightButton()->isEnabled());
    // Each arrow shows its picture, a faint copy of it while it is off, and
    // takes the pictures' size with room around them.
    const auto leftPicture = folderView->scrollLeftButton()->imageForState(TKControlStateNormal);
    ASSERT_NE(leftPicture, nullptr);
    ASSERT_NE(folderView->scrollRightButton()->imageForState(TKControlStateNormal), nullptr);
    // The picture shown has to be the one for the disabled state. The check after it makes sure
    // that this is not just the normal picture again, as it would be if no separate one had been
    // set.
    EXPECT_EQ(folderView->scrollLeftButton()->currentImage(),
              folderView->scrollLeftButton()->imageForState(TKControlStateDisabled));
    EXPECT_NE(folderView->scrollLeftButton()->currentImage(), leftPicture);
    EXPECT_EQ(folderView->scrollRightButton()->currentImage(),
              folderView->scrollRightButton()->imageForState(TKControlStateNormal));
    // The button is the picture plus 46 across and 28 down, so a picture of 20 by 30 would give a
    // button of 66 by 58.
    EXPECT_EQ(folderView->scrollLeftButton()->frame().size,
              (Size{leftPicture->size().width + 46, leftPicture->size().height + 28}));
    folderView->scrollRightButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    RunLoop::advance(1);
    // Two pages in all, so page 1 is the last: the right arrow goes off as the left one comes on.
    ASSERT_EQ(pages->currentPageIndex(), 1);
    EXPECT_TRUE(folderView->scrollLeftButton()->isEnabled());
    EXPECT_FALSE(folderView->scrollRightButton()->isEnabled());
    const auto device = controller->sessionConfiguration()->device();

    controller->handleBackPress();
    RunLoop::advance(1);
    EXPECT_EQ(launcher->currentFolderController()->currentPageIndex(), 0);
    // The first press was used up by scrolling back. Were a request sent as well, the driver would
    // leave the launcher in the same press.
    EXPECT_TRUE(device->carUIRequests().empty());

    // Now on the first page there is nothing left to go back to within the launcher, so the same
    // press goes out to the car.
    controller->handleBackPress();
    EXPECT_EQ(device->carUIRequests(), std::vector<std::string>{"oem:back"});
}

TEST_F(KSCorvidLauncherTests, InARightToLeftInterfaceTheArrowsTradePlaces) {
    const auto controller = plugInCarWithTwoPages({});
    const auto pages = controller->iconController()->currentFolderController();
    const auto folderView = std::dynamic_pointer_cast<KSCorvidFolderView>(pages->contentView());
    ASSERT_NE(folderView, nullptr);
    // Kept to be put back at the end, because the preferred languages hold for the whole process
    // and not just for this folder view.
    const auto languages = Locale::preferredLanguages();
    Locale::setPreferredLanguages({"ar"});
    // The arrows take their direction during layout, so a change of language has to be followed by
    // a new layout pass before they are read.
    folderView->setNeedsLayout();
    folderView->layoutIfNeeded();
    // The first page: the right arrow, which goes back, is off; the left one goes on.
    EXPECT_TRUE(folderView->scrollLeftButton()->isEnabled());
    EXPECT_FALSE(folderView->scrollRightButton()->isEnabled());
    // The left arrow now goes forward: page 0 to page 1. After that it is off and the right one
    // leads back, the reverse of the left-to-right test before this one.
    folderView->scrollLeftButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    RunLoop::advance(1);
    EXPECT_EQ(pages->currentPageIndex(), 1);
    EXPECT_FALSE(folderView->scrollLeftButton()->isEnabled());
    EXPECT_TRUE(folderView->scrollRightButton()->isEnabled());
    folderView->scrollRightButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    RunLoop::advance(1);
    EXPECT_EQ(pages->currentPageIndex(), 0);
    Locale::setPreferredLanguages(languages);
}

// Vehicle settings, in another process, through the application service.
class KSCorvidVehicleSettingsTests : public KSCorvidLauncherTests {
protected:
    void SetUp() override {
        KSCorvidLauncherTests::SetUp();
        // As the shell does when it starts its system services.
        KSShellServices::current().servers().applicationServer()->setRoadlinkDelegate(
            KSShellServices::current().car().applicationRoadlinkService());
        // The service tells callers apart by their process, so an application that is really
        // running is needed; kMessages stands in as the one that shows vehicle settings.
        launch(kMessages);
        const auto processes =
            WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kMessages);
        ASSERT_FALSE(processes.empty());
        settingsApp =
            std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(processes.front()->pid()));
        // A process that appears in the process table but belongs to no application, to try the
        // refusal of callers by what they are and not by a missing process.
        SWProcessTable::Process stranger;
        stranger.processName = "stranger";
        SWProcessTable::sharedInstance()->addProcessWithPID(4242, stranger);
        strangerClient = std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(4242));
        // Returns to the launcher so that a test does not begin with kMessages in front.
        ASSERT_TRUE(KSWorkspaceActivateKestrine());
        RunLoop::advance(10);
    }
    // Sends one message and runs the loop until idle, so an answer has arrived by the return. An
    // empty optional means that no reply was asked for or that none came. The result of the send
    // says only that the message was taken: a refused caller still passes it and is recognised by
    // what its reply lacks.
    std::optional<Value> send(KSSApplicationRoadlinkServiceMessageType type, Value payload,
                              const std::shared_ptr<WKSystemServiceClient>& client, bool expectsReply) {
        std::optional<Value> reply;
        EXPECT_TRUE(WKSystemServiceFacility::sendMessageToServiceFromClient(
            KSApplicationServer::kIdentifier, static_cast<std::int64_t>(type), std::move(payload), client,
            expectsReply
                ? WKSystemServiceMessage::ReplyHandler([&reply](const Value& answer) { reply = answer; })
                : WKSystemServiceMessage::ReplyHandler()));
        RunLoop::runUntilIdle();
        return reply;
    }
    // The least a request can hold. Sent as it stands with SetIconState, it clears the hidden
    // list, so it is more than an empty frame to add keys to.
    static Value forVehicle(const RLPairedVehicle& vehicle) {
        return Value{{std::string(kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier),
                      Value(vehicle.identifier.UUIDString())}};
    }
    std::optional<Value> fetch(const RLPairedVehicle& vehicle,
                               const std::shared_ptr<WKSystemServiceClient>& client) {
        return send(KSSApplicationRoadlinkServiceMessageType::FetchIconState, forVehicle(vehicle), client,
                    true);
    }
    // Without a reply this gives a null value instead of an empty array, so a lost answer is not
    // mistaken for a vehicle with nothing hidden.
    static Value hiddenOf(const std::optional<Value>& reply) {
        return reply ? (*reply)[std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState)]
                               [KSIconStateArchiver::kKSRoadlinkHiddenIconKey]
                     : Value();
    }

    std::shared_ptr<WKSystemServiceClient> settingsApp;
    std::shared_ptr<WKSystemServiceClient> strangerClient;
};

TEST_F(KSCorvidVehicleSettingsTests, SettingsReadAndChangeTheConnectedCarAndOthersAndStrangersGetNothing) {
    const auto controller = connect(first);
    const auto connected = fetch(first, settingsApp);
    ASSERT_TRUE(connected);
    // The connected car is answered from the same state that its launcher exports, so settings and
    // car screen cannot disagree.
    EXPECT_EQ((*connected)[std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState)],
              controller->iconController()->exportIconStateForDrivekit());

    // Another vehicle: only its files change.
    Value change = forVehicle(second);
    // The same key holds two shapes: a change carries the bare array of pages, while a fetch
    // answers with a dictionary that has the order and the hidden list in it, as hiddenOf reads
    // it.
    change.set(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState),
               Value::array({strings({kPodcasts, kMessages})}));
    change.set(std::string(kKSSApplicationRoadlinkServiceClientMessageKeyHiddenIcons),
               strings({kNavigation}));
    send(KSSApplicationRoadlinkServiceMessageType::SetIconState, change, settingsApp, false);
    EXPECT_TRUE(FileManager::fileExists(currentStatePath(second)));
    EXPECT_EQ(hiddenOf(fetch(second, settingsApp)), strings({kNavigation}));
    // The first car is connected while the second one's layout changes, and its own hidden list
    // has to stay empty.
    EXPECT_EQ(hiddenOf(fetch(first, settingsApp)), Value(Value::Array()));

    // The connected car changes on screen at once; an order without hidden icons shows them all.
    Value connectedChange = forVehicle(first);
    connectedChange.set(std::string(kKSSApplicationRoadlinkServiceClientMessageKeyHiddenIcons),
                        strings({kPodcasts}));
    send(KSSApplicationRoadlinkServiceMessageType::SetIconState, connectedChange, settingsApp, false);
    // Read without advancing the run loop any further than send did, and from the launcher itself
    // instead of through the service.
    EXPECT_EQ(controller->iconController()
                  ->exportIconStateForDrivekit()[KSIconStateArchiver::kKSRoadlinkHiddenIconKey],
              strings({kPodcasts}));
    // No hidden list in the request means none hidden, not no change: kPodcasts, hidden a moment
    // ago, is shown again.
    send(KSSApplicationRoadlinkServiceMessageType::SetIconState, forVehicle(first), settingsApp, false);
    EXPECT_EQ(controller->iconController()
                  ->exportIconStateForDrivekit()[KSIconStateArchiver::kKSRoadlinkHiddenIconKey],
              Value(Value::Array()));

    // A malformed order is refused; nothing changes.
    Value malformed = forVehicle(second);
    // A string where an array of pages is due. The hidden list that the vehicle got earlier has to
    // survive, which shows that a bad order is turned down before anything is stored or cleared.
    malformed.set(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState), Value("everything"));
    send(KSSApplicationRoadlinkServiceMessageType::SetIconState, malformed, settingsApp, false);
    EXPECT_EQ(hiddenOf(fetch(second, settingsApp)), strings({kNavigation}));

    // A process that is no application: empty answers at once, and no effect.
    const auto refused = fetch(second, strangerClient);
    // The stranger does get a reply, so a caller is not left waiting; the refusal shows in the
    // missing icon state.
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->contains(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState)));
    send(KSSApplicationRoadlinkServiceMessageType::ResetIconState, forVehicle(second), strangerClient, false);
    // Asked through the settings client, because the stranger would get an empty answer whether or
    // not its reset had worked.
    EXPECT_EQ(hiddenOf(fetch(second, settingsApp)), strings({kNavigation}));

    send(KSSApplicationRoadlinkServiceMessageType::ResetIconState, forVehicle(second), settingsApp, false);
    // The very request that had no effect from the stranger now empties the list, so it was the
    // caller that made the difference.
    EXPECT_EQ(hiddenOf(fetch(second, settingsApp)), Value(Value::Array()));

    Value describe = forVehicle(first);
    describe.set(std::string(kKSSApplicationServiceMessageKeyBundleIdentifier),
                 Value(std::string(kNavigation)));
    const auto description =
        send(KSSApplicationRoadlinkServiceMessageType::FetchApplication, describe, settingsApp, true);
    ASSERT_TRUE(description);
    EXPECT_EQ(
        (*description)[std::string(kKSSApplicationRoadlinkServiceServerMessageKeyDisplayName)].asString(),
        registry->applicationWithBundleIdentifier(kNavigation)->displayName());
}

TEST_F(KSCorvidVehicleSettingsTests, AVehicleIdentifierThatCouldNameAnotherFileIsRefused) {
    // The number of entries is compared at the end, so a file written under an unforeseen name in
    // this directory would be noticed too.
    const auto before = FileManager::contentsOfDirectory(KSLibraryDirectoryPath()).size();
    // Covers climbing out of the directory, a separator, an empty name, and characters outside
    // letters, digits and dashes. The last entry consists of a letter and digits alone, so its
    // length is the one thing that can rule it out.
    for (const char* bad : {"../../Preferences/x", "a/b", "", "50%", "car one", "..",
                            "A1234567890123456789012345678901234567890123456789012345678901234"}) {
        Value request{{std::string(kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier),
                       Value(std::string(bad))}};
        Value change = request;
        change.set(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState),
                   Value::array({strings({kPodcasts})}));
        // Set, reset and fetch are each tried, since any one of them turns the identifier into a
        // path.
        send(KSSApplicationRoadlinkServiceMessageType::SetIconState, change, settingsApp, false);
        send(KSSApplicationRoadlinkServiceMessageType::ResetIconState, request, settingsApp, false);
        const auto reply = send(KSSApplicationRoadlinkServiceMessageType::FetchIconState, request, settingsApp, true);
        ASSERT_TRUE(reply) << bad;
        EXPECT_FALSE(reply->contains(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState))) << bad;
    }
    EXPECT_EQ(FileManager::contentsOfDirectory(KSLibraryDirectoryPath()).size(), before);
    // Where the first entry would have led: two directories up and into the preferences, with the
    // layout file's ending added. The count above does not cover that place.
    EXPECT_FALSE(FileManager::fileExists(FileManager::join(FileManager::preferencesDirectory(),
                                                           "x-CarDisplayIconState.plist")));
    // A UUID, and any other run of letters, digits and dashes, is a vehicle.
    EXPECT_FALSE(KSRoadlinkIconModelStore::refusalForVehicleId(first.identifier.UUIDString()));
    EXPECT_FALSE(KSRoadlinkIconModelStore::refusalForVehicleId("6A1F-22"));
}

// A connected car that matches no paired vehicle keeps its layout like any
// other, under a name that no other process can give.
TEST_F(KSCorvidVehicleSettingsTests, ACarWithoutAnIdentifierKeepsItsLayoutUnderANameNoCallerCanGive) {
    const std::string unidentified = KSRoadlinkIconModelStore::kUnidentifiedVehicleId;
    KSRoadlinkIconModelStore store(unidentified);
    KSIconModelStoreError error;
    const Value state{{"iconLists", Value::array({strings({kPodcasts})})}};
    // This returns true on success, the other way round from PropertyList::writeFile, whose result
    // is the error.
    EXPECT_TRUE(store.saveCurrentIconStateError(state, &error)) << error.underlyingError;
    EXPECT_TRUE(FileManager::fileExists(
        FileManager::join(KSLibraryDirectoryPath(), unidentified + "-CarDisplayIconState.plist")));
    // A second store made from the same name reads the file, so the state comes from disk and not
    // from the first object.
    EXPECT_EQ(KSRoadlinkIconModelStore(unidentified).loadCurrentIconState(&error), state)
        << "the next connection reads it back";

    // The store itself works with this name, as shown above, while the check for names that come
    // from other processes turns it down. Both have to hold, or a caller could read and change the
    // layout of a car that was not identified.
    EXPECT_TRUE(KSRoadlinkIconModelStore::refusalForVehicleId(unidentified));
    const auto reply = send(KSSApplicationRoadlinkServiceMessageType::FetchIconState,
                            Value{{std::string(kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier),
                                   Value(unidentified)}},
                            settingsApp, true);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->contains(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState)));
}

TEST_F(KSCorvidVehicleSettingsTests, OnceTheCapOfStoredVehiclesIsReachedOnlyKnownVehiclesChange) {
    // A full change for the vehicle named. It hides kNavigation, so a later reset of one of these
    // vehicles has something visible to undo.
    const auto order = [](const std::string& vehicle) {
        Value change{{std::string(kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier), Value(vehicle)}};
        change.set(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState),
                   Value::array({strings({kPodcasts, kMessages})}));
        change.set(std::string(kKSSApplicationRoadlinkServiceClientMessageKeyHiddenIcons), strings({kNavigation}));
        return change;
    };
    for (std::size_t i = 0; i < KSRoadlinkIconModelStore::kMaximumStoredVehicles; ++i) {
        send(KSSApplicationRoadlinkServiceMessageType::SetIconState, order("car-" + std::to_string(i)), settingsApp,
             false);
    }
    // Equal only if the loop began with no vehicle stored. This test plugs in no car, whose own
    // layout file would take one of the places.
    ASSERT_EQ(KSRoadlinkIconModelStore::storedVehicleCount(), KSRoadlinkIconModelStore::kMaximumStoredVehicles);

    send(KSSApplicationRoadlinkServiceMessageType::SetIconState, order("one-too-many"), settingsApp, false);
    EXPECT_FALSE(FileManager::fileExists(
        FileManager::join(KSLibraryDirectoryPath(), "one-too-many-CarDisplayIconState.plist")));
    // The name is well formed and would be accepted below the cap, so the refusal here comes from
    // the number of stored vehicles.
    EXPECT_TRUE(KSRoadlinkIconModelStore::refusalForVehicleId("one-too-many"));
    // A fetch of a new vehicle still answers the default layout, and stores nothing.
    const auto fresh = send(KSSApplicationRoadlinkServiceMessageType::FetchIconState,
                            Value{{std::string(kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier),
                                   Value(std::string("one-too-many"))}},
                            settingsApp, true);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->contains(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState)));
    // Still at the cap and not one above it, which shows that answering with a default layout
    // leaves no file behind.
    EXPECT_EQ(KSRoadlinkIconModelStore::storedVehicleCount(), KSRoadlinkIconModelStore::kMaximumStoredVehicles);

    // A vehicle stored already still changes.
    send(KSSApplicationRoadlinkServiceMessageType::ResetIconState,
         Value{{std::string(kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier),
                Value(std::string("car-3"))}},
         settingsApp, false);
    const auto reset = send(KSSApplicationRoadlinkServiceMessageType::FetchIconState,
                            Value{{std::string(kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier),
                                   Value(std::string("car-3"))}},
                            settingsApp, true);
    // The loop had hidden kNavigation for this vehicle, so an empty list shows that the reset went
    // through although the cap is reached.
    EXPECT_EQ(hiddenOf(reset), Value(Value::Array()));
}

// Before the restriction controller has posted its tags.
class KSCorvidLauncherBeforeRestrictionsTests : public KSCorvidPhoneWithCarApplications {};

TEST_F(KSCorvidLauncherBeforeRestrictionsTests, ALauncherStaysUnloadedUntilTheFirstRestrictionPost) {
    // Made directly, without a car, from a configuration meant for settings. The base fixture does
    // not start the restriction posts, so the launcher can be seen before they arrive.
    const auto launcher = KSCorvidIconController::make(
        KSCorvidSessionConfiguration::configurationForSettingsLayoutWithId("vehicle"), nullptr);
    EXPECT_FALSE(launcher->isLoaded());
    try {
        launcher->rootFolder();
        // Reached only if rootFolder() returned. The failure is recorded without ending the test,
        // and the checks after the catch still run.
        ADD_FAILURE() << "the model was used before loading";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_NE(exception.reason().find(
                      "called -[KSCorvidIconController rootFolder] before we've been fully setup"),
                  std::string::npos)
            << exception.reason();
    }
    // Allowed before loading, unlike rootFolder(): it does not throw, and it must not load the
    // model ahead of the first post either.
    launcher->relayout();
    EXPECT_FALSE(launcher->isLoaded());

    registry->restrictionController()->beginPostingChanges();
    // The post arrives through the run loop, so the launcher loads during this call and not inside
    // beginPostingChanges().
    RunLoop::runUntilIdle();
    ASSERT_TRUE(launcher->isLoaded());
    EXPECT_NE(launcher->leafIconForIdentifier(kNavigation), nullptr);
    // kNotes is installed but declares no car support, so loading has to leave it out while
    // kNavigation gets its icon.
    EXPECT_EQ(launcher->leafIconForIdentifier(kNotes), nullptr);
    // No screen controller owns this launcher, so no disconnect will invalidate it, and the test
    // has to do so itself.
    launcher->invalidate();
}

TEST(KSCorvidLauncherLayoutTests, TheColumnsFollowTheCarScreensWidth) {
    struct Case {
        double width;
        std::size_t columns;
    };
    // The width one column takes: the widest label and 10 between columns. It is computed from the
    // view's own label size, so the case of five columns stays right when that size changes.
    const double pitch = KSCorvidIconView::maxLabelSize().width + 10;
    // The first three widths all give the default count, 481 no less than 480. Exactly five
    // pitches have to give five columns, so a column that just fits counts. At 2000 the maximum
    // holds the number down.
    for (const Case c : {Case{320, KSCorvidRootIconListView::kKSRoadlinkDefaultColumnCount},
                         Case{480, KSCorvidRootIconListView::kKSRoadlinkDefaultColumnCount},
                         Case{481, KSCorvidRootIconListView::kKSRoadlinkDefaultColumnCount},
                         Case{pitch * 5, 5}, Case{2000, KSCorvidRootIconListView::kMaximumColumnCount}}) {
        EXPECT_EQ(KSCorvidRootIconListView::iconColumnsForScreenWidth(c.width), c.columns) << c.width;
    }
}

TEST(KSCorvidLauncherLayoutTests, AVehicleIdentifierNamesNoFileOutsideTheLibrary) {
    for (const char* good : {"6A1F-22", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "abc"}) {
        EXPECT_TRUE(KSRoadlinkIconModelStore::isValidVehicleId(good)) << good;
    }
    // Besides paths and an empty name this has characters that look harmless, such as a dot, an
    // underscore and a line break at the end; the last would slip through a check that stops at
    // the end of the line.
    for (const char* bad : {"../../etc/x", "50%", "", "a.b", "a_b", "(null)", "x\n"}) {
        EXPECT_FALSE(KSRoadlinkIconModelStore::isValidVehicleId(bad)) << bad;
    }
    const KSRoadlinkIconModelStore good("6A1F-22");
    // The directory is compared after the file name has been cut off, so the name as a whole must
    // be a single path component.
    EXPECT_EQ(FileManager::deletingLastPathComponent(good.currentIconStateURL()), KSLibraryDirectoryPath());

    // Making a store with a bad identifier does not fail. It has empty paths instead, and the
    // calls below show how each operation then behaves.
    KSRoadlinkIconModelStore escape("../escape");
    EXPECT_TRUE(escape.currentIconStateURL().empty());
    EXPECT_TRUE(escape.desiredIconStateURL().empty());
    KSIconModelStoreError error;
    EXPECT_FALSE(escape.saveCurrentIconStateError(Value(Value::Dictionary()), &error));
    // The message names the identifier that was turned down, so a failed save can be traced to its
    // vehicle.
    EXPECT_NE(error.underlyingError.find("../escape"), std::string::npos);
    // A null error pointer is allowed; the caller then learns of the failure from the result
    // alone.
    EXPECT_FALSE(escape.saveDesiredIconStateError(Value(Value::Dictionary()), nullptr));
    EXPECT_TRUE(escape.loadCurrentIconState(&error).isNull());
    // Loading reports a file that does not exist, the same as for a vehicle without a stored
    // layout, so callers need no separate case for bad identifiers.
    EXPECT_EQ(error.code, KSIconModelStoreError::kNoSuchFileCode);
    // With no file to remove there is nothing to fail at, so this counts as success.
    EXPECT_TRUE(escape.deleteCurrentIconState(nullptr));
    // One level above the directory for layouts, where the name would have led had it been joined
    // to the path as given.
    EXPECT_FALSE(FileManager::fileExists(FileManager::join(FileManager::libraryDirectory(), "escape-CarDisplayIconState.plist")));
}

TEST(KSCorvidLauncherLayoutTests, BoundsReadBackOnlyFromTheirTextualForm) {
    EXPECT_EQ(KSRoadlinkIconModel::rectFromString("{{0, 0}, {800, 480}}"), Rect::make(0, 0, 800, 480));
    // Blanks after the commas may be left out, and fractions are read as they stand.
    EXPECT_EQ(KSRoadlinkIconModel::rectFromString("{{1.5,2},{3,4}}"), Rect::make(1.5, 2, 3, 4));
    // Empty text, a size without an origin, a size with one number, and a letter for a number.
    // Each gives no rectangle at all rather than one filled up with zeros, so the caller can keep
    // the car's own bounds.
    for (const char* bad : {"", "{800, 480}", "{{0, 0}, {800}}", "{{a, 0}, {1, 1}}"}) {
        EXPECT_EQ(KSRoadlinkIconModel::rectFromString(bad), std::nullopt) << bad;
    }
}

} // namespace
