/*
 * Watches one end of a local socket pair with a FileDescriptorSource and checks when the main run
 * loop calls back. The test changes the state of the sockets by writing, closing or draining, then
 * drives the loop, which polls the descriptor in its turns. Callbacks must remove the cause of
 * readiness or invalidate the source, because a descriptor that stays ready would be reported
 * again. The pair closes its ends unless the reading one has been handed to a source.
 */
#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// A connected socket pair; the test writes on one end, the source watches the other.
class SocketPair {
public:
    // Non-blocking, so that readAll stops when the socket is empty instead of hanging. EXPECT is
    // used because the ASSERT macros return from the function and cannot be used in a constructor.
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, _ends), 0); }
    ~SocketPair() {
        closeWriter();
        if (_ends[0] >= 0) {
            ::close(_ends[0]);
        }
    }
    int reader() const { return _ends[0]; }
    void write(const std::string& text) {
        // A short write fails the test as well, not only an error.
        ASSERT_EQ(::write(_ends[1], text.data(), text.size()), ssize_t(text.size()));
    }
    void closeWriter() {
        if (_ends[1] >= 0) {
            ::close(_ends[1]);
            // Marks the end as closed, so the destructor does not close the same number again; by
            // then it could belong to another open file.
            _ends[1] = -1;
        }
    }
    int writer() const { return _ends[1]; }
    // Hands the reading end to a source that closes it.
    int releaseReader() { return std::exchange(_ends[0], -1); }

private:
    int _ends[2] = {-1, -1};
};

std::string readAll(int descriptor) {
    std::string text;
    char buffer[64];
    ssize_t count;
    // Ends on 0, the end of the stream, and on -1, which a non-blocking socket gives when nothing
    // is left.
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

} // namespace

TEST(FileDescriptorSourceTests, WrittenDataMakesTheCallbackRunInTheNextTurn) {
    SocketPair pair;
    std::string received;
    int turnsSeen = 0;
    int turnOfCallback = -1;
    // Counts turns as they come to their end, so a callback that runs earlier in a turn sees only
    // the turns before it.
    auto counter = std::make_shared<RunLoopObserver>(
        RunLoopActivity::BeforeWaiting, true, 0, [&](RunLoopObserver&, RunLoopActivities) { ++turnsSeen; });
    RunLoop::main().addObserverForMode(counter, RunLoopMode::Common);
    // The source does not own the descriptor here; the pair still closes it.
    auto source = std::make_shared<FileDescriptorSource>(pair.reader(), false, [&](FileDescriptorSource& s) {
        received += readAll(s.fileDescriptor());
        turnOfCallback = turnsSeen;
    });
    RunLoop::main().addSourceForMode(source, RunLoopMode::Default);
    // With nothing to read the run still takes one turn, which brings the counter to 1.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(received.empty());

    pair.write("ping");
    RunLoop::runUntilIdle();
    EXPECT_EQ(received, "ping");
    // The callback saw the one earlier turn and ran before the observer counted its own. A value
    // of 2 would mean it came a turn late.
    EXPECT_EQ(turnOfCallback, 1); // during the first turn after the write
}

TEST(FileDescriptorSourceTests, EndOfStreamIsReportedAsReadable) {
    SocketPair pair;
    bool sawEnd = false;
    auto source = std::make_shared<FileDescriptorSource>(pair.reader(), false, [&](FileDescriptorSource& s) {
        char byte;
        // A read of 0 bytes means the other end is closed. The socket stays readable from then on,
        // so the source is invalidated to keep it from being called again.
        if (::read(s.fileDescriptor(), &byte, 1) == 0) {
            sawEnd = true;
            s.invalidate();
        }
    });
    RunLoop::main().addSourceForMode(source, RunLoopMode::Common);
    pair.closeWriter();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(sawEnd);
    EXPECT_FALSE(source->isValid());
}

TEST(FileDescriptorSourceTests, SourceOfAnotherModeWaits) {
    SocketPair pair;
    bool called = false;
    auto source = std::make_shared<FileDescriptorSource>(pair.reader(), false, [&](FileDescriptorSource& s) {
        // Takes the data out, so that the socket is not ready again in the next turn.
        readAll(s.fileDescriptor());
        called = true;
    });
    RunLoop::main().addSourceForMode(source, RunLoopMode::Default);
    RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
    pair.write("x");
    RunLoop::runUntilIdle();
    EXPECT_FALSE(called);
    RunLoop::main().setCurrentMode(RunLoopMode::Default);
    // The byte was not lost while the loop tracked: it is still in the socket when the mode comes
    // back.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(called);
}

TEST(FileDescriptorSourceTests, InvalidatingAnOwningSourceClosesTheDescriptor) {
    SocketPair pair;
    // The pair gives up the descriptor, otherwise both it and the owning source would close it.
    int descriptor = pair.releaseReader();
    auto source = std::make_shared<FileDescriptorSource>(descriptor, true, [](FileDescriptorSource&) {});
    RunLoop::main().addSourceForMode(source, RunLoopMode::Default);
    source->invalidate();
    // F_GETFD fails with -1 for a number that is not an open descriptor.
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
    // The loop must also cope with a turn after the source is gone and its descriptor closed.
    RunLoop::runUntilIdle();
}

TEST(FileDescriptorSourceTests, AWritableSourceRunsWhileThereIsRoomToWrite) {
    SocketPair pair;
    // The reader's end is written to until the socket takes no more.
    const std::string chunk(4096, 'x');
    // Sending from the watched end fills the path to the other end. With MSG_DONTWAIT a full
    // socket returns -1, which ends the loop.
    while (::send(pair.reader(), chunk.data(), chunk.size(), MSG_DONTWAIT) > 0) {
    }
    int calls = 0;
    auto source = std::make_shared<FileDescriptorSource>(
        pair.reader(), false, [&](FileDescriptorSource& s) {
            ++calls;
            // A socket with room stays writable, so without this the source would be called again
            // and again.
            s.invalidate();
        },
        FileDescriptorCondition::Writable);
    RunLoop::main().addSourceForMode(source, RunLoopMode::Default);
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls, 0);

    // The other end reads it all: there is room again.
    char buffer[4096];
    while (::recv(pair.writer(), buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls, 1);
}
