#pragma once

#include "base/KSFeatureNotifications.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// How locked the device is, as one set of bits: the UI is locked, the user is
// not authenticated (the passcode would be needed), the device is blocked
// after too many failed passcodes. The bits are recomputed whenever the lock
// bit, the authentication or the block changes, and each change is announced.
// Made with the lock manager; main thread only.
class KSLockStateAggregator final : public Object {
public:
    static constexpr std::uint64_t kUILocked = 1;
    static constexpr std::uint64_t kPasscodeLocked = 2;
    static constexpr std::uint64_t kBlocked = 4;

    static std::shared_ptr<KSLockStateAggregator> create();

    // Use sharedInstance: it also starts following the changes.
    KSLockStateAggregator() = default;
    ~KSLockStateAggregator() override;

    // The current bits, 0 when fully unlocked. A controller that does not
    // exist yet sets no bit.
    std::uint64_t lockState() const { return _lockState; }
    bool hasAnyLockState() const { return _lockState != 0; }

    // "<KSLockStateAggregator: 0x...; lockState = 0x1 (InterfaceLocked)>"
    std::string description() const override;

private:
    friend class KSLockStateAggregatorTestApi;

    // "none", or the names of the set bits: "InterfaceLocked, PasscodeLocked, Blocked".
    static std::string _descriptionForLockState(std::uint64_t lockState);
    void _updateLockState();
    void _startObserving();

    std::uint64_t _lockState = 0;
};
