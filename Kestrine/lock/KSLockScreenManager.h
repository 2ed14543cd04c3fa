#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>

class KSLockScreenUnlockRequest;
class KSLockScreenViewControllerBase;
class KSWorkspaceTransitionRequest;

// The lock state of the shell's UI and the way to lock and unlock it. The
// device has no passcode yet, so every unlock that is asked for succeeds.
// Made on first use; main thread only.
class KSLockScreenManager final : public Object {
public:
    // Receives whether the UI is unlocked afterwards.
    using UnlockCompletion = std::function<void(bool unlocked)>;

    static std::shared_ptr<KSLockScreenManager> sharedInstance();
    static std::shared_ptr<KSLockScreenManager> sharedInstanceIfExists();

    KSLockScreenManager() = default;

    bool isUILocked() const { return _isUILocked; }
    // Whether the UI has been locked at any time in this process.
    bool hasUIEverBeenLocked() const { return _hasUIEverBeenLocked; }
    // Whether the device has been put in lost mode by its owner; it stays
    // behind the lock screen until unlocked.
    bool isInLostMode() const { return _isInLostMode; }
    void setInLostMode(bool inLostMode) { _isInLostMode = inLostMode; }

    // The start-up transition is about to begin, and has begun.
    void _noteStartupTransitionWillBegin() { _startupTransitionWillBeginNoted = true; }
    void _noteStartupTransitionDidBegin() { _startupTransitionDidBeginNoted = true; }
    bool startupTransitionWillBeginNoted() const { return _startupTransitionWillBeginNoted; }
    bool startupTransitionDidBeginNoted() const { return _startupTransitionDidBeginNoted; }

    // The lock screen's controller while one is shown, else nullptr.
    std::shared_ptr<KSLockScreenViewControllerBase> lockScreenViewController() const {
        return _lockScreenViewController;
    }

    // Locks the UI for the lock source; logged "LockUI from source: ...".
    void lockUIFromSourceWithOptions(int source, const Value& options);
    // Unlocks the UI for the unlock source.
    void unlockUIFromSourceWithOptions(int source, const Value& options);
    // Attempts the unlock the request describes (logged with the request);
    // `completion` (may be empty) hears the outcome.
    void unlockWithRequestCompletion(const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                     const UnlockCompletion& completion);

    // Workspace requests while the UI is locked. The handler (the lock
    // screen's controller installs one) answers whether it took the request;
    // nothing is taken while the UI is unlocked or without a handler.
    using TransitionRequestHandler =
        std::function<bool(const std::shared_ptr<KSWorkspaceTransitionRequest>& request)>;
    void setTransitionRequestHandler(TransitionRequestHandler handler) {
        _transitionRequestHandler = std::move(handler);
    }
    bool handleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const {
        return _isUILocked && _transitionRequestHandler && _transitionRequestHandler(request);
    }

private:
    TransitionRequestHandler _transitionRequestHandler;
    bool _isUILocked = false;
    bool _hasUIEverBeenLocked = false;
    bool _isInLostMode = false;
    bool _startupTransitionWillBeginNoted = false;
    bool _startupTransitionDidBeginNoted = false;
    std::shared_ptr<KSLockScreenViewControllerBase> _lockScreenViewController;
};
