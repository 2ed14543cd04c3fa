#include "kestrine/protocol/ControlArguments.h"
#include "kestrine/protocol/ControlCommandCatalog.h"
#include "kestrine/protocol/ControlLine.h"
#include "kestrine/protocol/ControlReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

} // namespace

TEST(ControlLanguageTests, LinesSplitIntoWords) {
    const struct {
        std::string line;
        Words words;
        std::optional<std::string> error;
    } cases[] = {
        {"press home", {"press", "home"}, std::nullopt},
        {"  advance\t2.5  ", {"advance", "2.5"}, std::nullopt},
        {"", {}, std::nullopt},
        {"   # only a comment", {}, std::nullopt},
        {"dump logs # the last ones", {"dump", "logs"}, std::nullopt},
        {"screenshot \"my shots/home #1.png\"", {"screenshot", "my shots/home #1.png"}, std::nullopt},
        {"post bulletin com.example.mail \"say \\\"hi\\\" \\\\ bye\"",
         {"post", "bulletin", "com.example.mail", "say \"hi\" \\ bye"},
         std::nullopt},
        {"install a#b", {"install", "a#b"}, std::nullopt},
        {"post bulletin x \"\"", {"post", "bulletin", "x", ""}, std::nullopt},
        {"screenshot \"open", {}, "a quote is not closed"},
        {"screenshot \"a\\b\"", {}, "inside quotes a backslash must be followed by \" or \\"},
        {"press home\x01", {}, "the line holds a control character"},
        {"press \xff", {}, "the line is not valid UTF-8"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        ControlLine::Words split = ControlLine::split(test.line);
        EXPECT_EQ(split.words, test.words);
        EXPECT_EQ(split.error, test.error);
    }
}

TEST(ControlLanguageTests, JoinedWordsSplitBackTheSame) {
    const Words samples[] = {
        {"press", "home"},
        {"screenshot", "/tmp/with space/#1.png"},
        {"post", "bulletin", "x", "", "\"quoted\" and \\ back", "#hash"},
    };
    for (const Words& words : samples) {
        const std::string line = ControlLine::join(words);
        SCOPED_TRACE(line);
        EXPECT_EQ(ControlLine::split(line).words, words);
    }
    EXPECT_EQ(ControlLine::join({"press", "home"}), "press home");
}

TEST(ControlLanguageTests, CommandsReadByTheirSyntax) {
    const std::optional<std::string> folder = "/scripts";
    const struct {
        Words words;
        Words read;
    } cases[] = {
        {{"press", "home"}, {"press", "home"}},
        {{"press", "--clicks", "3", "volume-up", "--duration", "0.05"},
         {"press", "--clicks", "3", "volume-up", "--duration", "0.05"}},
        {{"advance", "0"}, {"advance", "0"}},
        {{"touch", "-10", "20.5"}, {"touch", "-10", "20.5"}},
        {{"screenshot", "shots/home.png"}, {"screenshot", "/scripts/shots/home.png"}},
        {{"screenshot", "/tmp/home.png"}, {"screenshot", "/tmp/home.png"}},
        {{"install", "com.example.mail", "tablet"}, {"install", "com.example.mail", "tablet"}},
        {{"install", "com.example.mail", "profiles/mine"},
         {"install", "com.example.mail", "/scripts/profiles/mine"}},
        {{"dump", "logs", "10"}, {"dump", "logs", "10"}},
        {{"attach", "car", "--width", "1280"}, {"attach", "car", "--width", "1280"}},
        {{"press", "home", "--display", "car"}, {"press", "home", "--display", "car"}},
        {{"touch", "1", "2", "--display", "main"}, {"touch", "1", "2", "--display", "main"}},
        {{"screenshot", "car.png", "--display", "car"},
         {"screenshot", "/scripts/car.png", "--display", "car"}},
        {{"battery", "0"}, {"battery", "0"}},
        {{"battery", "100", "--plugged", "--charging"}, {"battery", "100", "--plugged", "--charging"}},
        {{"battery", "5", "--unplugged"}, {"battery", "5", "--unplugged"}},
        {{"power", "plugged"}, {"power", "plugged"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(ControlLine::join(test.words));
        ControlArgumentsParse parse = ControlArguments::parse(test.words, folder);
        ASSERT_TRUE(parse.arguments) << parse.error;
        EXPECT_EQ(parse.arguments->words(), test.read);
    }

    ControlArgumentsParse press =
        ControlArguments::parse({"press", "lock", "--duration", "2", "--clicks", "2"}, std::nullopt);
    ASSERT_TRUE(press.arguments);
    EXPECT_EQ(press.arguments->text("BUTTON"), "lock");
    EXPECT_DOUBLE_EQ(press.arguments->number("--duration", 0.1), 2);
    EXPECT_EQ(press.arguments->integer("--clicks", 1), 2);
    EXPECT_FALSE(press.arguments->has("--display"));
    EXPECT_DOUBLE_EQ(
        ControlArguments::parse({"press", "home"}, std::nullopt).arguments->number("--duration", 0.1), 0.1);
}

TEST(ControlLanguageTests, BadCommandsAreExplained) {
    const std::string pressUsage = " (usage: press home|lock|volume-up|volume-down|headset|home-touch [--duration "
                                   "SECONDS] [--clicks N] [--display main|car])";
    const struct {
        Words words;
        std::string error;
    } cases[] = {
        {{}, "there is no command"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        // A huge word is not echoed back whole; a cut never splits a character.
        {{std::string(200000, 'x')}, "unknown command \"" + std::string(64, 'x') + "\"... (200000 bytes)"},
        {{std::string(63, 'x') + "\u00e9" + std::string(10, 'x')},
         "unknown command \"" + std::string(63, 'x') + "\"... (75 bytes)"},
        {{"press", "home", "--" + std::string(100, 'y')},
         "press: unknown option \"--" + std::string(62, 'y') + "\"... (102 bytes)" + pressUsage},
        {{"press"}, "press: BUTTON is missing" + pressUsage},
        {{"press", "power"},
         "press: BUTTON must be one of home, lock, volume-up, volume-down, headset, home-touch, not \"power\"" +
             pressUsage},
        {{"press", "home", "lock"}, "press: unexpected \"lock\"" + pressUsage},
        {{"press", "home", "--long"}, "press: unknown option \"--long\"" + pressUsage},
        {{"press", "home", "--duration"}, "press: --duration needs SECONDS" + pressUsage},
        {{"press", "home", "--duration", "1", "--duration", "2"},
         "press: --duration is given twice" + pressUsage},
        {{"press", "home", "--duration", "soon"},
         "press: --duration must be a number from 0 to 60, not \"soon\"" + pressUsage},
        {{"press", "home", "--clicks", "1.5"},
         "press: --clicks must be a whole number from 1 to 10, not \"1.5\"" + pressUsage},
        {{"press", "home", "--clicks", "11"},
         "press: --clicks must be a whole number from 1 to 10, not \"11\"" + pressUsage},
        {{"advance", "-1"},
         "advance: SECONDS must be a number from 0 to 31536000, not \"-1\" (usage: advance SECONDS)"},
        {{"advance", "1e3"},
         "advance: SECONDS must be a number from 0 to 31536000, not \"1e3\" (usage: advance SECONDS)"},
        {{"advance", "nan"},
         "advance: SECONDS must be a number from 0 to 31536000, not \"nan\" (usage: advance SECONDS)"},
        {{"screenshot", "home.png"},
         "screenshot: FILE \"home.png\" is a relative path, and there is no folder to take it from: give an "
         "absolute path (usage: screenshot FILE [--display main|car|external])"},
        {{"post", "bulletin", "com.example.mail"},
         "post: TITLE is missing (usage: post bulletin BUNDLEID TITLE [MESSAGE] [--sound SOUNDID] "
         "[--realert N])"},
        {{"screenshot", "/tmp/x.png", "--display", "tv"},
         "screenshot: --display must be one of main, car, external, not \"tv\" (usage: screenshot FILE "
         "[--display main|car|external])"},
        {{"battery", "101"},
         "battery: PERCENT must be a whole number from 0 to 100, not \"101\" (usage: battery PERCENT "
         "[--charging] [--plugged] [--unplugged])"},
        {{"battery", "50.5"},
         "battery: PERCENT must be a whole number from 0 to 100, not \"50.5\" (usage: battery PERCENT "
         "[--charging] [--plugged] [--unplugged])"},
        {{"battery", "--charging"},
         "battery: PERCENT is missing (usage: battery PERCENT [--charging] [--plugged] [--unplugged])"},
        {{"power", "on"},
         "power: SOURCE must be one of plugged, unplugged, not \"on\" (usage: power plugged|unplugged)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(ControlLine::join(test.words));
        ControlArgumentsParse parse = ControlArguments::parse(test.words, std::nullopt);
        EXPECT_FALSE(parse.arguments);
        EXPECT_EQ(parse.error, test.error);
    }
}

TEST(ControlLanguageTests, EveryCommandHasAUsageAndASummary) {
    for (const ControlCommandSyntax& syntax : ControlCommandCatalog::all()) {
        SCOPED_TRACE(syntax.name);
        EXPECT_EQ(ControlCommandCatalog::find(syntax.name), &syntax);
        EXPECT_TRUE(syntax.usage().starts_with(syntax.name));
        EXPECT_FALSE(syntax.summary.empty());
        bool optionalSeen = false;
        for (const ControlParameter& parameter : syntax.positionals) {
            EXPECT_FALSE(parameter.isOption());
            EXPECT_FALSE(optionalSeen && !parameter.isOptional)
                << "an optional parameter comes before " << parameter.name;
            optionalSeen = optionalSeen || parameter.isOptional;
        }
        for (const ControlParameter& parameter : syntax.options) {
            EXPECT_TRUE(parameter.isOption());
            EXPECT_TRUE(parameter.kind == ControlValueKind::Flag || !parameter.valueName.empty());
        }
    }
    EXPECT_EQ(ControlCommandCatalog::find("frobnicate"), nullptr);
}

TEST(ControlLanguageTests, RepliesOnTheWire) {
    EXPECT_EQ(ControlReply::ok().wireText(), "ok\n");
    EXPECT_EQ(ControlReply::ok("clock at 2.500 s").wireText(), "ok clock at 2.500 s\n");
    EXPECT_EQ(
        ControlReply::ok("2 processes", {"50 com.orvane.kestrine", "ok, not a status\nsecond"}).wireText(),
        "| 50 com.orvane.kestrine\n| ok, not a status\n| second\nok 2 processes\n");
    EXPECT_EQ(ControlReply::failure("two\nlines").wireText(), "error two lines\n");
    EXPECT_EQ(ControlReply::usageError("bad").wireText(), "error bad\n");
    EXPECT_EQ(ControlReply::ok().exitStatus(), 0);
    EXPECT_EQ(ControlReply::failure("x").exitStatus(), 1);
    EXPECT_EQ(ControlReply::usageError("x").exitStatus(), 2);

    const struct {
        std::string line;
        ControlReply::LineKind kind;
        std::string content;
    } lines[] = {
        {"| text", ControlReply::LineKind::Body, "text"},
        {"| ", ControlReply::LineKind::Body, ""},
        {"ok", ControlReply::LineKind::Ok, ""},
        {"ok done", ControlReply::LineKind::Ok, "done"},
        {"error it broke", ControlReply::LineKind::Error, "it broke"},
        {"okay", ControlReply::LineKind::Unknown, "okay"},
        {"errors", ControlReply::LineKind::Unknown, "errors"},
    };
    for (const auto& test : lines) {
        SCOPED_TRACE(test.line);
        EXPECT_EQ(ControlReply::kindOfLine(test.line), test.kind);
        EXPECT_EQ(ControlReply::contentOfLine(test.line), test.content);
    }
}
