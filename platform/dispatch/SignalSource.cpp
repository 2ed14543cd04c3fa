/*
 * Turns process signals into handler calls on the main queue by way of a pipe. The signal handler
 * writes one byte, the registry's reader drains the pipe on the main run loop, and each byte is
 * passed to the sources watching that number. The registry installs the handler for a signal's
 * first source and restores the replaced action after its last. Registry and sources refer to each
 * other weakly, so either may go first. Each has its own mutex, and neither is held while a
 * handler runs.
 */
#include "dispatch/SignalSource.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/FileDescriptorSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> g_signalPipeWriteEnd{-1};
// A signal handler may interrupt any code, including a lock holder, so the atomic it reads must
// not be built on a lock.
static_assert(std::atomic<int>::is_always_lock_free);

// Runs in signal context: does nothing but write the signal number to the pipe.
void writeSignalNumber(int signalNumber) {
    // The interrupted code may be about to read errno after a failed call, so the write must not
    // change it.
    int savedErrno = errno;
    auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] ssize_t written =
        ::write(g_signalPipeWriteEnd.load(std::memory_order_relaxed), &byte, 1);
    errno = savedErrno;
}

// The read end of the process's signal pipe, made once and open for the life of the process.
int signalPipeReadEnd() {
    static const int readEnd = [] {
        int ends[2];
        // Non-blocking at both ends: a full pipe cannot hang the signal handler, and reading an
        // empty one returns at once, which ends the drain.
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
            throw std::system_error(errno, std::generic_category(), "cannot make the signal pipe");
        }
        // Stored before the read end is handed out. The registry asks for that end in its
        // constructor, so the descriptor is set before a handler can be installed.
        g_signalPipeWriteEnd.store(ends[1]);
        return ends[0];
    }();
    return readEnd;
}

// Reads until the pipe is empty: 70 waiting bytes come as 64, then 6, and the next read fails and
// ends the loop.
template <class Deliver> void drainSignalPipe(Deliver&& deliver) {
    unsigned char numbers[64];
    for (;;) {
        ssize_t count = ::read(signalPipeReadEnd(), numbers, sizeof numbers);
        if (count <= 0) {
            return;
        }
        for (ssize_t index = 0; index < count; ++index) {
            deliver(numbers[index]);
        }
    }
}

} // namespace

// The sources of one scheduler's life (dropped with it between tests), the
// actions their handler replaced, and the reader of the pipe on the main run loop.
struct SignalSource::Registry {
    struct Watcher {
        // Identifies the source for removal. A source being destroyed cancels itself when its weak
        // pointer has already expired, so only the address can still match.
        const SignalSource* source;
        std::weak_ptr<SignalSource> weak;
    };

    Registry();
    ~Registry();
    void add(const std::shared_ptr<SignalSource>& source);
    void remove(const SignalSource* source);
    void deliver(int signalNumber);

    std::mutex mutex;
    std::map<int, std::vector<Watcher>> watchers;
    // Holds an entry for exactly the signals that have watchers; remove relies on this when it
    // restores the action.
    std::map<int, struct sigaction> replacedActions;
    std::shared_ptr<FileDescriptorSource> reader;
};

SignalSource::Registry::Registry() {
    reader =
        std::make_shared<FileDescriptorSource>(signalPipeReadEnd(), false, [this](FileDescriptorSource&) {
            drainSignalPipe([this](int signalNumber) { deliver(signalNumber); });
        });
    RunLoop::main().addSourceForMode(reader, RunLoopMode::Common);
}

SignalSource::Registry::~Registry() {
    // The reader's callback holds a plain pointer to this registry, so it is stopped first.
    // Restoring the actions before the drain keeps new bytes from arriving behind it.
    reader->invalidate();
    for (const auto& [signalNumber, action] : replacedActions) {
        ::sigaction(signalNumber, &action, nullptr);
    }
    // Deliveries nobody read belong to the sources just dropped.
    drainSignalPipe([](int) {});
}

void SignalSource::Registry::add(const std::shared_ptr<SignalSource>& source) {
    const int signalNumber = source->signalNumber();
    std::lock_guard lock(mutex);
    auto& list = watchers[signalNumber];
    if (list.empty()) {
        struct sigaction action {};
        action.sa_handler = writeSignalNumber;
        sigemptyset(&action.sa_mask);
        // System calls that support it resume after the handler instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        struct sigaction replaced {};
        if (::sigaction(signalNumber, &action, &replaced) != 0) {
            // Removes the empty list made above; left in place, it would stand for a signal
            // without a saved action.
            watchers.erase(signalNumber);
            RaiseInternalInconsistency("cannot watch signal " + std::to_string(signalNumber));
        }
        replacedActions[signalNumber] = replaced;
    }
    list.push_back({source.get(), source});
}

void SignalSource::Registry::remove(const SignalSource* source) {
    const int signalNumber = source->signalNumber();
    std::lock_guard lock(mutex);
    auto list = watchers.find(signalNumber);
    if (list == watchers.end()) {
        return;
    }
    std::erase_if(list->second, [&](const Watcher& watcher) { return watcher.source == source; });
    // With two sources on one signal, the first removal leaves the handler installed and the
    // second brings the old action back.
    if (list->second.empty()) {
        watchers.erase(list);
        auto replaced = replacedActions.find(signalNumber);
        ::sigaction(signalNumber, &replaced->second, nullptr);
        replacedActions.erase(replaced);
    }
}

void SignalSource::Registry::deliver(int signalNumber) {
    // The targets are copied so the lock is free before anything is queued. A source dropped
    // before its turn on the main queue fails to lock and is skipped.
    std::vector<std::weak_ptr<SignalSource>> targets;
    {
        std::lock_guard lock(mutex);
        if (auto list = watchers.find(signalNumber); list != watchers.end()) {
            for (const auto& watcher : list->second) {
                targets.push_back(watcher.weak);
            }
        }
    }
    for (auto& target : targets) {
        DispatchQueue::main()->async([target, signalNumber] {
            if (auto source = target.lock()) {
                source->deliver(signalNumber);
            }
        });
    }
}

SignalSource::SignalSource(int signalNumber, std::function<void(int)> handler)
    : _signalNumber(signalNumber), _handler(std::move(handler)) {}

std::shared_ptr<SignalSource> SignalSource::withSignal(int signalNumber, std::function<void(int)> handler) {
    // The system does not let a process catch SIGKILL or SIGSTOP.
    KS_PARAMETER_ASSERT(signalNumber > 0 && signalNumber < NSIG && signalNumber != SIGKILL &&
                        signalNumber != SIGSTOP);
    KS_PARAMETER_ASSERT(handler != nullptr);
    std::shared_ptr<SignalSource> source(new SignalSource(signalNumber, std::move(handler)));
    auto registry = SharedInstance<Registry>::get([] { return std::make_shared<Registry>(); });
    registry->add(source);
    // Set only after add succeeds; if add raises, the source's destructor finds no registry and
    // has nothing to undo.
    source->_registry = registry;
    return source;
}

SignalSource::~SignalSource() {
    cancel();
}

void SignalSource::cancel() {
    // Declared outside the lock, so the handler's captures are destroyed after the mutex is free.
    // Further calls return early.
    std::function<void(int)> released;
    {
        std::lock_guard lock(_mutex);
        if (_cancelled) {
            return;
        }
        _cancelled = true;
        released = std::move(_handler);
    }
    // If the registry is already gone, its destructor has put the actions back.
    if (auto registry = _registry.lock()) {
        registry->remove(this);
    }
}

bool SignalSource::isCancelled() const {
    std::lock_guard lock(_mutex);
    return _cancelled;
}

void SignalSource::deliver(int signalNumber) {
    std::function<void(int)> handler;
    {
        std::lock_guard lock(_mutex);
        if (_cancelled) {
            return;
        }
        // The handler runs from a copy and without the lock, so it may cancel its own source while
        // running.
        handler = _handler;
    }
    handler(signalNumber);
}
