#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWInvalidatable.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class DispatchQueue;
class DispatchTimer;

// A timer that runs its handler on a queue, once or repeatedly, on media time
// (the device's sleep does not count). Scheduling a timer that is already
// scheduled replaces the earlier schedule. Cancelling stops it for good until
// it is scheduled again and releases the handler; so does dropping the last
// reference to it. A one-shot timer is no longer scheduled when its handler
// runs, so the handler may schedule it again.
//
// The timer must be held by a std::shared_ptr. Safe from any thread.
class SWTimer : public Object, public SWInvalidatable, public SWDescriptionProviding {
public:
    using Handler = std::function<void(SWTimer& timer)>;

    // The identifier names the timer in descriptions.
    explicit SWTimer(std::string identifier);
    SWTimer(const SWTimer&) = delete;
    SWTimer& operator=(const SWTimer&) = delete;

    const std::string& identifier() const { return _identifier; }

    // Fires once, `fireInterval` seconds from now (at once when not positive).
    void scheduleWithFireIntervalQueueHandler(TimeInterval fireInterval, std::shared_ptr<DispatchQueue> queue,
                                              Handler handler);
    // Fires first `fireInterval` seconds from now, then every `repeatInterval`
    // seconds (which must be positive) until cancelled.
    void scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(TimeInterval fireInterval,
                                                                     TimeInterval repeatInterval,
                                                                     std::shared_ptr<DispatchQueue> queue,
                                                                     Handler handler);

    // Stops the timer: a fire that has not begun to run does not run.
    void cancel();
    void invalidate() override { cancel(); }
    bool isScheduled() const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    void _scheduleWithFireIntervalRepeatInterval(TimeInterval fireInterval, TimeInterval repeatInterval,
                                                 std::shared_ptr<DispatchQueue> queue, Handler handler);
    void _fireForGeneration(std::uint64_t generation);

    const std::string _identifier;
    mutable std::mutex _mutex;
    std::shared_ptr<DispatchTimer> _source;
    Handler _handler;
    // Tells the fires of the current schedule from those of earlier ones.
    std::uint64_t _generation = 0;
    // 0 for a one-shot timer.
    TimeInterval _repeatInterval = 0;
};
