/*
 * Checks the test harness's own shell: what a booted one looks like, what its command words answer
 * and what it leaves behind. The first two tests use a fixture that supplies `shell` and
 * `application`, while the others make their own KSTestShell, or a KSShell directly, to choose the
 * options or to watch the end of it. Booting has to come before running a command, and misuse such
 * as a second boot must surface as a test failure, which those tests catch and match by its text.
 */
#include "base/KSShellServices.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"

#include "backlight/KSBacklightController.h"
#include "core/KSRestartManager.h"
#include "core/KSShell.h"
#include "core/Kestrine.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWPlatform.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

bool anyLineContains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class KSTestShellTests : public KSShellTest {};

} // namespace

TEST_F(KSTestShellTests, BootsASetUpShellPastItsStartUpUnlockedWithTheScreenOn) {
    // Fatal, since the next check dereferences `application`.
    ASSERT_TRUE(application);
    EXPECT_EQ(application->restartManager()->startupTransition(), nullptr);
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_TRUE(KSShellServices::current().backlight().backlightController()->screenIsOn());
    EXPECT_TRUE(anyLineContains(shell.dump("processes"), "Kestrine")) << "the shell's own process";
}

TEST_F(KSTestShellTests, TheCommandWordsAreTheProgramsOwn) {
    EXPECT_EQ(shell.run("press power").status(), ControlReply::Status::UsageError);
    EXPECT_EQ(shell.run("detach car").wireText(), "error no car display is attached\n");
    EXPECT_EQ(shell.perform("proximity near").text(), "proximity near");
    // rfind from position 0 is a starts-with test: it pins the wording and leaves the clock's
    // value open.
    EXPECT_EQ(shell.perform("advance 1.5").text().rfind("clock at ", 0), 0u);
}

TEST(KSTestShellBootTests, BootsOnAnEmbeddedProfile) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
    EXPECT_EQ(SWPlatform::sharedInstance()->deviceClass(), 2);
}

// Tries a bare name and a folder path, and both must end in the same message.
TEST(KSTestShellBootTests, ADeviceThatCannotBeReadIsATestFailure) {
    for (const char* device : {"no-such-device", "/no/such/folder"}) {
        SCOPED_TRACE(device);
        // The macro wants exactly one non-fatal failure holding the text. The EXPECT_FALSE inside
        // must therefore pass: were boot to report the problem and still return true, there would
        // be two failures and this check would fail.
        EXPECT_NONFATAL_FAILURE(
            {
                KSTestShell shell;
                EXPECT_FALSE(shell.boot(KSTestShell::Options().onDevice(device)));
            },
            "cannot use the device");
    }
}

TEST(KSTestShellBootTests, ALineBeforeTheBootIsATestFailure) {
    // Two things are asked of the early command: a reply that is not ok, and a recorded failure
    // naming the cause.
    EXPECT_NONFATAL_FAILURE(
        {
            KSTestShell shell;
            EXPECT_FALSE(shell.run("advance 1").isOk());
        },
        "needs a booted shell");
}

TEST(KSTestShellBootTests, ADeviceWithAPasscodeStartsLockedAndTypingItOnTheKeypadUnlocks) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false).withPasscode("1357").withoutUnlocking()));
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_FALSE(KSUserAuthenticationController::sharedInstance()->isAuthenticated());
    // The screen is turned on and the run loop drained before the lock screen's view is looked up,
    // because the steps below need that view loaded.
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceBoot);
    RunLoop::runUntilIdle();
    const auto controller =
        std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController());
    // Covers both a controller of another class, where the cast gives null, and a view not yet
    // loaded. Either would make the next line dereference null.
    ASSERT_TRUE(controller && controller->lockScreenViewIfLoaded());
    // Not animated, so the move to the passcode page does not wait on an animation before the
    // digits are typed.
    controller->lockScreenViewIfLoaded()->scrollToPageAnimated(KSLockScreenView::kPasscodePage, false);

    shell.typePasscode("0000");
    RunLoop::advance(1);
    EXPECT_TRUE(manager->isUILocked()) << "a wrong passcode";
    // Still being locked would also hold if the digits had gone nowhere. The count of one shows
    // that the keypad took them and refused them.
    EXPECT_EQ(controller->lockScreenViewIfLoaded()->passcodeView()->failedAttemptCount(), 1u);

    shell.typePasscode("1357");
    RunLoop::advance(2);
    EXPECT_FALSE(manager->isUILocked());
}

TEST(KSTestShellBootTests, TheShellGoesWithItsServicesWhenTheTestShellDoes) {
    // Weak, so that the test itself does not keep the application object alive past the block.
    std::weak_ptr<Kestrine> application;
    {
        KSTestShell shell;
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
        application = shell.application();
        // Shows that the manager was there, so that its absence after the block means it was
        // dropped.
        ASSERT_TRUE(KSShellServices::current().lock().lockScreenManagerIfExists());
    }
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManagerIfExists());
    EXPECT_FALSE(KSShellServices::current().base().localDefaultsIfExists());
    // Fatal, as lock() on an expired pointer gives null and the next line dereferences it.
    ASSERT_FALSE(application.expired()) << "the application object stays until the harness forgets it";
    EXPECT_FALSE(application.lock()->restartManager()) << "its shell is gone";
}

TEST(KSTestShellBootTests, TheWorkspaceAloneHasNoApplicationObjectAndGoesWithItsShell) {
    struct Case {
        const char* name;
        KSTestShell::Options options;
        bool authenticated;
    };
    const Case cases[] = {
        {"unlocked", KSTestShell::Options().workspaceOnly().withPasscode("1357"), true},
        {"locked", KSTestShell::Options().workspaceOnly().withPasscode("1357").withoutUnlocking(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases boot within one test, so each begins from a fresh state and owes nothing to
        // the case before it.
        KSTestStartAfresh();
        {
            KSTestShell shell;
            // onDevice is applied to a temporary copy, which leaves the table's entry as it was.
            ASSERT_TRUE(shell.boot(KSTestShell::Options(c.options).onDevice(
                KSTestDevice::device({KSTestDevice::application("com.example.notes")}, false))));
            EXPECT_FALSE(shell.application());
            EXPECT_TRUE(KSShellServices::current().workspace().mainWorkspaceIfExists());
            EXPECT_TRUE(KSShellServices::current().scenes().sceneManagerCoordinatorIfExists());
            EXPECT_FALSE(KSShellServices::current().lock().lockScreenManagerIfExists()) << "no feature's controller";
            EXPECT_TRUE(KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                "com.example.notes"));
            EXPECT_EQ(KSUserAuthenticationController::sharedInstance()->isAuthenticated(), c.authenticated);
            // The shell is already booted here, so a second boot must return false and record one
            // failure.
            EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(shell.boot(KSTestShell::Options().workspaceOnly())),
                                    "booted once per test");
        }
        EXPECT_FALSE(KSShellServices::current().workspace().mainWorkspaceIfExists());
        EXPECT_FALSE(KSShellServices::current().scenes().sceneManagerCoordinatorIfExists());
    }
}

TEST(KSTestShellBootTests, AWholeShellWithoutItsApplicationObjectIsRefused) {
    EXPECT_THROW(KSShell(KSShell::Options{KSShell::Extent::Whole, nullptr}), InternalInconsistencyException);
    // The refusal has to come before the shell makes its services, so a caught exception leaves
    // nothing to clean up.
    EXPECT_FALSE(KSShellServices::current().base().localDefaultsIfExists()) << "nothing was made";
}
