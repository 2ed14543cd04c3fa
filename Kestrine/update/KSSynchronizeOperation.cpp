#include "update/KSSynchronizeOperation.h"

#include "base/KSLog.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <utility>

KSSynchronizeOperation::KSSynchronizeOperation(std::string name, std::string humanReadableDescription)
    : _name(std::move(name)), _humanReadableDescription(std::move(humanReadableDescription)) {}

void KSSynchronizeOperation::addTask(Task task) {
    const std::lock_guard lock(_mutex);
    KS_ASSERT(_state == State::Waiting, "Cannot add a task to a synchronize operation that has already completed or "
                                        "is currently executing.");
    _tasks.push_back(std::move(task));
}

void KSSynchronizeOperation::addDependency(const std::shared_ptr<KSSynchronizeOperation>& operation) {
    const std::lock_guard lock(_mutex);
    _dependencies.push_back(operation);
}

bool KSSynchronizeOperation::isExecuting() const {
    const std::lock_guard lock(_mutex);
    return _state == State::Executing;
}

bool KSSynchronizeOperation::isFinished() const {
    const std::lock_guard lock(_mutex);
    return _state == State::Finished;
}

bool KSSynchronizeOperation::isReady() const {
    std::vector<std::shared_ptr<KSSynchronizeOperation>> dependencies;
    {
        const std::lock_guard lock(_mutex);
        dependencies = _dependencies;
    }
    return std::ranges::all_of(dependencies, [](const auto& dependency) { return dependency->isFinished(); });
}

void KSSynchronizeOperation::start() {
    {
        const std::lock_guard lock(_mutex);
        _state = State::Executing;
    }
    const auto group = std::make_shared<DispatchGroup>();
    const Date started = Clock::current().now();
    KSLogCommon().info("SynchronizeCloudCriticalData - operation started: %{public}@", _name);
    for (const Task& task : _tasks) {
        task(group);
    }
    // The operation ends once the work its tasks started has ended; no
    // thread is held meanwhile.
    const auto self = sharedFromThis<KSSynchronizeOperation>();
    group->notify(DispatchQueue::global(QualityOfService::UserInteractive), [self, started] {
        KSLogCommon().info("SynchronizeCloudCriticalData - operation ended: %{public}@ (duration: %fs)", self->_name,
                           Clock::current().now().timeIntervalSinceDate(started));
        std::function<void()> completion;
        {
            const std::lock_guard lock(self->_mutex);
            self->_state = State::Finished;
            completion = std::move(self->_completion);
        }
        if (completion) {
            completion();
        }
    });
}
