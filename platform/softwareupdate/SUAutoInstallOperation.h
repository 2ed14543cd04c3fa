#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <optional>

// The night-time window in which the manager plans an unattended installation.
struct SUAutoInstallForecast {
    std::optional<Date> startDate;
    std::optional<Date> endDate;
};

// An unattended installation the manager has agreed to run in its forecast
// window.
class SUAutoInstallOperation final : public Object {
public:
    SUAutoInstallOperation(SUAutoInstallForecast forecast, bool scheduled)
        : _forecast(forecast), _scheduled(scheduled) {}

    const SUAutoInstallForecast& forecast() const { return _forecast; }
    // Whether the operation still waits for its window (not cancelled, expired
    // or run).
    bool isScheduled() const { return _scheduled; }
    void setScheduled(bool scheduled) { _scheduled = scheduled; }

private:
    SUAutoInstallForecast _forecast;
    bool _scheduled;
};
