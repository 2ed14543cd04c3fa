/*
 * Exercises kestrinectl as a separate program against a running kestrine, or against none. A test
 * that needs the shell starts it, waits until it is ready, and then judges the client by its exit
 * status, standard output and standard error. Across the tests, status 0 goes with a command
 * carried out, 1 with one that the shell refused or that found no shell, and 2 with a command line
 * turned down before sending. One test also speaks on the socket directly, because it has to leave
 * replies unread.
 */
#include "ProgramRun.h"
#include "RunningKestrine.h"

#include "harness/TestEnvironment.h"

#include "connections/LocalSocketPlace.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// lstat reports a link as itself and not as its target, which the check for a linked socket
// depends on. On failure the expectation is recorded and the zeroed mode matches no file type.
mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

} // namespace

TEST(ControlChannelTests, DrivesARunningKestrineOverTheSocket) {
    RunningKestrine kestrine({"--virtual-time", "--home", kestrineHome()});
    ASSERT_TRUE(kestrine.waitUntilReady());

    const std::string runFolder = kestrineHome() + "/Run";
    EXPECT_TRUE(S_ISDIR(modeOf(runFolder)));
    // The mask keeps the permission bits and drops the file type: 0700 here and 0600 below leave
    // the folder and the socket to their owner.
    EXPECT_EQ(modeOf(runFolder) & 07777, 0700u);
    EXPECT_TRUE(S_ISSOCK(modeOf(runFolder + "/kestrine.sock")));
    EXPECT_EQ(modeOf(runFolder + "/kestrine.sock") & 07777, 0600u);

    ProgramRun press = control("press home");
    EXPECT_EQ(press.status, 0) << press.errors;
    EXPECT_EQ(press.output, "pressed home\n");

    ProgramRun advance = control("advance 2.5");
    EXPECT_EQ(advance.status, 0) << advance.errors;
    // The reply gives the clock after the step: 2.600 less the 2.5 asked for means that 0.1 s had
    // already passed on it.
    EXPECT_EQ(advance.output, "clock at 2.600 s\n");

    // A relative path is the client's: kestrinectl sends it from its working folder.
    const std::string shots = FileManager::join(TestEnvironment::home(), "shots");
    ASSERT_EQ(FileManager::createDirectory(shots), std::nullopt);
    ProgramRun screenshot = control("screenshot home.png", shots);
    EXPECT_EQ(screenshot.status, 0) << screenshot.errors;
    EXPECT_EQ(screenshot.output, "wrote " + shots + "/home.png (750 x 1334 pixels)\n");
    EXPECT_TRUE(FileManager::fileExists(shots + "/home.png"));

    ProgramRun battery = control("battery 30 --charging --plugged");
    EXPECT_EQ(battery.status, 0) << battery.errors;
    EXPECT_EQ(battery.output, "battery at 30%, charging, on external power\n");

    ASSERT_EQ(control("attach car").status, 0);
    ProgramRun carPress = control("press home --display car");
    EXPECT_EQ(carPress.output, "pressed home on car-1\n") << carPress.errors;
    ProgramRun carShot = control("screenshot car.png --display car", shots);
    EXPECT_EQ(carShot.status, 0) << carShot.errors;
    EXPECT_EQ(carShot.output, "wrote " + shots + "/car.png (800 x 480 pixels)\n");

    ProgramRun processes = control("dump processes");
    EXPECT_EQ(processes.status, 0) << processes.errors;
    EXPECT_TRUE(processes.output.starts_with("50 com.orvane.kestrine Kestrine running foreground\n"))
        << processes.output;

    // The program runs the shell itself, through its start-up to the first screen.
    ProgramRun logs = control("dump logs 1000");
    EXPECT_NE(logs.output.find("Startup transition completed.\n"), std::string::npos) << logs.output;

    // The shell's refusal comes out on standard error behind the program's name, with nothing on
    // standard output.
    ProgramRun crash = control("crash com.example.weatherly");
    EXPECT_EQ(crash.status, 1);
    EXPECT_EQ(crash.output, "");
    EXPECT_EQ(crash.errors, "kestrinectl: com.example.weatherly is not running\n");

    // stop gives a wait status, so the exit code is taken out of it; SIGTERM is 15, which makes
    // the expected code 143.
    EXPECT_EQ(WEXITSTATUS(kestrine.stop()), 128 + SIGTERM);
}

TEST(ControlChannelTests, OnTheRealClockTimeIsNotAdvancedByHand) {
    RunningKestrine kestrine({"--home", kestrineHome()});
    ASSERT_TRUE(kestrine.waitUntilReady());
    ProgramRun advance = control("advance 1");
    EXPECT_EQ(advance.status, 1);
    EXPECT_EQ(advance.errors,
              "kestrinectl: advance needs the virtual clock: start kestrine with --virtual-time\n");
    ProgramRun press = control("press lock --duration 0.05");
    EXPECT_EQ(press.status, 0) << press.errors;
    EXPECT_EQ(press.output, "pressed lock\n");
    // A command that waits for another queue's report.
    ProgramRun remove = control("remove com.example.weatherly");
    EXPECT_EQ(remove.status, 0) << remove.errors;
    EXPECT_EQ(remove.output, "removed com.example.weatherly\n");
}

TEST(ControlChannelTests, OneKestrinePerHome) {
    RunningKestrine kestrine({"--virtual-time", "--home", kestrineHome()});
    ASSERT_TRUE(kestrine.waitUntilReady());
    RunningKestrine second({"--virtual-time", "--home", kestrineHome()});
    EXPECT_FALSE(second.waitUntilReady());
    // The first one must still answer: a second start that took over or removed its socket would
    // show here.
    EXPECT_EQ(control("dump processes").status, 0);
}

// A home 200 characters long: its sockets' paths pass what an address holds, so each
// socket lives in a short folder of its own, linked from the home, and kestrinectl
// reaches the control channel and the services port as from any home.
TEST(ControlChannelTests, AHomeTwoHundredCharactersLongAnswersOnEveryChannel) {
    // The join adds one separator, so a test home of 40 characters gets a name of 159: 40 + 1 +
    // 159 = 200. The test home has to be shorter than 199 characters for the subtraction to leave
    // a name.
    const std::string home =
        FileManager::join(TestEnvironment::home(), std::string(199 - TestEnvironment::home().size(), 'h'));
    ASSERT_EQ(home.size(), 200u);
    RunningKestrine kestrine({"--virtual-time", "--home", home});
    ASSERT_TRUE(kestrine.waitUntilReady());
    const ProgramRun processes = runKestrinectl("--home " + quoted(home) + " dump processes");
    EXPECT_EQ(processes.status, 0) << processes.errors;
    EXPECT_NE(processes.output.find("com.orvane.kestrine"), std::string::npos) << processes.output;
    // This command uses the control channel for its admission and then the services port, so it
    // covers both.
    const ProgramRun icons = runKestrinectl("--home " + quoted(home) + " icon-state get");
    EXPECT_EQ(icons.status, 0) << icons.errors;
    EXPECT_TRUE(PropertyList::read(icons.output)) << icons.output;
    EXPECT_TRUE(S_ISLNK(modeOf(home + "/Run/kestrine.sock")));

    // The shell ended by a signal leaves its sockets' folders; the next boot of this
    // home would clear them, and so does the test.
    kestrine.stop();
    // Done only after the stop, when the shell no longer serves these sockets: the control
    // socket's link first, then one for each entry in the ports folder.
    LocalSocketPlace::removeLeftLink(home + "/Run/kestrine.sock");
    for (const FileManager::Entry& port : FileManager::contentsOfDirectory(home + "/tmp/ports")) {
        LocalSocketPlace::removeLeftLink(home + "/tmp/ports/" + port.name);
    }
}

// No shell is started, so connecting fails: status 1, not the 2 of a bad command line, and the
// message names the socket path.
TEST(ControlChannelTests, NothingListening) {
    ProgramRun run = control("dump processes");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "kestrinectl: kestrine is not running (no control socket at " + kestrineHome() +
                              "/Run/kestrine.sock)\n");
}

// Five clients that send commands and never read their replies hold up
// neither another client nor the device's own timers: the shell answers
// while they are all still connected, and each gets every reply once it
// reads at last.
TEST(ControlChannelTests, ClientsThatStopReadingHoldUpNoOne) {
    RunningKestrine kestrine({"--home", kestrineHome()});
    ASSERT_TRUE(kestrine.waitUntilReady());
    // The recent log is tens of kilobytes: thirty of them are more than a socket holds,
    // less than the shell lets wait.
    const std::string command = "dump logs";
    constexpr int kLines = 30;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = kestrineHome() + "/Run/kestrine.sock";
    // The extra byte is the terminating zero; the path has to fit in sun_path together with it.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::vector<int> silent;
    for (int client = 0; client < 5; ++client) {
        silent.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        ASSERT_EQ(::connect(silent.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        for (int line = 0; line < kLines; ++line) {
            const std::string text = command + "\n";
            // Each line is 10 bytes, so a client sends just 300 in all. MSG_NOSIGNAL turns a lost
            // connection into a failed assertion, where SIGPIPE would end the test program.
            ASSERT_EQ(::send(silent.back(), text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size()));
        }
    }

    // Both commands run while the five sockets are open and unread; the press also needs 0.05 s to
    // pass on the shell's real clock.
    ProgramRun press = control("press lock --duration 0.05");
    EXPECT_EQ(press.status, 0) << press.errors;
    ProgramRun processes = control("dump processes");
    EXPECT_EQ(processes.status, 0) << processes.errors;

    for (int client : silent) {
        std::string received;
        char chunk[65536];
        ssize_t count;
        int replies = 0;
        // Testing replies first keeps recv from being called, and perhaps blocking, after the
        // thirtieth reply.
        while (replies < kLines && (count = ::recv(client, chunk, sizeof chunk, 0)) > 0) {
            received.append(chunk, static_cast<std::size_t>(count));
            // Counted again from the start after each chunk, because a chunk may end inside a
            // line, and a status line counts only once its newline has arrived.
            replies = 0;
            for (std::size_t start = 0, end; (end = received.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                replies += received.compare(start, 3, "ok ") == 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(replies, kLines);
        // More than 300000 bytes for each client: with small replies the test would prove little,
        // since the socket alone could hold them.
        EXPECT_GT(received.size(), std::size_t(kLines) * 10000);
        EXPECT_TRUE(received.starts_with("| ") && received.ends_with("\n"));
        ::close(client);
    }
}

// No shell runs here. A control command that got as far as connecting would end with status 1, so
// the 2 shows that it was refused on its syntax alone.
TEST(ControlChannelTests, BadCommandLinesAreRefusedBeforeAnythingIsSent) {
    const struct {
        std::string arguments;
        std::string errors;
    } cases[] = {
        {"--home " + quoted(kestrineHome()) + " press power",
         "kestrinectl: press: BUTTON must be one of home, lock, volume-up, volume-down, headset, home-touch, "
         "not \"power\" "
         "(usage: press home|lock|volume-up|volume-down|headset|home-touch [--duration SECONDS] [--clicks N] "
         "[--display main|car])\n"},
        {"--home " + quoted(kestrineHome()) + " advance",
         "kestrinectl: advance: SECONDS is missing (usage: advance SECONDS)\n"},
        {"--home", "kestrinectl: --home needs a folder\nusage:\n"},
        {"--home " + quoted(kestrineHome()) + " plist x.plist",
         "kestrinectl: --home goes with control commands; plist takes no --home there\nusage:\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.arguments);
        ProgramRun run = runKestrinectl(test.arguments);
        EXPECT_EQ(run.status, 2);
        // Only the start is compared, because in some cases the full usage list follows the
        // message.
        EXPECT_TRUE(run.errors.starts_with(test.errors)) << run.errors;
    }
    ProgramRun usage = runKestrinectl("");
    EXPECT_NE(usage.errors.find("  kestrinectl [--home FOLDER] screenshot FILE [--display main|car|external]\n"),
              std::string::npos)
        << usage.errors;
}
