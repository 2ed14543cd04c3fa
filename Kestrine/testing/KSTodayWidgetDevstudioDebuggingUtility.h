#pragma once

#include "foundation/Object.h"

#include <functional>

// Brings up the today view where the user is, so that a widget being
// developed can be debugged in it: search over the home screen goes, then
// the home screen scrolls to its today page. The today view is not brought
// up over the lock screen. Main thread only.
class KSTodayWidgetDevstudioDebuggingUtility final : public Object {
public:
    using Completion = std::function<void(bool success)>;

    // The completion hears whether the today view shows; it hears so at once
    // when the caller says the today view shows already.
    void launchTodayViewFromCurrentContextWithCompletion(bool todayViewVisible, Completion completion);
};
