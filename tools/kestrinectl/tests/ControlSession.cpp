/*
 * Speaks the line protocol of the control socket for the tests, one command and one reply at a
 * time: a reply is the body lines up to the first line of another kind, and bytes past it stay
 * buffered for the next call.
 */
#include "ControlSession.h"

#include "kestrine/protocol/ControlReply.h"
#include "kestrine/protocol/ControlSocket.h"

#include <chrono>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ControlSession::ControlSession(const std::string& home)
    : _descriptor(ControlSocket::connect(home + "/Run/kestrine.sock")) {}

ControlSession::~ControlSession() {
    if (_descriptor >= 0) {
        ::close(_descriptor);
    }
}

std::optional<ControlSession::Reply> ControlSession::send(const std::string& line, double seconds) {
    const std::string sent = line + "\n";
    if (_descriptor < 0 ||
        ::send(_descriptor, sent.data(), sent.size(), MSG_NOSIGNAL) != ssize_t(sent.size())) {
        return std::nullopt;
    }
    // Fixed once for the whole reply, so lines that trickle in cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Reply reply;
    for (;;) {
        // Buffered lines are used up before the socket is polled, since one recv may have brought
        // several.
        for (std::size_t end = _unread.find('\n'); end != std::string::npos; end = _unread.find('\n')) {
            const std::string text = _unread.substr(0, end);
            _unread.erase(0, end + 1);
            const ControlReply::LineKind kind = ControlReply::kindOfLine(text);
            if (kind == ControlReply::LineKind::Body) {
                reply.body.emplace_back(ControlReply::contentOfLine(text));
            } else {
                reply.status = text;
                return reply;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{_descriptor, POLLIN, 0};
        char chunk[4096];
        // A timeout gets the count 0, the same as a closed connection, so both end without a
        // reply. Less than a millisecond left rounds down to 0 and counts as over.
        const ssize_t count = left.count() > 0 && ::poll(&readable, 1, static_cast<int>(left.count())) > 0
                                  ? ::recv(_descriptor, chunk, sizeof chunk, 0)
                                  : 0;
        if (count <= 0) {
            return std::nullopt;
        }
        _unread.append(chunk, static_cast<std::size_t>(count));
    }
}
