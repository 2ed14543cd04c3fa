#pragma once

#include "kestrine/protocol/ControlLine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlCommandQueue;

// A script of control commands (--script FILE): one command per line, as
// kestrinectl takes it without the program's name; "#" starts a comment.
// Relative paths are taken from the script's folder. The script's status is
// that of its last failing command (2 for a line that is no command, 1 for a
// command that failed), 0 when none failed.
class ScriptRunner {
public:
    // Where the replies go: text on standard output, errors (with the script's
    // name and the line number) on standard error.
    using Output = std::function<void(const std::string& text, bool isError)>;
    using Finished = std::function<void(int status)>;

    // The script at `path`; nothing, with the reason in `error`, when it cannot be read.
    static std::optional<ScriptRunner> read(const std::string& path, std::string& error);

    const std::string& path() const { return _path; }
    // The number of lines that hold a command.
    std::size_t commandCount() const { return _commands.size(); }

    // Hands every command to the queue in order; `finished` gets the status
    // once the last has replied (at once for a script without commands).
    void start(ControlCommandQueue& queue, Output output, Finished finished);

    // The error line for a shell that ends (`why`: "power off") before the
    // script has finished: it names the line that was running, whose reply and
    // those of the lines after it never came. Nothing once every line replied.
    std::optional<std::string> interruption(const std::string& why) const;

    // Prints to standard output and standard error.
    static void printToStandardStreams(const std::string& text, bool isError);

private:
    struct Command {
        int lineNumber;
        ControlLine::Words words;
    };
    // What the replies of a started run have come to.
    struct Progress {
        std::size_t replied = 0;
        int status = 0;
    };

    ScriptRunner(std::string path, std::vector<Command> commands);

    std::string _path;
    std::vector<Command> _commands;
    std::shared_ptr<Progress> _progress;
};
