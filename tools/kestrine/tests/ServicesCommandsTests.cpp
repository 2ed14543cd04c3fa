/*
 * Covers the "services admit" command, which enters a connected client's process in the process
 * table with an entitlement and withdraws it when the connection ends. The clients carry the
 * credentials of the test process itself, so the table can be asked about the same peer before and
 * after.
 */
#include "ControlClient.h"
#include "StandInShellTest.h"

#include "kestrine/protocol/ControlLine.h"

#include "sillwork/SWPeerCredentials.h"
#include "sillwork/SWProcessTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class ServicesCommandsTests : public StandInShellTest {
protected:
    ControlReply runFor(const std::shared_ptr<ControlClient>& client, const std::string& line) {
        // The callback writes to this local, so the queue is run before the function returns. A
        // command that never answers becomes a failure reading "no reply".
        std::optional<ControlReply> reply;
        shell.queue()->submit({ControlLine::split(line), std::nullopt,
                               [&reply](const ControlReply& answer) { reply = answer; }, client});
        shell.queue()->runPendingOnVirtualClock();
        return reply.value_or(ControlReply::failure("no reply"));
    }
};

} // namespace

TEST_F(ServicesCommandsTests, AClientHoldsTheIconStateEntitlementUntilItsConnectionEnds) {
    const SWPeerCredentials self = SWPeerCredentials::ofCurrentProcess();
    auto client = std::make_shared<ControlClient>(self);
    EXPECT_EQ(runFor(client, "services admit").wireText(),
              "ok admitted process " + std::to_string(self.pid) + " as a services client\n");
    const auto table = SWProcessTable::sharedInstance();
    // The process is looked up by the pid the table answers with, not by self.pid, so the test
    // does not assume that the two are equal.
    const std::optional<pid_t> admitted = table->pidForPeer(self);
    ASSERT_TRUE(admitted);
    const auto process = table->processForPID(*admitted);
    ASSERT_TRUE(process);
    EXPECT_TRUE(process->isAdmittedPeer);
    EXPECT_TRUE(process->entitlements["com.orvane.kestrine.iconState"].boolValue());

    client->end();
    // Both ways into the table have to be closed, by peer and by pid.
    EXPECT_FALSE(table->pidForPeer(self));
    EXPECT_FALSE(table->processForPID(*admitted));
}

TEST_F(ServicesCommandsTests, EachConnectionHoldsItsOwnAdmission) {
    const SWPeerCredentials self = SWPeerCredentials::ofCurrentProcess();
    auto first = std::make_shared<ControlClient>(self);
    auto second = std::make_shared<ControlClient>(self);
    ASSERT_TRUE(runFor(first, "services admit").isOk());
    ASSERT_TRUE(runFor(second, "services admit").isOk());
    // Both connections belong to one process. With two admissions, ending one leaves the process
    // admitted, and only ending the other removes it.
    second->end();
    EXPECT_TRUE(SWProcessTable::sharedInstance()->pidForPeer(self));
    first->end();
    EXPECT_FALSE(SWProcessTable::sharedInstance()->pidForPeer(self));
}

TEST_F(ServicesCommandsTests, AScriptHasNoProcessToAdmit) {
    // This command is submitted without a client, unlike those sent through runFor, so there is no
    // process to admit.
    EXPECT_EQ(shell.run("services admit").wireText(),
              "error only a process connected to the control socket can be admitted\n");
}
