#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "base/KSDateTimeOverrideObserver.h"

#include <memory>
#include <optional>

// The shell's date and time: the clock's, unless an override date is set
// (for demonstrations and screenshots), which then stands still in its place
// wherever the shell shows the date. A registry singleton; main thread only.
class KSDateTimeController final : public Object {
public:
    static std::shared_ptr<KSDateTimeController> create();

    // Held weakly, each once.
    void addObserver(const std::shared_ptr<KSDateTimeOverrideObserver>& observer);
    void removeObserver(const KSDateTimeOverrideObserver* observer);

    const std::optional<Date>& overrideDate() const { return _overrideDate; }
    // Every observer hears of it, with the override date before it, once the
    // new one is in place; only clearing an override that is not set is no
    // change.
    void setOverrideDate(std::optional<Date> overrideDate);
    // The override date when one is set, else now.
    Date currentDate() const;

    // Whether the network sets the time zone; the device has no such service
    // yet, so it is off until something turns it on.
    bool isAutomaticTimeZoneEnabled() const { return _automaticTimeZoneEnabled; }
    void setAutomaticTimeZoneEnabled(bool enabled) { _automaticTimeZoneEnabled = enabled; }

private:
    std::optional<Date> _overrideDate;
    bool _automaticTimeZoneEnabled = false;
    ObserverList<KSDateTimeOverrideObserver> _observers;
};
