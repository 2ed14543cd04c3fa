/*
 * Turns a start date into a short relative text and refreshes it from a repeating run-loop timer.
 * Setting the start date drives everything: it writes the text at once and restarts the timer,
 * while the end date is only stored. The factory keeps returned labels in a stack, and
 * prepareForReuse must silence a label before it goes there. The delegate hears only of real
 * changes of text.
 */
#include "banners/KSRelativeDateLabel.h"

#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/DateFormatter.h"
#include "foundation/NumberFormatter.h"
#include "foundation/SingletonRegistry.h"

#include <cmath>

namespace {

constexpr std::string_view kTidingsTable = "Tidings";

// Both callers round the count down first, so the formatter gets a whole number.
std::string countText(const char* key, double count) {
    return KSIconStringWithName(KSIconLocalizedStringFromTable(key, kTidingsTable),
                                NumberFormatter().stringFromNumber(count));
}

} // namespace

// The run loop holds the timer too, so without this it would go on firing after the label is gone.
KSRelativeDateLabel::~KSRelativeDateLabel() {
    if (_updateTimer) {
        _updateTimer->invalidate();
    }
}

// Each limit belongs to the next unit, and fractions are dropped: 59 s is "now", 150 s is 2
// minutes, 3599 s is 59 minutes and 7200 s is 2 hours. A date in the future gives a negative value
// and also reads as "now". From 86400 s on, the date itself is shown.
std::string KSRelativeDateLabel::relativeTextForTimeInterval(double elapsed, Date date) {
    if (elapsed < 60) {
        return KSIconLocalizedStringFromTable("RELATIVE_DATE_NOW", kTidingsTable);
    }
    if (elapsed < 3600) {
        return countText("RELATIVE_DATE_MINUTES_AGO", std::floor(elapsed / 60));
    }
    if (elapsed < 86400) {
        return countText("RELATIVE_DATE_HOURS_AGO", std::floor(elapsed / 3600));
    }
    DateFormatter formatter;
    formatter.setDateFormat("d MMM");
    return formatter.stringFromDate(date);
}

void KSRelativeDateLabel::setStartDateWithTimeZone(std::optional<Date> date,
                                                   const std::optional<std::string>& timeZone) {
    _startDate = date;
    _timeZone = timeZone;
    _updateText();
    _scheduleUpdate();
}

void KSRelativeDateLabel::setEndDateWithTimeZone(std::optional<Date> date,
                                                 const std::optional<std::string>& timeZone) {
    _endDate = date;
    _timeZone = timeZone;
}

// The delegate is dropped before the text is cleared, and setText is called directly, so nobody is
// told about the clearing. All-day flag, style and time zone stay as they are; the factory sets
// them anew when it hands the label out.
void KSRelativeDateLabel::prepareForReuse() {
    _delegate.reset();
    if (_updateTimer) {
        _updateTimer->invalidate();
        _updateTimer = nullptr;
    }
    _startDate.reset();
    _endDate.reset();
    setText({});
}

void KSRelativeDateLabel::_updateText() {
    // timeIntervalSinceNow is negative for a past date, hence the minus sign.
    const std::string text =
        _startDate ? relativeTextForTimeInterval(-_startDate->timeIntervalSinceNow(), *_startDate)
                   : std::string();
    // Most ticks of an hours or day text end here, which spares the delegate a needless layout.
    if (text == this->text()) {
        return;
    }
    setText(text);
    if (const auto delegate = _delegate.lock()) {
        delegate->dateLabelDidChange(*this);
    }
}

// The text changes at most once a minute.
void KSRelativeDateLabel::_scheduleUpdate() {
    if (_updateTimer) {
        _updateTimer->invalidate();
        _updateTimer = nullptr;
    }
    if (!_startDate) {
        return;
    }
    // The timer's block holds the label weakly, so a running timer does not keep it alive.
    const std::weak_ptr<KSRelativeDateLabel> weakSelf = sharedFromThis<KSRelativeDateLabel>();
    _updateTimer = RunLoopTimer::withTimeInterval(60.0, true, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock())
            self->_updateText();
    });
    // The common modes keep the timer firing while the user scrolls.
    RunLoop::main().addTimerForMode(_updateTimer, RunLoopMode::Common);
}

std::shared_ptr<KSRelativeDateLabelFactory> KSRelativeDateLabelFactory::create() {
    return std::make_shared<KSRelativeDateLabelFactory>();
}

std::shared_ptr<KSRelativeDateLabelFactory> KSBannerServices::relativeDateLabelFactory() {
    return _made(_relativeDateLabelFactory, &KSRelativeDateLabelFactory::create);
}

std::shared_ptr<KSRelativeDateLabel>
KSRelativeDateLabelFactory::startLabelWithStartDateEndDateTimeZoneAllDayStyle(
    Date startDate, Date endDate, const std::optional<std::string>& timeZone, bool allDay,
    std::int64_t style) {
    std::shared_ptr<KSRelativeDateLabel> label;
    if (_recycled.empty()) {
        label = std::make_shared<KSRelativeDateLabel>();
    } else {
        label = _recycled.back();
        _recycled.pop_back();
    }
    label->setAllDay(allDay);
    label->setStyle(style);
    // The start date comes last because it writes the text and starts the timer. No delegate is
    // set yet, so the caller reads this first text from the label itself.
    label->setEndDateWithTimeZone(endDate, timeZone);
    label->setStartDateWithTimeZone(startDate, timeZone);
    return label;
}

void KSRelativeDateLabelFactory::recycleLabel(const std::shared_ptr<KSRelativeDateLabel>& label) {
    if (!label) {
        return;
    }
    // Stops the timer before the label is stored; otherwise it would keep updating while it waits
    // in the stack.
    label->prepareForReuse();
    label->removeFromSuperview();
    _recycled.push_back(label);
}
