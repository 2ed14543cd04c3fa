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

    // The clock's commands, and a "dump" whose reply is one long body line, so a client
    // can be sent more than its socket holds.
    static ControlCommandTable table() {
        std::vector<ControlCommandTable::Entry> entries = TimeCommands::entries();
        entries.push_back({"dump", [](const std::shared_ptr<ControlInvocation>& invocation) {
                               invocation->succeed("long", {std::string(kLongLine, 'x')});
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

    const RunFolder runFolder{TestEnvironment::home()};
    std::shared_ptr<ControlCommandQueue> queue;
    std::unique_ptr<ControlServer> server;
    std::vector<int> clients;
};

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

    const std::string longPath = "/tmp/" + std::string(120, 'k') + "/kestrine.sock";
    EXPECT_EQ(server->listen(longPath),
              "the control socket's path " + longPath + " is " + std::to_string(longPath.size()) +
                  " bytes long; a socket's path must be 1 to 107 bytes: choose a shorter "
                  "--home");
}
