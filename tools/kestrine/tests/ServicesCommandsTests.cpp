#include "StandInShellTest.h"
#include "ControlClient.h"

#include "kestrine/protocol/ControlLine.h"

#include "sillwork/SWProcessTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class ServicesCommandsTests : public StandInShellTest {
protected:
    ControlReply runFor(const std::shared_ptr<ControlClient>& client, const std::string& line) {
        std::optional<ControlReply> reply;
        shell.queue()->submit({ControlLine::split(line), std::nullopt,
                       [&reply](const ControlReply& answer) { reply = answer; }, client});
        shell.queue()->runPendingOnVirtualClock();
        return reply.value_or(ControlReply::failure("no reply"));
    }
};

constexpr pid_t kClient = 7300;

} // namespace

TEST_F(ServicesCommandsTests, AClientHoldsTheIconStateEntitlementUntilItsConnectionEnds) {
    auto client = std::make_shared<ControlClient>(kClient);
    EXPECT_EQ(runFor(client, "services admit").wireText(), "ok admitted process 7300 as a services client\n");
    const auto admitted = SWProcessTable::sharedInstance()->processForPID(kClient);
    ASSERT_TRUE(admitted);
    EXPECT_TRUE(admitted->entitlements["com.orvane.kestrine.iconState"].boolValue());

    client->end();
    EXPECT_FALSE(SWProcessTable::sharedInstance()->processForPID(kClient));
}

TEST_F(ServicesCommandsTests, TheEndOfAnOldConnectionLeavesALaterProcessOfTheSameIDAlone) {
    auto client = std::make_shared<ControlClient>(kClient);
    ASSERT_TRUE(runFor(client, "services admit").isOk());
    // The id was reused by another process meanwhile.
    SWProcessTable::sharedInstance()->addProcessWithPID(kClient, SWProcessTable::Process{});
    client->end();
    EXPECT_TRUE(SWProcessTable::sharedInstance()->processForPID(kClient));
}

TEST_F(ServicesCommandsTests, AScriptHasNoProcessToAdmit) {
    EXPECT_EQ(shell.run("services admit").wireText(),
              "error only a process connected to the control socket can be admitted\n");
}
