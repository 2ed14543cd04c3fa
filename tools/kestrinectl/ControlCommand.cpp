/*
 * Runs one control command from start to end: it finds the home folder, parses the words, connects
 * to the socket, sends a single line and reads reply lines until one of them settles the exit
 * status. Failures are printed where they are found, so callers only pass on the status or stop at
 * an empty folder or a descriptor of -1. The steps connect and exchange can also be used
 * separately, and then the caller owns the descriptor and closes it.
 */
#include "ControlCommand.h"

#include "Command.h"

#include "kestrine/protocol/ControlArguments.h"
#include "kestrine/protocol/ControlLine.h"
#include "kestrine/protocol/ControlReply.h"
#include "kestrine/protocol/ControlSocket.h"
#include "kestrine/protocol/KestrineHome.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace {

std::optional<std::string> workingFolder() {
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) ? std::optional<std::string>(folder) : std::nullopt;
}

bool sendAll(int descriptor, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a closed peer into an error to report, where SIGPIPE would end the
        // program.
        const ssize_t count = ::send(descriptor, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

// Reads one reply, printing its body and text as they come (with `print`); answers the exit status.
int readReply(int descriptor, bool print) {
    // Holds bytes not yet read as a line, since a receive can end anywhere: after "ab\ncd" the
    // line "ab" is handled and "cd" waits for its newline.
    std::string buffer;
    char chunk[4096];
    for (;;) {
        std::size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            const std::string content(ControlReply::contentOfLine(line));
            switch (ControlReply::kindOfLine(line)) {
            case ControlReply::LineKind::Body:
                if (print) {
                    std::printf("%s\n", content.c_str());
                }
                // Goes on with the next buffered line; only an Ok, Error or Unknown line ends the
                // reply.
                continue;
            case ControlReply::LineKind::Ok:
                if (print && !content.empty()) {
                    std::printf("%s\n", content.c_str());
                }
                return 0;
            case ControlReply::LineKind::Error:
                return failure(content, kExitFailure);
            case ControlReply::LineKind::Unknown:
                return failure("kestrine sent a line that is not part of a reply: " + line, kExitFailure);
            }
        }
        const ssize_t count = ::recv(descriptor, chunk, sizeof chunk, 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A count of 0 means the other side closed. Without a final line that is a failure, even
        // if body lines were already printed.
        if (count <= 0) {
            return failure("kestrine closed the connection before it replied", kExitFailure);
        }
        buffer.append(chunk, static_cast<std::size_t>(count));
    }
}

} // namespace

std::string ControlCommand::homeFolder(const std::string& home) {
    const std::string folder = home.empty() ? KestrineHome::defaultFolder() : home;
    if (folder.empty()) {
        failure("there is no per-user data folder (neither XDG_DATA_HOME nor HOME is set): give --home", kExitUsage);
    }
    return folder;
}

int ControlCommand::connect(const std::string& folder) {
    const std::string socketPath = KestrineHome::controlSocketPath(folder);
    const int descriptor = ControlSocket::connect(socketPath);
    if (descriptor < 0) {
        // Either no socket file exists or nobody listens on it; both mean that no kestrine runs
        // with this home.
        if (errno == ENOENT || errno == ECONNREFUSED) {
            failure("kestrine is not running (no control socket at " + socketPath + ")", kExitFailure);
        } else {
            failure("cannot reach kestrine at " + socketPath + ": " + std::strerror(errno), kExitFailure);
        }
    }
    return descriptor;
}

// The newline added here ends the command, so the line itself must not contain one. Bytes that
// arrive after the final reply line are dropped with readReply's buffer, so a further command
// should wait until this returns.
int ControlCommand::exchange(int descriptor, const std::string& line, bool print) {
    if (!sendAll(descriptor, line + "\n")) {
        return failure(std::string("cannot send the command to kestrine: ") + std::strerror(errno), kExitFailure);
    }
    return readReply(descriptor, print);
}

int ControlCommand::run(const std::string& home, const std::vector<std::string>& words) {
    const std::string folder = homeFolder(home);
    if (folder.empty()) {
        return kExitUsage;
    }
    // Parsing comes before connecting, so a wrong command line gives status 2 whether or not
    // kestrine is running.
    ControlArgumentsParse parse = ControlArguments::parse(words, workingFolder());
    if (!parse.arguments) {
        return failure(parse.error, kExitUsage);
    }
    const int descriptor = connect(folder);
    if (descriptor < 0) {
        return kExitFailure;
    }
    const int status = exchange(descriptor, ControlLine::join(parse.arguments->words()), true);
    std::fflush(stdout);
    ::close(descriptor);
    return status;
}
