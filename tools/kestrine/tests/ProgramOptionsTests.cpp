/*
 * Checks how a command line becomes program options, and which home folder is chosen when --home
 * is absent. The tests hand the parser argument lists without the program's name and read either
 * the options or the error from the result. The default home comes from XDG_DATA_HOME and HOME, so
 * tests that depend on it pin those variables with a scoped guard, which puts the old values back
 * as it goes out of scope.
 */
#include "ProgramOptions.h"

#include "kestrine/protocol/KestrineHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Sets an environment variable for one test and puts it back after.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string because the pointer getenv returns may stop being
        // valid once setenv changes the variable. A variable that was not set leaves _previous
        // empty, which is different from one set to "".
        if (const char* previous = std::getenv(name)) {
            _previous = previous;
        }
        // A null value removes the variable, so a test can also run with it absent.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Guards on the same variable nest, because they are destroyed in the reverse order of their
    // making: the last one made restores the value the one before it had set.
    ~EnvironmentVariable() { _previous ? ::setenv(_name, _previous->c_str(), 1) : ::unsetenv(_name); }

private:
    // Only the pointer is kept, so the name has to outlive the guard; string literals do.
    const char* _name;
    std::optional<std::string> _previous;
};

std::string workingFolder() {
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder);
}

} // namespace

TEST(ProgramOptionsTests, OptionsAndTheirDefaults) {
    EnvironmentVariable data("XDG_DATA_HOME", "/data");
    ProgramOptionsParse none = ProgramOptions::parse({});
    ASSERT_TRUE(none.options) << none.error;
    EXPECT_EQ(none.options->home, "/data/kestrine");
    EXPECT_FALSE(none.options->virtualTime);
    EXPECT_FALSE(none.options->setUp);
    EXPECT_FALSE(none.options->window);
    EXPECT_EQ(none.options->script, std::nullopt);

    ProgramOptionsParse all =
        ProgramOptions::parse({"--device", "tablet", "--virtual-time", "--home", "homes/one", "--set-up",
                               "--script", "/scripts/boot.ks", "--window"});
    ASSERT_TRUE(all.options) << all.error;
    // A relative --home is resolved against the working folder, while the absolute script path
    // below comes back as it was given.
    EXPECT_EQ(all.options->home, workingFolder() + "/homes/one");
    EXPECT_TRUE(all.options->virtualTime);
    EXPECT_TRUE(all.options->setUp);
    EXPECT_EQ(all.options->script, "/scripts/boot.ks");
    EXPECT_TRUE(all.options->window);
    EXPECT_TRUE(ProgramOptions::parse({"--help"}).options->helpRequested);
}

TEST(ProgramOptionsTests, TheHelpNamesEveryOptionAndWhereTheCommandsAreDescribed) {
    const std::string help = ProgramOptions::kHelp;
    for (const char* option : {"--device", "--home", "--set-up", "--virtual-time", "--script", "--window", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_NE(help.find("docs/control.md"), std::string::npos);
}

TEST(ProgramOptionsTests, BadCommandLinesAreExplained) {
    // Errors are compared whole, so a change of wording has to be made here too. An empty value
    // counts as a missing one, and a repeated option is refused rather than letting the last one
    // win.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
        {{"boot.ks"}, "unknown argument \"boot.ks\""},
        {{"--home"}, "--home needs a value"},
        {{"--script", ""}, "--script needs a value"},
        {{"--device", "phone", "--device", "tablet"}, "--device is given twice"},
        {{"--home", "/a", "--home", "/b"}, "--home is given twice"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.error);
        ProgramOptionsParse parse = ProgramOptions::parse(test.arguments);
        EXPECT_FALSE(parse.options);
        EXPECT_EQ(parse.error, test.error);
    }
}

TEST(ProgramOptionsTests, TheDefaultHomeIsThePerUserDataFolder) {
    EnvironmentVariable home("HOME", "/users/me");
    {
        // The block ends this guard before the next one sets the same variable, so each case
        // starts from the outer environment.
        EnvironmentVariable data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(KestrineHome::defaultFolder(), "/data/kestrine");
    }
    {
        // A relative data folder does not count.
        EnvironmentVariable data("XDG_DATA_HOME", "data");
        EXPECT_EQ(KestrineHome::defaultFolder(), "/users/me/.local/share/kestrine");
    }
    EnvironmentVariable data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(KestrineHome::defaultFolder(), "/users/me/.local/share/kestrine");
    // With both variables gone the default folder is an empty string, and the parser has to turn
    // that into an error instead of taking it as a home.
    EnvironmentVariable noHome("HOME", nullptr);
    EXPECT_EQ(KestrineHome::defaultFolder(), "");
    EXPECT_EQ(ProgramOptions::parse({}).error,
              "there is no per-user data folder (neither XDG_DATA_HOME nor HOME is set): give --home");
}
