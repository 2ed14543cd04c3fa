/*
 * Runs a one-shot timer and turns its expiry into a delegate call, with a mutex-guarded state
 * deciding whether that call still counts. `start` moves the state from Idle to Running and
 * schedules the timer, whose handler enters `_fire`, which moves Running to Fired. `invalidate`
 * can come from another thread in between, so `_fire` goes by the state and not by the fact that
 * the timer ran. Provider and delegate methods are called with the mutex released, because they
 * may call back into the watchdog and std::mutex is not recursive.
 */
#include "sillwork/SWWatchdog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <cmath>

namespace {

Logger& SWLogWatchdog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "Watchdog");
    return logger;
}

} // namespace

SWWatchdog::SWWatchdog(std::shared_ptr<SWWatchdogProviding> provider, std::shared_ptr<DispatchQueue> queue)
    : _provider(provider), _hasProvider(true), _queue(std::move(queue)) {
    // The weak member was copied from `provider`, so the parameter can still be tested; `queue`
    // was moved from, so the member is tested instead.
    KS_PARAMETER_ASSERT(provider != nullptr);
    KS_PARAMETER_ASSERT(_queue != nullptr);
}

SWWatchdog::SWWatchdog(TimeInterval timeout, std::shared_ptr<DispatchQueue> queue)
    : _hasProvider(false), _queue(std::move(queue)), _timeout(timeout) {
    KS_PARAMETER_ASSERT(_queue != nullptr);
}

std::shared_ptr<SWWatchdogDelegate> SWWatchdog::delegate() const {
    std::lock_guard lock(_mutex);
    return _delegate.lock();
}

void SWWatchdog::setDelegate(std::weak_ptr<SWWatchdogDelegate> delegate) {
    std::lock_guard lock(_mutex);
    _delegate = std::move(delegate);
}

void SWWatchdog::start() {
    std::shared_ptr<SWWatchdog> self = sharedFromThis<SWWatchdog>();
    // Asked outside the lock: the provider's code is not ours.
    std::optional<TimeInterval> providedTimeout;
    if (_hasProvider) {
        std::shared_ptr<SWWatchdogProviding> provider = _provider.lock();
        if (!provider) {
            // The state stays Idle here, unlike after an unusable time-out.
            SWLogWatchdog().info("Not starting watchdog: its provider has gone");
            return;
        }
        providedTimeout = provider->watchdogTimeout();
    }
    std::shared_ptr<SWWatchdogDelegate> delegate;
    TimeInterval timeout = 0;
    bool usable = false;
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Idle) {
            return;
        }
        if (providedTimeout) {
            _timeout = providedTimeout;
        }
        // Holds a value on both paths: the constructor set it, or the provider's answer was stored
        // just above.
        timeout = *_timeout;
        usable = timeout > 0 && std::isfinite(timeout);
        // A time-out of 0, -1 or infinity ends in Invalidated, so a later `start` stops at the
        // Idle check.
        _state = usable ? State::Running : State::Invalidated;
        delegate = _delegate.lock();
    }
    if (!usable) {
        SWLogWatchdog().info("Not starting watchdog for %{public}@: no usable time-out (%f)",
                             _providerDescription(), timeout);
        return;
    }
    SWLogWatchdog().debug("Watchdog started for %{public}@ with time-out %f", _providerDescription(),
                          timeout);
    // The watchdog owns the timer, so a strong capture would let the pending handler keep the
    // watchdog alive after its last owner dropped it.
    _timer->scheduleWithFireIntervalQueueHandler(timeout, _queue,
                                                 [weakSelf = std::weak_ptr<SWWatchdog>(self)](SWTimer&) {
                                                     if (auto watchdog = weakSelf.lock()) {
                                                         watchdog->_fire();
                                                     }
                                                 });
    if (delegate) {
        delegate->watchdogStarted(self);
    }
}

void SWWatchdog::invalidate() {
    {
        std::lock_guard lock(_mutex);
        _state = State::Invalidated;
    }
    _timer->cancel();
}

void SWWatchdog::_fire() {
    std::shared_ptr<SWWatchdogDelegate> delegate;
    TimeInterval timeout = 0;
    {
        std::lock_guard lock(_mutex);
        // `invalidate` can run after `start` released the mutex but before the timer was
        // scheduled; its cancel then comes too early, and this check stops the expiry.
        if (_state != State::Running) {
            return;
        }
        _state = State::Fired;
        delegate = _delegate.lock();
        timeout = *_timeout;
    }
    if (_hasProvider && _provider.expired()) {
        SWLogWatchdog().info("Watchdog not firing: its provider has gone");
        return;
    }
    SWLogWatchdog().log("Watchdog fired after %f s for %{public}@", timeout, _providerDescription());
    if (delegate) {
        delegate->watchdogFired(sharedFromThis<SWWatchdog>());
    }
}

std::string SWWatchdog::_providerDescription() const {
    std::shared_ptr<SWWatchdogProviding> provider = _provider.lock();
    if (!provider) {
        return _hasProvider ? "(provider gone)" : "(no provider)";
    }
    // The provider interface does not derive from Object, so this is a cross-cast, giving null for
    // a provider that is not an Object.
    return SWDescriptionBuilder::succinctDescriptionForObject(dynamic_cast<const Object*>(provider.get()));
}

SWDescriptionBuilder SWWatchdog::succinctDescriptionBuilder() const {
    // Indexed by the value of State, so the names must keep the order of its enumerators.
    static constexpr const char* kStateNames[] = {"idle", "running", "fired", "invalidated"};
    std::optional<TimeInterval> timeout;
    State state;
    {
        std::lock_guard lock(_mutex);
        timeout = _timeout;
        state = _state;
    }
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_providerDescription(), "provider");
    if (timeout) {
        builder.appendDoubleWithName(*timeout, "timeout");
    }
    builder.appendStringWithName(kStateNames[static_cast<int>(state)], "state");
    return builder;
}
