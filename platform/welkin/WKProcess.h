#pragma once

#include "welkin/WKLockedObserverList.h"
#include "welkin/WKProcessObserver.h"
#include "welkin/WKProcessState.h"

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h>

class DispatchQueue;

enum class WKProcessType : int {
    Unknown = 0,
    Application = 1,
    // The shell itself.
    SystemApplication = 2,
    Extension = 3,
};

// A process the host knows of. Its state changes, and the observers hear of
// them, only on the host's process-event queue; the state may be read from
// any thread. Observers (Objects, as every observer of the system is) may
// come and go from any thread.
class WKProcess : public Object, public SWDescriptionProviding {
public:
    WKProcess(const WKProcess&) = delete;
    WKProcess& operator=(const WKProcess&) = delete;

    WKProcessType type() const { return _type; }
    // True for applications, the shell included.
    bool isApplicationProcess() const;
    bool isSystemApplicationProcess() const { return _type == WKProcessType::SystemApplication; }
    // Empty for a process that belongs to no bundle.
    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    // The process (executable) name.
    const std::string& name() const { return _name; }

    std::shared_ptr<const WKProcessState> state() const;
    // -1 until the process has started.
    pid_t pid() const { return state()->pid(); }
    bool isRunning() const { return state()->isRunning(); }

    // True only for an entitlement whose value is YES, answered by the system's
    // process table while the process runs; a process that does not run has none.
    bool hasEntitlement(std::string_view entitlement) const;

    // Held weakly; see the class comment for the queue and the order of calls.
    void addObserver(const std::shared_ptr<WKProcessObserver>& observer);
    void removeObserver(const WKProcessObserver* observer);

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    WKProcess(WKProcessType type, std::string bundleIdentifier, std::string name,
              std::shared_ptr<DispatchQueue> eventQueue, std::shared_ptr<const WKProcessState> initialState);

    const std::shared_ptr<DispatchQueue>& eventQueue() const { return _eventQueue; }

    // On the event queue: stores the state and, when it differs from the
    // previous one, tells the observers.
    void _setState(const std::shared_ptr<const WKProcessState>& state);
    // The two halves of _setState, for a change that others must hear of in
    // between: the previous state, or nullptr when nothing changed.
    std::shared_ptr<const WKProcessState> _storeState(const std::shared_ptr<const WKProcessState>& state);
    void _notifyStateChangeFromStateToState(const std::shared_ptr<const WKProcessState>& fromState,
                                            const std::shared_ptr<const WKProcessState>& toState);
    // On the event queue: calls `body` with each observer.
    template <class Body> void _enumerateObservers(Body&& body) const {
        _observers.enumerate(std::forward<Body>(body));
    }

private:
    const WKProcessType _type;
    const std::string _bundleIdentifier;
    const std::string _name;
    const std::shared_ptr<DispatchQueue> _eventQueue;
    mutable std::mutex _stateMutex;
    std::shared_ptr<const WKProcessState> _state;
    WKLockedObserverList<WKProcessObserver> _observers;
};
