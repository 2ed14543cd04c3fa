#pragma once

#include <optional>
#include <string>
#include <vector>

// A connection of the test to the control socket of the kestrine it runs,
// whose every wait for a reply is bounded, so that a program that stops
// answering fails the test rather than holding it.
class ControlSession {
public:
    struct Reply {
        std::vector<std::string> body;
        // The status line: "ok ...", or "error ...".
        std::string status;
        bool isOk() const { return status == "ok" || status.starts_with("ok "); }
    };

    // Connects to the socket of the kestrine running with `home`.
    explicit ControlSession(const std::string& home);
    ~ControlSession();
    ControlSession(const ControlSession&) = delete;
    ControlSession& operator=(const ControlSession&) = delete;

    bool isConnected() const { return _descriptor >= 0; }
    // Sends the line and reads its reply; nothing when the connection ends or
    // no reply comes within `seconds`.
    std::optional<Reply> send(const std::string& line, double seconds = 120);

private:
    int _descriptor = -1;
    std::string _unread;
};
