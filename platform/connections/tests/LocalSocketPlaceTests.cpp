/*
 * Checks, against real sockets in the file system, where LocalSocketPlace puts a server's socket
 * and what it clears away. Each test takes a path in the test's home, may leave something there
 * first, then makes a Server, which opens a packet socket, has LocalSocketPlace bind it and
 * listens. The resulting place belongs to the Server, so ending the Server's scope is what removes
 * the files, and the tests look at the disk before and after that.
 */
#include "connections/LocalSocketPlace.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of the test's home too deep for a socket's path in it.
std::string deepFolder() {
    // The 150-character name alone is longer than the 108 bytes Linux gives `sun_path`, however
    // short the home's own path is.
    const std::string folder = FileManager::join(TestEnvironment::home(), std::string(150, 'd'));
    EXPECT_EQ(FileManager::createDirectory(folder), std::nullopt);
    return folder;
}

// Looks at the entry itself with lstat, so a link whose target is gone still counts as there; stat
// would follow it and say no.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// readlink writes no terminating null, so the string is made from the returned length. A missing
// path, or one that is no link, gives -1 and so an empty string.
std::string linkTarget(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// A listening packet socket at `path`, held for the test.
struct Server {
    int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    std::optional<LocalSocketPlace> place;
    LocalSocketPlace::BindError error;

    explicit Server(const std::string& path) {
        place = LocalSocketPlace::bind(socket, SOCK_SEQPACKET, path, error);
        if (place) {
            ::listen(socket, 4);
        }
    }
    // This body runs before the members are destroyed: the socket is closed first, and `place`
    // then takes its files away.
    ~Server() { ::close(socket); }
};

// What a server that crashed leaves at `path`: a bound socket nobody answers on,
// in a folder of its own with a link at `path` when `ownFolder`.
void leaveDeadSocket(const std::string& path, bool ownFolder) {
    std::string bound = path;
    if (ownFolder) {
        std::string folder = "/tmp/kestrine-XXXXXX";
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        bound = folder + "/dead.sock";
        ASSERT_EQ(::symlink(bound.c_str(), path.c_str()), 0);
    }
    // Closing a bound socket does not remove its file, so after the close the name remains and a
    // connection to it is refused.
    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating null, which comes from the zeroed address
    // because copy writes none.
    ASSERT_LT(bound.size(), sizeof address.sun_path);
    bound.copy(address.sun_path, bound.size());
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

} // namespace

TEST(LocalSocketPlaceTests, ASocketTooDeepForAnAddressLivesInAShortFolderOfItsOwn) {
    const std::string path = FileManager::join(deepFolder(), "com.orvane.kestrine.blockableservices");
    ASSERT_GT(path.size(), sizeof(sockaddr_un::sun_path));
    std::string bound;
    std::string folder;
    {
        Server server(path);
        ASSERT_TRUE(server.place) << server.error.message;
        bound = server.place->boundPath();
        folder = FileManager::deletingLastPathComponent(bound);
        EXPECT_LT(bound.size(), sizeof(sockaddr_un::sun_path));
        EXPECT_TRUE(FileManager::lastPathComponent(folder).starts_with("kestrine-")) << bound;
        EXPECT_TRUE(bound.ends_with("/com.orvane.kestrine.blockableservices"));
        EXPECT_EQ(linkTarget(path), bound);
        struct stat status {};
        ASSERT_EQ(::stat(folder.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);

        // A client that knows only the path in the home follows the link.
        const int client = LocalSocketPlace::connect(path, SOCK_SEQPACKET);
        // Nobody calls accept: the connection is completed against the backlog set by listen.
        EXPECT_GE(client, 0) << std::strerror(errno);
        ::close(client);
    }
    // The server that goes takes the socket, its folder and the link with it.
    EXPECT_FALSE(exists(bound));
    EXPECT_FALSE(exists(folder));
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(LocalSocketPlace::connect(path, SOCK_SEQPACKET), -1);
}

TEST(LocalSocketPlaceTests, ASocketThatFitsIsBoundAtItsPath) {
    const std::string path = FileManager::join(TestEnvironment::home(), "short.sock");
    {
        Server server(path);
        ASSERT_TRUE(server.place) << server.error.message;
        EXPECT_EQ(server.place->boundPath(), path);
        struct stat status {};
        ASSERT_EQ(::lstat(path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
    }
    EXPECT_FALSE(exists(path));
}

TEST(LocalSocketPlaceTests, WhatAnEndedServerLeftIsClearedAndNothingElse) {
    using Refusal = LocalSocketPlace::Refusal;
    struct Case {
        std::string name;
        bool deep;
        std::function<void(const std::string& path)> leave;
        std::optional<Refusal> refusal;
    };
    // Declared before the table, as the live-server case captures it by reference and fills it; it
    // keeps that server listening while the second bind is tried.
    std::unique_ptr<Server> live;
    const std::vector<Case> cases = {
        {"a dead socket", false, [](const std::string& path) { leaveDeadSocket(path, false); }, std::nullopt},
        {"a link to a dead socket in its own folder", true,
         [](const std::string& path) { leaveDeadSocket(path, true); }, std::nullopt},
        {"a link that leads nowhere", true,
         [](const std::string& path) { ::symlink("/tmp/kestrine-gone00/x.sock", path.c_str()); },
         std::nullopt},
        {"a live server", true, [&live](const std::string& path) { live = std::make_unique<Server>(path); },
         Refusal::Served},
        {"a file", false,
         [](const std::string& path) { FileManager::writeAtomically(path, std::string("not a socket")); },
         Refusal::InTheWay},
        {"a link to a file", true,
         [](const std::string& path) {
             const std::string file = FileManager::join(TestEnvironment::home(), "file");
             FileManager::writeAtomically(file, std::string("not a socket"));
             ::symlink(file.c_str(), path.c_str());
         },
         Refusal::InTheWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.deep ? deepFolder() : TestEnvironment::home();
        const std::string path = FileManager::join(folder, "service.sock");
        FileManager::removeItem(path);
        c.leave(path);
        // Read before the bind, which replaces what is at `path`. It stays empty for a plain
        // socket or file, which have no folder of their own to check.
        const std::string left = linkTarget(path);
        Server server(path);
        EXPECT_EQ(server.place.has_value(), !c.refusal) << server.error.message;
        if (c.refusal) {
            EXPECT_EQ(server.error.refusal, *c.refusal);
        } else if (!left.empty()) {
            // The dead socket's folder went with it.
            EXPECT_FALSE(exists(FileManager::deletingLastPathComponent(left)));
        }
        // A refused bind leaves what it found, so a file or link still there is removed by hand
        // once both servers have let go of their places.
        live.reset();
        server.place.reset();
        FileManager::removeItem(path);
    }
}

TEST(LocalSocketPlaceTests, ALeftLinkIsRemovedWithItsSocketAndFolder) {
    const std::string path = FileManager::join(deepFolder(), "kestrine.sock");
    leaveDeadSocket(path, true);
    // The target has to be read while the link exists, as the removal takes away the only record
    // of the folder's name.
    const std::string folder = FileManager::deletingLastPathComponent(linkTarget(path));
    LocalSocketPlace::removeLeftLink(path);
    EXPECT_FALSE(exists(path));
    EXPECT_FALSE(exists(folder));

    // A link to anything else stays.
    const std::string other = FileManager::join(TestEnvironment::home(), "other");
    ASSERT_EQ(::symlink(TestEnvironment::home().c_str(), other.c_str()), 0);
    LocalSocketPlace::removeLeftLink(other);
    EXPECT_TRUE(exists(other));
}
