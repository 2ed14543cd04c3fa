#pragma once

#include "foundation/Calendar.h"
#include "foundation/Date.h"
#include "foundation/DateFormatter.h"
#include "foundation/Object.h"
#include "softwareupdate/SUAutoInstallOperation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

enum class KSAutoInstallForecastScheduleType : std::uint64_t { Unknown = 0, Tonight = 1, TomorrowNight = 2, Later = 3 };

// "Unknown", "Tonight", "TomorrowNight", "Later"; empty for any other value.
std::optional<std::string> KSAutoInstallForecastTimeName(KSAutoInstallForecastScheduleType type);

// What the install alerts show of an auto-install operation's night window:
// whether it is tonight, tomorrow night or later (decided once, against the
// time it is made), and its start and end rounded to whole hours as local
// times. Main thread only.
class KSAutoInstallForecastDateCache final : public Object {
public:
    explicit KSAutoInstallForecastDateCache(SUAutoInstallForecast forecast);

    KSAutoInstallForecastScheduleType scheduleType() const { return _scheduleType; }
    const std::optional<Date>& roundedStartDate() const { return _roundedStartDate; }
    const std::optional<Date>& roundedEndDate() const { return _roundedEndDate; }

    std::string roundedStartTimeString() const;
    std::string roundedEndTimeString() const;
    // "SINGULAR" or "PLURAL", the form of the message that names the time.
    std::string formatCardinalityForStartTime() const;
    std::string formatCardinalityForEndTime() const;
    std::string formatCardinalityForDate(std::optional<Date> date) const;

    std::string description() const override;

private:
    void _parseForecast();
    const DateFormatter& _timeFormatter() const;
    std::string _timeString(const std::optional<Date>& date) const;

    KSAutoInstallForecastScheduleType _scheduleType = KSAutoInstallForecastScheduleType::Unknown;
    SUAutoInstallForecast _forecast;
    Calendar _calendar;
    std::optional<Date> _roundedStartDate;
    std::optional<Date> _roundedEndDate;
    mutable std::unique_ptr<DateFormatter> _formatter;
};
