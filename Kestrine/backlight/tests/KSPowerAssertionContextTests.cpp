/*
 * Checks the listing of power assertions: which process holds each one, its name, and a
 * description with type, level and time held. Assertions are created in the shared table, the run
 * loop's clock is advanced, and the listing is gathered into plain lines that can be compared as a
 * whole.
 */
#include "backlight/KSPowerAssertionContext.h"

#include "power/PowerAssertions.h"
#include "sillwork/SWProcessTable.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Line {
    std::string process;
    std::optional<std::string> name;
    std::string description;
    bool operator==(const Line&) const = default;
};

std::vector<Line> collect() {
    std::vector<Line> lines;
    // The callback writes to a local by reference, which works because the listing calls it before
    // returning and the lines are read right after.
    KSPowerAssertionsCollect([&lines](const std::string& process, const std::optional<std::string>& name,
                                      const std::string& description) {
        lines.push_back({process, name, description});
    });
    return lines;
}

std::uint32_t hold(pid_t pid, const std::string& type, const std::string& name) {
    std::uint32_t identifier = 0;
    // EXPECT is used and not ASSERT, because gtest's fatal assertions can only return from
    // functions without a result.
    EXPECT_EQ(PowerAssertions::sharedInstance()->createWithPropertiesForProcess(
                  Value{{"AssertType", type}, {"AssertLevel", 255}, {"AssertName", name}}, pid, identifier),
              PowerAssertions::kSuccess);
    return identifier;
}

TEST(KSPowerAssertionContextTests, EveryAssertionOfEveryProcessIsListedWithHowLongItWasHeld) {
    SWProcessTable::Process mail;
    mail.processName = "Mail";
    SWProcessTable::sharedInstance()->addProcessWithPID(3001, mail);
    hold(3001, "PreventUserIdleSystemSleep", "fetching mail");
    RunLoop::advance(65);
    hold(3001, "PreventUserIdleDisplaySleep", "showing a message");
    // A process that is gone leaves nothing.
    SWProcessTable::sharedInstance()->addProcessWithPID(3002, mail);
    hold(3002, "PreventUserIdleSystemSleep", "left behind");
    SWProcessTable::sharedInstance()->removeProcessWithPID(3002);
    RunLoop::advance(3600);

    // The first assertion was held for 65 + 3600 = 3665 seconds, shown as 1:01:05. The second was
    // made after the 65 seconds and so shows 1:00:00.
    EXPECT_EQ(collect(), (std::vector<Line>{
                             {"Mail", "fetching mail", "PreventUserIdleSystemSleep == 255, held for 1:01:05"},
                             {"Mail", "showing a message", "PreventUserIdleDisplaySleep == 255, held for 1:00:00"},
                         }));
}

TEST(KSPowerAssertionContextTests, TheShellsOwnAssertionsCarryItsName) {
    std::uint32_t identifier = 0;
    // No level is given here, yet the listing below reports 255, so that is the level an assertion
    // gets by default.
    ASSERT_EQ(PowerAssertions::sharedInstance()->createWithProperties(
                  Value{{"AssertType", "PreventUserIdleSystemSleep"}, {"AssertName", "screenshot"}}, identifier),
              PowerAssertions::kSuccess);
    const std::vector<Line> lines = collect();
    ASSERT_EQ(lines.size(), 1U);
    // Only the presence of a name is checked, since it depends on the process that runs the tests.
    EXPECT_FALSE(lines[0].process.empty());
    EXPECT_EQ(lines[0].description, "PreventUserIdleSystemSleep == 255, held for 0:00:00");
    PowerAssertions::sharedInstance()->release(identifier);
    EXPECT_TRUE(collect().empty());
    // A null callback must be tolerated.
    KSPowerAssertionsCollect(nullptr);
}

} // namespace
