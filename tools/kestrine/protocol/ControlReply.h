#pragma once

#include <string>
#include <string_view>
#include <vector>

// The answer to one control command. On the wire it is a run of lines: the
// body's lines first, each after "| ", then one status line that ends the
// reply, "ok" (with a text after a space, if any) or "error <message>". No
// line of a reply is a status line but the last.
class ControlReply {
public:
    enum class Status {
        Ok,
        // The command could not do its work.
        Failure,
        // The line is not a command the language knows.
        UsageError,
    };

    static constexpr std::string_view kBodyPrefix = "| ";
    static constexpr std::string_view kOkWord = "ok";
    static constexpr std::string_view kErrorWord = "error";

    static ControlReply ok(std::string text = {}, std::vector<std::string> body = {});
    // A failure may show what it found (the dump a check looked through).
    static ControlReply failure(std::string message, std::vector<std::string> body = {});
    static ControlReply usageError(std::string message);

    Status status() const { return _status; }
    bool isOk() const { return _status == Status::Ok; }
    // The status line's text (the message of an error).
    const std::string& text() const { return _text; }
    const std::vector<std::string>& body() const { return _body; }
    // 0 for ok, 1 for a failure, 2 for a usage error: the exit statuses of
    // kestrinectl and of a script.
    int exitStatus() const;

    // The reply's lines, each ending in a line break. A line break inside the
    // text becomes a space; one inside a body line starts another body line.
    std::string wireText() const;

    // How a client reads a line of a reply (without its line break).
    enum class LineKind { Body, Ok, Error, Unknown };
    static LineKind kindOfLine(std::string_view line);
    // The part of a body line after its prefix, or of a status line after its word and space.
    static std::string_view contentOfLine(std::string_view line);

private:
    ControlReply(Status status, std::string text, std::vector<std::string> body);

    Status _status;
    std::string _text;
    std::vector<std::string> _body;
};
