#pragma once

#include "RunFolder.h"

#include <functional>
#include <string>

// Keeps the shell running over one home: it boots the device (an empty run
// folder), starts the shell in a child process, and when the shell ends to
// be relaunched (or for a reboot, which empties the run folder first) starts
// it again over the same home. An exit without relaunch or a power-off ends
// it with status 0, except while a script runs: the script then did not
// finish, and the run fails with status 1. Any other end of the shell (a failure, a crash, a signal)
// ends it with the shell's status (128 plus the signal's number for a signal).
class Supervisor {
public:
    // What follows the end of one shell process.
    struct Decision {
        bool restartsShell = false;
        // A reboot: the device starts afresh, without what the run folder kept.
        bool rebootsDevice = false;
        // The supervisor's own status when it stops.
        int exitStatus = 0;
        // How the shell ended, for the log: "relaunch", "exit status 1", "signal 9".
        std::string reason;
        // A dark reboot: the next shell boots with the screen kept off.
        bool bootsDark = false;
        // The shell ended itself on purpose (a relaunch, a reboot, an exit, a
        // power-off), which a script's end never is.
        bool shellEndedItself = false;
    };

    // Runs one shell process to its end and answers its wait status (as waitpid gives it).
    using ShellLauncher = std::function<int()>;

    static Decision decisionForWaitStatus(int waitStatus);

    // `restartsAllowed` is false while a script runs: a script belongs to one
    // run of the shell, so a relaunch, a power-off or an exit then ends the run
    // as a failure.
    Supervisor(RunFolder runFolder, bool restartsAllowed, ShellLauncher launcher);

    // Boots, runs and restarts the shell; answers the supervisor's status.
    int run();

    // Runs `shell` in a forked child that ends with its status and that goes
    // when the supervisor goes; SIGINT, SIGTERM and SIGHUP sent to the
    // supervisor meanwhile are passed on to it. Answers its wait status.
    static int runInChildProcess(const std::function<int()>& shell);

private:
    RunFolder _runFolder;
    bool _restartsAllowed;
    ShellLauncher _launcher;
};
