#pragma once

#include <memory>
#include <optional>
#include <string>

class KSRebootContext;
class KSRestartTransitionRequest;

// What the floors below the root ask of the restart manager, the one way the
// shell ends its own life, and of the start-up transition it runs: whether
// the manager is made yet (once the first screen can be chosen), whether an
// exit is under way and for which request, the start-up transition while it
// runs, and the requests to shut down, reboot or restart. While the interface
// ignores interaction (an exit, or a transition that must settle) nothing
// should start. The shell registers it when it starts. Without a host, or
// before the manager is made, no exit is pending, no transition runs,
// interaction is not ignored and every request is dropped (what a test's fake
// leaves as it is). Main thread only.
class KSRestartHost {
public:
    virtual ~KSRestartHost() = default;

    virtual bool hasRestartManager() { return false; }
    // Shutting down, a restart imminent or accepted, or a user switch pending.
    virtual bool isPendingExit() { return false; }
    virtual std::shared_ptr<const KSRestartTransitionRequest> pendingRestartTransitionRequest() { return nullptr; }
    // The description of the start-up transition while it runs; none otherwise.
    virtual std::optional<std::string> runningStartupTransitionDescription() { return std::nullopt; }
    // Whether the start-up transition runs over a render overlay or for a dark boot.
    virtual bool isStartupTransitionOverOverlayOrDark() { return false; }

    // Each is ignored while an exit is pending.
    virtual void shutdownForReason(const std::string& /*reason*/) {}
    virtual void rebootForReason(const std::string& /*reason*/) {}
    virtual void rebootWithContext(const KSRebootContext& /*context*/) {}
    virtual void restartWithTransitionRequest(const std::shared_ptr<const KSRestartTransitionRequest>& /*request*/) {}
    // For the user-session controller while it logs out.
    virtual void setUserSwitchPending(bool /*pending*/) {}
    // The scene host's system service prepares the process for exit.
    virtual void exitIsImminent() {}

    virtual bool isIgnoringInteractionEvents() { return false; }
    // The calls nest.
    virtual void beginIgnoringInteractionEvents() {}
    virtual void endIgnoringInteractionEvents() {}
};
