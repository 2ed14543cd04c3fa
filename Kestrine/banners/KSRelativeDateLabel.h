#pragma once

#include "base/KSNotificationDateLabel.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "toolkit/TKLabel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RunLoopTimer;

// A label that shows how long ago its start date was ("now", "5m ago",
// "2h ago", then the day) and keeps that current on the clock: it tells its
// delegate whenever its text changes. Labels come from the factory and go
// back to it to be used again. Main thread only.
class KSRelativeDateLabel final : public TKLabel, public KSNotificationDateLabel {
public:
    KSRelativeDateLabel() = default;
    ~KSRelativeDateLabel() override;

    void setStartDateWithTimeZone(std::optional<Date> date,
                                  const std::optional<std::string>& timeZone) override;
    void setEndDateWithTimeZone(std::optional<Date> date,
                                const std::optional<std::string>& timeZone) override;
    void setDelegate(const std::shared_ptr<KSDateLabelDelegate>& delegate) override { _delegate = delegate; }
    void prepareForReuse() override;

    std::optional<Date> startDate() const { return _startDate; }
    std::optional<Date> endDate() const { return _endDate; }
    const std::optional<std::string>& timeZone() const { return _timeZone; }
    bool isAllDay() const { return _allDay; }
    void setAllDay(bool allDay) { _allDay = allDay; }
    std::int64_t style() const { return _style; }
    void setStyle(std::int64_t style) { _style = style; }

    // The text for a date `elapsed` seconds in the past.
    static std::string relativeTextForTimeInterval(double elapsed, Date date);

private:
    void _updateText();
    void _scheduleUpdate();

    std::optional<Date> _startDate;
    std::optional<Date> _endDate;
    std::optional<std::string> _timeZone;
    bool _allDay = false;
    std::int64_t _style = 0;
    std::weak_ptr<KSDateLabelDelegate> _delegate;
    std::shared_ptr<RunLoopTimer> _updateTimer;
};

// Hands out relative-date labels and takes them back for reuse. A registry
// singleton; main thread only.
class KSRelativeDateLabelFactory final : public Object {
public:
    static std::shared_ptr<KSRelativeDateLabelFactory> create();

    // A label counting from `startDate` (a recycled one when there is one).
    std::shared_ptr<KSRelativeDateLabel>
    startLabelWithStartDateEndDateTimeZoneAllDayStyle(Date startDate, Date endDate,
                                                      const std::optional<std::string>& timeZone, bool allDay,
                                                      std::int64_t style);
    // Stops the label, takes it out of its superview and keeps it for reuse.
    void recycleLabel(const std::shared_ptr<KSRelativeDateLabel>& label);
    std::size_t recycledLabelCount() const { return _recycled.size(); }

private:
    std::vector<std::shared_ptr<KSRelativeDateLabel>> _recycled;
};
