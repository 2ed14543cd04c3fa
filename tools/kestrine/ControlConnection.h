#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include <sys/types.h>

class ControlClient;
class ControlCommandQueue;
class FileDescriptorSource;
struct SWPeerCredentials;

// One client of the control socket: the lines it sends become requests on
// the command queue, and their replies go back in the same order. A client
// that hangs up still gets its commands run; the socket closes once the last
// reply is written.
//
// A client has at most kMostPendingCommands commands waiting or running; a
// command beyond them is refused, with an error reply in its place among the
// others, and the client's socket is not read again until the refusals have
// gone out, so a client that sends without end costs the shell a bounded
// amount of work and memory.
//
// Replies are written without blocking: what the client has not taken yet
// waits here, and goes out as the socket has room, so a client that stops
// reading holds up no one. A client that lets more than kMostWaitingReplyBytes
// pile up is dropped (logged) with the commands it has queued. Main thread
// only.
class ControlConnection : public std::enable_shared_from_this<ControlConnection> {
public:
    // The longest line a client may send; a longer one ends the connection.
    static constexpr std::size_t kLongestLine = 64 * 1024;
    // The most reply bytes that wait for a client beyond what its socket holds.
    static constexpr std::size_t kMostWaitingReplyBytes = 4 * 1024 * 1024;
    // The most commands of one client that wait to run or run.
    static constexpr std::size_t kMostPendingCommands = 1000;

    // Takes the connected socket `descriptor` of the process `client`.
    ControlConnection(int descriptor, const SWPeerCredentials& client, std::shared_ptr<ControlCommandQueue> queue);
    ~ControlConnection();
    ControlConnection(const ControlConnection&) = delete;
    ControlConnection& operator=(const ControlConnection&) = delete;

    // Starts reading on the main run loop.
    void start();
    int fileDescriptor() const { return _descriptor; }
    pid_t processID() const;
    // Whether it still reads or has replies to write.
    bool isOpen() const { return _descriptor >= 0; }
    // Whether it still reads what the client sends (also while that waits
    // for its refusals to go out).
    bool isReading() const { return !_readEnded; }

private:
    // The replies owed, in order: a run of commands, then the refusals sent after them.
    struct OwedReplies {
        std::size_t commands;
        std::size_t refusals;
    };

    void _watchReads();
    void _readable();
    // A line the client sent, without its line break.
    void _submit(std::string line);
    // The reply to one of the client's commands.
    void _reply(const std::string& text);
    void _write(const std::string& text);
    // Writes what the socket takes now, and waits for room for the rest.
    void _flush();
    // Ends the connection at once, with the commands it has queued.
    void _drop();
    void _stopReading();
    void _closeIfDone();
    void _close();

    int _descriptor;
    const std::shared_ptr<ControlCommandQueue> _queue;
    const std::shared_ptr<ControlClient> _client;
    // Watches for lines while reading and no refusal waits.
    std::shared_ptr<FileDescriptorSource> _source;
    bool _readEnded = false;
    // Watches for room to write while replies wait.
    std::shared_ptr<FileDescriptorSource> _writeSource;
    std::string _buffer;
    // Reply bytes from `_written` on wait for the client.
    std::string _output;
    std::size_t _written = 0;
    std::deque<OwedReplies> _owed;
    std::size_t _commandsOwed = 0;
    std::size_t _refusalsOwed = 0;
};
