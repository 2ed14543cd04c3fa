#include "ProgramRun.h"
#include "RunningKestrine.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// The preferences of the device's setup assistant, which say it has run.
constexpr const char* kSetupPreferences = "Library/Preferences/com.orvane.mauvelgreetel.plist";

// The shell of a device that has been set up, run by kestrine on the virtual
// clock and driven only through kestrinectl; it starts on its lock screen.
class HardwareButtonTests : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string preferences = FileManager::join(kestrineHome(), kSetupPreferences);
        ASSERT_EQ(FileManager::createDirectory(FileManager::deletingLastPathComponent(preferences)),
                  std::nullopt);
        ASSERT_FALSE(PropertyList::writeFile(Value{{"SetupDone", Value(true)}}, preferences,
                                             PropertyList::Format::XML));
        kestrine = std::make_unique<RunningKestrine>(
            std::vector<std::string>{"--virtual-time", "--home", kestrineHome()});
        ASSERT_TRUE(kestrine->waitUntilReady());
        run("advance 5");
    }

    // Runs a command that must succeed and answers what it printed.
    static std::string run(const std::string& command) {
        const ProgramRun result = control(command);
        EXPECT_EQ(result.status, 0) << command << ": " << result.errors;
        return result.output;
    }

    // Whether the shell has logged `message` (the messages looked for are
    // each written at one step only).
    static bool logged(const std::string& message) {
        return run("dump logs 2000").find(": " + message + "\n") != std::string::npos;
    }

    // The event server's backlight factor, as "dump backlight" shows it first.
    static std::string backlightFactor() {
        const std::string dump = run("dump backlight");
        const std::size_t at = dump.find("factor = ");
        return at == std::string::npos ? "" : dump.substr(at + 9, dump.find(';', at) - at - 9);
    }

    // The identifiers of the layout elements that "dump layout" lists and
    // `element` matches, its first group being the identifier.
    static std::vector<std::string> elementsMatching(const std::regex& element) {
        const std::string dump = run("dump layout");
        std::vector<std::string> identifiers;
        for (auto it = std::sregex_iterator(dump.begin(), dump.end(), element); it != std::sregex_iterator(); ++it) {
            identifiers.push_back((*it)[1]);
        }
        return identifiers;
    }

    // The main display's elements in the full-screen role.
    static std::vector<std::string> fullScreenElements() {
        static const std::regex element("identifier = ([^;]+);\\s*layoutRole = 1;");
        return elementsMatching(element);
    }

    // The elements published as an application's interface.
    static std::vector<std::string> applicationElements() {
        static const std::regex element("TKApplicationElement = true;[^{}]*\\bidentifier = ([^;]+);");
        return elementsMatching(element);
    }

    std::unique_ptr<RunningKestrine> kestrine;
};

using Elements = std::vector<std::string>;
constexpr const char* kHomeScreen = "com.orvane.Kestrine.homescreen";
constexpr const char* kSwitcher = "com.orvane.Kestrine.appswitcher";
constexpr const char* kWeather = "com.orvane.weather";
// Where the first page shows the Weather icon, in points.
constexpr const char* kTouchWeatherIcon = "touch 318 38";

} // namespace

TEST_F(HardwareButtonTests, TheLockButtonLocksTheHomeButtonWakesAndAHoldAsksForThePowerDownScreen) {
    ASSERT_EQ(backlightFactor(), "1.0");

    // A lock press fades the screen to black and locks.
    run("press lock");
    run("advance 2");
    EXPECT_TRUE(
        logged("Lock button single tap action handled with result: locking the device with lock button "
               "source and animating fade-out"));
    EXPECT_EQ(backlightFactor(), "0.0");

    // A home press on the dark, locked screen wakes it to the lock screen.
    run("press home");
    run("advance 1");
    EXPECT_TRUE(logged("performInitialButtonDownActions result: turning on the screen if necessary"))
        << "only a locked device is woken this way";
    EXPECT_TRUE(logged("performSinglePressUpActions result: ignored because we don't unlock on button up"));
    EXPECT_EQ(backlightFactor(), "1.0");

    // Held for 2.5 s, the lock button asks for the power-down screen, and its
    // release does not lock.
    run("press lock --duration 3");
    run("advance 1");
    EXPECT_TRUE(logged("Lock button long press recognized."));
    EXPECT_NE(run("dump logs 2000").find(": activating alert: <KSPowerDownController: "), std::string::npos);
    EXPECT_EQ(backlightFactor(), "1.0");
}

TEST_F(HardwareButtonTests, AHomePressUnlocksGoesHomeFromAnApplicationAndTwoOpenTheSwitcher) {
    // The device has no passcode: a home press on the lit lock screen opens it.
    run("press home");
    run("advance 3");
    EXPECT_TRUE(logged("performSinglePressUpActions result: attempting unlock with home button source"));
    EXPECT_EQ(fullScreenElements(), Elements{kHomeScreen});

    // From an application, a home press goes home.
    run(kTouchWeatherIcon);
    run("advance 10");
    ASSERT_EQ(fullScreenElements(), Elements{kWeather});
    EXPECT_EQ(applicationElements(), Elements{kWeather});
    run("press home");
    run("advance 10");
    EXPECT_EQ(fullScreenElements(), Elements{kHomeScreen});
    EXPECT_EQ(applicationElements(), Elements{});

    // A double press opens the app switcher over the application.
    run(kTouchWeatherIcon);
    run("advance 10");
    ASSERT_EQ(fullScreenElements(), Elements{kWeather});
    run("press home --clicks 2");
    run("advance 5");
    EXPECT_EQ(fullScreenElements(), Elements{kSwitcher});
}
