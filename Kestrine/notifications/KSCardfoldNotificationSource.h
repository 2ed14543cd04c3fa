#pragma once

#include "foundation/Object.h"

#include <memory>

class NCNotificationDispatcher;

// Pass cards of the lock screen as notification requests. The card-items
// controller that would hand it cards is not there yet, so for now it only
// keeps its dispatcher. Main thread.
class KSCardfoldNotificationSource final : public Object {
public:
    explicit KSCardfoldNotificationSource(std::shared_ptr<NCNotificationDispatcher> dispatcher)
        : _dispatcher(std::move(dispatcher)) {}

    const std::shared_ptr<NCNotificationDispatcher>& dispatcher() const { return _dispatcher; }
    void setDispatcher(std::shared_ptr<NCNotificationDispatcher> dispatcher) {
        _dispatcher = std::move(dispatcher);
    }

private:
    std::shared_ptr<NCNotificationDispatcher> _dispatcher;
};
