#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class WKMutableProcessExecutionContext;

// Why a process is launched; a foreground launch makes a foreground process,
// every other intent a background one.
enum class WKProcessLaunchIntent : int {
    None = 0,
    // Launched by the system on its own: at boot, after an install.
    BackgroundAutoLaunch = 1,
    Background = 2,
    // In the background to serve another process's view.
    BackgroundViewService = 3,
    Foreground = 4,
};

// How a process is to be started: its arguments and environment, where its
// standard output and error go, whether it waits for a debugger, how much
// longer than usual the watchdog waits for it, and why it is launched.
// Records compare by value; a mutable context equals the immutable one with
// the same values.
class WKProcessExecutionContext : public Object, public SWDescriptionProviding {
public:
    WKProcessExecutionContext() = default;

    const std::vector<std::string>& arguments() const { return _arguments; }
    // A dictionary from variable name to value (a string or a number).
    const Value& environment() const { return _environment; }
    // Empty: not redirected.
    const std::string& standardOutputPath() const { return _standardOutputPath; }
    const std::string& standardErrorPath() const { return _standardErrorPath; }
    // The process stops at its start until a debugger attaches.
    bool waitForDebugger() const { return _waitForDebugger; }
    bool disableASLR() const { return _disableASLR; }
    bool checkForLeaks() const { return _checkForLeaks; }
    // Multiplies the watchdog's time-outs for this launch; 1 by default.
    double watchdogScaleFactor() const { return _watchdogScaleFactor; }
    WKProcessLaunchIntent launchIntent() const { return _launchIntent; }

    std::shared_ptr<const WKProcessExecutionContext> copy() const;
    std::shared_ptr<WKMutableProcessExecutionContext> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // Made public by the mutable context.
    void setArguments(std::vector<std::string> arguments) { _arguments = std::move(arguments); }
    // Anything but a dictionary is taken as an empty environment.
    void setEnvironment(Value environment);
    void setStandardOutputPath(std::string path) { _standardOutputPath = std::move(path); }
    void setStandardErrorPath(std::string path) { _standardErrorPath = std::move(path); }
    void setWaitForDebugger(bool waitForDebugger) { _waitForDebugger = waitForDebugger; }
    void setDisableASLR(bool disableASLR) { _disableASLR = disableASLR; }
    void setCheckForLeaks(bool checkForLeaks) { _checkForLeaks = checkForLeaks; }
    // A factor that is not a positive finite number is taken as 1.
    void setWatchdogScaleFactor(double watchdogScaleFactor);
    void setLaunchIntent(WKProcessLaunchIntent launchIntent) { _launchIntent = launchIntent; }

private:
    std::vector<std::string> _arguments;
    Value _environment = Value::Dictionary();
    std::string _standardOutputPath;
    std::string _standardErrorPath;
    bool _waitForDebugger = false;
    bool _disableASLR = false;
    bool _checkForLeaks = false;
    double _watchdogScaleFactor = 1.0;
    WKProcessLaunchIntent _launchIntent = WKProcessLaunchIntent::None;
};
