#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

class KSMainWorkspaceTransitionRequest;
class KSUIAnimationController;

// Chooses the animation of the lock's transaction from its transition
// request; none leaves the lock-screen manager's own.
class KSUILockAnimationTransactionProvider final : public Object {
public:
    using Provider = std::function<std::shared_ptr<KSUIAnimationController>(
        const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request)>;

    explicit KSUILockAnimationTransactionProvider(Provider provider) : _provider(std::move(provider)) {}

    std::shared_ptr<KSUIAnimationController>
    animationForTransitionRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) const {
        return _provider ? _provider(request) : nullptr;
    }

private:
    Provider _provider;
};

// How the lock-screen manager locks the UI. The defaults are a lock at the
// user's hand: the screen goes off, nothing forced.
struct KSUILockOptions {
    // The lock screen comes in animated, dimming as it comes when asked.
    bool animateLockScreenActivation = false;
    bool animateLockScreenActivationShouldDim = false;
    // Nobody pressed anything: the lock happens on its own.
    bool lockAutomatically = false;
    // The lock screen starts in its screen-off mode.
    bool useScreenOffMode = true;
    // A source that would not lock on its own locks.
    bool forceLock = false;
    // The lock ends a call.
    bool afterCall = false;
    // Chooses the animation of the lock's transaction; none keeps the manager's own.
    std::shared_ptr<const KSUILockAnimationTransactionProvider> animationTransactionProvider = nullptr;

    bool operator==(const KSUILockOptions&) const = default;
};

// How the lock-screen manager unlocks the UI. The defaults unlock a lit
// screen as it is.
struct KSUIUnlockOptions {
    // A dark screen is turned on before anything else; the unlock goes no
    // further unless the source may skip the lock screen.
    bool turnOnScreenFirst = false;
    // The lock screen fades in as the screen comes on.
    bool startFadeInAnimation = false;
    // The passcode, when it is needed, comes without its animation.
    bool noPasscodeAnimation = false;
    // The older lock screen lets the unlock through without the passcode.
    bool bypassPasscode = false;

    bool operator==(const KSUIUnlockOptions&) const = default;
    // "{KSUIUnlockOptionsTurnOnScreenFirstKey = true; ...}": the options that are set, "{}" for none.
    std::string description() const;
};
