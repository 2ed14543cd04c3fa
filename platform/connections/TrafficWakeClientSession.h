#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class DispatchQueue;

// A client session of the network-traffic wake service: the service tells
// its client when traffic arrives for a suspended process (by process id),
// and when the session fails (an error code). Both callbacks are delivered
// on the queue given at installation. The device here has no such service:
// the session is simulated, and whoever simulates the network calls
// `simulateWakeRequestForPid` and `simulateError`. Safe from any thread.
class TrafficWakeClientSession final : public Object {
public:
    using WakeCallback = std::function<void(std::int32_t pid)>;
    using ErrorCallback = std::function<void(std::int32_t code)>;

    // A new session, or none with the system's error text when the service
    // refuses one (simulated by `setCreationError`).
    static std::shared_ptr<TrafficWakeClientSession> create(std::string* errorText);
    // Simulation: the error text with which the next sessions are refused;
    // none lets them be made.
    static void setCreationError(std::optional<std::string> errorText);

    // Replaces the callbacks; an empty one is not called.
    void setCallbacks(WakeCallback wake, ErrorCallback error, std::shared_ptr<DispatchQueue> queue);
    bool hasCallbacks() const;

    // Simulation: traffic arrived for `pid`, or the session failed with
    // `code`; the callback runs asynchronously on its queue. Nothing happens
    // before callbacks are installed.
    void simulateWakeRequestForPid(std::int32_t pid);
    void simulateError(std::int32_t code);

private:
    mutable std::mutex _mutex;
    WakeCallback _wake;
    ErrorCallback _error;
    std::shared_ptr<DispatchQueue> _queue;
};
