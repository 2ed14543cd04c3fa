/*
 * Drives the command-tab switcher in a booted test shell, on a tablet for the shared fixture and
 * on a phone for the last test. A first key command builds a bar of recent applications with the
 * home screen last, and further keys move the selection. Letting go of Command or pressing Return
 * opens the selection, while Escape only dismisses the bar. The tests enter at three levels, the
 * controller, the bar's key handling and the shell's own key handling, and compare the selection
 * with the recents they filled in themselves. Launches and fades need turns of the run loop before
 * they can be seen.
 */
#include "assistant/KSCommandTabController.h"
#include "base/KSShellServices.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSWindow.h"
#include "core/Kestrine.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewLabel.h"
#include "lock/KSLockScreenManager.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutRole.h"
#include "switcher/KSAppSwitcherModel.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/Value.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHIDEvent.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKRemoteKeyboardService.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Same input, modifiers and action as the controller's own first two commands, so a test can hand
// them straight to activateWithKeyCommand. The title is left out.
const TKKeyCommand kCommandTab{"\t", TKKeyModifierCommand, "_handleCommandTab:", std::nullopt};
const TKKeyCommand kShiftCommandTab{"\t", TKKeyModifierShift | TKKeyModifierCommand, "_handleShiftCommandTab:",
                                    std::nullopt};

// The applications of the tablet, in the order they go into the recents.
const std::vector<std::string> kApplications = {"com.orvane.maps",   "com.orvane.clock",   "com.orvane.weather",
                                                "com.orvane.photos", "com.orvane.camera",  "com.orvane.messages",
                                                "com.orvane.calendar", "com.orvane.Music", "com.orvane.Roamer"};

// Makes a key event as a hardware keyboard sends it; tests for other sources overwrite the source
// afterwards. Letting go of Command is written as down = false with an empty input and no
// modifiers left.
TKKeyEvent keyboardKey(bool down, std::string input, TKKeyModifierFlags modifiers) {
    TKKeyEvent event;
    event.down = down;
    // The copy has to come before the move below. The other way round, the unmodified input would
    // be taken from a string already moved from.
    event.unmodifiedInput = input;
    event.input = std::move(input);
    event.modifierFlags = modifiers;
    event.source = kRWSHIDEventSourceKeyboard;
    return event;
}

// The set-up tablet, unlocked on its home screen.
class KSCommandTabControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        controller = KSShellServices::current().assistant().commandTabController();
        recents = KSShellServices::current().switcher().appSwitcherModel();
        // Clears what the boot left in the recents, so that the count and order of icons come from
        // addRecents alone.
        for (const auto& item : recents->commandTabDisplayItems()) {
            recents->remove(item);
        }
    }

    // The bar's window goes before the shell does.
    void TearDown() override {
        // Safe to call for tests that already dismissed the bar or never showed it; the run loop
        // is then emptied while the shell still exists.
        controller->dismiss();
        RunLoop::runUntilIdle();
    }

    // The first `count` applications in the recents, the last of them the most recent.
    void addRecents(std::size_t count) {
        // Each item goes to the front, so the order is reversed: addRecents(3) gives icons for
        // kApplications[2], [1], [0] and then the home screen. The expected selections below rest
        // on this. The count may not exceed the size of kApplications.
        for (std::size_t index = 0; index < count; ++index) {
            recents->addToFrontRole(app(kApplications[index]), KSLayoutRole::Primary);
        }
    }

    // Makes an item from the identifier alone; the application need not be installed.
    static KSAppSwitcherModel::Item app(const std::string& identifier) {
        return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, identifier);
    }

    // Null while no bar is shown, as after dismiss.
    std::shared_ptr<KSCommandTabViewController> bar() const { return controller->commandTabViewController(); }

    // Needs a visible bar, since the pointer is used unchecked.
    std::string selected() const { return bar()->selectedApplicationDisplayItem()->displayIdentifier(); }

    static std::string homeScreen() { return KSDisplayItem::homeScreenDisplayItem()->displayIdentifier(); }

    // Declared first and so destroyed last, after the controller and the recents below have been
    // let go.
    KSTestShell shell;
    std::shared_ptr<KSCommandTabController> controller;
    std::shared_ptr<KSAppSwitcherModel> recents;
};

// The order counts, as the commands are read by index: forward, backward, and a third that takes
// all four modifiers and has no title to show.
TEST_F(KSCommandTabControllerTests, TheTabletHasThreeKeyCommandsAllOnTab) {
    const auto commands = KSCommandTabController::keyCommands();
    ASSERT_TRUE(commands.has_value());
    ASSERT_EQ(commands->size(), 3U);
    EXPECT_EQ((*commands)[0].modifierFlags, TKKeyModifierCommand);
    EXPECT_EQ((*commands)[0].action, "_handleCommandTab:");
    EXPECT_EQ((*commands)[0].discoverabilityTitle, std::optional<std::string>("Switch Apps"));
    EXPECT_EQ((*commands)[1].modifierFlags, TKKeyModifierShift | TKKeyModifierCommand);
    EXPECT_EQ((*commands)[2].modifierFlags,
              TKKeyModifierShift | TKKeyModifierControl | TKKeyModifierOption | TKKeyModifierCommand);
    for (const auto& command : *commands) {
        EXPECT_EQ(command.input, "\t");
    }
    EXPECT_EQ((*commands)[1].action, "_handleShiftCommandTab:");
    EXPECT_FALSE((*commands)[2].discoverabilityTitle.has_value());
}

// The home screen alone is no reason for a bar: with empty recents not even the window is made.
TEST_F(KSCommandTabControllerTests, WithoutRecentApplicationsCommandTabShowsNothing) {
    controller->activateWithKeyCommand(kCommandTab);
    EXPECT_EQ(controller->window(), nullptr);
    EXPECT_FALSE(controller->isVisible());
}

// The capacity counts the home screen. Three recents give 3 + 1 = 4 icons; nine are cut to the
// five most recent plus the home screen, which makes 6.
TEST_F(KSCommandTabControllerTests, TheBarHoldsTheRecentsUpToItsCapacityAndTheHomeScreenLast) {
    struct Case {
        std::size_t recents;
        std::size_t icons;
    };
    // A tablet of 1024 points in portrait holds six icons.
    for (const Case testCase : {Case{3, 4}, Case{kApplications.size(), 6}}) {
        SCOPED_TRACE(testCase.recents);
        addRecents(testCase.recents);
        controller->activateWithKeyCommand(kCommandTab);
        ASSERT_NE(bar(), nullptr);
        EXPECT_EQ(KSCommandTabViewController::iconCapacity(), 6U);
        EXPECT_EQ(KSCommandTabViewController::sideMargin(), 9);
        const auto& items = bar()->iconViewItems();
        ASSERT_EQ(items.size(), testCase.icons);
        EXPECT_TRUE(items.back()->isHomeScreenDisplayItem());
        EXPECT_EQ(items.front()->displayIdentifier(), kApplications[testCase.recents - 1]) << "most recent first";
        // The panel's width follows the icons.
        const auto& icons = bar()->iconViews();
        // There is one more gap than there are icons: with 4 icons the panel is 4 icon widths and
        // 5 spacings wide.
        EXPECT_DOUBLE_EQ(bar()->blurredBackgroundView()->frame().size.width,
                         KSCommandTabViewController::kIconSpacing +
                             static_cast<double>(icons.size()) *
                                 (icons.front()->frame().size.width + KSCommandTabViewController::kIconSpacing));
        // The bar must be gone before the next case, or its key command would just move the
        // selection of this one. Emptying the recents keeps the counts of the two cases apart.
        controller->dismiss();
        for (const auto& item : recents->commandTabDisplayItems()) {
            recents->remove(item);
        }
    }
}

TEST_F(KSCommandTabControllerTests, InLandscapeTheBarHoldsEightIcons) {
    // The orientation is changed before the bar is built, because the capacity and the margin
    // follow from it. Of the nine recents seven fit, with the home screen as the eighth icon.
    KSApp()->orientation().pushTransientActiveInterfaceOrientationForReason(
        TKInterfaceOrientation::LandscapeLeft, "test");
    ASSERT_EQ(KSApp()->orientation().activeInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    addRecents(kApplications.size());
    controller->activateWithKeyCommand(kCommandTab);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(KSCommandTabViewController::iconCapacity(), 8U);
    EXPECT_EQ(KSCommandTabViewController::sideMargin(), 19);
    EXPECT_EQ(bar()->iconViewItems().size(), 8U);
}

// With no application in front, the first Tab starts at index 0 and a first Shift-Tab at the last
// icon. The icons are [2], [1], [0] and the home screen.
TEST_F(KSCommandTabControllerTests, FirstCommandTabOverTheHomeScreenSelectsTheFirstIconAndShiftTheLast) {
    addRecents(3);
    controller->activateWithKeyCommand(kCommandTab);
    EXPECT_EQ(selected(), kApplications[2]);
    controller->activateWithKeyCommand(kCommandTab);
    EXPECT_EQ(selected(), kApplications[1]) << "a further Tab moves on";
    // Only the selected icon shows its label.
    const auto& icons = bar()->iconViews();
    // Goes through all icons, the home screen's included; just the one at the selected index may
    // have a visible label.
    for (std::size_t index = 0; index < icons.size(); ++index) {
        ASSERT_NE(icons[index]->label().labelView(), nullptr);
        EXPECT_EQ(icons[index]->label().labelView()->isHidden(), index != bar()->selectedIndex()) << index;
    }
    // Ends this round so that the next key command counts as a first one again and picks its own
    // starting icon.
    controller->dismiss();

    controller->activateWithKeyCommand(kShiftCommandTab);
    EXPECT_EQ(selected(), homeScreen());
    controller->activateWithKeyCommand(kCommandTab);
    EXPECT_EQ(selected(), kApplications[2]) << "next wraps from the last icon to the first";
}

// The application in front is also the most recent, at index 0. Starting there would reopen what
// is already shown, so the selection starts at index 1, which is kApplications[1].
TEST_F(KSCommandTabControllerTests, FirstCommandTabOverAnApplicationGoesToTheOneBeforeIt) {
    addRecents(3);
    const auto front =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kApplications[2]);
    ASSERT_TRUE(KSTestLaunch(front));
    // Lets the launch finish; the starting icon depends on which application is in front when the
    // bar is made.
    RunLoop::advance(3);
    ASSERT_NE(KSWorkspaceFrontmostApplication(), nullptr);
    controller->activateWithKeyCommand(kCommandTab);
    EXPECT_EQ(selected(), kApplications[1]) << "the application in front is the first icon, and passed over";
}

// An item for an application that is not installed makes the recents non-empty, so the bar does
// come up, unlike with empty recents. It gets no icon, which leaves the home screen alone at index
// 0.
TEST_F(KSCommandTabControllerTests, ASingleHomeScreenIconNeverMoves) {
    recents->addToFrontRole(app("com.example.not-installed"), KSLayoutRole::Primary);
    controller->activateWithKeyCommand(kCommandTab);
    ASSERT_NE(bar(), nullptr);
    ASSERT_EQ(bar()->iconViews().size(), 1U) << "an item without an icon gets no icon view";
    // Both directions wrap around, and with one icon the wrap ends on the same index.
    controller->previous();
    EXPECT_EQ(bar()->selectedIndex(), 0U);
    controller->next();
    EXPECT_EQ(bar()->selectedIndex(), 0U);
    EXPECT_EQ(selected(), homeScreen());
}

// The window, the focus and the assertions are there at once; only the bar's alpha waits for the
// timer. A quick Tab and release can thus work before the bar is seen.
TEST_F(KSCommandTabControllerTests, TheBarFadesInAfterItsDelayAndHoldsTheWindowsAssertions) {
    addRecents(2);
    const auto orientationLock = KSShellServices::current().backlight().orientationLockManager();
    controller->activateWithKeyCommand(kCommandTab);
    ASSERT_TRUE(controller->isVisible());
    EXPECT_EQ(controller->window()->_debugName(), "Command Tab Window");
    EXPECT_TRUE(controller->window()->isKeyWindow());
    EXPECT_TRUE(bar()->isFirstResponder());
    EXPECT_TRUE(controller->resignActiveAssertion()->isAcquired());
    EXPECT_TRUE(orientationLock->lockOverrideReasons().count("CommandTab") == 1);
    EXPECT_EQ(bar()->view()->alpha(), 0) << "transparent until the timer";
    // The delay only starts the fade, so the length of the animation is added before full alpha is
    // expected.
    RunLoop::advance(KSCommandTabController::kShowBarDelay + KSCommandTabController::kShowBarAnimationDuration);
    EXPECT_EQ(bar()->view()->alpha(), 1);
    EXPECT_FALSE(controller->timer()->isScheduled());

    // Must undo all that the activation took: window, bar, the assertion that makes applications
    // inactive and the orientation lock reason.
    controller->dismiss();
    EXPECT_FALSE(controller->isVisible());
    EXPECT_EQ(controller->window(), nullptr);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_FALSE(controller->resignActiveAssertion()->isAcquired());
    EXPECT_FALSE(orientationLock->lockOverrideReasons().count("CommandTab") == 1);
}

// Recents are present, so the lock is what keeps the bar away here, not an empty list.
TEST_F(KSCommandTabControllerTests, WhileLockedCommandTabIsRefusedAndLogged) {
    addRecents(2);
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::runUntilIdle();
    // Cleared after the locking has settled, so the message found below comes from this key
    // command.
    TestEnvironment::logs().clear();
    controller->activateWithKeyCommand(kCommandTab);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Can't use command-tab while locked."));
}

// The bar takes the key, hence the true, and goes away with the selection unused.
TEST_F(KSCommandTabControllerTests, EscapeDismissesWithoutLaunching) {
    addRecents(2);
    controller->activateWithKeyCommand(kCommandTab);
    EXPECT_TRUE(bar()->_handleKeyUIEvent(keyboardKey(true, std::string(TKKeyInputEscape), TKKeyModifierCommand)));
    EXPECT_FALSE(controller->isVisible());
    // Gives a launch time to show up, if one had been started; checking at once would prove
    // nothing.
    RunLoop::advance(2);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
}

// The source is checked on both ways in: the bar's own handling refuses Escape, and the
// controller's handling of an application's keys ignores the arrow. The bar stays up with its
// first icon, kApplications[1], selected.
TEST_F(KSCommandTabControllerTests, KeysFromElsewhereThanAHardwareKeyboardAreLeftAlone) {
    addRecents(2);
    controller->activateWithKeyCommand(kCommandTab);
    auto escape = keyboardKey(true, std::string(TKKeyInputEscape), 0);
    escape.source = kRWSHIDEventSourceBuiltIn;
    EXPECT_FALSE(bar()->_handleKeyUIEvent(escape));
    auto right = keyboardKey(true, std::string(TKKeyInputRightArrow), TKKeyModifierCommand);
    right.source = kRWSHIDEventSourceGameController;
    controller->handleApplicationKeyEvent(right);
    EXPECT_TRUE(controller->isVisible());
    EXPECT_EQ(selected(), kApplications[1]);
}

// Starts on kApplications[2]. Right goes to [1], the grave key goes back to [2], and left from the
// first icon wraps around to the home screen.
TEST_F(KSCommandTabControllerTests, ArrowsAndGraveMoveTheSelection) {
    addRecents(3);
    controller->activateWithKeyCommand(kCommandTab);
    controller->handleApplicationKeyEvent(keyboardKey(true, std::string(TKKeyInputRightArrow), TKKeyModifierCommand));
    EXPECT_EQ(selected(), kApplications[1]);
    controller->handleApplicationKeyEvent(keyboardKey(true, "`", TKKeyModifierCommand));
    EXPECT_EQ(selected(), kApplications[2]);
    controller->handleApplicationKeyEvent(keyboardKey(true, std::string(TKKeyInputLeftArrow), TKKeyModifierCommand));
    EXPECT_EQ(selected(), homeScreen());
}

// The second Tab moves from kApplications[2] to [1], so the test can tell the selection from the
// most recent application.
TEST_F(KSCommandTabControllerTests, ReleasingCommandOpensTheSelectionAndItsTransitionTakesTheBarDown) {
    addRecents(3);
    controller->activateWithKeyCommand(kCommandTab);
    controller->activateWithKeyCommand(kCommandTab);
    ASSERT_EQ(selected(), kApplications[1]);
    const auto remoteKeyboards = TKRemoteKeyboardService::sharedInstance();
    // A key-up without Command among the modifiers is what opens the selection.
    bar()->_handleKeyUIEvent(keyboardKey(false, "", 0));
    EXPECT_EQ(remoteKeyboards->lastSelectedApplication(), "") << "only once the transition has finished";
    // The transition needs this time. The new front application, the missing bar and the name
    // given to the keyboard service all come with its end.
    RunLoop::advance(3);
    const auto front = KSWorkspaceFrontmostApplication();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->bundleIdentifier(), kApplications[1]);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_EQ(remoteKeyboards->lastSelectedApplication(), kApplications[1]);
}

// With two recents the first icon is kApplications[1], and Return opens it while Command is still
// down.
TEST_F(KSCommandTabControllerTests, CommandReturnOpensAndChoosingTheHomeScreenGoesHome) {
    addRecents(2);
    controller->activateWithKeyCommand(kCommandTab);
    controller->handleApplicationKeyEvent(keyboardKey(true, "\r", TKKeyModifierCommand));
    RunLoop::advance(3);
    ASSERT_NE(KSWorkspaceFrontmostApplication(), nullptr);
    EXPECT_EQ(KSWorkspaceFrontmostApplication()->bundleIdentifier(), kApplications[1]);

    controller->activateWithKeyCommand(kShiftCommandTab);
    ASSERT_EQ(selected(), homeScreen());
    // The home screen is no application to launch. The bar goes before the run loop turns, and the
    // application in front leaves during the transition that follows.
    controller->launchCurrentSelectedApplication();
    EXPECT_FALSE(controller->isVisible()) << "the home screen dismisses at once";
    RunLoop::advance(3);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
}

// Sends the events through the shell instead of the controller. From kApplications[2], Tab moves
// to [1], Shift-Tab back to [2] and Tab to [1] again, which is what the release opens.
TEST_F(KSCommandTabControllerTests, TheShellsKeysRunTheSwitcherFromTheFirstTabToTheRelease) {
    addRecents(3);
    const auto application = KSApp();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->keyCommands().size(), 6U) << "three shortcuts of the shell's own, then the switcher's";
    // No bar exists yet, so this Tab is matched by the shell's key commands; the later ones go to
    // the bar.
    EXPECT_TRUE(application->handleKeyUIEvent(keyboardKey(true, "\t", TKKeyModifierCommand)));
    ASSERT_TRUE(controller->isVisible());
    EXPECT_TRUE(application->handleKeyUIEvent(keyboardKey(true, "\t", TKKeyModifierCommand)))
        << "the bar, first responder, takes the second Tab";
    EXPECT_TRUE(application->handleKeyUIEvent(keyboardKey(true, "\t", TKKeyModifierShift | TKKeyModifierCommand)));
    EXPECT_TRUE(application->handleKeyUIEvent(keyboardKey(true, "\t", TKKeyModifierCommand)));
    EXPECT_EQ(selected(), kApplications[1]);
    // The release opens the selection but is reported as not handled, so that others can still see
    // that Command has gone up.
    EXPECT_FALSE(application->handleKeyUIEvent(keyboardKey(false, "", 0))) << "the release goes on";
    RunLoop::advance(3);
    ASSERT_NE(KSWorkspaceFrontmostApplication(), nullptr);
    EXPECT_EQ(KSWorkspaceFrontmostApplication()->bundleIdentifier(), kApplications[1]);
}

// Boots its own shell without the fixture, whose SetUp would boot a tablet.
TEST(KSCommandTabControllerPhoneTests, OnAPhoneThereIsNoCommandTab) {
    KSTestShell phone;
    ASSERT_TRUE(phone.boot(KSTestShell::Options().onDevice("phone")));
    EXPECT_FALSE(KSCommandTabController::keyCommands().has_value());
    for (const auto& command : KSApp()->keyCommands()) {
        EXPECT_NE(command.input, "\t") << "the shell's own shortcuts only";
    }
    // With no Tab command registered, the key is left unhandled and goes on as ordinary input.
    EXPECT_FALSE(KSApp()->handleKeyUIEvent(keyboardKey(true, "\t", TKKeyModifierCommand)));
}

} // namespace
