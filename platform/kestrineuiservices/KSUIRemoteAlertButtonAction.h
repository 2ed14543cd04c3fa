#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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
// queue, with the events the service left unhandled when it responds, or
// with none when the action goes without a response (invalidated, or
// dropped unanswered), so a sender never waits for ever.
class KSUIRemoteAlertButtonAction final : public Object {
public:
    using Handler = std::function<void(std::optional<std::uint64_t> unhandledEvents)>;

    // No queue: the main queue.
    KSUIRemoteAlertButtonAction(std::uint64_t events, std::shared_ptr<DispatchQueue> targetQueue,
                                Handler handler);
    ~KSUIRemoteAlertButtonAction() override;

    std::uint64_t events() const { return _events; }
    bool isValid() const { return _valid; }

    // For the service: answers the action; nothing once invalidated or answered.
    void sendResponse(std::uint64_t unhandledEvents = 0);
    void invalidate();

private:
    void _finish(std::optional<std::uint64_t> unhandledEvents);

    const std::uint64_t _events;
    const std::shared_ptr<DispatchQueue> _targetQueue;
    Handler _handler;
    bool _valid = true;
};
