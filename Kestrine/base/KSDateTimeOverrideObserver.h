#pragma once

#include "foundation/Date.h"

#include <optional>

class KSDateTimeController;

// Hears when the date-time controller's override date is set or cleared.
class KSDateTimeOverrideObserver {
public:
    virtual ~KSDateTimeOverrideObserver() = default;

    // `previousOverrideDate` is the override date before the change, none when there was none.
    virtual void controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                         std::optional<Date> previousOverrideDate) = 0;
};
