/*
 * Checks how the tablet and phone shell keeps several orientations in step: the shell's active
 * orientation, the status bar's orientation and frame, the toolkit's notes, the software keyboard
 * and the accessory power mode. The tablet tests boot a simulated shell in a fixture, then turn it
 * either with a device command or by calling the shell's orientation object directly; the phone
 * test boots its own shell. Results are read back from state, from posted notifications and from
 * the text of log lines, so the wording of those log messages is part of what is checked. The log
 * is shared through the test environment, so a test clears it or takes a count beforehand where
 * earlier lines could be mistaken for its own.
 */
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSUIPluginHost.h"
#include "assistant/KSUIPluginManager.h"
#include "base/KSDefaults.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "testsupport/KestrineTestApi.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "homescreen/KSUIControllerTestApi.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSRotationDefaults.h"
#include "kestrineuiservices/KSUIPluginController.h"
#include "power/AccessoryPower.h"
#include "sillwork/SWPluginManager.h"
#include "toolkit/TKApplicationOrientationNotes.h"
#include "toolkit/TKInterfaceOrientationNotifications.h"
#include "toolkit/TKRotationContentSettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKSoftwareKeyboard.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Searches the whole log collected so far, not just the latest line, so a match proves a step
// happened recently only if the log was cleared before it.
bool logged(std::string_view line) {
    return TestEnvironment::logs().containsMessage(line);
}

// One step of a turn. The command names how the device is held, while the orientation is the
// interface's, and on its side the two names are opposite: a device turned "landscape-left" shows
// a LandscapeRight interface.
struct TurnCase {
    const char* rotate;
    TKInterfaceOrientation orientation;
    Rect statusBarFrame;
};

// A set-up, unlocked tablet on its home screen (768 by 1024 points).
class KestrineStatusBarOrientationTests : public ::testing::Test {
public:
    // A fatal failure here keeps the test body from running, so the tests can use the application
    // without checking it for null.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        application = shell.application();
        ASSERT_TRUE(application);
    }

    // Sends the turn as a shell command and then advances the run loop, so that the turn and its
    // animation have played out before the caller checks anything.
    void rotate(const std::string& orientation) {
        shell.run("rotate " + orientation);
        RunLoop::advance(2);
    }

    // Members are destroyed in reverse order, so the application reference is let go before the
    // shell it came from. Keep this order when adding members.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
};

} // namespace

TEST_F(KestrineStatusBarOrientationTests, TheStatusBarTurnsWithTheHomeScreenAlongItsTopEdge) {
    const auto& window = application->statusBarWindow();
    // The frames below are worked out from this size, so the test stops at once if the screen
    // differs. They stay in upright screen coordinates whatever the turn. A 20-point bar along the
    // right edge starts at 768 - 20 = 748, and one along the bottom edge at 1024 - 20 = 1004.
    const Size screen = TKScreen::mainScreen()->bounds().size;
    ASSERT_EQ(screen, (Size{768, 1024}));
    // The cases run in order on one shell, each starting where the last one ended. Upright comes
    // last because the shell starts out upright, and a first turn to portrait would change
    // nothing.
    const TurnCase cases[] = {
        {"landscape-left", TKInterfaceOrientation::LandscapeRight, Rect::make(748, 0, 20, 1024)},
        {"portrait-upside-down", TKInterfaceOrientation::PortraitUpsideDown, Rect::make(0, 1004, 768, 20)},
        {"landscape-right", TKInterfaceOrientation::LandscapeLeft, Rect::make(0, 0, 20, 1024)},
        {"portrait", TKInterfaceOrientation::Portrait, Rect::make(0, 0, 768, 20)},
    };
    for (const auto& turn : cases) {
        SCOPED_TRACE(turn.rotate);
        // Cleared on each pass, so the line looked for below must come from this turn.
        TestEnvironment::logs().clear();
        rotate(turn.rotate);
        ASSERT_EQ(application->orientation().activeInterfaceOrientation(), turn.orientation);
        EXPECT_EQ(application->orientation().statusBarOrientation(), turn.orientation);
        EXPECT_EQ(window->frame(), turn.statusBarFrame);
        // The log holds the orientation's numeric value. For "landscape-left" the interface is
        // LandscapeRight, so the line reads "Updated status bar orientation to 3", followed by the
        // message and "with animation".
        EXPECT_TRUE(logged("Updated status bar orientation to " + std::to_string(static_cast<int>(turn.orientation)) +
                           " (message: 'home screen window rotated') with animation"));
    }
}

TEST_F(KestrineStatusBarOrientationTests, OnlyTheHomeScreenWindowTakesTheStatusBarAlong) {
    const auto& homeWindow = KSShellServices::current().homeScreen().uiController()->window();
    EXPECT_TRUE(KestrineTestApi::statusBarOrientationFollowsWindow(*application, *homeWindow));
    const auto other = std::make_shared<TKWindow>();
    EXPECT_FALSE(KestrineTestApi::statusBarOrientationFollowsWindow(*application, *other));
    // The turn is forced on a window that isn't the home screen's. The bar must stay upright, and
    // its window must have recorded no animation, which shows that the turn never reached it.
    other->_setRotatableViewOrientationDurationForce(TKInterfaceOrientation::LandscapeLeft, 0, true);
    EXPECT_EQ(application->orientation().statusBarOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_FALSE(application->statusBarWindow()->lastOrientationAnimationParameters().has_value());
}

// Goes through three forms in sequence: a plain set, an animated set and a refused one. The
// recorded animation parameters tell the first two apart, so the plain set has to come first,
// while none have been recorded yet.
TEST_F(KestrineStatusBarOrientationTests, SettingTheStatusBarOrientationIsLoggedAndRefusesNonOrientations) {
    TestEnvironment::logs().clear();
    application->orientation().setStatusBarOrientationLogMessage(TKInterfaceOrientation::LandscapeLeft,
                                                                 "application turned");
    EXPECT_EQ(application->orientation().statusBarOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_FALSE(application->statusBarWindow()->lastOrientationAnimationParameters().has_value());
    EXPECT_TRUE(logged("Updated status bar orientation to 4 (message: 'application turned')"));

    application->orientation().setStatusBarOrientationAnimatedLogMessage(
        TKInterfaceOrientation::LandscapeRight, true, "again");
    EXPECT_TRUE(application->statusBarWindow()->lastOrientationAnimationParameters().has_value());
    EXPECT_TRUE(logged("Updated status bar orientation to 3 (message: 'again') with animation"));

    // Unknown has the value 0 and is turned down with its own log line. The bar keeps
    // LandscapeRight from the step before instead of falling back to portrait.
    application->orientation().setStatusBarOrientationLogMessage(TKInterfaceOrientation::Unknown, "nothing");
    EXPECT_EQ(application->orientation().statusBarOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_TRUE(logged("Refusing to turn the status bar to 0 (message: 'nothing')"));
}

TEST_F(KestrineStatusBarOrientationTests, TheNativeOrientationFormsTurnTheShellAndPostTheChange) {
    std::vector<bool> posts;
    // The observer writes into a local vector by reference, so it has to be removed before the
    // test returns.
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(TKApplicationActiveInterfaceOrientationDidChangeNotification), application, nullptr,
        [&posts](const Notification& notification) {
            posts.push_back(
                notification.userInfo()[std::string(TKApplicationRotateAnimatedUserInfoKey)].boolValue());
        });
    application->orientation().updateNativeOrientationWithOrientationLogMessage(
        TKInterfaceOrientation::LandscapeLeft, "given");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    // This form takes no orientation and reads the device's instead. The device was never rotated
    // here, so the shell goes from the given LandscapeLeft back to Portrait.
    application->orientation().updateNativeOrientationAnimatedLogMessage(true, "from the device");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::Portrait)
        << "the device is held upright";
    application->orientation().updateNativeOrientationAndMirroredDisplaysLogMessage(false, "unchanged");
    // One entry for each call, in order: the first form has no animation argument and posts false,
    // the second passes true, the third passes false.
    EXPECT_EQ(posts, (std::vector<bool>{false, true, false})) << "posted even when nothing turned";
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// With video rotation on, a turn on its side powers the accessories for a
// landscape video and an upright turn back for normal; a missing service or
// a refused open is logged and tried again at the next turn.
TEST_F(KestrineStatusBarOrientationTests, VideoRotationPowersAccessoriesForTheTurn) {
    const auto accessories = AccessoryPower::sharedInstance();
    application->orientation().updateNativeOrientationWithOrientationLogMessage(
        TKInterfaceOrientation::LandscapeLeft, "off");
    EXPECT_FALSE(accessories->powerMode()) << "nothing is asked without video rotation";
    // Back upright before video rotation is switched on, so that the four turns below alternate
    // between on its side and upright, and each asks for a different kind of power.
    application->orientation().updateNativeOrientationWithOrientationLogMessage(
        TKInterfaceOrientation::Portrait, "off");

    KSShellServices::current().base().localDefaults()->rotationDefaults()->setVideoRotationEnabled(true);
    accessories->setServiceAvailable(false);
    application->orientation().updateNativeOrientationWithOrientationLogMessage(
        TKInterfaceOrientation::LandscapeRight, "none");
    EXPECT_TRUE(logged("No accessory service"));
    accessories->setServiceAvailable(true);
    accessories->setRefusesConnections(true);
    application->orientation().updateNativeOrientationWithOrientationLogMessage(
        TKInterfaceOrientation::Portrait, "refused");
    EXPECT_TRUE(logged("Couldn't open accessory service"));
    EXPECT_FALSE(accessories->powerMode());

    accessories->setRefusesConnections(false);
    application->orientation().updateNativeOrientationWithOrientationLogMessage(
        TKInterfaceOrientation::LandscapeLeft, "open");
    // Mode 3 goes with a turn on its side. The check also shows that the earlier failures didn't
    // stop later attempts.
    EXPECT_EQ(accessories->powerMode(), 3U);
    application->orientation().updateNativeOrientationWithOrientationLogMessage(
        TKInterfaceOrientation::PortraitUpsideDown, "up");
    // Upside down counts as upright, so it gets mode 1 just as portrait would.
    EXPECT_EQ(accessories->powerMode(), 1U);
    // Four turns were made with video rotation on, yet the count is 2, so a turn doesn't always
    // open a connection.
    EXPECT_EQ(accessories->openCount(), 2) << "the open connection is kept";
}

// While an alert that hosts no application is up, the shell reports the
// alert window's orientation; a transient override still comes first.
TEST_F(KestrineStatusBarOrientationTests, AnActiveAlertLendsItsWindowsOrientation) {
    // The turn comes before locking, so the alert has an orientation other than the upright one to
    // report. An upright result would then show that the alert's window was not followed.
    rotate("landscape-left");
    const TKInterfaceOrientation turned =
        application->orientation().activeInterfaceOrientationWithoutConsideringAlerts();
    ASSERT_TRUE(TKInterfaceOrientationIsLandscape(turned));
    // Locking brings up the lock screen, which serves here as the active alert.
    shell.run("press lock");
    RunLoop::advance(1);
    ASSERT_TRUE(KSWorkspaceActiveAlert());
    // The lock screen turns with the device.
    EXPECT_EQ(KSWorkspaceActiveAlertInterfaceOrientation(), turned);
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), turned);
    // The override differs from the alert's orientation, so the check below can tell which of the
    // two wins. It is held under a reason and has to be popped with the same one, or it would
    // still mask the result after unlocking.
    application->orientation().pushTransientActiveInterfaceOrientationForReason(
        TKInterfaceOrientation::PortraitUpsideDown, "test");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(),
              TKInterfaceOrientation::PortraitUpsideDown);
    application->orientation().popTransientActiveInterfaceOrientationForReason("test");
    shell.turnOnScreenAndUnlock();
    RunLoop::advance(2);
    EXPECT_FALSE(KSWorkspaceActiveAlert());
    // With no alert up the function answers Unknown, so a caller has to handle that value before
    // using it as an orientation.
    EXPECT_EQ(KSWorkspaceActiveAlertInterfaceOrientation(), TKInterfaceOrientation::Unknown);
    // The alert gone, the shell's own orientation counts again: still the
    // turned one, since the device never left it.
    EXPECT_EQ(application->orientation().activeInterfaceOrientationWithoutConsideringAlerts(), turned);
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), turned);
}

// The landscape getter answers true only while both the general flag and the landscape flag are
// set. Setting the landscape flag alone leaves both getters false. The last step clears just the
// general flag, and that is enough to turn the landscape answer off again.
TEST_F(KestrineStatusBarOrientationTests, FaceContactFlagsChangeOnlyTheOneNamed) {
    application->orientation().setExpectsFaceContactInLandscape(true, true);
    EXPECT_FALSE(application->orientation().expectsFaceContact());
    EXPECT_FALSE(application->orientation().expectsFaceContactInLandscape()) << "both flags are needed";
    application->orientation().setExpectsFaceContact(true);
    EXPECT_TRUE(application->orientation().expectsFaceContactInLandscape());
    application->orientation().setExpectsFaceContact(false);
    EXPECT_FALSE(application->orientation().expectsFaceContactInLandscape());
}

namespace {

// A plug-in host that never needs to dismiss its plug-in.
class RestoringHost final : public KSUIPluginHost {
public:
    void dismissUIPluginAnimated(const std::shared_ptr<KSUIPluginController>&, bool) override {}
};

} // namespace

// On a phone whose home screen never turns, a plug-in going away puts the
// status bar and the shell back upright.
TEST(KSUIPluginHostOrientationTests, AHiddenPluginPutsThePhoneBackUpright) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto application = shell.application();
    // The restore is only expected where the home screen stays upright, so the test stops here if
    // the rotation style is anything but 0.
    ASSERT_EQ(KSHomeScreenRotationStyle(), 0);
    const std::string folder = FileManager::join(TestEnvironment::home(), "PlugIns");
    const auto plugins = SWPluginManager::mainManager();
    plugins->setShellPluginFolder(folder);
    plugins->setPluginFolders({folder});
    const Value info{{"BundleIdentifier", "com.example.restoring"}, {"PrincipalClass", "KSUIPluginController"}};
    // The plug-in is just a folder with an Info.plist naming its principal class. It has to be on
    // disk before the load below, which finds it by folder name. An empty result from the write
    // means success.
    ASSERT_EQ(PropertyList::writeFile(info, FileManager::join(FileManager::join(folder, "R.uibundle"), "Info.plist"),
                                      PropertyList::Format::XML),
              std::nullopt);
    const auto host = std::make_shared<RestoringHost>();
    const auto plugin =
        KSShellServices::current().assistant().uiPluginManager()->loadUIPluginNamedWithHost("R.uibundle", host);
    ASSERT_TRUE(plugin);

    plugin->setVisible(true);
    // The bar and the shell's active orientation are turned by separate calls. Both are put on
    // their side first, so the two portrait checks further down can't pass just because nothing
    // ever turned.
    application->orientation().setStatusBarOrientationLogMessage(TKInterfaceOrientation::LandscapeLeft,
                                                                 "plug-in turned");
    application->orientation().noteInterfaceOrientationChangedForceLogMessage(
        TKInterfaceOrientation::LandscapeLeft, true, "plug-in turned");
    // Hiding the plug-in is what sets off the restore; the test itself makes no call to turn
    // anything back.
    plugin->setVisible(false);
    EXPECT_EQ(application->orientation().statusBarOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_TRUE(logged("Updated status bar orientation to 1 (message: 'KSUIPluginHost restore orientation')"));
    // The shell's own turn logs a longer message than the bar's, and its ending names the case
    // taken: not locked and no application in front.
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("(message: 'KSUIPluginHost restore orientation (not locked, no app)')")
                     .empty());
}

// A bar of another height lays the home screen's rows out again, along with
// the bar's own animation while the home screen shows, at once while an
// application is in front; a style of the same height changes nothing.
TEST_F(KestrineStatusBarOrientationTests, AStatusBarOfAnotherHeightLaysTheHomeScreensRowsOutAgain) {
    auto& statusBar = TKStatusBar::applicationStatusBar();
    // Counts the layout records with a given duration. The duration is matched as text with six
    // decimals, so "0.300000 s" picks out animated updates and "0.000000 s" immediate ones. Taking
    // the count before and after a change leaves out layouts from earlier on.
    const auto rowUpdates = [](std::string_view duration) {
        return TestEnvironment::logs()
            .recordsContaining(std::string("Updating the number of rows over ") + std::string(duration))
            .size();
    };
    int posts = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        TKStatusBar::kHeightDidChangeNotification, nullptr, nullptr, [&posts](const Notification&) { ++posts; });

    const std::size_t animated = rowUpdates("0.300000 s");
    statusBar.setStyle(200, 1);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(rowUpdates("0.300000 s"), animated + 1);
    // Style 201 has the same height as style 200, so the style changes but neither a post nor a
    // new layout should follow.
    statusBar.setStyle(201, 1);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 1) << "the same height";

    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_TRUE(application);
    ASSERT_TRUE(KSTestLaunch(application));
    RunLoop::advance(5);
    // Counted only after the launch has settled, so that layouts caused by the launch itself
    // aren't put down to the style change.
    const std::size_t immediate = rowUpdates("0.000000 s");
    // Going from style 201 back to 0 changes the height again, which brings the second post. With
    // the application in front, the layout has to carry a zero duration.
    statusBar.setStyle(0, 1);
    RunLoop::runUntilIdle();
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(rowUpdates("0.000000 s"), immediate + 1);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KestrineStatusBarOrientationTests, TheToolkitHearsEachTurnBeforeAndAfterAndTheKeyboardTurnsWithIt) {
    const auto toolkit = TKApplicationOrientationNotes::sharedInstance();
    // Records whether the toolkit believes a turn is under way at the moment each shell callback
    // arrives. This pins down the order: shell observers hear of the coming turn, the toolkit
    // begins, shell observers hear it is done, the toolkit ends.
    struct Observer final : KSUIActiveOrientationObserver {
        void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation) override {
            changingDuringWill = TKApplicationOrientationNotes::sharedInstance()->isChangingOrientation();
        }
        void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
            TKInterfaceOrientation, double, TKInterfaceOrientation) override {
            changingDuringDid = TKApplicationOrientationNotes::sharedInstance()->isChangingOrientation();
        }
        // Both flags start out opposite to what is expected, so a callback that never arrives
        // fails the test.
        bool changingDuringWill = true;
        bool changingDuringDid = false;
    };
    const auto observer = std::make_shared<Observer>();
    application->orientation().addActiveOrientationObserver(observer);
    application->orientation().noteInterfaceOrientationChangedDurationLogMessage(
        TKInterfaceOrientation::LandscapeLeft, 0.3, "test turn");
    EXPECT_FALSE(observer->changingDuringWill) << "the shell's observers hear first";
    EXPECT_TRUE(observer->changingDuringDid) << "the toolkit hears the end after them";
    EXPECT_FALSE(toolkit->isChangingOrientation());
    // The pending orientation isn't cleared when the turn ends; it stays equal to the active one.
    EXPECT_EQ(toolkit->pendingOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(toolkit->activeInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(toolkit->lastFromOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_DOUBLE_EQ(toolkit->lastRotationDuration(), 0.3);
    EXPECT_EQ(TKSoftwareKeyboard::sharedInstance()->interfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    application->orientation().removeActiveOrientationObserver(observer.get());
}

TEST_F(KestrineStatusBarOrientationTests, TheHomeScreenTurnsItsOwnContentAndHidesTheKeyboardAtOnce) {
    const auto controller = KSShellServices::current().homeScreen().uiController();
    TKRotationContentSettings settings;
    // Set away from what an animated turn would use, so that the check below shows the controller
    // left this field alone and filled in only the transition style.
    settings.animatesRotation = false;
    controller->getRotationContentSettingsForWindow(settings, *controller->window());
    EXPECT_EQ(settings.contentTransitionStyle, 0);
    EXPECT_FALSE(settings.animatesRotation) << "the rest stays as it was";

    const auto field = std::make_shared<TKTextField>();
    // The field joins the window before it asks to become first responder, and that is what brings
    // the keyboard up. Without a visible keyboard, the hide below would prove nothing.
    controller->window()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    const auto keyboard = TKSoftwareKeyboard::sharedInstance();
    ASSERT_TRUE(keyboard->isOnScreen());
    KSUIControllerTestApi::hideKeyboard(*controller);
    EXPECT_FALSE(keyboard->isOnScreen());
    // Being off screen isn't enough: the keyboard also has to have gone without an animation.
    EXPECT_FALSE(keyboard->lastOrderOutAnimated());
    field->removeFromSuperview();
}
