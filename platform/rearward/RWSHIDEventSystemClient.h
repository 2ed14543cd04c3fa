#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DispatchQueue;
class RWSHIDEvent;

// A client of the event server's HID event system: it hears the keys of the
// devices its matching names, on the queue it is scheduled on, beside the
// delivery to the shell's application object.
//
// A device is named by its usage page and usage and whether it is built in.
// The simulated devices are the event's source: the built-in buttons (source
// 0) are built in, every other source is an external device whose usage page
// is the page of the key it sends. The simulated devices report no device
// usage of their own, so a matching's usage is kept but not compared. Main
// thread only, except the callback, which runs on the client's queue.
class RWSHIDEventSystemClient final : public Object {
public:
    struct Matching {
        std::uint32_t deviceUsagePage = 0;
        std::optional<std::uint32_t> deviceUsage;
        bool builtIn = false;
    };
    using Callback = std::function<void(const std::shared_ptr<const RWSHIDEvent>& event)>;

    // Registered with the event server while it lives.
    static std::shared_ptr<RWSHIDEventSystemClient> create();
    ~RWSHIDEventSystemClient() override;

    void scheduleWithDispatchQueue(std::shared_ptr<DispatchQueue> queue) { _queue = std::move(queue); }
    void registerEventCallback(Callback callback) { _callback = std::move(callback); }
    void setMatchingMultiple(std::vector<Matching> matching) { _matching = std::move(matching); }

    bool matchesEvent(const RWSHIDEvent& event) const;

    // For the event router: hands the event to every matching client, on its queue.
    static void _deliverToClients(const std::shared_ptr<const RWSHIDEvent>& event);

private:
    RWSHIDEventSystemClient() = default;

    std::shared_ptr<DispatchQueue> _queue;
    Callback _callback;
    std::vector<Matching> _matching;
};
