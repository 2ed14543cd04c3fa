#pragma once

#include <memory>

class WKProcess;
class WKProcessState;

// Hears about one process (WKProcess::addObserver), on the host's
// process-event queue, never on the main queue. Every operation is optional.
class WKProcessObserver {
public:
    virtual ~WKProcessObserver() = default;

    virtual void processStateDidChangeFromStateToState(const std::shared_ptr<WKProcess>& process,
                                                       const std::shared_ptr<const WKProcessState>& fromState,
                                                       const std::shared_ptr<const WKProcessState>& toState) {
        (void)process, (void)fromState, (void)toState;
    }
    // The process has ended; it reports nothing more.
    virtual void processDidExit(const std::shared_ptr<WKProcess>& process) { (void)process; }
};
