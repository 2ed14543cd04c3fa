#pragma once

#include <cstdint>
#include <memory>

class KSCorvidScreenController;

// What a car screen is in.
enum class KSCorvidScreenControllerState : std::int64_t {
    Connecting = 0, // the car home screen is built and waits for the connect transaction
    Active = 1,
    LockedOut = 2,
    Invalid = 3, // the car display went
};

// Told when a car screen changes state.
class KSCorvidScreenControllerObserver {
public:
    virtual ~KSCorvidScreenControllerObserver() = default;

    virtual void
    corvidScreenControllerDidChangeStateFromState(const std::shared_ptr<KSCorvidScreenController>& controller,
                                                  KSCorvidScreenControllerState previousState) = 0;
};

// The car screen manager, as a car screen asks it.
class KSCorvidScreenControllerDelegate {
public:
    virtual ~KSCorvidScreenControllerDelegate() = default;

    // true while the lock-out mode must not be worked out again.
    virtual bool
    corvidScreenControllerShouldDelayUpdateLockoutMode(const KSCorvidScreenController& controller) = 0;
    // The car home screen was unlocked: the phone may offer to lock itself.
    virtual void
    corvidScreenControllerWantsRelockUI(const std::shared_ptr<KSCorvidScreenController>& controller) = 0;
};
