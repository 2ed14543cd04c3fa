/*
 * Creates queue handles and forwards their work to the shared scheduler, which holds whatever is
 * pending. Which queue a thread is running is kept in a thread-local pointer that ExecutionScope
 * sets and restores; isCurrent, isMainThread and currentLabel answer from it, falling back on
 * whether this is the process's first thread.
 */
#include "dispatch/DispatchQueue.h"

#include "dispatch/Scheduler.h"

#include <array>
#include <cmath>
#include <unistd.h>

namespace {

thread_local const DispatchQueue* t_currentQueue = nullptr;

// The process's first thread is the main thread: it runs the main run loop.
// Each thread asks the system once, when it first checks; every later check
// (thousands in a launch) reads the flag.
thread_local const bool t_onInitialThread = ::gettid() == ::getpid();

bool onInitialThread() {
    return t_onInitialThread;
}

} // namespace

DispatchQueue::DispatchQueue(Kind kind, std::string label) : _kind(kind), _label(std::move(label)) {}

const std::shared_ptr<DispatchQueue>& DispatchQueue::main() {
    static const std::shared_ptr<DispatchQueue> queue(new DispatchQueue(Kind::Main, "main"));
    return queue;
}

const std::shared_ptr<DispatchQueue>& DispatchQueue::global(QualityOfService qualityOfService) {
    // The order must match the QualityOfService enumerators, which serve as indexes: Default is 2
    // and picks "global.default".
    static const std::array<std::shared_ptr<DispatchQueue>, 5> queues = {
        std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "global.user-interactive")),
        std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "global.user-initiated")),
        std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "global.default")),
        std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "global.utility")),
        std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, "global.background")),
    };
    auto index = static_cast<std::size_t>(qualityOfService);
    // One comparison is enough: a negative value cast to size_t becomes huge and fails too.
    KS_PARAMETER_ASSERT(index < queues.size());
    return queues[index];
}

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label) {
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Serial, std::move(label)));
}

std::shared_ptr<DispatchQueue> DispatchQueue::concurrent(std::string label) {
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(Kind::Global, std::move(label)));
}

void DispatchQueue::async(std::function<void()> work) {
    KS_PARAMETER_ASSERT(work != nullptr);
    // sharedFromThis needs the queue to be owned by a shared_ptr, which the private constructor
    // and the factories ensure.
    Scheduler::shared()->async(sharedFromThis<DispatchQueue>(), std::move(work));
}

void DispatchQueue::sync(const std::function<void()>& work) {
    KS_PARAMETER_ASSERT(work != nullptr);
    Scheduler::shared()->sync(sharedFromThis<DispatchQueue>(), work);
}

void DispatchQueue::after(TimeInterval delay, std::function<void()> work) {
    KS_PARAMETER_ASSERT(work != nullptr);
    KS_PARAMETER_ASSERT(!std::isnan(delay));
    Scheduler::shared()->after(sharedFromThis<DispatchQueue>(), delay, std::move(work));
}

bool DispatchQueue::isCurrent() const {
    return t_currentQueue == this || (isMain() && isMainThread());
}

std::string DispatchQueue::description() const {
    return "<DispatchQueue: " + _label + ">";
}

bool DispatchQueue::isMainThread() {
    // Being on the first thread is not enough: inside a serial queue's ExecutionScope there, this
    // is false and KS_ASSERT_MAIN_THREAD raises.
    return onInitialThread() && (t_currentQueue == nullptr || t_currentQueue->isMain());
}

std::string DispatchQueue::currentLabel() {
    if (t_currentQueue) {
        return t_currentQueue->label();
    }
    return onInitialThread() ? main()->label() : std::string();
}

// Saving the previous queue lets scopes nest: entering B within A makes B current, and leaving B
// restores A. Scopes must therefore end on their own thread, in reverse order.
DispatchQueue::ExecutionScope::ExecutionScope(const DispatchQueue& queue) : _previous(t_currentQueue) {
    t_currentQueue = &queue;
}

DispatchQueue::ExecutionScope::~ExecutionScope() {
    t_currentQueue = _previous;
}
