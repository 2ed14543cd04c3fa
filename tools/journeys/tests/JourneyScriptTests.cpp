/*
 * Feeds small journey scripts through JourneyScript::read() and checks what comes back: the parsed
 * script or an error text, held in one variant. The text goes through a real file because the
 * journey's name is taken from the file name and a missing file is a case of its own. Each test
 * makes sure which alternative it holds before it looks inside.
 */
#include "JourneyScript.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

namespace {

std::variant<JourneyScript, std::string> readScript(const std::string& name, const std::string& text) {
    const std::string path = FileManager::join(TestEnvironment::home(), name);
    EXPECT_EQ(FileManager::writeAtomically(path, text), std::nullopt);
    return JourneyScript::read(path);
}

} // namespace

TEST(JourneyScriptTests, ReadsTheDeviceAndTheShotsInOrder) {
    // The spaces around tablet are trimmed, the trailing comment and the --display option leave
    // the shot names alone, and the quotes keep the space in the last name. The second device line
    // follows a command, so tablet stays.
    auto read = readScript("unlock.ks", "# Wakes the tablet and unlocks it.\n"
                                        "#   device:  tablet \n"
                                        "# set-up\n"
                                        "\n"
                                        "press home\n"
                                        "screenshot woken.png # the lock screen\n"
                                        "screenshot car.png --display car\n"
                                        "# device: phone (a comment after the first command names nothing)\n"
                                        "screenshot \"home screen.png\"\n");
    // The streamed text is evaluated only when the check fails; on a parsed script this std::get
    // would throw.
    ASSERT_TRUE(std::holds_alternative<JourneyScript>(read)) << std::get<std::string>(read);
    const JourneyScript& script = std::get<JourneyScript>(read);
    EXPECT_EQ(script.name, "unlock");
    EXPECT_EQ(script.device, "tablet");
    EXPECT_TRUE(script.setUp);
    EXPECT_EQ(script.shots, (std::vector<std::string>{"woken.png", "car.png", "home screen.png"}));
}

TEST(JourneyScriptTests, ThePhoneUnlessTheScriptSaysOtherwise) {
    auto read = readScript("boot.ks", "# Boots.\nadvance 1\n");
    ASSERT_TRUE(std::holds_alternative<JourneyScript>(read));
    EXPECT_EQ(std::get<JourneyScript>(read).device, "phone");
    EXPECT_FALSE(std::get<JourneyScript>(read).setUp);
    EXPECT_TRUE(std::get<JourneyScript>(read).shots.empty());
}

TEST(JourneyScriptTests, RefusesShotsThatCannotHaveAGolden) {
    struct Case {
        std::string text;
        std::string error;
    };
    // A relative path is resolved before it is judged, so shots/home.png appears in the first
    // error as /journey/shots/home.png.
    const std::vector<Case> cases = {
        {"screenshot shots/home.png\n",
         "a journey's screenshot is a plain file name, not /journey/shots/home.png"},
        {"screenshot /tmp/home.png\n", "a journey's screenshot is a plain file name, not /tmp/home.png"},
        {"advance 1\nscreenshot a.png\nscreenshot a.png\n", "the shot a.png is taken twice"},
    };
    for (const Case& check : cases) {
        auto read = readScript("bad.ks", check.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << check.text;
        // Only the end is compared, so the message may have other text in front of it.
        EXPECT_TRUE(std::get<std::string>(read).ends_with(check.error)) << std::get<std::string>(read);
    }
    auto missing = JourneyScript::read(FileManager::join(TestEnvironment::home(), "none.ks"));
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    // Position 0 means that the message begins with these words; the rest is left open.
    EXPECT_EQ(std::get<std::string>(missing).find("cannot read the journey"), 0u);
}
