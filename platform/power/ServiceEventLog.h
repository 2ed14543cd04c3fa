#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The device's diagnostic log of notable service events. Each event is a list
// of lines: what happened, then whatever state the reporting service adds.
// Every event is written to the "ServiceEvent" log of the diagnostics
// subsystem, its lines joined by " | ", and the most recent ones are kept for
// reading back. Safe from any thread.
class ServiceEventLog final : public Object {
public:
    static constexpr std::size_t kKeptEvents = 100;

    static std::shared_ptr<ServiceEventLog> sharedInstance();

    void logEvent(std::vector<std::string> lines);
    // Oldest first.
    std::vector<std::vector<std::string>> recentEvents() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::vector<std::string>> _events;
};
