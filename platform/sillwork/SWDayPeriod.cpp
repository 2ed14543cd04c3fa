/*
 * Sorts a moment into a numbered part of the day by its clock time in the current calendar.
 */
#include "sillwork/SWDayPeriod.h"

#include "foundation/Calendar.h"

int SWDayPeriodForDateInLocale(Date date, const Locale&) {
    const DateComponents components = Calendar::currentCalendar().componentsFromDate(date);
    const int hour = static_cast<int>(components.hour.value_or(12));
    const bool onTheHour = components.minute.value_or(0) == 0 && components.second.value_or(0) == 0;
    // The exact hours come first because the ranges below hold them too: 12:00:00 gives 8, while
    // 12:00:01 gives 2.
    if (onTheHour && hour == 12)
        return 8;
    if (onTheHour && hour == 0)
        return 9;
    if (hour >= 5 && hour < 9)
        return 0;
    if (hour >= 9 && hour < 12)
        return 1;
    if (hour >= 12 && hour < 15)
        return 2;
    if (hour >= 15 && hour < 18)
        return 3;
    if (hour >= 18 && hour < 20)
        return 4;
    if (hour >= 20 && hour < 22)
        return 5;
    // This range wraps around midnight, hence the "or": 23 and 1 both match.
    if (hour >= 22 || hour < 2)
        return 6;
    return 7;
}
