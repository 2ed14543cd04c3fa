#include "ControlCommandQueue.h"
#include "ControlConnection.h"
#include "ControlServer.h"
#include "RunFolder.h"
#include "commands/TimeCommands.h"

#include "kestrine/protocol/ControlSocket.h"

#include "harness/TestEnvironment.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The body line of the fixture's "dump": more than a socket holds in a few replies.
constexpr std::size_t kLongLine = 60000;

class ControlServerTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(runFolder.prepare(), std::nullopt);
        queue = std::make_shared<ControlCommandQueue>(table());
        server = std::make_unique<ControlServer>(queue);
    }

    // The clock's commands, a "dump" whose reply is one long body line, so a client
    // can be sent more than its socket holds, and a "press" that notes its button in
    // `marks` as it runs, so that the order commands run in shows.
    ControlCommandTable table() {
        std::vector<ControlCommandTable::Entry> entries = TimeCommands::entries();
        entries.push_back({"dump", [](const std::shared_ptr<ControlInvocation>& invocation) {
                               invocation->succeed("long", {std::string(kLongLine, 'x')});
                           }});
        entries.push_back({"press", [this](const std::shared_ptr<ControlInvocation>& invocation) {
                               const std::string button = invocation->arguments().text("BUTTON");
                               marks.push_back(button);
                               invocation->succeed(button);
                           }});
        return ControlCommandTable(std::move(entries));
    }

    void TearDown() override {
        for (int client : clients) {
            ::close(client);
        }
    }

    int connectClient() {
        const int client = ControlSocket::connect(runFolder.controlSocketPath());
        EXPECT_GE(client, 0) << std::strerror(errno);
        clients.push_back(client);
        return client;
    }

    static void send(int client, const std::string& text) {
        ASSERT_EQ(::send(client, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
    }

    // The server's turn: it reads what clients sent and runs the commands.
    void serve() {
        RunLoop::runUntilIdle();
        queue->runPendingOnVirtualClock();
    }

    // What the client has been sent so far, up to the end of the connection
    // when `untilClosed`.
    static std::string received(int client, bool untilClosed = false) {
        std::string text;
        char chunk[4096];
        for (;;) {
            const ssize_t count = ::recv(client, chunk, sizeof chunk, untilClosed ? 0 : MSG_DONTWAIT);
            if (count <= 0) {
                return text;
            }
            text.append(chunk, static_cast<std::size_t>(count));
        }
    }

    // What the client is sent while the server takes turns, up to `size` bytes:
    // many small replies fill a socket long before their bytes do.
    std::string receivedInTurns(int client, std::size_t size) {
        std::string text;
        for (int round = 0; round < 100 && text.size() < size; ++round) {
            text += received(client);
            serve();
        }
        return text;
    }

    const RunFolder runFolder{TestEnvironment::home()};
    std::shared_ptr<ControlCommandQueue> queue;
    std::unique_ptr<ControlServer> server;
    std::vector<int> clients;
    std::vector<std::string> marks;
};

// `count` times the line `line`.
std::string repeated(const std::string& line, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

} // namespace

TEST_F(ControlServerTests, TheSocketIsItsOwnersOnly) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    EXPECT_EQ(server->path(), runFolder.controlSocketPath());
    struct stat status {};
    ASSERT_EQ(::lstat(runFolder.controlSocketPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(ControlServerTests, OneReplyPerCommandInOrder) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    const int client = connectClient();
    send(client, "advance 1\n\n# a comment gets no reply\nadvance 0.5\r\nfrobnicate\n");
    serve();
    EXPECT_EQ(received(client),
              "ok clock at 1.000 s\nok clock at 1.500 s\nerror unknown command \"frobnicate\"\n");

    const int other = connectClient();
    send(other, "screenshot home.png\n");
    serve();
    EXPECT_EQ(received(other),
              "error screenshot: FILE \"home.png\" is a relative path, and there is no folder to take "
              "it from: give an absolute path (usage: screenshot FILE [--display main|car|external])\n");
}

TEST_F(ControlServerTests, AClientThatHangsUpStillGetsItsLastCommandRun) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    const int client = connectClient();
    send(client, "advance 1");
    ::shutdown(client, SHUT_WR);
    serve();
    EXPECT_EQ(received(client, true), "ok clock at 1.000 s\n");
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 1);
}

TEST_F(ControlServerTests, ALineTooLongEndsTheConnection) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    const int client = connectClient();
    send(client, std::string(ControlConnection::kLongestLine + 10, 'x'));
    serve();
    EXPECT_EQ(received(client, true), "error the line is longer than 65536 bytes\n");
}

// A line whose reply is long: the fixture's "dump".
std::string lineWithALongReply() {
    return "dump logs\n";
}

std::string replyToALongLine() {
    return "| " + std::string(kLongLine, 'x') + "\nok long\n";
}

TEST_F(ControlServerTests, AClientThatStopsReadingHoldsUpNoOneAndGetsItsRepliesLater) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    // More than its socket holds, less than the shell lets wait.
    constexpr int kLines = 40;
    const int slow = connectClient();
    for (int line = 0; line < kLines; ++line) {
        send(slow, lineWithALongReply());
        serve();
    }
    const int other = connectClient();
    send(other, "advance 1\n");
    serve();
    EXPECT_EQ(received(other), "ok clock at 1.000 s\n");

    // The slow client reads at last: every reply comes, whole and in order.
    std::string replies;
    for (int round = 0; round < 1000 && replies.size() < kLines * replyToALongLine().size(); ++round) {
        replies += received(slow);
        serve();
    }
    std::string expected;
    for (int line = 0; line < kLines; ++line) {
        expected += replyToALongLine();
    }
    EXPECT_TRUE(replies == expected) << replies.size() << " bytes of " << expected.size();
}

TEST_F(ControlServerTests, ClientsThatLetRepliesPileUpAreDroppedWithTheirCommands) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    // Enough for the waiting replies to pass the limit.
    const int lines = static_cast<int>(ControlConnection::kMostWaitingReplyBytes / replyToALongLine().size()) + 20;
    std::vector<int> slow;
    for (int client = 0; client < 5; ++client) {
        slow.push_back(connectClient());
        ::fcntl(slow.back(), F_SETFL, O_NONBLOCK);
        // The shell reads each line as it comes; the commands wait in its queue.
        for (int line = 0; line < lines; ++line) {
            const std::string text = lineWithALongReply();
            for (std::size_t sent = 0; sent < text.size();) {
                const ssize_t count = ::send(slow.back(), text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
                sent += count > 0 ? static_cast<std::size_t>(count) : 0;
                RunLoop::runUntilIdle();
            }
        }
        send(slow.back(), "advance 5\n");
        RunLoop::runUntilIdle();
    }
    const int other = connectClient();
    send(other, "advance 1\n");
    serve();

    // Each slow client was dropped, and its last command with it.
    EXPECT_EQ(received(other), "ok clock at 1.000 s\n");
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("A control client does not read its replies").size(), 5u);
    for (int client : slow) {
        char chunk[65536];
        ssize_t count;
        while ((count = ::recv(client, chunk, sizeof chunk, MSG_DONTWAIT)) > 0) {
        }
        EXPECT_TRUE(count == 0 || errno == ECONNRESET) << std::strerror(errno);
    }
}

TEST_F(ControlServerTests, ALeftOverSocketIsReplacedAndALiveOneIsNot) {
    {
        ControlServer ended(queue);
        ASSERT_EQ(ended.listen(runFolder.controlSocketPath()), std::nullopt);
    }
    // A server that ends takes its socket away; one that crashed leaves it bound.
    EXPECT_FALSE(FileManager::fileExists(runFolder.controlSocketPath()));
    const int crashed = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    runFolder.controlSocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(crashed, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(crashed);
    ASSERT_TRUE(FileManager::fileExists(runFolder.controlSocketPath()));
    EXPECT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Replacing the control socket left at").empty());

    ControlServer second(queue);
    EXPECT_EQ(second.listen(runFolder.controlSocketPath()),
              "a kestrine is already running with this home (its control socket answers at " +
                  runFolder.controlSocketPath() + ")");
}

TEST_F(ControlServerTests, WhatCannotBeASocketIsExplained) {
    ASSERT_EQ(FileManager::writeAtomically(runFolder.controlSocketPath(), std::string("not a socket")),
              std::nullopt);
    EXPECT_EQ(server->listen(runFolder.controlSocketPath()),
              runFolder.controlSocketPath() +
                  " is in the way of the control socket and is not a socket: move it away");

    const std::string missingFolder = "/tmp/" + std::string(120, 'k') + "/kestrine.sock";
    EXPECT_TRUE(server->listen(missingFolder)
                    .value_or("")
                    .starts_with("the control socket: cannot link " + missingFolder + " to the socket at /"));
}

// A home deep in the file system: the socket lives in a short folder of its own, and
// the run folder holds a link to it, which clients follow.
TEST_F(ControlServerTests, AHomeTooDeepForASocketsPathIsServedThroughALink) {
    const RunFolder deep(FileManager::join(TestEnvironment::home(), std::string(190, 'h')));
    ASSERT_EQ(deep.prepare(), std::nullopt);
    ASSERT_GT(deep.controlSocketPath().size(), sizeof(sockaddr_un::sun_path));
    ASSERT_EQ(server->listen(deep.controlSocketPath()), std::nullopt);
    EXPECT_LT(server->path().size(), sizeof(sockaddr_un::sun_path));
    struct stat status {};
    ASSERT_EQ(::lstat(server->path().c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(::lstat(deep.controlSocketPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    // The socket's own folder is its owner's to enter, though the socket was bound under a narrow umask.
    ASSERT_EQ(::lstat(FileManager::deletingLastPathComponent(server->path()).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    const int client = ControlSocket::connect(deep.controlSocketPath());
    ASSERT_GE(client, 0) << std::strerror(errno);
    clients.push_back(client);
    send(client, "advance 1\n");
    serve();
    EXPECT_EQ(received(client), "ok clock at 1.000 s\n");

    const std::string socket = server->path();
    server.reset();
    EXPECT_FALSE(FileManager::fileExists(socket));
    EXPECT_NE(::lstat(deep.controlSocketPath().c_str(), &status), 0);
}

// One client sending many commands at once holds another up by one command at most.
TEST_F(ControlServerTests, ClientsTakeTurnsWhateverOneOfThemSends) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    const int busy = connectClient();
    const int other = connectClient();
    send(busy, repeated("press home\n", 500));
    send(other, "press lock\n");
    serve();
    ASSERT_EQ(marks.size(), 501u);
    EXPECT_EQ(marks[0], "home");
    EXPECT_EQ(marks[1], "lock");
    EXPECT_EQ(received(other), "ok lock\n");
    EXPECT_TRUE(receivedInTurns(busy, 500 * 8) == repeated("ok home\n", 500));
}

// Past its bound a client's commands are refused, each with an error in its place; the
// client is read again once the refusals are out.
TEST_F(ControlServerTests, CommandsPastAClientsBoundAreRefusedInTheirPlace) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    const int client = connectClient();
    constexpr std::size_t kBeyond = 30;
    send(client,
         repeated("press home\n", ControlConnection::kMostPendingCommands + kBeyond) + "press lock\n");
    serve();
    const std::string refusal =
        "error refused: 1000 commands of this client wait or run; send more once they have replied\n";
    const std::string replies = receivedInTurns(client, 1000 * 8 + (kBeyond + 1) * refusal.size());
    EXPECT_TRUE(replies == repeated("ok home\n", ControlConnection::kMostPendingCommands) +
                               repeated(refusal, kBeyond + 1))
        << replies.substr(replies.size() > 400 ? replies.size() - 400 : 0);
    EXPECT_EQ(marks.size(), ControlConnection::kMostPendingCommands);

    send(client, "press lock\n");
    serve();
    EXPECT_EQ(received(client), "ok lock\n");
}

TEST_F(ControlServerTests, AProcessHasABoundedNumberOfConnections) {
    ASSERT_EQ(server->listen(runFolder.controlSocketPath()), std::nullopt);
    for (std::size_t open = 0; open < ControlServer::kMostConnectionsPerProcess; ++open) {
        connectClient();
        serve();
    }
    const int refused = connectClient();
    serve();
    const std::string why = "process " + std::to_string(::getpid()) +
                            " has 16 control connections open, the most one process may have";
    EXPECT_EQ(received(refused, true), "error refused: " + why + "\n");
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing a control client: " + why).size(), 1u);

    // One that ends makes room for another.
    ::close(clients.front());
    clients.erase(clients.begin());
    serve();
    const int next = connectClient();
    send(next, "press lock\n");
    serve();
    EXPECT_EQ(received(next), "ok lock\n");
}
