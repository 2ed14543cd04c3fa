/*
 * Runs the built program as a separate process on its virtual clock, and judges it by exit status,
 * printed text and screenshot. Each test gives its runs folders of their own beneath the test
 * home, with the script, the program's home and the captured output inside, so state left by one
 * test's run cannot reach another's. The command lines go through the system's command shell,
 * which also does the redirections.
 */
#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

namespace {

// The screenshot path is relative and is resolved against the script's folder, so the same text
// can run in two folders without one picture replacing the other. Buttons, touches, a rotation and
// clock steps come before the picture, so a difference in their timing can show up in it.
const char* kScript = "# the same picture every time\n"
                      "press home\n"
                      "advance 1.5\n"
                      "touch 120 300 --duration 0.2\n"
                      "swipe 20 400 300 400\n"
                      "rotate landscape-left\n"
                      "advance 0.25\n"
                      "screenshot shots/home.png\n"
                      "dump processes\n";

struct ScriptedRun {
    // Stands for a run that did not exit normally; a real exit status lies between 0 and 255 and
    // cannot be mistaken for it.
    int status = -1;
    std::string screenshotPath;
};

// Runs the built kestrine with the script in a folder and a home of its own.
ScriptedRun runScriptIn(const std::string& name, const std::string& scriptText = kScript,
                        const std::string& options = "") {
    const std::string folder = FileManager::join(TestEnvironment::home(), name);
    const std::string script = FileManager::join(folder, "boot.ks");
    EXPECT_EQ(FileManager::writeAtomically(script, scriptText), std::nullopt);
    // A screenshot goes only into a folder that exists.
    EXPECT_EQ(FileManager::createDirectory(FileManager::join(folder, "shots")), std::nullopt);
    // The paths are in single quotes so that spaces do not split them. The options are left bare,
    // so an empty string adds no argument and a longer one may hold several.
    const std::string command = std::string("'") + KESTRINE_PATH + "' --virtual-time " + options + " --home '" + folder +
                                "/home' --script '" + script + "' >'" + folder + "/out.txt' 2>'" + folder +
                                "/err.txt'";
    // The call returns only when the command has ended, so the output files are complete by the
    // time a test reads them. What it returns is a wait status, which has to be unpacked before
    // use.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileManager::join(folder, "shots/home.png")};
}

std::string text(const std::string& path) {
    auto bytes = FileManager::readFile(path, StoredFileKind::Other);
    // A file that cannot be read gives empty text, so a missing error log does not stop a test
    // from reporting its real failure.
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

} // namespace

TEST(ScriptDeterminismTests, AScriptOnTheVirtualClockGivesTheSamePictureTwice) {
    const ScriptedRun first = runScriptIn("first");
    const ScriptedRun second = runScriptIn("second");
    // The status is checked before the pictures, and a failure prints the run's own error output,
    // which would otherwise stay in the file.
    ASSERT_EQ(first.status, 0) << text(FileManager::join(TestEnvironment::home(), "first/err.txt"));
    ASSERT_EQ(second.status, 0) << text(FileManager::join(TestEnvironment::home(), "second/err.txt"));

    const auto firstPicture = FileManager::readFile(first.screenshotPath, StoredFileKind::Other);
    const auto secondPicture = FileManager::readFile(second.screenshotPath, StoredFileKind::Other);
    ASSERT_TRUE(firstPicture && secondPicture);
    // Two empty or stunted files would also be equal, so the picture has to have some size before
    // the comparison means anything.
    EXPECT_GT(firstPicture->size(), 1000u);
    // Comparing inside EXPECT_TRUE keeps the picture's bytes out of the failure message.
    EXPECT_TRUE(*firstPicture == *secondPicture) << "the two screenshots differ";

    const std::string output = text(FileManager::join(TestEnvironment::home(), "first/out.txt"));
    // The ready line has to be the very first output, and it names the socket inside this run's
    // own home.
    EXPECT_TRUE(output.starts_with("ready " + TestEnvironment::home() + "/first/home/Run/kestrine.sock\n"))
        << output;
    // Whatever else the shell has launched by then, its own process comes first.
    EXPECT_NE(output.find("50 com.orvane.kestrine Kestrine running foreground\n"), std::string::npos) << output;
}

TEST(ScriptDeterminismTests, TheStatusIsThatOfTheLastFailingCommand) {
    const std::string folder = FileManager::join(TestEnvironment::home(), "failing");
    const std::string script = FileManager::join(folder, "boot.ks");
    // The first line fails and the second succeeds, yet the run ends with 1: a later success does
    // not wipe out an earlier failure.
    ASSERT_EQ(FileManager::writeAtomically(script, std::string("crash com.example.weatherly\nadvance 1\n")),
              std::nullopt);
    const std::string command = std::string("'") + KESTRINE_PATH + "' --virtual-time --home '" + folder +
                                "/home' --script '" + script + "' >/dev/null 2>'" + folder + "/err.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(text(folder + "/err.txt").find(script + ":1: error com.example.weatherly is not running"),
              std::string::npos);

    // A script that cannot be found gives status 1 too, so the status alone does not tell it from
    // a failed command.
    const int missing = std::system((std::string("'") + KESTRINE_PATH + "' --virtual-time --home '" + folder +
                                     "/home' --script '" + folder + "/missing.ks' 2>/dev/null")
                                        .c_str());
    ASSERT_TRUE(WIFEXITED(missing));
    EXPECT_EQ(WEXITSTATUS(missing), 1);
}

TEST(ScriptDeterminismTests, APowerOffEndsTheScriptAsAFailureThatNamesTheLineCutShort) {
    // The power-down slider dragged all the way across powers the device off
    // during the swipe; the dump after it never runs.
    const ScriptedRun run = runScriptIn("power-off",
                                        "advance 2\n"
                                        "press lock --duration 3\n"
                                        "advance 1\n"
                                        "swipe 57 85 340 85\n"
                                        "advance 5\n"
                                        "dump processes\n",
                                        "--set-up");
    EXPECT_EQ(run.status, 1);
    const std::string folder = FileManager::join(TestEnvironment::home(), "power-off");
    const std::string errors = text(FileManager::join(folder, "err.txt"));
    EXPECT_NE(errors.find(FileManager::join(folder, "boot.ks") +
                          ":5: error the shell ended (power off) while this line ran, so the script did "
                          "not finish (1 line after it did not run)"),
              std::string::npos)
        << errors;
    // The dump would have printed this text, so its absence shows that the line after the
    // power-off did not run.
    EXPECT_EQ(text(FileManager::join(folder, "out.txt")).find("running foreground"), std::string::npos);
}
