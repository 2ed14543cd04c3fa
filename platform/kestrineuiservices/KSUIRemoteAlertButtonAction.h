#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

class DispatchQueue;

// Remote-alert button events, a bit set.
inline constexpr std::uint64_t KSUIRemoteAlertButtonEventLock = 1;
inline constexpr std::uint64_t KSUIRemoteAlertButtonEventVolumeUp = 2;
inline constexpr std::uint64_t KSUIRemoteAlertButtonEventVolumeDown = 4;
inline constexpr std::uint64_t KSUIRemoteAlertButtonEventHeadsetShortPress = 8;
inline constexpr std::uint64_t KSUIRemoteAlertButtonEventHome = 16;
inline constexpr std::uint64_t KSUIRemoteAlertButtonEventHeadsetLongPress = 32;

// Hardware-button events sent to a remote alert's service. The sender may
// wait for the service's response: the handler runs once, on the target
// queue, when the service responds, unless the action was invalidated first.
class KSUIRemoteAlertButtonAction final : public Object {
public:
    using Handler = std::function<void()>;

    // No queue: the main queue.
    KSUIRemoteAlertButtonAction(std::uint64_t events, std::shared_ptr<DispatchQueue> targetQueue,
                                Handler handler);

    std::uint64_t events() const { return _events; }
    bool isValid() const { return _valid; }

    // For the service: runs the handler; nothing once invalidated or answered.
    void sendResponse();
    void invalidate();

private:
    const std::uint64_t _events;
    const std::shared_ptr<DispatchQueue> _targetQueue;
    Handler _handler;
    bool _valid = true;
};
