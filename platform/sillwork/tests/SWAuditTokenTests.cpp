#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessInfo.h"
#include "sillwork/SWProcessTable.h"

#include "foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/socket.h>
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

TEST_F(SWAuditTokenTests, TheTokenOfASocketPeerComesFromItsCredentials) {
    table->addProcessWithPID(::getpid(), clock());
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    auto token = SWAuditToken::tokenForPeerOfSocket(sockets[0]);
    ::close(sockets[0]);
    ::close(sockets[1]);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->pid(), ::getpid());
    EXPECT_EQ(token->auditToken()[SWAuditToken::kEffectiveUserIDWord], ::geteuid());
    EXPECT_EQ(token->pidVersion(), table->versionForPID(::getpid()));
    EXPECT_EQ(token->bundleID(), "com.orvane.clock");
    EXPECT_TRUE(token->isEqual(*SWAuditToken::tokenForPID(::getpid())));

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
