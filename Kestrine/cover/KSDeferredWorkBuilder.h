#pragma once

#include "foundation/Object.h"

#include <functional>
#include <vector>

// Work collected now and done later, or never: the idle-timer factory's log
// lines, written only when the timer they explain is installed.
class KSDeferredWorkBuilder final : public Object {
public:
    using Step = std::function<void()>;

    void addStep(Step step) { _steps.push_back(std::move(step)); }
    // Runs every step in the order added, then forgets them.
    void perform();
    void reset() { _steps.clear(); }
    bool isEmpty() const { return _steps.empty(); }

private:
    std::vector<Step> _steps;
};
