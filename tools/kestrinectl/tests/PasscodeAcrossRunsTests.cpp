#include "ProgramRun.h"
#include "RunningKestrine.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A set-up phone's kestrine on the virtual clock, over the test's home.
std::unique_ptr<RunningKestrine> startKestrine() {
    auto kestrine =
        std::make_unique<RunningKestrine>(std::vector<std::string>{"--virtual-time", "--home", kestrineHome()});
    return kestrine->waitUntilReady() ? std::move(kestrine) : nullptr;
}

std::string run(const std::string& command) {
    const ProgramRun result = control(command);
    EXPECT_EQ(result.status, 0) << command << ": " << result.errors;
    return result.output;
}

// The lock screen's keypad: where each digit's key and the OK key lie, in points.
void typeOnTheKeypad(const std::string& digits) {
    static const char* const kDigitTouches[] = {"touch 187 468", "touch 97 198", "touch 187 198", "touch 277 198",
                                                "touch 97 288",  "touch 187 288", "touch 277 288", "touch 97 378",
                                                "touch 187 378", "touch 277 378"};
    for (const char digit : digits) {
        run(kDigitTouches[digit - '0']);
    }
    run("touch 277 468");
    run("advance 2");
}

bool showsTheLockScreen() {
    return run("dump layout").find("identifier = com.orvane.lockscreen;") != std::string::npos;
}

} // namespace

// A passcode set in one run of the program is asked for in the next one on
// the same home; it is kept there as a digest, never as typed.
TEST(PasscodeAcrossRunsTests, TheNextRunAsksForThePasscodeSetInTheLastOne) {
    ASSERT_TRUE(markKestrineHomeSetUp());
    {
        const auto first = startKestrine();
        ASSERT_TRUE(first);
        run("advance 2");
        EXPECT_EQ(run("passcode set 2468"), "passcode set\n");
        first->stop();
    }
    const auto kept = FileManager::readFile(
        FileManager::join(kestrineHome(), "Library/KeyStore/Passcode.plist"), StoredFileKind::Other);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()).find("2468"), std::string::npos);

    const auto second = startKestrine();
    ASSERT_TRUE(second);
    run("advance 5");
    // Wake the phone, then ask for the passcode.
    run("press home");
    run("advance 1");
    run("press home");
    run("advance 2");
    typeOnTheKeypad("1111");
    EXPECT_TRUE(showsTheLockScreen()) << "a wrong code";
    typeOnTheKeypad("2468");
    EXPECT_FALSE(showsTheLockScreen()) << "the code of the last run";
}
