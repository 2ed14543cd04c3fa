#include "ScriptRunner.h"
#include "StandInShellTest.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class ScriptRunnerTests : public StandInShellTest {
protected:
    struct Run {
        // Stays empty until the script reports its end, so a script that never finishes cannot
        // pass for one that ended with 0.
        std::optional<int> status;
        std::vector<std::string> output;
        std::vector<std::string> errors;
    };

    std::string writeScript(const std::string& relativePath, const std::string& text) {
        const std::string path = FileManager::join(TestEnvironment::home(), relativePath);
        EXPECT_EQ(FileManager::writeAtomically(path, text), std::nullopt);
        return path;
    }

    Run runScript(const std::string& path) {
        Run result;
        std::string error;
        std::optional<ScriptRunner> script = ScriptRunner::read(path, error);
        EXPECT_TRUE(script) << error;
        // EXPECT_TRUE records the failure but lets the function go on, and ASSERT_TRUE cannot be
        // used in a function that returns a value, so the empty script has to be caught here.
        if (!script) {
            return result;
        }
        // The callbacks write into the local result by reference, so the script has to run to its
        // end before this function returns.
        script->start(
            *shell.queue(),
            [&](const std::string& text, bool isError) {
                (isError ? result.errors : result.output).push_back(text);
            },
            [&](int status) { result.status = status; });
        shell.queue()->runPendingOnVirtualClock();
        return result;
    }
};

} // namespace

TEST_F(ScriptRunnerTests, RunsEveryCommandInOrder) {
    // The script mixes a comment line, an empty line, a Windows line ending, a comment after a
    // command and a last line without a newline. Its six lines hold four commands, and none of the
    // rest may produce output or an error.
    const std::string path = writeScript("scripts/boot.ks", "# boot and look\n"
                                                            "\n"
                                                            "press home\r\n"
                                                            "advance 2.5   # settle\n"
                                                            "screenshot shots/home.png\n"
                                                            "dump processes");
    // A screenshot goes only into a folder that exists.
    ASSERT_EQ(FileManager::createDirectory(FileManager::join(TestEnvironment::home(), "scripts/shots")),
              std::nullopt);
    Run run = runScript(path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, std::vector<std::string>{});
    const std::string shot = FileManager::join(TestEnvironment::home(), "scripts/shots/home.png");
    // The clock reads 2.600 after a step of 2.5 because the press before it takes 0.1 s of virtual
    // time. The dump answers with two lines, so four commands give five entries.
    EXPECT_EQ(run.output, (std::vector<std::string>{
                              "pressed home", "clock at 2.600 s", "wrote " + shot + " (750 x 1334 pixels)",
                              "50 com.orvane.kestrine Kestrine running foreground", "1 process"}));
    EXPECT_TRUE(FileManager::fileExists(shot));
}

TEST_F(ScriptRunnerTests, TheStatusIsThatOfTheLastFailure) {
    const std::string path = writeScript("failing.ks", "press nothing\n"
                                                       "crash com.example.weatherly\n"
                                                       "advance 1\n");
    Run run = runScript(path);
    EXPECT_EQ(run.status, 1);
    // Both failures are reported with their line numbers and the third line still runs: a failing
    // command does not stop the script.
    ASSERT_EQ(run.errors.size(), 2u);
    EXPECT_TRUE(run.errors[0].starts_with(path + ":1: error press: BUTTON must be one of")) << run.errors[0];
    EXPECT_EQ(run.errors[1], path + ":2: error com.example.weatherly is not running");
    EXPECT_EQ(run.output, std::vector<std::string>{"clock at 1.000 s"});

    // A press without a button ends with status 2, which replaces the 1 left by the crash command
    // before it.
    EXPECT_EQ(runScript(writeScript("usage.ks", "crash com.example.weatherly\npress\n")).status, 2);
    // A script without commands still has to report its end, with status 0.
    EXPECT_EQ(runScript(writeScript("empty.ks", "# nothing to do\n\n")).status, 0);
}

TEST_F(ScriptRunnerTests, AScriptThatCannotBeReadIsRefused) {
    std::string error;
    EXPECT_FALSE(ScriptRunner::read(FileManager::join(TestEnvironment::home(), "missing.ks"), error));
    EXPECT_EQ(error, "cannot read the script " + FileManager::join(TestEnvironment::home(), "missing.ks"));
    // The same error string is used again, so a second failure has to replace the first message
    // and not add to it.
    EXPECT_FALSE(ScriptRunner::read(TestEnvironment::home(), error));
    EXPECT_EQ(error, "the script " + TestEnvironment::home() + " is a folder");
}
