#pragma once

#include "foundation/Date.h"

#include <memory>

// The one clock of the process: a monotonic media time and a wall-clock date.
//
// The program reads the real clocks. Tests install a VirtualClock, which only
// moves when the scheduler advances it, so that nothing ever sleeps.
class Clock {
public:
    virtual ~Clock();

    // Monotonic seconds since an arbitrary origin; stops while the device sleeps.
    virtual TimeInterval mediaTime() const = 0;
    // Wall-clock time.
    virtual Date now() const = 0;
    // True when the clock only moves when told to.
    virtual bool isVirtual() const = 0;

    // The clock in force (the real one unless a test installed another).
    static Clock& current();
    static std::shared_ptr<Clock> currentShared();
    static void setCurrent(std::shared_ptr<Clock> clock);
    static std::shared_ptr<Clock> real();
};

class RealClock final : public Clock {
public:
    TimeInterval mediaTime() const override;
    Date now() const override;
    bool isVirtual() const override { return false; }
};

// A clock that moves only when told to. Media time and wall time advance
// together, except that the wall clock may jump alone (a time change) and the
// device may sleep (wall time moves, media time does not).
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Date start = Date::withTimeIntervalSince1970(1798761600.0 /* 2027-01-01 */));

    TimeInterval mediaTime() const override { return _media; }
    Date now() const override { return _wall; }
    bool isVirtual() const override { return true; }

    // Moves both clocks to the given media time (never backwards).
    void advanceMediaTimeTo(TimeInterval media);
    // The wall clock alone jumps by `seconds` (may be negative).
    void jumpWallClock(TimeInterval seconds);
    void setWallClock(Date date);
    // The device sleeps: wall time moves by `seconds`, media time does not.
    void sleep(TimeInterval seconds);

private:
    TimeInterval _media = 0;
    Date _wall;
};
