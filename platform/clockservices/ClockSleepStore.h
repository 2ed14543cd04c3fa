#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <memory>
#include <optional>

// The clock's record of the user's sleep schedule: when they last woke and
// went to bed, and how often the time in bed was handed to the health store.
// Kept in memory on the simulated device. A registry singleton; main thread.
class ClockSleepStore final : public Object {
public:
    static std::shared_ptr<ClockSleepStore> sharedInstance();

    void saveWakeTime(const Date& date) { _wakeTime = date; }
    void saveBedtime(const Date& date) { _bedtime = date; }
    void saveTimeInBedSamples() { ++_timeInBedSaves; }

    const std::optional<Date>& wakeTime() const { return _wakeTime; }
    const std::optional<Date>& bedtime() const { return _bedtime; }
    int timeInBedSaves() const { return _timeInBedSaves; }

private:
    std::optional<Date> _wakeTime;
    std::optional<Date> _bedtime;
    int _timeInBedSaves = 0;
};
