#pragma once

#include "foundation/Date.h"
#include "foundation/Executor.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

// The quality of service of a global queue.
enum class QualityOfService { UserInteractive, UserInitiated, Default, Utility, Background };

// A queue of work: the main queue (served by the main run loop), concurrent
// queues (the global ones, one per quality of service, and private ones made
// with concurrent()) and serial queues (one piece of work at a time, in the
// order submitted).
//
// A queue is a handle; what is pending lives in the scheduler of the clock in
// force, so a test that ends drops its pending work with it.
class DispatchQueue final : public Object, public Executor {
public:
    // Global: any concurrent queue, global or private.
    enum class Kind { Main, Global, Serial };

    static const std::shared_ptr<DispatchQueue>& main();
    static const std::shared_ptr<DispatchQueue>&
    global(QualityOfService qualityOfService = QualityOfService::Default);
    // A new serial queue ("com.orvane.Kestrine.volumePowerQueue").
    static std::shared_ptr<DispatchQueue> serial(std::string label);
    // A new concurrent queue of one owner's own, run as the global queues are.
    static std::shared_ptr<DispatchQueue> concurrent(std::string label);

    const std::string& label() const { return _label; }
    Kind kind() const { return _kind; }
    bool isMain() const { return _kind == Kind::Main; }

    // Runs `work` later on this queue, after the work already submitted to it.
    void async(std::function<void()> work) override;
    // Runs `work` on this queue and returns when it has run. Calling it for the
    // queue the caller is running on is a programming error (it would never return).
    void sync(const std::function<void()>& work);
    // Runs `work` on this queue once `delay` seconds of media time have passed.
    void after(TimeInterval delay, std::function<void()> work);
    // True while the caller runs on this queue (for the main queue: on the main thread).
    bool isCurrent() const override;

    std::string description() const override;

    // True on the main thread, outside the work of any other queue.
    static bool isMainThread();
    // The label of the queue the caller runs on; the main queue's on the main thread
    // outside any queue; empty on a thread that belongs to no queue.
    static std::string currentLabel();

    // Marks the calling thread as running this queue's work for its lifetime.
    class ExecutionScope {
    public:
        explicit ExecutionScope(const DispatchQueue& queue);
        ~ExecutionScope();
        ExecutionScope(const ExecutionScope&) = delete;
        ExecutionScope& operator=(const ExecutionScope&) = delete;

    private:
        const DispatchQueue* _previous;
    };

private:
    DispatchQueue(Kind kind, std::string label);

    Kind _kind;
    std::string _label;
};

// Raises InternalInconsistencyException unless the caller runs on the main thread.
#define KS_ASSERT_MAIN_THREAD()                                                                              \
    KS_ASSERT(::DispatchQueue::isMainThread(), "this call must be made on the main thread")
