/*
 * Holds a process's identity, fixed at construction, and its current state, an immutable object
 * that is replaced whole. Subclasses change it through _setState() on the event queue, which
 * stores the new state under the lock and then tells the observers with the lock released. Readers
 * on any thread take a shared_ptr to the state and keep a consistent snapshot however often it is
 * replaced afterwards.
 */
#include "welkin/WKProcess.h"

#include "sillwork/SWAuditToken.h"

#include "dispatch/DispatchQueue.h"

#include <utility>

WKProcess::WKProcess(WKProcessType type, std::string bundleIdentifier, std::string name,
                     std::shared_ptr<DispatchQueue> eventQueue,
                     std::shared_ptr<const WKProcessState> initialState)
    : _type(type), _bundleIdentifier(std::move(bundleIdentifier)), _name(std::move(name)),
      _eventQueue(std::move(eventQueue)), _state(std::move(initialState)) {
    KS_PARAMETER_ASSERT(_eventQueue != nullptr);
    KS_PARAMETER_ASSERT(_state != nullptr);
}

bool WKProcess::isApplicationProcess() const {
    return _type == WKProcessType::Application || _type == WKProcessType::SystemApplication;
}

std::shared_ptr<const WKProcessState> WKProcess::state() const {
    std::lock_guard lock(_stateMutex);
    return _state;
}

bool WKProcess::hasEntitlement(std::string_view entitlement) const {
    // One snapshot serves both the running test and the pid; separate calls to isRunning() and
    // pid() could see two different states.
    std::shared_ptr<const WKProcessState> current = state();
    if (!current->isRunning()) {
        return false;
    }
    std::shared_ptr<SWAuditToken> token = SWAuditToken::tokenForPID(current->pid());
    return token != nullptr && token->hasEntitlement(entitlement);
}

void WKProcess::addObserver(const std::shared_ptr<WKProcessObserver>& observer) {
    _observers.add(observer);
}

void WKProcess::removeObserver(const WKProcessObserver* observer) {
    _observers.remove(observer);
}

void WKProcess::_setState(const std::shared_ptr<const WKProcessState>& state) {
    // nullptr means the new state equals the old one, and then no observer is called.
    if (std::shared_ptr<const WKProcessState> previous = _storeState(state)) {
        _notifyStateChangeFromStateToState(previous, state);
    }
}

std::shared_ptr<const WKProcessState>
WKProcess::_storeState(const std::shared_ptr<const WKProcessState>& state) {
    KS_PARAMETER_ASSERT(state != nullptr);
    KS_ASSERT(_eventQueue->isCurrent(), "a process's state changes on the process-event queue");
    // Released on return, before any observer runs: the mutex is not recursive, and an observer
    // that calls state() or pid() would otherwise deadlock.
    std::lock_guard lock(_stateMutex);
    // An equal state is discarded and the stored object stays, so setting the same visibility
    // twice notifies once.
    if (_state->isEqual(*state)) {
        return nullptr;
    }
    return std::exchange(_state, state);
}

void WKProcess::_notifyStateChangeFromStateToState(const std::shared_ptr<const WKProcessState>& fromState,
                                                   const std::shared_ptr<const WKProcessState>& toState) {
    std::shared_ptr<WKProcess> self = sharedFromThis<WKProcess>();
    _enumerateObservers([&](WKProcessObserver& observer) {
        observer.processStateDidChangeFromStateToState(self, fromState, toState);
    });
}

SWDescriptionBuilder WKProcess::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    // A process without a bundle is described by its name.
    builder.appendString(_bundleIdentifier.empty() ? _name : _bundleIdentifier);
    builder.appendIntegerWithName(pid(), "pid");
    return builder;
}
