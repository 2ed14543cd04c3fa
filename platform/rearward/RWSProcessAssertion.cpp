/*
 * Takes an assertion on an application's process, at once if it runs or later if it is still
 * launching, and ends it when the process exits. A ProcessWatch carries process events to the main
 * queue and calls back into the assertion under its own mutex, which the destructor also takes.
 * Valid assertions stand in one shared list with a separate mutex, from which the holds on an
 * application are read. Handlers are called only after the watch's mutex is released.
 */
#include "rearward/RWSProcessAssertion.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSRecordRequest.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessAssertion.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessObserver.h"
#include "welkin/WKProcessState.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// The valid assertions, in the order they were taken. An assertion leaves the
// list (under the mutex) before it is destroyed, so the pointers are always
// to live objects.
struct ValidAssertions {
    std::mutex mutex;
    std::vector<const RWSProcessAssertion*> assertions;
};

std::shared_ptr<ValidAssertions> validAssertions() {
    return SharedInstance<ValidAssertions>::get([] { return std::make_shared<ValidAssertions>(); });
}

// The process of the application that runs now; else one that is being
// launched (`launching` is then set); else nullptr.
std::shared_ptr<WKApplicationProcess> processForBundleIdentifier(const std::string& bundleIdentifier,
                                                                 bool& launching) {
    // With an exited, a launching and a running process, the running one is returned and this
    // stays false; without the running one, the launching one is returned and this becomes true.
    launching = false;
    std::shared_ptr<WKApplicationProcess> starting;
    for (const std::shared_ptr<WKApplicationProcess>& process :
         WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier)) {
        if (process->isRunning()) {
            return process;
        }
        // A process with an exit context is over and will not start, so it is passed over. The
        // first one left is kept while the loop still looks for a running one.
        if (!starting && !process->exitContext()) {
            starting = process;
        }
    }
    launching = starting != nullptr;
    return starting;
}

// Shared by the acquire and invalidate records, so the two can be matched; acquire records add
// "acquired".
Value historyArguments(const RWSProcessAssertion& assertion) {
    return Value{{"bundleIdentifier", assertion.bundleIdentifier()},
                 {"flags", assertion.flags()},
                 {"reason", assertion.reason()},
                 {"name", assertion.name()}};
}

} // namespace

// Hears of the process an assertion holds or waits for, on the process-event
// queue, and hands what matters to the assertion on the main queue while the
// assertion lives.
class RWSProcessAssertion::ProcessWatch final : public Object, public WKProcessObserver {
public:
    // The owner is a plain pointer, as a shared one would keep the assertion alive after its
    // holder dropped it.
    explicit ProcessWatch(RWSProcessAssertion* owner) : _owner(owner) {}

    // The assertion is going away: it hears nothing more.
    void detach() {
        std::lock_guard lock(_mutex);
        _owner = nullptr;
    }

    void processStateDidChangeFromStateToState(const std::shared_ptr<WKProcess>& process,
                                               const std::shared_ptr<const WKProcessState>& /*fromState*/,
                                               const std::shared_ptr<const WKProcessState>& toState) override {
        if (!toState || !toState->isRunning()) {
            return;
        }
        // Gives nullptr for a process of another kind, which _launchingProcessDidStart ignores.
        auto applicationProcess = std::dynamic_pointer_cast<WKApplicationProcess>(process);
        _onMainQueue([applicationProcess](RWSProcessAssertion& owner) {
            Handler handler = owner._launchingProcessDidStart(applicationProcess);
            return handler ? std::function<void()>([handler] { handler(true); }) : std::function<void()>();
        });
    }

    void processDidExit(const std::shared_ptr<WKProcess>& /*process*/) override {
        _onMainQueue([](RWSProcessAssertion& owner) { return owner._processDidExit(); });
    }

private:
    // Runs the work on the owner under the lock, then the handler it returns without the lock. The
    // block holds the watch itself, which may outlast the assertion.
    void _onMainQueue(std::function<std::function<void()>(RWSProcessAssertion& owner)> work) {
        auto self = std::static_pointer_cast<ProcessWatch>(shared_from_this());
        DispatchQueue::main()->async([self, work = std::move(work)] {
            std::function<void()> handler;
            {
                // Held so that the assertion cannot go away meanwhile.
                std::lock_guard lock(self->_mutex);
                if (self->_owner) {
                    handler = work(*self->_owner);
                }
            }
            // Called outside the lock because a handler may drop the assertion: its destructor
            // calls detach, which locks this same mutex and would deadlock.
            if (handler) {
                handler();
            }
        });
    }

    std::mutex _mutex;
    RWSProcessAssertion* _owner;
};

RWSProcessAssertion::RWSProcessAssertion(std::string bundleIdentifier, std::uint32_t flags,
                                         std::int64_t reason, std::string name, Handler handler)
    : _bundleIdentifier(std::move(bundleIdentifier)), _flags(flags), _reason(reason), _name(std::move(name)) {
    KS_ASSERT_MAIN_THREAD();
    bool launching = false;
    const std::shared_ptr<WKApplicationProcess> process = processForBundleIdentifier(_bundleIdentifier, launching);
    if (process) {
        // One watch serves both cases, hearing the start of a launching process and the exit of
        // either. Its work is queued to the main queue, so it cannot run before this constructor,
        // itself on the main thread, is done.
        _watch = std::make_shared<ProcessWatch>(this);
        process->addObserver(_watch);
    }
    if (launching) {
        // Answered once the process runs, or ends.
        _waitingForLaunch = true;
        _pendingHandler = std::move(handler);
        return;
    }
    const bool acquired = process != nullptr;
    Value arguments = historyArguments(*this);
    arguments.set("acquired", acquired);
    RWSRecordRequest("processAssertionAcquire", std::move(arguments));
    if (acquired) {
        _acquireOnProcess(process);
    } else {
        RWLogProcess().error("Could not acquire the process assertion \"%@\": %@ does not run", _name,
                             _bundleIdentifier);
    }
    if (handler) {
        // Queued even though the answer is known, so the handler does not run inside the
        // constructor. It captures no pointer to the assertion and is called even if that is
        // dropped first.
        DispatchQueue::main()->async([handler = std::move(handler), acquired] { handler(acquired); });
    }
}

void RWSProcessAssertion::_acquireOnProcess(const std::shared_ptr<WKApplicationProcess>& process) {
    // Flags 1 and 3 have the bit and hold the process; with flags 2 the assertion is valid and
    // listed but holds nothing.
    if ((_flags & kRWSProcessAssertionFlagPreventSuspend) != 0) {
        _processAssertion = std::make_shared<WKProcessAssertion>(process, _name);
    }
    const std::shared_ptr<ValidAssertions> valid = validAssertions();
    {
        std::lock_guard lock(valid->mutex);
        valid->assertions.push_back(this);
    }
    // Set before the log line, whose description reports validity.
    _valid = true;
    RWLogProcess().info("Acquired %@", description());
}

RWSProcessAssertion::Handler
RWSProcessAssertion::_launchingProcessDidStart(const std::shared_ptr<WKApplicationProcess>& process) {
    // Further changes to a running state arrive here too. They find the wait over and do nothing,
    // so the assertion is taken once.
    if (!_waitingForLaunch || !process) {
        return nullptr;
    }
    _waitingForLaunch = false;
    Value arguments = historyArguments(*this);
    arguments.set("acquired", true);
    RWSRecordRequest("processAssertionAcquire", std::move(arguments));
    _acquireOnProcess(process);
    return std::move(_pendingHandler);
}

std::function<void()> RWSProcessAssertion::_processDidExit() {
    // An exit during the wait means failure to acquire, so the pending handler hears false and the
    // invalidation handler is not used.
    if (_waitingForLaunch) {
        _waitingForLaunch = false;
        Value arguments = historyArguments(*this);
        arguments.set("acquired", false);
        RWSRecordRequest("processAssertionAcquire", std::move(arguments));
        RWLogProcess().error("Could not acquire the process assertion \"%@\": %@ ended before it ran", _name,
                             _bundleIdentifier);
        Handler handler = std::move(_pendingHandler);
        return handler ? std::function<void()>([handler] { handler(false); }) : std::function<void()>();
    }
    // Already invalidated by its holder, who is not told again.
    if (!_valid) {
        return nullptr;
    }
    invalidate();
    // Returned as a copy for the watch to call, since invalidate() does not call it.
    return _invalidationHandler;
}

void RWSProcessAssertion::setInvalidationHandler(InvalidationHandler handler) {
    KS_ASSERT_MAIN_THREAD();
    _invalidationHandler = std::move(handler);
}

RWSProcessAssertion::~RWSProcessAssertion() {
    if (_watch) {
        // Comes first: it waits for work in progress on another thread and stops later work from
        // reaching an object being destroyed.
        _watch->detach();
    }
    invalidate();
}

std::vector<RWSProcessAssertion::Hold>
RWSProcessAssertion::validHoldsForBundleIdentifier(const std::string& bundleIdentifier) {
    const std::shared_ptr<ValidAssertions> valid = validAssertions();
    // Held for the whole loop, because a listed assertion has to leave the list under this mutex
    // before it is destroyed. Reason and name are copied out for the same cause.
    std::lock_guard lock(valid->mutex);
    std::vector<Hold> found;
    for (const RWSProcessAssertion* assertion : valid->assertions) {
        if (assertion->bundleIdentifier() == bundleIdentifier) {
            found.push_back({assertion->reason(), assertion->name()});
        }
    }
    return found;
}

void RWSProcessAssertion::invalidate() {
    // Ends a wait as well: the pending handler is dropped without being called, and a later start
    // of the process acquires nothing.
    _waitingForLaunch = false;
    _pendingHandler = nullptr;
    // Only the call that turns the flag from true to false goes on, so calling again, as the
    // destructor does, neither releases nor records twice.
    if (!_valid.exchange(false)) {
        return;
    }
    {
        const std::shared_ptr<ValidAssertions> valid = validAssertions();
        std::lock_guard lock(valid->mutex);
        std::erase(valid->assertions, this);
    }
    // Absent when the flags did not ask to prevent suspension.
    if (_processAssertion) {
        _processAssertion->invalidate();
    }
    RWSRecordRequest("processAssertionInvalidate", historyArguments(*this));
    RWLogProcess().info("Invalidated the process assertion \"%@\" for %@", _name, _bundleIdentifier);
}

std::string RWSProcessAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_bundleIdentifier, "bundleIdentifier");
    builder.appendIntegerWithName(_reason, "reason");
    builder.appendStringWithName(_name, "name");
    builder.appendUnsignedIntegerWithName(_flags, "flags");
    builder.appendBoolWithName(isValid(), "valid");
    return builder.build();
}
