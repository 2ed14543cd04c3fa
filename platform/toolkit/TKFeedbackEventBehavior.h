#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

// Plays the device's feedback for a system event (a click, a haptic tap):
// fire and forget. The events played are kept for tests. A singleton of the
// registry; main thread only.
class TKFeedbackEventBehavior final : public Object {
public:
    static std::shared_ptr<TKFeedbackEventBehavior> sharedInstance();

    void _privateEventOccurred(std::int64_t eventType) { _events.push_back(eventType); }
    const std::vector<std::int64_t>& playedEvents() const { return _events; }

private:
    std::vector<std::int64_t> _events;
};
