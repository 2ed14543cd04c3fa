/*
 * Ends the process with a status taken from the exit code, or hands that status to a replacement
 * function. The replacement sits in a holder shared through the singleton registry and guarded by
 * its mutex; while it is empty, the real exit runs.
 */
#include "welkin/WKSystemServiceExit.h"

#include "welkin/WKSystemServiceFacility.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace {

struct ExitFunctionHolder {
    std::mutex mutex;
    WKSystemServiceExitFunction function;
};

std::shared_ptr<ExitFunctionHolder> exitFunctionHolder() {
    return SharedInstance<ExitFunctionHolder>::get([] { return std::make_shared<ExitFunctionHolder>(); });
}

// The flush has to come first: std::_Exit runs no atexit handlers or static destructors and need
// not write out buffered output.
[[noreturn]] void exitProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

std::string WKSystemServiceExitCodeDescription(WKSystemServiceExitCode code) {
    switch (code) {
    case WKSystemServiceExitCode::Relaunch:
        return "relaunch";
    case WKSystemServiceExitCode::Exit:
        return "exit";
    case WKSystemServiceExitCode::PowerOff:
        return "power off";
    case WKSystemServiceExitCode::Reboot:
        return "reboot";
    case WKSystemServiceExitCode::DarkReboot:
        return "dark reboot";
    }
    // Reached only by a value cast from outside the enumerators: 7 gives "unknown (7)".
    return "unknown (" + std::to_string(static_cast<int>(code)) + ")";
}

void WKSystemServiceExit(WKSystemServiceExitCode code) {
    const int status = static_cast<int>(code);
    WKLogServices().log("Ending the process: %{public}@ (exit status %d)", WKSystemServiceExitCodeDescription(code),
                        status);
    WKSystemServiceExitFunction function;
    {
        // Copies the function and releases the lock before the call, so a replacement may itself
        // call WKSystemServiceSetExitFunction without deadlocking.
        std::shared_ptr<ExitFunctionHolder> holder = exitFunctionHolder();
        std::lock_guard lock(holder->mutex);
        function = holder->function;
    }
    if (!function) {
        exitProcess(status);
    }
    // A replacement may return, and then this function returns too, so callers must cope with
    // going on.
    function(status);
}

void WKSystemServiceSetExitFunction(WKSystemServiceExitFunction function) {
    std::shared_ptr<ExitFunctionHolder> holder = exitFunctionHolder();
    std::lock_guard lock(holder->mutex);
    holder->function = std::move(function);
}
