#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DispatchGroup;

// One step of the cloud critical-data synchronisation: a list of tasks run in
// order, each handed a group it may enter for work it starts; it finishes
// when that work has ended. It runs once its dependencies have finished.
// Safe from any thread.
class KSSynchronizeOperation final : public Object {
public:
    using Task = std::function<void(const std::shared_ptr<DispatchGroup>& group)>;

    explicit KSSynchronizeOperation(std::string name, std::string humanReadableDescription = {});

    const std::string& name() const { return _name; }
    const std::string& humanReadableDescription() const { return _humanReadableDescription; }
    void setHumanReadableDescription(std::string description) { _humanReadableDescription = std::move(description); }

    // Adding to an operation that runs or has run is a programming error.
    void addTask(Task task);
    void addDependency(const std::shared_ptr<KSSynchronizeOperation>& operation);
    const std::vector<std::shared_ptr<KSSynchronizeOperation>>& dependencies() const { return _dependencies; }
    bool isExecuting() const;
    bool isFinished() const;
    // Whether every dependency has finished.
    bool isReady() const;
    // Runs once the operation has finished, on a queue of the operations.
    void setCompletionBlock(std::function<void()> completion) { _completion = std::move(completion); }

    // Runs the tasks; once the work they started has ended, the operation
    // has finished and its completion block runs.
    void start();

private:
    enum class State { Waiting, Executing, Finished };

    const std::string _name;
    std::string _humanReadableDescription;
    std::vector<Task> _tasks;
    std::vector<std::shared_ptr<KSSynchronizeOperation>> _dependencies;
    std::function<void()> _completion;
    mutable std::mutex _mutex;
    State _state = State::Waiting;
};
