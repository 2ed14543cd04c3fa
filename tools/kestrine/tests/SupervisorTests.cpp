/*
 * Checks the loop that launches the shell, reads how it ended and then launches it again, reboots
 * or stops with an exit status. Apart from the first and last tests, a lambda takes the place of
 * the launch and returns a prepared wait status, so the loop runs inside the test process. Those
 * lambdas also record what each launch finds, since the run folder and the dark state carry over
 * from one launch to the next. The last test uses a real child process.
 */
#include "RunFolder.h"
#include "Supervisor.h"

#include "welkin/WKSystemApp.h"
#include "welkin/WKSystemServiceExit.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Packs an exit status into the form wait() reports, so 3 becomes 0x300. The supervisor expects
// that form, and a bare exit code returned from a launch would be read as something else.
int exitedWith(int status) {
    return W_EXITCODE(status, 0);
}

int exitedWith(WKSystemServiceExitCode code) {
    return exitedWith(static_cast<int>(code));
}

std::string home() {
    return FileManager::join(TestEnvironment::home(), "home");
}

} // namespace

TEST(SupervisorTests, HowTheShellEndedDecidesWhatFollows) {
    // The shell's own exit codes choose between starting again and stopping, and each of them
    // leaves exit status 0. Other exit statuses are passed on unchanged, and a signal becomes 128
    // plus its number, so SIGSEGV gives 139. A crash does not start the shell again, and a reboot
    // counts as a restart too.
    const struct {
        int waitStatus;
        bool restarts;
        bool reboots;
        int exitStatus;
        std::string reason;
    } cases[] = {
        {exitedWith(WKSystemServiceExitCode::Relaunch), true, false, 0, "relaunch"},
        {exitedWith(WKSystemServiceExitCode::Reboot), true, true, 0, "reboot"},
        {exitedWith(WKSystemServiceExitCode::DarkReboot), true, true, 0, "dark reboot"},
        {exitedWith(WKSystemServiceExitCode::Exit), false, false, 0, "exit"},
        {exitedWith(WKSystemServiceExitCode::PowerOff), false, false, 0, "power off"},
        {exitedWith(0), false, false, 0, "exit status 0"},
        {exitedWith(1), false, false, 1, "exit status 1"},
        {exitedWith(2), false, false, 2, "exit status 2"},
        {W_EXITCODE(0, SIGSEGV), false, false, 128 + SIGSEGV, "signal 11"},
        {W_EXITCODE(0, SIGTERM), false, false, 128 + SIGTERM, "signal 15"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reason);
        const Supervisor::Decision decision = Supervisor::decisionForWaitStatus(test.waitStatus);
        EXPECT_EQ(decision.restartsShell, test.restarts);
        EXPECT_EQ(decision.rebootsDevice, test.reboots);
        EXPECT_EQ(decision.exitStatus, test.exitStatus);
        EXPECT_EQ(decision.reason, test.reason);
    }
}

TEST(SupervisorTests, ARelaunchKeepsTheRunFolderAndARebootEmptiesIt) {
    const RunFolder runFolder(home());
    const std::string marker = FileManager::join(runFolder.path(), "kept-by-the-event-server");
    std::vector<bool> markerSeen;
    // Each launch uses up the next entry, so the list has to end with a status that stops the
    // loop, as PowerOff does.
    const std::vector<int> ends = {exitedWith(WKSystemServiceExitCode::Relaunch),
                                   exitedWith(WKSystemServiceExitCode::Reboot),
                                   exitedWith(WKSystemServiceExitCode::PowerOff)};
    Supervisor supervisor(runFolder, true, [&] {
        // The marker is looked for before it is written, so each entry tells what the supervisor
        // left in place since the launch before.
        markerSeen.push_back(FileManager::fileExists(marker));
        EXPECT_EQ(FileManager::writeAtomically(marker, std::string("state")), std::nullopt);
        return ends[markerSeen.size() - 1];
    });
    EXPECT_EQ(supervisor.run(), 0);
    // The first launch finds an empty folder, the second still has the marker after the relaunch,
    // and the third has lost it to the reboot.
    EXPECT_EQ(markerSeen, (std::vector<bool>{false, true, false}));
}

TEST(SupervisorTests, ADarkRebootKeepsTheScreenOffUntilTheNextReboot) {
    const std::vector<int> ends = {exitedWith(WKSystemServiceExitCode::DarkReboot),
                                   exitedWith(WKSystemServiceExitCode::Relaunch),
                                   exitedWith(WKSystemServiceExitCode::Reboot),
                                   exitedWith(WKSystemServiceExitCode::PowerOff)};
    std::vector<bool> dark;
    Supervisor supervisor(RunFolder(home()), true, [&] {
        // A new application object is made for each launch, so the dark state has to reach it from
        // outside the object.
        dark.push_back(WKSystemApp().wasBootedDark());
        return ends[dark.size() - 1];
    });
    EXPECT_EQ(supervisor.run(), 0);
    // The first launch is an ordinary one. The dark reboot makes the second dark, the relaunch
    // keeps the third dark, and the plain reboot clears the state for the fourth.
    EXPECT_EQ(dark, (std::vector<bool>{false, true, true, false}));
}

TEST(SupervisorTests, ABootStartsFromAnEmptyRunFolder) {
    const RunFolder runFolder(home());
    ASSERT_EQ(runFolder.prepare(), std::nullopt);
    // Stands for what an earlier run left behind; it is nested, so removing only plain files would
    // not be enough.
    ASSERT_EQ(
        FileManager::writeAtomically(FileManager::join(runFolder.path(), "left/over"), std::string("x")),
        std::nullopt);
    int launches = 0;
    Supervisor supervisor(runFolder, true, [&] {
        ++launches;
        // Checked from inside the launch because the folder has to be empty by the time the shell
        // starts, not just after the run.
        EXPECT_TRUE(FileManager::contentsOfDirectory(runFolder.path()).empty());
        return exitedWith(3);
    });
    EXPECT_EQ(supervisor.run(), 3);
    EXPECT_EQ(launches, 1);
}

TEST(SupervisorTests, AScriptRunFailsWhenTheShellEndsItselfBeforeTheScriptEnds) {
    // With false as the supervisor's second argument, which marks a script run, none of these
    // endings starts the shell again. Relaunch and Reboot stop after one launch, and Exit and
    // PowerOff, which otherwise give 0, give 1 as well.
    for (const auto& [code, reason] : {std::pair{WKSystemServiceExitCode::Relaunch, "relaunch"},
                                       std::pair{WKSystemServiceExitCode::PowerOff, "power off"},
                                       std::pair{WKSystemServiceExitCode::Exit, "exit"},
                                       std::pair{WKSystemServiceExitCode::Reboot, "reboot"}}) {
        SCOPED_TRACE(reason);
        int launches = 0;
        Supervisor supervisor(RunFolder(home()), false, [&, code = code] {
            ++launches;
            return exitedWith(code);
        });
        EXPECT_EQ(supervisor.run(), 1);
        EXPECT_EQ(launches, 1);
        EXPECT_FALSE(TestEnvironment::logs()
                         .recordsContaining(std::string("The shell ended (") + reason +
                                            ") while the script ran")
                         .empty());
    }
    // The script's own end is not the shell ending itself.
    Supervisor finished(RunFolder(home()), false, [] { return exitedWith(2); });
    // An ordinary exit status passes through unchanged, so the script's own result reaches the
    // caller.
    EXPECT_EQ(finished.run(), 2);
}

TEST(SupervisorTests, ASecondKestrineOnTheSameHomeIsRefused) {
    const RunFolder runFolder(home());
    // Binding the socket creates a file in the run folder, so the folder has to exist first.
    ASSERT_EQ(runFolder.prepare(), std::nullopt);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, runFolder.controlSocketPath().c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The socket has to be listening, not just bound, for a connection to it to succeed as it
    // would with a running kestrine.
    ASSERT_EQ(::listen(listener, 1), 0);

    int launches = 0;
    Supervisor supervisor(runFolder, true, [&] { return ++launches, exitedWith(0); });
    EXPECT_EQ(supervisor.run(), 1);
    EXPECT_EQ(launches, 0);
    // The other kestrine's socket file has to survive the refusal, so the check must come before
    // the run folder is emptied.
    EXPECT_TRUE(FileManager::fileExists(runFolder.controlSocketPath()));
    ::close(listener);
}

TEST(SupervisorTests, TheShellRunsInAChildProcess) {
    // The function's return value becomes the child's exit status, and the caller gets the raw
    // wait status, the same form that the lambdas above imitate.
    const int exited = Supervisor::runInChildProcess([] { return 7; });
    ASSERT_TRUE(WIFEXITED(exited));
    EXPECT_EQ(WEXITSTATUS(exited), 7);

    // SIGKILL cannot be caught or ignored, so the child is sure to end by the signal and never
    // reaches its return. It is raised in the child, so the test process lives on.
    const int killed = Supervisor::runInChildProcess([] {
        ::raise(SIGKILL);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(killed));
    EXPECT_EQ(WTERMSIG(killed), SIGKILL);
}
