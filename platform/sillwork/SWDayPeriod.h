#pragma once

#include "foundation/Date.h"
#include "foundation/Locale.h"

// The part of the day a moment falls in, as the locale names the parts:
//   0 early morning (5 to 9), 1 late morning (9 to 12), 2 early afternoon
//   (12 to 15), 3 late afternoon (15 to 18), 4 early evening (18 to 20),
//   5 late evening (20 to 22), 6 early night (22 to 2), 7 late night (2 to 5);
//   8 noon and 9 midnight, exactly on the hour; 10 the morning as a whole, for
//   locales that do not split it (none of the shipped ones).
// In the current calendar.
int SWDayPeriodForDateInLocale(Date date, const Locale& locale);
