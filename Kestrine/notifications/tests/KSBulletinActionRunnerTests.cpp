#include "notifications/KSBulletinActionRunner.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

std::optional<bool> run(KSBulletinActionRunner& runner, std::int64_t origin, const Value& parameters) {
    std::optional<bool> ran;
    runner.executeAction(nullptr, origin, parameters, [&ran](bool result) { ran = result; });
    return ran;
}

} // namespace

// The bulletin's own handler carries its action out, with where it was
// chosen and the user's answer; an application it names that is not there
// opens nothing, and the caller hears so.
TEST(KSBulletinActionRunnerTests, TheBulletinsHandlerRunsAndAMissingApplicationOpensNothing) {
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "b";
    bulletin->sectionID = "com.example.absent";

    std::vector<std::string> calls;
    TDBulletinAction reply;
    reply.responseHandler = [&calls](std::int64_t origin, const Value& parameters) {
        calls.push_back(std::to_string(origin) + " " + parameters["text"].stringValue(""));
        return true;
    };
    KSBulletinActionRunner answering(bulletin, reply);
    EXPECT_EQ(run(answering, 3, Value{{"text", Value("on my way")}}), true);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "3 on my way");

    TDBulletinAction open;
    open.launchBundleID = "com.example.absent";
    KSBulletinActionRunner opening(bulletin, open);
    EXPECT_EQ(run(opening, 3, Value()), false);

    KSBulletinActionRunner nothing(bulletin, TDBulletinAction{});
    EXPECT_EQ(run(nothing, 1, Value()), false);
}
