/*
 * Exercises the shell's request ports from the client side, over real local sockets. A test
 * encodes a request, sends it on a connection, lets the run loop go idle so that the shell can
 * answer, then decodes the reply and checks its return code. The caller's identity comes from the
 * shared process table, so tests that need one admit this process before they connect. The fixture
 * registers the ports for each test, while tests that use a background port also start the server
 * queues. The later tests cover what happens at the limits: clients that never read, too many
 * connections, and paths too long for a socket address.
 */
#include "base/KSShellServices.h"
#include "services/KSServicesPort.h"
#include "services/KSServicesRequestTable.h"
#include "services/KSServicesServer.h"
#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceManager.h"

#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineservices/KSSServicesConnection.h"

#include "sillwork/SWPeerCredentials.h"
#include "sillwork/SWProcessTable.h"

#include "base/KSPacketPort.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

using E = KSSMessageEncoding;
using Bytes = std::vector<std::uint8_t>;

// Each layout gives the message id, the encodings of the arguments in order, and whether the
// request takes the caller's token. The ids and encodings have to match what the shell's tables
// serve, as the frame is built from them alone.
const KSSRequestLayout kDisplayIdentifierForPID{2000000, {E::Int32}, true};
const KSSRequestLayout kSetWantsLockButtonEvents{2000028, {E::Int32}, true};
const KSSRequestLayout kIsAlive{1000000, {}, false};
const KSSRequestLayout kDisplayIdentifiersForPID{4000000, {E::Int32}, true};

constexpr std::string_view kLockButtonEntitlement = "com.orvane.kestrine.setWantsLockButtonEvents";

// This test program is the connecting process: a real process, known to the
// shell only once admitted, with the entitlements given. Answers the pid it
// is known by.
pid_t admitThisProcess(Value entitlements = Value::Dictionary()) {
    // With the default argument the process is admitted but holds no entitlement, which differs
    // from not being admitted at all: the first is a known caller without rights, the second no
    // caller.
    SWProcessTable::Process process;
    process.processName = "client";
    process.entitlements = std::move(entitlements);
    return SWProcessTable::sharedInstance()->admitPeer(SWPeerCredentials::ofCurrentProcess(), process);
}

// An empty result means either that no reply came or that it did not decode with the expected
// encodings. A refusal decodes even when the encodings of a successful answer are given, so
// callers can pass those whatever code they expect.
std::optional<KSSReplyFrame::Decoded> roundTrip(KSSServicesConnection& connection, const Bytes& request,
                                                const std::vector<E>& expected) {
    // The request is served while the loop runs, so the reply is asked for only afterwards.
    // Reading straight after the send would find nothing for a port served by this same loop.
    EXPECT_TRUE(connection.send(request));
    RunLoop::runUntilIdle();
    const std::optional<Bytes> reply = connection.receive(false);
    return reply ? KSSReplyFrame::decode(*reply, expected) : std::nullopt;
}

class KSServicesPortTests : public testing::Test {
protected:
    // This covers the main-thread ports and the names of the others, but requests to the
    // background ports are answered after KSStartServicesServerQueues, which the tests concerned
    // call themselves.
    void SetUp() override { KSRegisterServicesPorts(); }
};

TEST_F(KSServicesPortTests, BothServicesPortsAnswerAlikeAndTheWatchdogAnswersWithoutATrailer) {
    // Admission has to come before the connections below, because a connection speaks for what the
    // process was admitted as when it connected. The entitlement is what turns this request's
    // answer from refused to success.
    admitThisProcess(Value{{std::string(kLockButtonEntitlement), Value(true)}});
    const Bytes request = *KSSRequestFrame::encode(kSetWantsLockButtonEvents, {std::int32_t(1)});
    for (std::string_view name : {KSSServicesPortName, KSSBlockableServicesPortName}) {
        std::shared_ptr<KSSServicesConnection> connection = KSSServicesConnection::connectToPort(name);
        ASSERT_TRUE(connection) << name;
        const std::optional<KSSReplyFrame::Decoded> reply = roundTrip(*connection, request, {});
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->returnCode, KSSReturnSuccess) << name;
    }
    std::shared_ptr<KSSServicesConnection> watchdog = KSSServicesConnection::connectToPort(KSSWatchdogPortName);
    ASSERT_TRUE(watchdog);
    // The request has no arguments and takes no caller, so the frame carries no token. Its reply
    // holds one byte, which is 1 for a living shell.
    const std::optional<KSSReplyFrame::Decoded> alive =
        roundTrip(*watchdog, *KSSRequestFrame::encode(kIsAlive, {}), {E::UInt8});
    ASSERT_TRUE(alive);
    EXPECT_EQ(std::get<std::uint8_t>(alive->values.at(0)), 1);
}

TEST_F(KSServicesPortTests, TheCallerIsWhatItWasAdmittedAsWhenItConnected) {
    const pid_t entitled = admitThisProcess(Value{{std::string(kLockButtonEntitlement), Value(true)}});
    std::shared_ptr<KSSServicesConnection> first = KSSServicesConnection::connectToPort(KSSServicesPortName);
    const Bytes request = *KSSRequestFrame::encode(kSetWantsLockButtonEvents, {std::int32_t(1)});
    EXPECT_EQ(roundTrip(*first, request, {})->returnCode, KSSReturnSuccess);

    // The same real process is now admitted a second time, without the entitlement. The second
    // connection is refused for lacking it, and the first is refused too, so a new admission does
    // not bring an older connection's rights back.
    SWProcessTable::sharedInstance()->removeProcessWithPID(entitled);
    admitThisProcess();
    std::shared_ptr<KSSServicesConnection> second = KSSServicesConnection::connectToPort(KSSServicesPortName);
    EXPECT_EQ(roundTrip(*second, request, {})->returnCode, KSSReturnRefused);
    // The first connection's admission was withdrawn: it names no one now.
    EXPECT_EQ(roundTrip(*first, request, {})->returnCode, KSSReturnRefused);
}

// A real process whose pid a simulated process also has (any pid namespace
// has small pids) is not taken for it.
TEST_F(KSServicesPortTests, ARealProcessAtASimulatedPidIsNotThatProcess) {
    SWProcessTable::Process daemon;
    daemon.processName = "daemon";
    daemon.entitlements = Value{{std::string(kLockButtonEntitlement), Value(true)}};
    // The simulated daemon sits at this program's own pid and holds the entitlement. If the shell
    // matched callers by pid number alone, the second request below would succeed, so both
    // refusals are needed to show that it does not.
    SWProcessTable::sharedInstance()->addProcessWithPID(::getpid(), daemon);
    std::shared_ptr<KSSServicesConnection> connection = KSSServicesConnection::connectToPort(KSSServicesPortName);
    ASSERT_TRUE(connection);
    EXPECT_EQ(roundTrip(*connection, *KSSRequestFrame::encode(kDisplayIdentifierForPID, {std::int32_t(1)}),
                        {E::String})
                  ->returnCode,
              KSSReturnRefused);
    EXPECT_EQ(roundTrip(*connection, *KSSRequestFrame::encode(kSetWantsLockButtonEvents, {std::int32_t(1)}), {})
                  ->returnCode,
              KSSReturnRefused);
}

// A real process that connects without being admitted is known by its peer
// credentials alone, which name no process of the device: it is refused every
// request that takes the caller's token, on every port, and still asks what
// any process may know.
TEST_F(KSServicesPortTests, AProcessNeverAdmittedIsRefusedWhatTakesACaller) {
    // One of the cases below goes to the background port, which answers from its own queue.
    KSStartServicesServerQueues();
    // Each case holds the port, the request, its arguments, the encodings of a successful reply
    // and the expected code. The three layouts whose last member is true expect a refusal, and the
    // two with false expect success.
    const struct {
        std::string_view port;
        KSSRequestLayout layout;
        std::vector<KSSMessageValue> arguments;
        std::vector<E> values;
        std::int32_t answer;
    } cases[] = {
        {KSSServicesPortName, {2000010, {E::Double}, true}, {0.5}, {}, KSSReturnRefused},
        {KSSBlockableServicesPortName, kSetWantsLockButtonEvents, {std::int32_t(1)}, {}, KSSReturnRefused},
        {KSSBackgroundAppServicesPortName, {4000006, {}, true}, {}, {}, KSSReturnRefused},
        {KSSServicesPortName, {2000013, {}, false}, {}, {E::Int32}, KSSReturnSuccess},
        {KSSWatchdogPortName, kIsAlive, {}, {E::UInt8}, KSSReturnSuccess},
    };
    for (const auto& c : cases) {
        std::shared_ptr<KSSServicesConnection> connection = KSSServicesConnection::connectToPort(c.port);
        ASSERT_TRUE(connection) << c.port;
        const std::optional<KSSReplyFrame::Decoded> reply =
            roundTrip(*connection, *KSSRequestFrame::encode(c.layout, c.arguments), c.values);
        ASSERT_TRUE(reply) << c.layout.messageID();
        EXPECT_EQ(reply->returnCode, c.answer) << c.layout.messageID();
        const std::string name(KSSRequestCatalogue::entryForMessageID(c.layout.messageID())->name);
        // The check works in both directions: a refused request must have logged the error under
        // its own name, and an answered one must not have. The name is read from the catalogue, so
        // a case added here needs an id that the catalogue holds.
        EXPECT_EQ(TestEnvironment::logs().containsMessage(
                      LogLevel::Error, name + " The audit token of pid 0 names no running process."),
                  c.answer == KSSReturnRefused)
            << name;
    }
}

TEST_F(KSServicesPortTests, UnknownIdsAndMalformedDatagramsGetTheirCodes) {
    std::shared_ptr<KSSServicesConnection> connection = KSSServicesConnection::connectToPort(KSSServicesPortName);
    // A well-formed frame with an id nobody handles on this port still gets a reply, with a code
    // distinct from the malformed one. The first id lies just below 2000000, which is handled.
    for (std::int32_t id : {1999999, 2000109, 2000007}) {
        const std::optional<KSSReplyFrame::Decoded> reply =
            roundTrip(*connection, *KSSRequestFrame::encode({id, {}, false}, {}), {});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->returnCode, KSSReturnNoHandler) << id;
    }
    Bytes truncated = *KSSRequestFrame::encode(kDisplayIdentifierForPID, {std::int32_t(1)});
    // Cut to 30 bytes, the frame ends before its argument. The connection stays usable after a
    // malformed datagram, as the next two requests go out on the same one.
    truncated.resize(30);
    EXPECT_EQ(roundTrip(*connection, truncated, {E::String})->returnCode, KSSReturnMalformed);
    EXPECT_EQ(roundTrip(*connection, Bytes{1, 2, 3}, {})->returnCode, KSSReturnMalformed);
    // A string whose count holds no NUL does not end in the field after it.
    const KSSRequestLayout volumeHUDEnabled{2000012, {E::String, E::Int32}, true};
    Bytes unended = *KSSRequestFrame::encode(volumeHUDEnabled, {std::string("abc"), std::int32_t(0)});
    // The text "abc" fills bytes 40 to 42 and its NUL is byte 43, so this write leaves "abcd" with
    // no end inside its count. The Int32 that follows is 0, and its zero bytes would pass for the
    // missing NUL if the reader ran on past the field.
    unended[43] = 'd';
    EXPECT_EQ(roundTrip(*connection, unended, {})->returnCode, KSSReturnMalformed);
}

TEST_F(KSServicesPortTests, ANameAlreadyServedIsAFatalStartUpError) {
    // start() hands back an error when it fails, so a value here means that the name was taken.
    // Registration through the server turns such a failure into an exception, which is the second
    // check.
    auto second = std::make_shared<KSServicesPort>(
        std::string(KSSServicesPortName), KSShellServices::current().servers().servicesServer()->servicesTable());
    EXPECT_TRUE(second->start().has_value());
    EXPECT_THROW(KSServicesServer().registerMainThreadPorts(), InternalInconsistencyException);
    // The first server still answers.
    std::shared_ptr<KSSServicesConnection> connection = KSSServicesConnection::connectToPort(KSSWatchdogPortName);
    EXPECT_TRUE(roundTrip(*connection, *KSSRequestFrame::encode(kIsAlive, {}), {E::UInt8}));
}

TEST_F(KSServicesPortTests, TheBackgroundPortsAnswerFromTheirQueues) {
    KSStartServicesServerQueues();
    admitThisProcess();
    std::shared_ptr<KSSServicesConnection> connection =
        KSSServicesConnection::connectToPort(KSSBackgroundAppServicesPortName);
    ASSERT_TRUE(connection);
    // An admitted process is no system client.
    const std::optional<KSSReplyFrame::Decoded> reply =
        roundTrip(*connection, *KSSRequestFrame::encode(kDisplayIdentifiersForPID, {std::int32_t(4242)}), {E::Data});
    // A refusal is enough here: a decoded reply of any code shows that the port's queue is running
    // and answers.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->returnCode, KSSReturnRefused);
    // The icon-generation port refuses a process without the icon-state entitlement.
    std::shared_ptr<KSSServicesConnection> icons = KSSServicesConnection::connectToPort(KSSIconGenerationPortName);
    ASSERT_TRUE(icons);
    const KSSRequestLayout iconPNGData{6000000, {E::String, E::UInt8}, true};
    EXPECT_EQ(roundTrip(*icons, *KSSRequestFrame::encode(iconPNGData, {std::string("com.orvane.mail"), std::uint8_t(0)}),
                        {E::Data})
                  ->returnCode,
              KSSReturnRefused);
}

TEST_F(KSServicesPortTests, AClientThatTakesNoRepliesIsDisconnectedAndTheLoopGoesOn) {
    // A raw socket is used so that the test can leave the replies unread. The path is copied with
    // its NUL, so both together have to fit in sun_path.
    const std::string path = KSSServicePortPath(KSSWatchdogPortName);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // The socket must not block: this one thread both sends and runs the shell's loop, so a send
    // that waited on a full queue would never return.
    const int client = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The kernel raises so small a size to its own minimum.
    const int smallest = 1;
    ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &smallest, sizeof(smallest));
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const Bytes request = *KSSRequestFrame::encode(kIsAlive, {});
    bool disconnected = false;
    // The shell's end holds replies up to its buffer for the largest message.
    for (int round = 0; round < 4000 && !disconnected; ++round) {
        for (int i = 0; i < 8; ++i) {
            // Only EPIPE counts as being disconnected. A full queue makes send fail with EAGAIN,
            // which just means that the loop has to run. MSG_NOSIGNAL keeps the closed socket from
            // ending the test program with SIGPIPE.
            disconnected |= ::send(client, request.data(), request.size(), MSG_NOSIGNAL) < 0 && errno == EPIPE;
        }
        RunLoop::runUntilIdle();
    }
    EXPECT_TRUE(disconnected);
    ::close(client);
    // Others are still served.
    std::shared_ptr<KSSServicesConnection> watchdog = KSSServicesConnection::connectToPort(KSSWatchdogPortName);
    EXPECT_TRUE(roundTrip(*watchdog, request, {E::UInt8}));
}

// A port a client sends is the client's: it dies with the connection, and
// what the shell holds for it ends then.
TEST_F(KSServicesPortTests, APortThatCameOnAConnectionDiesWithIt) {
    admitThisProcess(Value{{"com.orvane.kestrine.switcherServiceRegistrar", Value(true)}});
    const KSSRequestLayout layout{2000067, {E::Port, E::String, E::String}, true};
    std::shared_ptr<KSSServicesConnection> connection = KSSServicesConnection::connectToPort(KSSServicesPortName);
    ASSERT_TRUE(connection);
    // The port number 77 is the client's own choice and has meaning only within this connection.
    const Bytes request = *KSSRequestFrame::encode(
        layout, {KSSMessagePort{77}, std::string("com.example.service"), std::string("ExampleViewService")});
    const std::optional<KSSReplyFrame::Decoded> reply = roundTrip(*connection, request, {});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->returnCode, KSSReturnSuccess);
    const auto manager = KSShellServices::current().switcher().appSwitcherServiceManager();
    ASSERT_EQ(manager->services().size(), 1U);

    // This drops the last reference, which closes the client's end. The shell learns of it while
    // the loop runs, so the services are checked after that.
    connection.reset();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->services().empty());
}

// A process that opens connection after connection is refused past its bound, and the
// log says so once; one that ends makes room again.
TEST_F(KSServicesPortTests, AProcessHoldsABoundedNumberOfConnectionsToAPort) {
    const Bytes request = *KSSRequestFrame::encode(kIsAlive, {});
    std::vector<std::shared_ptr<KSSServicesConnection>> connections;
    for (std::size_t open = 0; open < KSPacketPort::kMostConnectionsPerPeer; ++open) {
        connections.push_back(KSSServicesConnection::connectToPort(KSSWatchdogPortName));
        ASSERT_TRUE(connections.back());
        // The loop runs after each connection so that the shell has accepted and counted it before
        // the next one comes.
        RunLoop::runUntilIdle();
    }
    // Two attempts past the bound are made so that the count of one log record below proves that
    // the message is not repeated.
    for (int refused = 0; refused < 2; ++refused) {
        std::shared_ptr<KSSServicesConnection> beyond =
            KSSServicesConnection::connectToPort(KSSWatchdogPortName);
        // Connecting still succeeds past the bound, since the system completes it before the shell
        // turns the peer away. The refusal shows up in the send, once the loop has run.
        ASSERT_TRUE(beyond);
        RunLoop::runUntilIdle();
        EXPECT_FALSE(beyond->send(request));
    }
    // The text spells out 64, so this check has to change together with kMostConnectionsPerPeer.
    EXPECT_EQ(
        TestEnvironment::logs()
            .recordsContaining("Refusing connections to com.orvane.kestrine.watchdogserver from process " +
                               std::to_string(::getpid()) + ": it has 64 open, the most one process may have")
            .size(),
        1u);
    EXPECT_TRUE(roundTrip(*connections.back(), request, {E::UInt8}));

    connections.pop_back();
    // The shell has to notice the closed connection first. Without this run the old one would
    // still be counted and the next refused.
    RunLoop::runUntilIdle();
    std::shared_ptr<KSSServicesConnection> next = KSSServicesConnection::connectToPort(KSSWatchdogPortName);
    ASSERT_TRUE(next);
    EXPECT_TRUE(roundTrip(*next, request, {E::UInt8}));
}

// A home so deep that the ports' paths pass what a socket's address holds: each port
// lives in a short folder of its own, the home's path to it a link, which clients follow.
TEST(KSServicesPortRegistrationTests, PortsOfAHomeTooDeepForTheirPathsAnswerThroughLinks) {
    // The filler brings the path to exactly 200 characters: a test home of 40 gets a separator and
    // 159 letters, 40 + 1 + 159 = 200.
    const std::string home = FileManager::join(TestEnvironment::home(),
                                               std::string(200 - TestEnvironment::home().size() - 1, 'h'));
    ASSERT_EQ(home.size(), 200u);
    // The home is set before the ports are registered, because their paths lie under it. This is
    // why the test does without the fixture, whose SetUp registers them first.
    FileManager::setHomeDirectory(home);
    KSRegisterServicesPorts();
    const std::string path = KSSServicePortPath(KSSBlockableServicesPortName);
    ASSERT_GT(path.size(), sizeof(sockaddr_un::sun_path));
    struct stat status {};
    // lstat describes the link itself, where stat would follow it and report what it leads to.
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));

    std::shared_ptr<KSSServicesConnection> watchdog =
        KSSServicesConnection::connectToPort(KSSWatchdogPortName);
    ASSERT_TRUE(watchdog);
    const std::optional<KSSReplyFrame::Decoded> alive =
        roundTrip(*watchdog, *KSSRequestFrame::encode(kIsAlive, {}), {E::UInt8});
    ASSERT_TRUE(alive);
    EXPECT_EQ(std::get<std::uint8_t>(alive->values.at(0)), 1);
}

} // namespace
