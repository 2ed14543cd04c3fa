#pragma once

#include <memory>

class KSWindow;

// Hears of a car window's back press that nothing in it handled.
class KSCorvidWindowDelegate {
public:
    virtual ~KSCorvidWindowDelegate() = default;

    virtual void corvidWindowDidTriggerUnhandledBack(const std::shared_ptr<KSWindow>& window) = 0;
};
