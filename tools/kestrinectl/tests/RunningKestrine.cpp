/*
 * Runs kestrine as a child process and reads its standard output through a pipe, with deadlines on
 * the monotonic clock. What is read gathers in _printed, from which waitUntilReady takes whole
 * lines. A positive _pid means a child that has not been waited for; waitForExit and stop set it
 * to -1 afterwards, so the destructor can call stop in either case.
 */
#include "RunningKestrine.h"

#include "Deadline.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

RunningKestrine::RunningKestrine(const std::vector<std::string>& arguments) {
    int output[2];
    // Without a pipe nothing is started: _pid and _output stay -1, and waitUntilReady answers
    // false at once.
    if (::pipe(output) != 0) {
        return;
    }
    const std::string errors = FileManager::join(TestEnvironment::home(), "kestrine-stderr.txt");
    _pid = ::fork();
    if (_pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        // Appending keeps the messages of an earlier kestrine when one test starts two.
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(errorFile, STDERR_FILENO);
        ::close(output[0]);
        std::vector<char*> argv{const_cast<char*>(KESTRINE_PATH)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(KESTRINE_PATH, argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    // The parent's copy of the writing end is closed by now, so reading comes to an end once the
    // program's processes have closed theirs.
    _output = output[0];
}

RunningKestrine::~RunningKestrine() {
    stop();
    if (_output >= 0) {
        ::close(_output);
    }
}

bool RunningKestrine::_readOutput(double deadline) {
    pollfd readable{_output, POLLIN, 0};
    char chunk[4096];
    // No pipe, a deadline gone by and the end of the output all give 0, and a failed read gives
    // -1.
    const ssize_t count =
        _output >= 0 && ::poll(&readable, 1, millisecondsUntil(deadline)) > 0 ? ::read(_output, chunk, sizeof chunk) : 0;
    if (count <= 0) {
        return false;
    }
    _printed.append(chunk, static_cast<std::size_t>(count));
    return true;
}

bool RunningKestrine::waitUntilReady(double seconds) {
    const double deadline = monotonicSeconds() + seconds;
    for (;;) {
        // An unfinished line stays for the next read: "boot\nrea" leaves "rea", which a following
        // "dy 1\n" completes.
        for (std::size_t end = _printed.find('\n'); end != std::string::npos; end = _printed.find('\n')) {
            const std::string line = _printed.substr(0, end);
            _printed.erase(0, end + 1);
            if (line.starts_with("ready ")) {
                return true;
            }
        }
        if (!_readOutput(deadline)) {
            return false;
        }
    }
}

std::optional<int> RunningKestrine::waitForExit(double seconds) {
    // What the program still prints is read, so that it never waits on a full
    // pipe; the output ends as the supervisor and the shell close it.
    const double deadline = monotonicSeconds() + seconds;
    while (_readOutput(deadline)) {
    }
    // A process closes its files a moment before it has ended: the end itself
    // is watched through a descriptor of the process.
    const int process = _pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, _pid, 0)) : -1;
    if (process < 0) {
        return std::nullopt;
    }
    pollfd ended{process, POLLIN, 0};
    const bool gone = ::poll(&ended, 1, millisecondsUntil(deadline)) > 0;
    ::close(process);
    int status = 0;
    // The poll has seen the end, so WNOHANG need not wait. When nothing is answered _pid is kept,
    // and stop can still end the program.
    if (!gone || ::waitpid(_pid, &status, WNOHANG) != _pid) {
        return std::nullopt;
    }
    _pid = -1;
    return status;
}

int RunningKestrine::stop() {
    if (_pid <= 0) {
        return -1;
    }
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    return status;
}
