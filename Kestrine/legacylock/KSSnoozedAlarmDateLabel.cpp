/*
 * Shows the time left until a fire time, rewritten by a repeating one-second timer on the main run
 * loop. Setting an end date replaces the timer and writes the text at once. Each update works the
 * time out again from the clock, so late ticks do not add up to an error. The delegate hears of
 * each update, and has to be set again after prepareForReuse().
 */
#include "legacylock/KSSnoozedAlarmDateLabel.h"

#include "icons/KSIconStrings.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "sillwork/SWDateFormatterCache.h"

KSSnoozedAlarmDateLabel::~KSSnoozedAlarmDateLabel() {
    prepareForReuse();
}

void KSSnoozedAlarmDateLabel::setEndDateWithTimeZone(std::optional<Date> date,
                                                     const std::optional<std::string>&) {
    const Date now = Date::now();
    // A null date counts as now, so the countdown starts at 0.
    _fireTime = now.timeIntervalSinceReferenceDate() + (date ? date->timeIntervalSinceDate(now) : 0);
    if (_tickTimer)
        _tickTimer->invalidate();
    // The label holds the timer, and the timer's block only a weak reference back.
    const std::weak_ptr<KSSnoozedAlarmDateLabel> weakSelf = sharedFromThis<KSSnoozedAlarmDateLabel>();
    _tickTimer = RunLoopTimer::withTimeInterval(1.0, true, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock())
            self->_updateText();
    });
    // The common modes keep the timer firing while the user scrolls.
    RunLoop::main().addTimerForMode(_tickTimer, RunLoopMode::Common);
    _updateText();
}

void KSSnoozedAlarmDateLabel::prepareForReuse() {
    _delegate.reset();
    if (_tickTimer) {
        _tickTimer->invalidate();
        _tickTimer = nullptr;
    }
}

void KSSnoozedAlarmDateLabel::_updateText() {
    const double remaining = _fireTime - Date::now().timeIntervalSinceReferenceDate();
    const std::string duration = SWDateFormatterCache::sharedInstance()->formatAlarmSnoozeDuration(remaining);
    std::string format = KSIconLocalizedString("ALARM_SNOOZE_TIME_REMAINING");
    // An answer equal to the key means that no text was found, and the key itself must not serve
    // as the format.
    if (format == "ALARM_SNOOZE_TIME_REMAINING")
        format.clear();
    setText(KSIconStringWithName(format, duration));
    if (const auto delegate = _delegate.lock())
        delegate->dateLabelDidChange(*this);
}
