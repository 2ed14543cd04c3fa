#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The system shell's line to an application's process, by bundle
// identifier, for the few things it tells an application about its own
// interface. The simulated application keeps what it is told, in order, as
// one line per message ("<message> <arguments>"), until the device is reset.
// Main thread.
class TKRemoteApplication final : public Object {
public:
    explicit TKRemoteApplication(std::string bundleIdentifier) : _bundleIdentifier(std::move(bundleIdentifier)) {}

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }

    // A sheet of the application's remote view went away (or was refused).
    void sheetWithRemoteViewIdentifierDidDismiss(const std::string& remoteViewIdentifier) const;
    // The status bar is about to turn to `orientation` over `duration` seconds.
    void statusBarWillChangeOrientationDuration(std::int64_t orientation, double duration) const;
    // The wake date the application asked for has come.
    void applicationWakeTimerFired() const;

    // What the application with the identifier was told.
    static std::vector<std::string> receivedMessages(const std::string& bundleIdentifier);

    std::string description() const override { return "<TKRemoteApplication " + _bundleIdentifier + ">"; }

private:
    void _send(std::string message) const;

    const std::string _bundleIdentifier;
};
