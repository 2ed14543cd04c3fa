#pragma once

#include <cstddef>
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
// reply is written. Main thread only.
class ControlConnection : public std::enable_shared_from_this<ControlConnection> {
public:
    // The longest line a client may send; a longer one ends the connection.
    static constexpr std::size_t kLongestLine = 64 * 1024;

    // Takes the connected socket `descriptor` of the process `client`.
    ControlConnection(int descriptor, const SWPeerCredentials& client, std::shared_ptr<ControlCommandQueue> queue);
    ~ControlConnection();
    ControlConnection(const ControlConnection&) = delete;
    ControlConnection& operator=(const ControlConnection&) = delete;

    // Starts reading on the main run loop.
    void start();
    int fileDescriptor() const { return _descriptor; }
    // Whether it still reads or has replies to write.
    bool isOpen() const { return _descriptor >= 0; }
    // Whether it still reads what the client sends.
    bool isReading() const { return _source != nullptr; }

private:
    void _readable();
    // A line the client sent, without its line break.
    void _submit(std::string line);
    void _write(const std::string& text);
    void _stopReading();
    void _closeIfDone();
    void _close();

    int _descriptor;
    const std::shared_ptr<ControlCommandQueue> _queue;
    const std::shared_ptr<ControlClient> _client;
    std::shared_ptr<FileDescriptorSource> _source;
    std::string _buffer;
    int _repliesOwed = 0;
};
