#pragma once

#include "ProgramOptions.h"
#include "ScriptRunner.h"

#include <memory>
#include <optional>
#include <string>

class ControlCommandQueue;
class ControlServer;
class DeviceWindows;

// One run of the shell, in the process the supervisor started: the clock,
// the home, the control socket, the event server, then the system
// application's main with the application class; its control commands and script run until the process
// ends. Prints "ready <control socket path>" on standard output once the
// application has finished launching and its first frame is committed.
class ShellProcess {
public:
    static constexpr const char* kReadyWord = "ready";

    ShellProcess(ProgramOptions options, int argc, char** argv);
    ~ShellProcess();

    // Answers the process's exit status: the script's, or 1 when the shell
    // cannot start. Without a script it returns only when the shell ends.
    int run();

private:
    static void _installResources();
    // While a script runs, the shell's own end reports the line it cut short.
    void _reportScriptInterruptions();
    // Why there can be no control channel, or nothing.
    std::optional<std::string> _openControlChannel();
    // The device's windows, when the command line or the device profile asks
    // for them: why they cannot open, or nothing.
    std::optional<std::string> _openWindows();
    // Launches the application; each answers the exit status.
    int _runOnRealClock();
    int _runOnVirtualClock();
    // Once launched: says so, and starts the script.
    void _didLaunch();

    ProgramOptions _options;
    int _argc;
    char** _argv;
    std::optional<ScriptRunner> _script;
    std::optional<int> _scriptStatus;
    bool _launched = false;
    std::shared_ptr<ControlCommandQueue> _queue;
    std::unique_ptr<ControlServer> _server;
    std::shared_ptr<DeviceWindows> _windows;
};
