#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>

class KSMainWorkspaceTransitionRequest;
class KSUIAnimationController;

// Keys of the options dictionary the lock-screen manager locks the UI with.
inline constexpr const char* kKSUILockOptionsAnimateLockScreenActivationKey =
    "KSUILockOptionsAnimateLockScreenActivationKey";
inline constexpr const char* kKSUILockOptionsAnimateLockScreenActivationShouldDimKey =
    "KSUILockOptionsAnimateLockScreenActivationShouldDimKey";
inline constexpr const char* kKSUILockOptionsLockAutomaticallyKey = "KSUILockOptionsLockAutomaticallyKey";
inline constexpr const char* kKSUILockOptionsUseScreenOffModeKey = "KSUILockOptionsUseScreenOffModeKey";
inline constexpr const char* kKSUILockOptionsForceLockKey = "KSUILockOptionsForceLockKey";
inline constexpr const char* kKSUILockOptionsAfterCallKey = "KSUILockOptionsAfterCallKey";
// A KSUILockAnimationTransactionProvider.
inline constexpr const char* kKSUILockOptionsAnimationTransactionProviderKey =
    "KSUILockOptionsAnimationTransactionProviderKey";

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

// Keys of the options dictionary it unlocks the UI with.
inline constexpr const char* kKSUIUnlockOptionsTurnOnScreenFirstKey = "KSUIUnlockOptionsTurnOnScreenFirstKey";
inline constexpr const char* kKSUIUnlockOptionsStartFadeInAnimation = "KSUIUnlockOptionsStartFadeInAnimation";
inline constexpr const char* kKSUIUnlockOptionsNoPasscodeAnimationKey = "KSUIUnlockOptionsNoPasscodeAnimationKey";
