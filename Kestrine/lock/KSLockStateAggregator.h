#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>

// Posted in process when the aggregate lock state may have changed.
inline constexpr std::string_view KSAggregateLockStateDidChangeNotification =
    "KSAggregateLockStateDidChangeNotification";

// How locked the device is, as one set of bits: the UI is locked, the user is
// not authenticated (the passcode would be needed), the device is blocked
// after too many failed passcodes. A registry singleton; main thread only.
class KSLockStateAggregator final : public Object {
public:
    static constexpr std::uint64_t kUILocked = 1;
    static constexpr std::uint64_t kPasscodeLocked = 2;
    static constexpr std::uint64_t kBlocked = 4;

    static std::shared_ptr<KSLockStateAggregator> sharedInstance();

    KSLockStateAggregator() = default;

    // The current bits, 0 when fully unlocked. A controller that does not
    // exist yet sets no bit.
    std::uint64_t lockState() const;
    bool hasAnyLockState() const { return lockState() != 0; }
};
