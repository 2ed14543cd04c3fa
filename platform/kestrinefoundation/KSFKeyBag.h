#pragma once

#include "foundation/Object.h"

#include <memory>

// The device's key bag, simulated: whether it can recover the user's data
// after a failed update, and whether it needs to now. A fresh device needs
// no recovery. A singleton of the registry; main thread only.
class KSFKeyBag final : public Object {
public:
    struct State {
        bool recoveryEnabled = false;
        bool recoveryRequired = false;
    };

    static std::shared_ptr<KSFKeyBag> sharedInstance();

    const State& state() const { return _state; }
    void setState(State state) { _state = state; }

    // Whether the data the key bag protects is open: a fingerprint match
    // opens it (KSUIBiometricResource); a relock closes it again at once.
    bool isUnlocked() const { return _unlocked; }
    void unlock() { _unlocked = true; }
    void relock() { _unlocked = false; }

private:
    State _state;
    bool _unlocked = false;
};
