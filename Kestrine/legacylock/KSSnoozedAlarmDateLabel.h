#pragma once

#include "base/KSNotificationDateLabel.h"

#include "toolkit/TKLabel.h"

#include <memory>

class RunLoopTimer;

// The countdown of a snoozed alarm: the time left until its fire date,
// refreshed every second until it is prepared for reuse. It does not stop
// at the fire date by itself. Main thread.
class KSSnoozedAlarmDateLabel final : public TKLabel, public KSNotificationDateLabel {
public:
    ~KSSnoozedAlarmDateLabel() override;

    // Starts the countdown to `date` (the time zone is not used).
    void setEndDateWithTimeZone(std::optional<Date> date,
                                const std::optional<std::string>& timeZone) override;
    void setStartDateWithTimeZone(std::optional<Date>, const std::optional<std::string>&) override {}
    void setDelegate(const std::shared_ptr<KSDateLabelDelegate>& delegate) override { _delegate = delegate; }
    // Drops the delegate and stops the countdown.
    void prepareForReuse() override;
    bool isCountingDown() const { return _tickTimer != nullptr; }
    double fireTime() const { return _fireTime; }

private:
    void _updateText();

    double _fireTime = 0;
    std::shared_ptr<RunLoopTimer> _tickTimer;
    std::weak_ptr<KSDateLabelDelegate> _delegate;
};
