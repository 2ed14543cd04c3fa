#include "ShellProcess.h"

#include "ControlCommandQueue.h"
#include "ControlServer.h"
#include "ProgramLog.h"
#include "RecentLogSink.h"
#include "RunFolder.h"
#include "commands/PasscodeCommands.h"
#include "window/DeviceWindows.h"

#include "rearward/RWSServer.h"

#include "core/KSMain.h"

#include "welkin/WKHostedDevice.h"
#include "welkin/WKSystemServiceExit.h"
#include "welkin/WKSystemAppMain.h"

#include "simulator/SimulatedDevice.h"

#include "sillwork/SWPluginManager.h"

#include "graphics/TKFontSet.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/ResourceDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <malloc.h>

ShellProcess::ShellProcess(ProgramOptions options, int argc, char** argv)
    : _options(std::move(options)), _argc(argc), _argv(argv) {}

ShellProcess::~ShellProcess() = default;

int ShellProcess::run() {
    if (_options.virtualTime) {
        Clock::setCurrent(std::make_shared<VirtualClock>());
    }
    FileManager::setHomeDirectory(_options.home);
    Log::addSink(std::make_shared<RecentLogSink>());
    _installResources();
    if (_options.script) {
        std::string error;
        _script = ScriptRunner::read(*_options.script, error);
        if (!_script) {
            ProgramLogLaunch().error("%{public}@", error);
            return EXIT_FAILURE;
        }
        _reportScriptInterruptions();
    }
    if (std::optional<std::string> error = _openControlChannel()) {
        ProgramLogLaunch().error("No control channel, so no shell: %{public}@", *error);
        return EXIT_FAILURE;
    }
    // The shell runs on the simulated device, whose entry reads it (its build,
    // its languages) before it launches.
    SimulatedDevice::installAsPlatformBackend();
    if (!WKSystemAppSetUpDevice(_argc, _argv)) {
        return EXIT_FAILURE;
    }
    if (_options.setUp) {
        // What the setup application leaves behind at its end, before the shell asks whether setup must run.
        const std::shared_ptr<const WKDeviceApplications> installed = WKHostedDevice::current()->applications();
        for (const ApplicationProfile& application : installed->applications) {
            application.writeFinishPreferences();
        }
    }
    // The passcode a run before this one set is asked for with its own keypad.
    PasscodeCommands::showKeypadForKeptPasscode();
    RWSServer::start();
    if (std::optional<std::string> error = _openWindows()) {
        ProgramLogLaunch().error("No window, so no shell: %{public}@", *error);
        return EXIT_FAILURE;
    }
    return _options.virtualTime ? _runOnVirtualClock() : _runOnRealClock();
}

void ShellProcess::_reportScriptInterruptions() {
    // A shell that ends itself (a power-off, a relaunch) ends the process at
    // once: the script's reader learns which line was cut short.
    WKSystemServiceSetExitFunction([this](int status) {
        const std::string why = WKSystemServiceExitCodeDescription(static_cast<WKSystemServiceExitCode>(status));
        if (std::optional<std::string> report = _script->interruption(why)) {
            ScriptRunner::printToStandardStreams(*report, true);
        }
        std::fflush(nullptr);
        std::_Exit(status);
    });
}

void ShellProcess::_installResources() {
    // Text is laid out with the program's own fonts, so pictures are the same on every machine.
    // The shell's own plug-ins (the assistant among them) come from the same folder.
    if (std::optional<std::string> resources = ResourceDirectory::path()) {
        TKFontSet::installConfigurationFile(
            FileManager::join(*resources, std::string(TKFontSet::kResourcePath)));
        const std::string plugins =
            FileManager::join(*resources, std::string(SWPluginManager::kDefaultPluginFolderName));
        SWPluginManager::mainManager()->setPluginFolders({plugins});
        SWPluginManager::mainManager()->setShellPluginFolder(plugins);
    } else {
        ProgramLogLaunch().error(
            "No resources folder: text is laid out with the machine's fonts (%{public}@)",
            ResourceDirectory::missingAdvice());
    }
}

std::optional<std::string> ShellProcess::_openControlChannel() {
    const RunFolder runFolder(_options.home);
    if (std::optional<std::string> error = runFolder.prepare()) {
        return error;
    }
    _queue = std::make_shared<ControlCommandQueue>(ControlCommandTable::standard());
    _server = std::make_unique<ControlServer>(_queue);
    return _server->listen(runFolder.controlSocketPath());
}

std::optional<std::string> ShellProcess::_openWindows() {
    if (!_options.window && !SimulatedDevice::sharedInstance()->profile()->window) {
        return std::nullopt;
    }
    std::string error;
    _windows = DeviceWindows::open(_queue, error);
    return _windows ? std::nullopt : std::optional(error);
}

int ShellProcess::_runOnRealClock() {
    // The end of the first turn: the application has finished launching and
    // its first frame is committed.
    RunLoop::main().addObserverForMode(
        std::make_shared<RunLoopObserver>(RunLoopActivity::BeforeWaiting, false,
                                          std::numeric_limits<long>::max(),
                                          [this](RunLoopObserver&, RunLoopActivities) { _didLaunch(); }),
        RunLoopMode::Common);
    const int status = KSMain(_argc, _argv);
    if (status != EXIT_SUCCESS || !_launched) {
        return status != EXIT_SUCCESS ? status : EXIT_FAILURE;
    }
    return _scriptStatus.value_or(EXIT_SUCCESS);
}

int ShellProcess::_runOnVirtualClock() {
    // The launch runs what is ready at the start and returns: from then on
    // the clock moves only as commands make it.
    RunLoop::main().stop();
    if (const int status = KSMain(_argc, _argv); status != EXIT_SUCCESS) {
        return status;
    }
    _didLaunch();
    while (!_scriptStatus) {
        RunLoop::runUntilIdle();
        _queue->runPendingOnVirtualClock();
        if (!_scriptStatus) {
            _server->waitForActivity();
        }
    }
    return *_scriptStatus;
}

void ShellProcess::_didLaunch() {
    _launched = true;
    // The launch frees far more than it keeps (pictures decoded and let go,
    // layouts, its first frames), and the allocator keeps the pages it freed
    // inside its heap, resident. They go back to the system before the program
    // says it is ready.
    ::malloc_trim(0);
    std::printf("%s %s\n", kReadyWord, _server->path().c_str());
    std::fflush(stdout);
    if (!_script) {
        return;
    }
    _script->start(*_queue, &ScriptRunner::printToStandardStreams, [this](int status) {
        _scriptStatus = status;
        if (!_options.virtualTime) {
            RunLoop::main().stop();
        }
    });
}
