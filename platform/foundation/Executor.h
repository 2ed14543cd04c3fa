#pragma once

#include <functional>
#include <memory>

// Something that runs work later, in order: the dispatch library's queues
// implement it. The foundation delivers notifications and key observations
// through it without knowing how queues are served.
class Executor {
public:
    virtual ~Executor();
    // Runs `work` later, after the work already submitted.
    virtual void async(std::function<void()> work) = 0;
    // True while the calling code runs on this executor.
    virtual bool isCurrent() const = 0;
};
