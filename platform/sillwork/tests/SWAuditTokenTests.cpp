#include "sillwork/SWAuditToken.h"
#include "sillwork/SWPeerCredentials.h"
#include "sillwork/SWProcessInfo.h"
#include "sillwork/SWProcessTable.h"

#include "foundation/FileManager.h"
#include "foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SWAuditTokenTests : testing::Test {
    std::shared_ptr<SWProcessTable> table = SWProcessTable::sharedInstance();

    static SWProcessTable::Process clock() {
        return {"com.orvane.clock", "Clock", "/Applications/Clock.app/Clock",
                Value{{"com.orvane.kestrine.requestScene-daemon", true},
                      {"com.orvane.kestrine.corvid.hideStatusBar", false},
                      {"com.orvane.kestrine.launch", "yes"},
                      {"com.orvane.kestrine.services", Value::array({"alarm", "timer"})}}};
    }
};

TEST_F(SWAuditTokenTests, AnswersFromTheProcessTable) {
    ASSERT_NE(table->addProcessWithPID(212, clock()), 0u);
    auto token = SWAuditToken::tokenForPID(212);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->pid(), 212);
    EXPECT_EQ(token->auditToken()[5], 212u);
    EXPECT_EQ(token->bundleID(), "com.orvane.clock");
    EXPECT_EQ(SWBundleIDForAuditToken(token->auditToken()), "com.orvane.clock");
    EXPECT_EQ(token->valueForEntitlement("com.orvane.kestrine.services"), Value::array({"alarm", "timer"}));

    // Only a boolean YES is held.
    const std::vector<std::pair<std::string, bool>> entitlements{
        {"com.orvane.kestrine.requestScene-daemon", true},
        {"com.orvane.kestrine.corvid.hideStatusBar", false},
        {"com.orvane.kestrine.launch", false},
        {"com.orvane.kestrine.services", false},
        {"com.orvane.kestrine.missing", false},
    };
    for (const auto& [entitlement, held] : entitlements) {
        EXPECT_EQ(token->hasEntitlement(entitlement), held) << entitlement;
        EXPECT_EQ(SWAuditTokenTaskHasEntitlement(token->auditToken(), entitlement), held) << entitlement;
    }

    EXPECT_TRUE(SWPIDExists(212));
    EXPECT_EQ(SWProcessNameForPID(212), "Clock");
    EXPECT_EQ(SWExecutablePathForPID(212), "/Applications/Clock.app/Clock");
    EXPECT_EQ(SWProcessDescriptionForPID(212), "Clock:212");
    EXPECT_EQ(SWProcessDescriptionForAuditToken(token->auditToken()), "Clock:212");
    EXPECT_NE(token->description().find("bundleID = com.orvane.clock"), std::string::npos);
}

// The kernel's list is read in two steps, either of which can be refused;
// a list grown since its size was read is cut to that size.
TEST_F(SWAuditTokenTests, TheProcessListIsReadBySizeThenListAndEitherReadCanFail) {
    ASSERT_NE(table->addProcessWithPID(212, clock()), 0u);
    ASSERT_NE(table->addProcessWithPID(213, clock()), 0u);
    const auto size = table->processListSize();
    ASSERT_TRUE(size.has_value());
    const auto list = table->processList(*size);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), *size);
    EXPECT_EQ(list->back().pid, 213);
    EXPECT_EQ(list->back().shortCommandName, "Clock");
    EXPECT_EQ(table->processList(1)->size(), 1u);

    table->setRefusedProcessListRead(SWProcessTable::ProcessListRead::Size);
    EXPECT_FALSE(table->processListSize().has_value());
    EXPECT_TRUE(table->processList(*size).has_value());
    table->setRefusedProcessListRead(SWProcessTable::ProcessListRead::List);
    EXPECT_TRUE(table->processListSize().has_value());
    EXPECT_FALSE(table->processList(*size).has_value());
    table->setRefusedProcessListRead(std::nullopt);
    table->removeProcessWithPID(212);
    table->removeProcessWithPID(213);
}

TEST_F(SWAuditTokenTests, AProcessTheTableDoesNotHoldIsNobody) {
    table->addProcessWithPID(212, clock());
    // Whatever else the words claim, only the pid and its version count.
    SWAuditToken::Words claimed{0, 0, 0, 0, 0, 999, 0, 1};
    auto token = SWAuditToken::tokenFromAuditToken(claimed);
    EXPECT_EQ(token->pid(), 999);
    EXPECT_EQ(token->bundleID(), std::nullopt);
    EXPECT_FALSE(token->hasEntitlement("com.orvane.kestrine.requestScene-daemon"));
    EXPECT_TRUE(token->valueForEntitlement("com.orvane.kestrine.services").isNull());
    EXPECT_EQ(SWAuditToken::tokenForPID(999), nullptr);
    EXPECT_FALSE(SWPIDExists(999));
    EXPECT_EQ(SWProcessNameForPID(999), std::nullopt);
    EXPECT_EQ(SWExecutablePathForPID(999), std::nullopt);
    EXPECT_EQ(SWProcessDescriptionForPID(999), "(unknown):999");
    EXPECT_EQ(SWProcessDescriptionForAuditToken(claimed), "(unknown):999");
}

TEST_F(SWAuditTokenTests, ATokenOutlivingItsProcessNamesNoOneElse) {
    table->addProcessWithPID(212, clock());
    auto clockToken = SWAuditToken::tokenForPID(212);
    ASSERT_TRUE(clockToken->hasEntitlement("com.orvane.kestrine.requestScene-daemon"));

    EXPECT_TRUE(table->removeProcessWithPID(212));
    EXPECT_FALSE(table->removeProcessWithPID(212));
    EXPECT_FALSE(clockToken->hasEntitlement("com.orvane.kestrine.requestScene-daemon"));
    EXPECT_FALSE(SWPIDExists(212));

    // The pid comes back for another process: the old token does not name it.
    table->addProcessWithPID(212, {"com.orvane.notes", "Notes", "/Applications/Notes.app/Notes",
                                   Value{{"com.orvane.kestrine.requestScene-daemon", true}}});
    EXPECT_EQ(clockToken->bundleID(), std::nullopt);
    EXPECT_FALSE(clockToken->hasEntitlement("com.orvane.kestrine.requestScene-daemon"));
    EXPECT_EQ(SWProcessDescriptionForAuditToken(clockToken->auditToken()), "(unknown):212");
    auto notesToken = SWAuditToken::tokenForPID(212);
    EXPECT_NE(notesToken->pidVersion(), clockToken->pidVersion());
    EXPECT_EQ(notesToken->bundleID(), "com.orvane.notes");
    EXPECT_EQ(SWProcessDescriptionForPID(212), "Notes:212");
}

TEST_F(SWAuditTokenTests, TheTableRefusesWhatItCannotHold) {
    auto capture = LogCapture::begin();
    EXPECT_EQ(table->addProcessWithPID(0, clock()), 0u);
    EXPECT_EQ(table->addProcessWithPID(-4, clock()), 0u);
    EXPECT_EQ(capture->recordsContaining("Refusing process Clock with pid").size(), 2u);
    EXPECT_FALSE(SWPIDExists(0));

    SWProcessTable::Process odd = clock();
    odd.entitlements = Value::array({"com.orvane.kestrine.requestScene-daemon"});
    ASSERT_NE(table->addProcessWithPID(300, odd), 0u);
    EXPECT_EQ(capture->recordsContaining("Ignoring entitlements of process Clock (300)").size(), 1u);
    EXPECT_TRUE(SWPIDExists(300));
    EXPECT_FALSE(SWAuditToken::tokenForPID(300)->hasEntitlement("com.orvane.kestrine.requestScene-daemon"));
    LogCapture::end();
}

TEST_F(SWAuditTokenTests, ARealProcessIsKnownOnlyByItsAdmission) {
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    // The peer is this very process, whose pid a simulated process holds too.
    table->addProcessWithPID(::getpid(), clock());
    auto stranger = SWAuditToken::tokenForPeerOfSocket(sockets[0]);
    ASSERT_NE(stranger, nullptr);
    EXPECT_EQ(stranger->pid(), 0);
    EXPECT_EQ(stranger->pidVersion(), 0u);
    EXPECT_EQ(stranger->bundleID(), std::nullopt);

    const pid_t admitted = table->admitPeer(SWPeerCredentials::ofCurrentProcess(), clock());
    EXPECT_GE(admitted, SWProcessTable::kFirstAdmittedPID);
    auto token = SWAuditToken::tokenForPeerOfSocket(sockets[0]);
    EXPECT_EQ(token->pid(), admitted);
    EXPECT_EQ(token->pidVersion(), table->versionForPID(admitted));
    EXPECT_EQ(token->auditToken()[SWAuditToken::kEffectiveUserIDWord], ::geteuid());
    EXPECT_EQ(token->bundleID(), "com.orvane.clock");
    EXPECT_TRUE(table->processForPID(admitted)->isAdmittedPeer);
    EXPECT_FALSE(table->processForPID(::getpid())->isAdmittedPeer);

    // The admission is withdrawn: the token made under it names no one, and
    // the process is a stranger again.
    EXPECT_TRUE(table->removeProcessWithPID(admitted));
    EXPECT_FALSE(token->hasEntitlement("com.orvane.kestrine.requestScene-daemon"));
    EXPECT_EQ(SWAuditToken::tokenForPeerOfSocket(sockets[0])->pid(), 0);
    ::close(sockets[0]);
    ::close(sockets[1]);

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    auto capture = LogCapture::begin();
    EXPECT_EQ(SWAuditToken::tokenForPeerOfSocket(pipe[0]), nullptr);
    EXPECT_EQ(SWAuditToken::tokenForPeerOfSocket(-1), nullptr);
    EXPECT_EQ(capture->recordsContaining("No peer credentials for socket").size(), 2u);
    LogCapture::end();
    ::close(pipe[0]);
    ::close(pipe[1]);
}

TEST_F(SWAuditTokenTests, AnAdmissionNamesOneProcessNotItsPid) {
    SWPeerCredentials self = SWPeerCredentials::ofCurrentProcess();
    ASSERT_NE(self.startTime, 0u);
    EXPECT_EQ(SWPeerCredentials::startTimeOfProcess(::getpid()), self.startTime);
    const pid_t admitted = table->admitPeer(self, clock());
    EXPECT_EQ(table->pidForPeer(self), admitted);

    // A later process given the same pid started at another time.
    SWPeerCredentials successor = self;
    successor.startTime += 1;
    EXPECT_EQ(table->pidForPeer(successor), std::nullopt);

    // Each admission stands alone; the latest one held counts.
    const pid_t again = table->admitPeer(self, clock());
    EXPECT_EQ(table->pidForPeer(self), again);
    table->removeProcessWithPID(again);
    EXPECT_EQ(table->pidForPeer(self), admitted);

    // Simulated processes never take the admitted pids.
    auto capture = LogCapture::begin();
    EXPECT_EQ(table->addProcessWithPID(SWProcessTable::kFirstAdmittedPID, clock()), 0u);
    EXPECT_EQ(capture->recordsContaining("Refusing process Clock with pid").size(), 1u);
    LogCapture::end();
}

TEST_F(SWAuditTokenTests, AChildProcessWhosePidASimulatedProcessHoldsIsNoOne) {
    const std::string path = FileManager::join(FileManager::homeDirectory(), "peer.sock");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Connects, then stays until the test is done with it.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        char done;
        ::close(hold[1]);
        const ssize_t ignored = ::read(hold[0], &done, 1);
        ::_exit(ignored < 0 ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    const int connection = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(connection, 0);
    table->addProcessWithPID(child, clock());

    auto token = SWAuditToken::tokenForPeerOfSocket(connection);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->pid(), 0);
    EXPECT_EQ(token->bundleID(), std::nullopt);
    EXPECT_FALSE(token->hasEntitlement("com.orvane.kestrine.requestScene-daemon"));

    ::close(hold[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(hold[0]);
    ::close(connection);
    ::close(listener);
}

TEST_F(SWAuditTokenTests, TokensAreEqualByTheirWords) {
    SWAuditToken::Words words{501, 501, 20, 501, 20, 212, 0, 3};
    SWAuditToken::Words other = words;
    other[SWAuditToken::kProcessIDVersionWord] = 4;
    auto token = SWAuditToken::tokenFromAuditToken(words);
    EXPECT_TRUE(token->isEqual(*SWAuditToken::tokenFromAuditToken(words)));
    EXPECT_EQ(token->hash(), SWAuditToken::tokenFromAuditToken(words)->hash());
    EXPECT_FALSE(token->isEqual(*SWAuditToken::tokenFromAuditToken(other)));
}

} // namespace
