/*
 * Holds an optional override date and tells a list of observers when it is set or cleared; asking
 * for the date gives the override or, without one, the clock's time. The services object makes the
 * shared instance through create(). Changing the observers or the override asserts the main
 * thread; reading the date does not.
 */
#include "base/KSDateTimeController.h"

#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<KSDateTimeController> KSDateTimeController::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSDateTimeController>();
}

std::shared_ptr<KSDateTimeController> KSBaseServices::dateTimeController() {
    return _made(_dateTimeController, &KSDateTimeController::create);
}

void KSDateTimeController::addObserver(const std::shared_ptr<KSDateTimeOverrideObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.add(observer);
}

void KSDateTimeController::removeObserver(const KSDateTimeOverrideObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
}

void KSDateTimeController::setOverrideDate(std::optional<Date> overrideDate) {
    KS_ASSERT_MAIN_THREAD();
    // A date always counts as a change, even one equal to the override in
    // place: whoever sets it wants the displayed date to be it now.
    if (!overrideDate && !_overrideDate) {
        return;
    }
    // The new date is stored before the first observer runs, so an observer that calls
    // currentDate() already gets it. The old one survives only in `previous`.
    const std::optional<Date> previous = std::exchange(_overrideDate, overrideDate);
    _observers.enumerate([&](KSDateTimeOverrideObserver& observer) {
        observer.controllerDidChangeOverrideDateFromDate(*this, previous);
    });
}

Date KSDateTimeController::currentDate() const {
    // The argument of value_or is evaluated either way, so the clock is read even when an override
    // is set.
    return _overrideDate.value_or(Clock::current().now());
}
