/*
 * Serves one control client over a socket: bytes read are cut into lines, lines become requests in
 * the shared queue, and replies go back through an output buffer. Run loop sources call
 * _readable() and _flush(), while the queue calls _reply(). The counts of owed commands and
 * refusals decide when reading pauses, when it resumes and when the descriptor can be closed. The
 * object must be owned by a shared_ptr before start(), since its callbacks are made from
 * weak_from_this().
 */
#include "ControlConnection.h"

#include "ControlClient.h"
#include "ControlCommandQueue.h"
#include "ProgramLog.h"

#include "kestrine/protocol/ControlReply.h"

#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/Logger.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written reply bytes are dropped from the front of the waiting ones once there are this many.
constexpr std::size_t kCompactedOutputSize = 64 * 1024;

// Built on the first call and kept, as the text is the same for each refused line.
const std::string& refusalText() {
    static const std::string text =
        ControlReply::failure("refused: " + std::to_string(ControlConnection::kMostPendingCommands) +
                              " commands of this client wait or run; send more once they have replied")
            .wireText();
    return text;
}

// Takes the member by reference and leaves it null, which is how _reply() and _flush() tell that a
// source has to be made again.
void stopWatching(std::shared_ptr<FileDescriptorSource>& source) {
    if (source) {
        source->invalidate();
        source.reset();
    }
}

} // namespace

ControlConnection::ControlConnection(int descriptor, const SWPeerCredentials& client,
                                     std::shared_ptr<ControlCommandQueue> queue)
    : _descriptor(descriptor), _queue(std::move(queue)), _client(std::make_shared<ControlClient>(client)) {}

ControlConnection::~ControlConnection() {
    stopWatching(_source);
    _close();
}

// May run more than once, for instance in _drop() and again in the destructor. The write source
// goes before the descriptor is closed, so that it does not watch a number the system may hand out
// again. The client's actions run last, when the connection is already shut.
void ControlConnection::_close() {
    stopWatching(_writeSource);
    if (_descriptor >= 0) {
        ::close(_descriptor);
        _descriptor = -1;
    }
    _output.clear();
    _written = 0;
    _client->end();
}

pid_t ControlConnection::processID() const {
    return _client->processID();
}

void ControlConnection::start() {
    _watchReads();
}

void ControlConnection::_watchReads() {
    // The source holds the connection weakly, since the connection owns the source and a strong
    // pointer would keep both alive. The locked pointer keeps the connection alive during
    // _readable(), which may let go of the source.
    _source = std::make_shared<FileDescriptorSource>(
        _descriptor, false, [weakSelf = weak_from_this()](FileDescriptorSource& source) {
            if (auto self = weakSelf.lock()) {
                self->_readable();
            } else {
                source.invalidate();
            }
        });
    RunLoop::main().addSourceForMode(_source, RunLoopMode::Common);
}

void ControlConnection::_readable() {
    char chunk[4096];
    const ssize_t count = ::recv(_descriptor, chunk, sizeof chunk, MSG_DONTWAIT);
    // Nothing to read now, or an interrupted call, is no end of the connection; the source calls
    // again.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    if (count <= 0) {
        if (count < 0) {
            ProgramLogControl().error("Reading from a control client failed: %{public}s",
                                      std::strerror(errno));
        } else if (!_buffer.empty()) {
            // At the end of input, a last line without a newline still counts as a command.
            _submit(std::exchange(_buffer, {}));
        }
        _stopReading();
        return;
    }
    _buffer.append(chunk, static_cast<std::size_t>(count));
    std::size_t end;
    // One read may hold several lines or part of one. From "a\nb\nc" the lines a and b are
    // submitted and c waits in _buffer for its newline.
    while ((end = _buffer.find('\n')) != std::string::npos) {
        std::string line = _buffer.substr(0, end);
        _buffer.erase(0, end + 1);
        _submit(std::move(line));
    }
    // Measured after the complete lines are taken out, so this concerns only the unfinished rest.
    if (_buffer.size() > kLongestLine) {
        ProgramLogControl().error("A control client sent a line longer than %d bytes; closing its connection",
                                  static_cast<int>(kLongestLine));
        _write(ControlReply::usageError("the line is longer than " + std::to_string(kLongestLine) + " bytes")
                   .wireText());
        _buffer.clear();
        _stopReading();
    }
}

void ControlConnection::_submit(std::string line) {
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    ControlLine::Words words = ControlLine::split(line);
    // A line without words is owed no reply. One that could not be split goes on, so that the
    // queue answers it with the error.
    if (words.words.empty() && !words.error) {
        return;
    }
    if (_commandsOwed >= kMostPendingCommands) {
        // Its refusal goes out after the replies of the commands before it;
        // until then the client is not read.
        _owed.back().refusals += 1;
        ++_refusalsOwed;
        stopWatching(_source);
        return;
    }
    // Each _owed entry is a run of commands followed by the refusals that came after them. A
    // command that arrives after a refusal opens a new entry, which keeps the replies in the order
    // of the lines.
    if (_owed.empty() || _owed.back().refusals > 0) {
        _owed.push_back({0, 0});
    }
    _owed.back().commands += 1;
    // Counted before submit(), which can start the command and have its reply arrive in _reply()
    // before it returns. The reply callback holds the connection strongly, so it lives until the
    // request is answered or dropped.
    ++_commandsOwed;
    // Clients send absolute paths (kestrinectl makes them so): there is no
    // folder to take a relative one from.
    _queue->submit({std::move(words), std::nullopt,
                    [self = shared_from_this()](const ControlReply& reply) { self->_reply(reply.wireText()); },
                    _client});
}

void ControlConnection::_reply(const std::string& text) {
    // A command that ran on after its client was dropped has no one to answer.
    if (_descriptor < 0) {
        return;
    }
    --_commandsOwed;
    // The refusals sent after this command go out after its reply.
    std::size_t refusals = 0;
    // Relies on the queue answering one client's commands in the order they came. With entries of
    // 3 commands and 2 refusals, then 1 command, the third reply is followed by both refusals, and
    // the fourth reply comes after them.
    if (--_owed.front().commands == 0) {
        refusals = _owed.front().refusals;
        _owed.pop_front();
    }
    _write(text);
    // The descriptor is checked each time because _write() may drop the client on the way.
    for (; refusals > 0 && _descriptor >= 0; --refusals) {
        --_refusalsOwed;
        _write(refusalText());
    }
    // Reading resumes once no refusal is owed, unless input has ended or a source is already
    // watching.
    if (_descriptor >= 0 && _refusalsOwed == 0 && !_readEnded && !_source) {
        _watchReads();
    }
    _closeIfDone();
}

void ControlConnection::_write(const std::string& text) {
    if (_descriptor < 0) {
        return;
    }
    _output += text;
    _flush();
    // Only the unsent part counts; bytes before _written have gone out but may still lie in the
    // buffer.
    if (_descriptor >= 0 && _output.size() - _written > kMostWaitingReplyBytes) {
        ProgramLogControl().error("A control client does not read its replies (more than %zu bytes wait); "
                                  "dropping it",
                                  kMostWaitingReplyBytes);
        _drop();
    }
}

// Sends as much as the socket takes without blocking. If some is left, a source for writability
// calls this again; it is made once and kept until the buffer is empty. MSG_NOSIGNAL turns a
// closed peer into an error here instead of a SIGPIPE.
void ControlConnection::_flush() {
    while (_descriptor >= 0 && _written < _output.size()) {
        const ssize_t count = ::send(_descriptor, _output.data() + _written, _output.size() - _written,
                                     MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!_writeSource) {
                _writeSource = std::make_shared<FileDescriptorSource>(
                    _descriptor, false,
                    [weakSelf = weak_from_this()](FileDescriptorSource& source) {
                        if (auto self = weakSelf.lock()) {
                            self->_flush();
                        } else {
                            source.invalidate();
                        }
                    },
                    FileDescriptorCondition::Writable);
                RunLoop::main().addSourceForMode(_writeSource, RunLoopMode::Common);
            }
            return;
        }
        if (count <= 0) {
            ProgramLogControl().error("Writing to a control client failed (%{public}s); dropping the client",
                                      count < 0 ? std::strerror(errno) : "nothing written");
            _drop();
            return;
        }
        _written += static_cast<std::size_t>(count);
        // What the client has taken is let go of as it goes.
        if (_written >= kCompactedOutputSize && _written < _output.size()) {
            // With 100000 bytes buffered and 70000 sent, the limit of 65536 is passed: 30000 bytes
            // stay and _written returns to 0. A buffer that is wholly sent is cleared after the
            // loop instead.
            _output.erase(0, _written);
            _written = 0;
        }
    }
    if (_descriptor < 0) {
        return;
    }
    _output.clear();
    _written = 0;
    stopWatching(_writeSource);
    // The last bytes may have been all that kept a finished connection open.
    _closeIfDone();
}

// Closes without waiting for owed replies. Cancelled requests never reply, so _commandsOwed would
// not reach 0 and _closeIfDone() would not close. A command already running finishes, and _reply()
// ignores its answer.
void ControlConnection::_drop() {
    if (const std::size_t cancelled = _queue->cancelRequestsOfClient(_client)) {
        ProgramLogControl().info("Cancelled %zu commands of the dropped control client", cancelled);
    }
    _readEnded = true;
    stopWatching(_source);
    _close();
}

// A client may end its input and still collect its replies: the descriptor stays open until
// _closeIfDone() finds nothing owed.
void ControlConnection::_stopReading() {
    _readEnded = true;
    stopWatching(_source);
    _closeIfDone();
}

// Called after each event that can settle the last debt: a reply, a finished flush, or the end of
// reading. While input is open it does nothing, even with no command waiting.
void ControlConnection::_closeIfDone() {
    if (_readEnded && _commandsOwed == 0 && _refusalsOwed == 0 && _written == _output.size() &&
        _descriptor >= 0) {
        _close();
    }
}
