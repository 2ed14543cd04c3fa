#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>

class DispatchQueue;

// Watches one process for its exit. Whoever keeps the table of running
// processes tells of an exit (noteProcessExited); every resumed source of
// that process then runs its event handler once, on its queue. `cancel` runs
// the cancellation handler once, on the queue; a cancelled source's event
// handler never runs. A source not yet resumed waits: an exit told before
// the resume fires at the resume. Safe from any thread.
class ProcessExitSource final : public Object {
public:
    using Handler = std::function<void()>;

    // nullptr for a process identifier that is not positive.
    static std::shared_ptr<ProcessExitSource>
    withProcessIdentifierQueue(pid_t pid, std::shared_ptr<DispatchQueue> queue);
    // The process ended: its sources fire.
    static void noteProcessExited(pid_t pid);

    ProcessExitSource(pid_t pid, std::shared_ptr<DispatchQueue> queue);
    ~ProcessExitSource() override;
    ProcessExitSource(const ProcessExitSource&) = delete;
    ProcessExitSource& operator=(const ProcessExitSource&) = delete;

    pid_t processIdentifier() const { return _pid; }
    void setEventHandler(Handler handler);
    void setCancelHandler(Handler handler);
    void resume();
    void cancel();
    bool isCancelled() const;

private:
    void _noteExited();
    void _fireLocked(std::unique_lock<std::mutex>& lock);

    const pid_t _pid;
    const std::shared_ptr<DispatchQueue> _queue;
    mutable std::mutex _mutex;
    Handler _eventHandler;
    Handler _cancelHandler;
    bool _resumed = false;
    bool _exited = false;
    bool _fired = false;
    bool _cancelled = false;
};
