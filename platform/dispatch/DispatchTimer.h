#pragma once

#include "dispatch/DispatchTime.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class DispatchQueue;
class Scheduler;

// A timer that runs its handler on a queue, on media time. It is made
// suspended: set it, then resume it. Fires that fall due while it is
// suspended, or before the handler of the last fire has run, are merged into
// one. It fires while someone holds it; dropping it cancels it.
class DispatchTimer final : public Object {
public:
    static std::shared_ptr<DispatchTimer> withQueue(std::shared_ptr<DispatchQueue> queue);
    ~DispatchTimer() override;
    DispatchTimer(const DispatchTimer&) = delete;
    DispatchTimer& operator=(const DispatchTimer&) = delete;

    // First fires `start` seconds from now, then every `interval` seconds
    // (DispatchTimeForever: once). The leeway is accepted and ignored.
    void setTimer(TimeInterval start, TimeInterval interval, TimeInterval leeway = 0);
    void setEventHandler(std::function<void()> handler);

    // Suspensions and resumptions count; the timer runs when they balance
    // (it starts with one suspension). Resuming more than suspended raises.
    void resume();
    void suspend();
    // Stops the timer for good and releases the handler.
    void cancel();
    bool isCancelled() const;

private:
    explicit DispatchTimer(std::shared_ptr<DispatchQueue> queue);
    std::weak_ptr<DispatchTimer> weakSelf();
    void arm(Scheduler& scheduler, TimeInterval due);
    void disarm();
    void fire(Scheduler& scheduler, std::uint64_t generation);
    void deliver();
    void queueDelivery(Scheduler& scheduler);

    const std::shared_ptr<DispatchQueue> _queue;
    mutable std::mutex _mutex;
    std::function<void()> _handler;
    TimeInterval _anchor = 0;
    TimeInterval _interval = DispatchTimeForever;
    std::uint64_t _repetition = 0;
    std::uint64_t _generation = 0;
    std::optional<std::pair<TimeInterval, std::uint64_t>> _event;
    std::weak_ptr<Scheduler> _scheduler;
    int _suspensions = 1;
    bool _cancelled = false;
    bool _firedWhileSuspended = false;
    bool _deliveryQueued = false;
};
