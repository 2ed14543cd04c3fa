#pragma once

#include "welkin/WKProcessObserver.h"

#include <memory>

class WKApplicationProcess;
class WKApplicationProcessExitContext;

// Hears about an application process's life: an observer added with
// WKProcess::addObserver that is also one of these is told, on the host's
// process-event queue, in this order: will launch (the pid is assigned), its
// state changes, did launch once the launch has finished (a launch that fails
// exits instead), debugging-state changes, then did exit with its context
// and, as every process observer, process did exit. Every operation is optional.
class WKApplicationProcessObserver : public WKProcessObserver {
public:
    virtual void applicationProcessWillLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
        (void)process;
    }
    virtual void applicationProcessDidLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
        (void)process;
    }
    virtual void
    applicationProcessDebuggingStateDidChange(const std::shared_ptr<WKApplicationProcess>& process) {
        (void)process;
    }
    virtual void applicationProcessDidExitWithContext(
        const std::shared_ptr<WKApplicationProcess>& process,
        const std::shared_ptr<const WKApplicationProcessExitContext>& context) {
        (void)process, (void)context;
    }
};
