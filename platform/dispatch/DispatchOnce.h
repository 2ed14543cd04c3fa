#pragma once

#include <mutex>
#include <utility>

// Runs a piece of initialisation exactly once, whichever thread comes first;
// the others wait until it has run. When the work throws, the next caller
// runs it again.
//
//   static DispatchOnce once;
//   once.perform([] { ... });
class DispatchOnce {
public:
    template <class Work> void perform(Work&& work) { std::call_once(_flag, std::forward<Work>(work)); }

private:
    std::once_flag _flag;
};
