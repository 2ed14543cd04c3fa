#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWInvalidatable.h"
#include "sillwork/SWTimer.h"
#include "sillwork/SWWatchdogDelegate.h"
#include "sillwork/SWWatchdogProviding.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <optional>

class DispatchQueue;

// Tells its delegate when something has taken longer than its time-out.
//
// `start` arms it once: the delegate hears `watchdogFired` on the queue when
// the time-out has passed, unless the watchdog was invalidated (or dropped)
// before. Whether to report anything is the delegate's decision; the
// provider, when there is one, is there to be asked (`shouldWatchdog`).
//
// A watchdog made with a provider reads the provider's time-out when it
// starts and holds the provider weakly: one whose provider has gone does not
// fire. A time-out that is not a positive, finite number of seconds arms
// nothing. Safe from any thread; the watchdog must be held by a
// std::shared_ptr to start.
class SWWatchdog : public Object, public SWInvalidatable, public SWDescriptionProviding {
public:
    SWWatchdog(std::shared_ptr<SWWatchdogProviding> provider, std::shared_ptr<DispatchQueue> queue);
    SWWatchdog(TimeInterval timeout, std::shared_ptr<DispatchQueue> queue);
    SWWatchdog(const SWWatchdog&) = delete;
    SWWatchdog& operator=(const SWWatchdog&) = delete;

    std::shared_ptr<SWWatchdogProviding> provider() const { return _provider.lock(); }
    const std::shared_ptr<DispatchQueue>& queue() const { return _queue; }

    std::shared_ptr<SWWatchdogDelegate> delegate() const;
    void setDelegate(std::weak_ptr<SWWatchdogDelegate> delegate);

    // Arms the watchdog; a watchdog that was started or invalidated before stays as it is.
    void start();
    // Disarms it for good.
    void invalidate() override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    enum class State { Idle, Running, Fired, Invalidated };

    void _fire();
    std::string _providerDescription() const;

    const std::weak_ptr<SWWatchdogProviding> _provider;
    const bool _hasProvider;
    const std::shared_ptr<DispatchQueue> _queue;
    const std::shared_ptr<SWTimer> _timer = std::make_shared<SWTimer>("SWWatchdog");
    mutable std::mutex _mutex;
    std::weak_ptr<SWWatchdogDelegate> _delegate;
    // The plain time-out, or the provider's once started.
    std::optional<TimeInterval> _timeout;
    State _state = State::Idle;
};
