/*
 * Runs the shell one child process after another until one of its ends calls for stopping. run()
 * makes sure nothing answers on the home's control socket, then loops: it empties the run folder
 * when the device boots, launches, turns the wait status into a Decision, and stops or goes round
 * again. The launcher is handed in and returns a raw waitpid status, the form runInChildProcess
 * answers in. While a child runs, its process id sits in a file-wide variable that the signal
 * handler reads, so one child at a time can be served.
 */
#include "Supervisor.h"

#include "ProgramLog.h"

#include "kestrine/protocol/ControlSocket.h"

#include "welkin/WKSystemApp.h"
#include "welkin/WKSystemServiceExit.h"

#include "foundation/Logger.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What waitpid reports for a process that exited with status 1.
constexpr int kFailedWaitStatus = EXIT_FAILURE << 8;

// Shared with the signal handler, hence a type that a handler can read whole; 0 stands for no
// child.
volatile std::sig_atomic_t runningChild = 0;

void passSignalToChild(int signal) {
    // Zero must not reach kill, which would signal the supervisor's whole process group.
    if (const pid_t child = runningChild; child > 0) {
        ::kill(child, signal);
    }
}

constexpr int kForwardedSignals[] = {SIGINT, SIGTERM, SIGHUP};

void setForwardedSignalsHandler(void (*handler)(int)) {
    for (int signal : kForwardedSignals) {
        // The flags stay zero: without SA_RESTART a forwarded signal makes waitpid return with
        // EINTR.
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

Supervisor::Decision Supervisor::decisionForWaitStatus(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        // Signal 9 gives exit status 137, as command shells report it.
        return {false, false, 128 + signal, "signal " + std::to_string(signal)};
    }
    if (!WIFEXITED(waitStatus)) {
        return {false, false, EXIT_FAILURE, "wait status " + std::to_string(waitStatus)};
    }
    const int status = WEXITSTATUS(waitStatus);
    const auto code = static_cast<WKSystemServiceExitCode>(status);
    switch (code) {
    case WKSystemServiceExitCode::Relaunch:
        return {true, false, 0, WKSystemServiceExitCodeDescription(code), false, true};
    case WKSystemServiceExitCode::Reboot:
    case WKSystemServiceExitCode::DarkReboot:
        return {true, true, 0, WKSystemServiceExitCodeDescription(code), code == WKSystemServiceExitCode::DarkReboot,
                true};
    case WKSystemServiceExitCode::Exit:
    case WKSystemServiceExitCode::PowerOff:
        return {false, false, 0, WKSystemServiceExitCodeDescription(code), false, true};
    }
    // The switch has no default: a status outside the named codes arrives here and is passed on
    // unchanged, with shellEndedItself left false.
    return {false, false, status, "exit status " + std::to_string(status)};
}

Supervisor::Supervisor(RunFolder runFolder, bool restartsAllowed, ShellLauncher launcher)
    : _runFolder(std::move(runFolder)), _restartsAllowed(restartsAllowed), _launcher(std::move(launcher)) {}

int Supervisor::run() {
    // This probe has to come before the loop, whose first pass clears the run folder and would
    // empty it under a shell still using it.
    if (const int descriptor = ControlSocket::connect(_runFolder.controlSocketPath()); descriptor >= 0) {
        ::close(descriptor);
        ProgramLogSupervisor().error(
            "A kestrine is already running with this home: its control socket answers at %{public}@",
            _runFolder.controlSocketPath());
        return EXIT_FAILURE;
    }
    bool booting = true;
    bool bootingDark = false;
    for (;;) {
        if (booting) {
            std::optional<std::string> error = _runFolder.prepare();
            if (!error) {
                error = _runFolder.clear();
            }
            if (error) {
                ProgramLogSupervisor().error("Cannot boot the device: %{public}@", *error);
                return EXIT_FAILURE;
            }
        }
        // The shell's process starts from this one, so it sees how the device booted.
        WKSystemApp::_setBootedDark(bootingDark);
        const Decision decision = decisionForWaitStatus(_launcher());
        // Tested before restartsShell, so that with a script even a relaunch or reboot ends in
        // failure instead of a second run.
        if (!_restartsAllowed && decision.shellEndedItself) {
            ProgramLogSupervisor().error(
                "The shell ended (%{public}@) while the script ran; a script runs in one "
                "run of the shell, so it has failed",
                decision.reason);
            return EXIT_FAILURE;
        }
        if (!decision.restartsShell) {
            ProgramLogSupervisor().log("The shell ended (%{public}@); stopping with status %d",
                                       decision.reason, decision.exitStatus);
            return decision.exitStatus;
        }
        ProgramLogSupervisor().log("The shell ended for a %{public}@; starting it again over the same home",
                                   decision.reason);
        booting = decision.rebootsDevice;
        // A relaunch leaves the device as it booted.
        if (booting) {
            // An ordinary reboot after a dark one sets this back to false.
            bootingDark = decision.bootsDark;
        }
    }
}

int Supervisor::runInChildProcess(const std::function<int()>& shell) {
    const pid_t supervisor = ::getpid();
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ProgramLogSupervisor().error("Cannot start the shell process: %{public}s", std::strerror(errno));
        return kFailedWaitStatus;
    }
    if (child == 0) {
        setForwardedSignalsHandler(SIG_DFL);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the supervisor died before prctl took effect, no death signal will come; a changed
        // parent id reveals it.
        if (::getppid() != supervisor) {
            std::_Exit(EXIT_FAILURE);
        }
        const int status = shell();
        // _Exit does not flush the standard streams, so it is done by hand.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    // Set before the handler is installed, so that the first signal it catches already finds the
    // child.
    runningChild = child;
    setForwardedSignalsHandler(&passSignalToChild);
    int waitStatus = 0;
    // EINTR only means that a signal came in; the wait goes on until the child has ended.
    while (::waitpid(child, &waitStatus, 0) < 0) {
        if (errno != EINTR) {
            ProgramLogSupervisor().error("Lost the shell process %d: %{public}s", static_cast<int>(child),
                                         std::strerror(errno));
            // Decodes as an ordinary exit with status 1, so run() stops with a failure.
            waitStatus = kFailedWaitStatus;
            break;
        }
    }
    setForwardedSignalsHandler(SIG_DFL);
    runningChild = 0;
    return waitStatus;
}
