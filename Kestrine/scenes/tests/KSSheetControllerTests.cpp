#include "base/KSShellServices.h"
#include "scenes/KSSheetController.h"

#include "base/KSWindow.h"
#include "scenes/KSSheetView.h"
#include "testsupport/KSTestShell.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSOrientationService.h"
#include "toolkit/TKRemoteApplication.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";

std::uint64_t remoteSheetState() {
    return SystemNotificationCenter::sharedInstance()->getState(KSRemoteSheetActiveNotification);
}

class KSSheetControllerTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, kMaps});
        sheets = KSShellServices::current().scenes().sheetController();
        topSheetChanges = std::make_shared<int>(0);
        observer = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSTopSheetDidChangeNotification), nullptr, nullptr,
            [count = topSheetChanges](const Notification&) { ++*count; });
    }
    void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(observer); }

    std::shared_ptr<KSApplication> application(const char* bundleIdentifier) const {
        return registry->applicationWithBundleIdentifier(bundleIdentifier);
    }
    bool present(const std::string& identifier, const char* bundleIdentifier, bool animated = false) {
        return sheets->presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(
            identifier, application(bundleIdentifier), false, animated);
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSSheetController> sheets;
    std::shared_ptr<int> topSheetChanges;
    std::shared_ptr<Object> observer;
};

} // namespace

TEST_F(KSSheetControllerTests, ASheetSlidesUpInItsOwnWindowAboveTheAlertsAndLeavesWithIt) {
    ASSERT_TRUE(present("compose", kNotes, true));
    const auto window = sheets->presentationWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_debugName(), "Sheets");
    EXPECT_EQ(window->windowLevel(), TKWindowLevelAlert + 10);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(sheets->isShowingSheets());
    EXPECT_TRUE(sheets->isShowingSheetsForApplication(application(kNotes)));
    EXPECT_FALSE(sheets->isShowingSheetsForApplication(application(kMaps)));
    EXPECT_EQ(sheets->applicationForTopSheet(), application(kNotes));
    EXPECT_EQ(remoteSheetState(), 1u);
    EXPECT_EQ(*topSheetChanges, 1);

    sheets->dismissRemoteViewIdentifierForApplicationAnimated("compose", application(kNotes), true);
    EXPECT_FALSE(sheets->isShowingSheets());
    EXPECT_EQ(remoteSheetState(), 0u);
    EXPECT_EQ(*topSheetChanges, 2);
    // The window stays until the sheet is down.
    EXPECT_EQ(sheets->presentationWindow(), window);
    RunLoop::advance(0.6);
    EXPECT_EQ(sheets->presentationWindow(), nullptr);
    EXPECT_TRUE(window->isHidden());
}

TEST_F(KSSheetControllerTests, ASheetIsRefusedWhenItNeedsAnApplicationInFrontAndNoneIs) {
    EXPECT_FALSE(sheets->presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(
        "compose", application(kNotes), true, false));
    EXPECT_FALSE(sheets->isShowingSheets());
    EXPECT_EQ(sheets->presentationWindow(), nullptr);
    EXPECT_EQ(remoteSheetState(), 0u);
    EXPECT_EQ(TKRemoteApplication::receivedMessages(kNotes),
              std::vector<std::string>{"sheetWithRemoteViewIdentifierDidDismiss: compose"})
        << "the application learns at once that its sheet is gone";
}

TEST_F(KSSheetControllerTests, ApplicationsHearOfTheirSheetsEndingAndOfTheStatusBarTurning) {
    present("compose", kNotes, true);
    present("route", kMaps);
    sheets->sendStatusBarOrientationWillChangeToSheetsDuration(TKInterfaceOrientation::LandscapeLeft, 0.4);
    sheets->dismissAllSheets();
    EXPECT_EQ(TKRemoteApplication::receivedMessages(kNotes),
              std::vector<std::string>{"statusBarWillChangeOrientation: 4 duration: 0.4"})
        << "the animated sheet is still on its way down";
    RunLoop::advance(0.6);
    EXPECT_EQ(TKRemoteApplication::receivedMessages(kNotes),
              (std::vector<std::string>{"statusBarWillChangeOrientation: 4 duration: 0.4",
                                        "sheetWithRemoteViewIdentifierDidDismiss: compose"}));
    EXPECT_EQ(TKRemoteApplication::receivedMessages(kMaps),
              (std::vector<std::string>{"statusBarWillChangeOrientation: 4 duration: 0.4",
                                        "sheetWithRemoteViewIdentifierDidDismiss: route"}));
    sheets->sendStatusBarOrientationWillChangeToSheetsDuration(TKInterfaceOrientation::Portrait, 0.4);
    EXPECT_EQ(TKRemoteApplication::receivedMessages(kMaps).size(), 2u) << "no sheets, nobody told";
}

TEST_F(KSSheetControllerTests, ASheetWantsProgressWhileItsApplicationShowsProgress) {
    present("compose", kNotes);
    EXPECT_FALSE(sheets->sheetWantsProgress());
    application(kMaps)->setShowsProgress(true);
    EXPECT_FALSE(sheets->sheetWantsProgress()) << "maps has no sheet";
    application(kNotes)->setShowsProgress(true);
    EXPECT_TRUE(sheets->sheetWantsProgress());
    sheets->dismissSheetsForApplication(application(kNotes));
    EXPECT_FALSE(sheets->sheetWantsProgress());
}

TEST_F(KSSheetControllerTests, OneDismissalByIdentifierTakesEverySheetWithIt) {
    present("compose", kNotes);
    present("share", kNotes);
    present("compose", kNotes);
    sheets->dismissRemoteViewIdentifierForApplicationAnimated("compose", application(kNotes), false);
    EXPECT_TRUE(sheets->isShowingSheetsForApplication(application(kNotes)));
    const auto content = sheets->presentationWindow()->subviews().front();
    ASSERT_EQ(content->subviews().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<KSSheetView>(content->subviews().front())->remoteViewIdentifier(), "share");

    // An identifier no sheet has changes nothing that is shown.
    sheets->dismissRemoteViewIdentifierForApplicationAnimated("other", application(kNotes), false);
    EXPECT_EQ(remoteSheetState(), 1u);
}

TEST_F(KSSheetControllerTests, TheRemoteSheetStateStaysOnWhileAnotherApplicationsSheetsRemain) {
    present("compose", kNotes);
    present("route", kMaps);
    EXPECT_EQ(sheets->applicationForTopSheet(), application(kMaps));

    sheets->dismissSheetsForApplication(application(kMaps));
    EXPECT_FALSE(sheets->isShowingSheetsForApplication(application(kMaps)));
    EXPECT_TRUE(sheets->isShowingSheetsForApplication(application(kNotes)));
    EXPECT_EQ(sheets->applicationForTopSheet(), application(kNotes));
    EXPECT_EQ(remoteSheetState(), 1u);

    sheets->dismissRemoteViewIdentifierForApplicationAnimated("compose", application(kNotes), false);
    EXPECT_EQ(remoteSheetState(), 0u);
    EXPECT_EQ(sheets->presentationWindow(), nullptr);
}

TEST_F(KSSheetControllerTests, DismissingEverythingTellsOfTheTopSheetAlsoWhenNothingShows) {
    sheets->dismissAllSheets();
    EXPECT_EQ(*topSheetChanges, 1);

    present("compose", kNotes, true);
    present("route", kMaps, false);
    sheets->dismissAllSheets();
    EXPECT_FALSE(sheets->isShowingSheets());
    EXPECT_EQ(remoteSheetState(), 0u);
    // The animated one is still on its way down.
    ASSERT_NE(sheets->presentationWindow(), nullptr);
    EXPECT_EQ(sheets->applicationForTopSheet(), application(kNotes));
    RunLoop::advance(0.6);
    EXPECT_EQ(sheets->presentationWindow(), nullptr);
}

TEST(KSSheetControllerOrientationTests, ASheetWaitsOffScreenOnTheSideTheOrientationPutsBelow) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto app = shell.application();
    // The lock screen would hold the shell's orientation.
    const auto sheets = KSShellServices::current().scenes().sheetController();
    const auto notes = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.Music");
    ASSERT_NE(notes, nullptr);
    const Size size = TKScreen::mainScreen()->bounds().size;
    struct Case {
        TKInterfaceOrientation orientation;
        double x;
        double y;
    };
    for (const Case& test : {Case{TKInterfaceOrientation::Portrait, 0, size.height},
                             Case{TKInterfaceOrientation::PortraitUpsideDown, 0, -size.height},
                             Case{TKInterfaceOrientation::LandscapeRight, -size.width, 0},
                             Case{TKInterfaceOrientation::LandscapeLeft, size.width, 0}}) {
        SCOPED_TRACE(static_cast<int>(test.orientation));
        app->orientation().noteInterfaceOrientationChangedForceLogMessage(test.orientation, true, "test");
        const auto sheet = KSSheetView::make("compose", notes, true);
        sheets->presentSheetViewAnimated(sheet, true);
        // On its way in: the model is in place, the picture starts off screen.
        EXPECT_EQ(sheet->transform(), AffineTransform::identity());
        sheets->presentSheetViewAnimated(sheet, false);
        sheets->dismissSheetViewAnimated(sheet, true);
        EXPECT_EQ(sheet->transform(), AffineTransform::makeTranslation(test.x, test.y));
        RunLoop::advance(0.6);
        EXPECT_EQ(sheet->superview(), nullptr);
    }
}

TEST(KSSheetControllerOrientationTests, NobodyTakesDeviceOrientationEventsWhileASheetIsOnTop) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto app = shell.application();
    const auto service = RWSOrientationService::sharedInstance();
    app->orientation().setWantsOrientationEventsLogMessage(true, "test");
    app->orientation().updateOrientationDetectionSettings();
    EXPECT_EQ(service->orientationEventsClient(), std::optional<std::string>("com.orvane.kestrine"));
    EXPECT_TRUE(service->areOrientationEventsEnabled());

    const auto music = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.Music");
    ASSERT_NE(music, nullptr);
    const auto sheets = KSShellServices::current().scenes().sheetController();
    sheets->presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated("compose", music, false,
                                                                                           false);
    EXPECT_EQ(service->orientationEventsClient(), std::nullopt);
    EXPECT_FALSE(service->areOrientationEventsEnabled());

    sheets->dismissAllSheets();
    EXPECT_EQ(service->orientationEventsClient(), std::optional<std::string>("com.orvane.kestrine"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "The top thing is com.orvane.kestrine (fallback) and he wants orientation events: YES "
        "_wantsOrientationEvents: YES"));
}
