#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>

class RunLoopTimer;

// The process's source of minute ticks. One timer on the main run loop serves
// every client, and only while one is registered: it calls the clients'
// handlers as soon as the wall clock's minute (or hour) changes. Between
// changes nothing runs: the timer is set for the start of the next minute,
// and the clock is read again at once when the system says the time or the
// time zone changed ("KSSignificantTimeChangedNotification"). Main thread only.
class KSPreciseClockTimer final : public Object {
public:
    using Handler = std::function<void(Date now)>;
    // Tokens grow by one per registration and are never reused.
    using Token = std::uint64_t;

    static std::shared_ptr<KSPreciseClockTimer> create();

    // The current date, 0.05 s ahead, so a tick that lands just before a
    // minute boundary already shows the new minute.
    static Date now();

    // The first handler is called on the next turn of the run loop; one
    // registered while the timer already runs waits for the next minute.
    Token startMinuteUpdatesWithHandler(Handler handler);
    // A token that is not registered changes nothing.
    void stopMinuteUpdatesForToken(Token token);

    // True while a client is registered.
    bool isRunning() const { return _timer != nullptr; }
    // When the timer fires next, on the wall clock; nothing when it does not run.
    std::optional<Date> nextFireDate() const;

    ~KSPreciseClockTimer() override;

private:
    static constexpr std::int64_t kNoneSeen = std::numeric_limits<std::int64_t>::max();

    void _start();
    void _stop();
    // Arms the timer to fire `delay` seconds from now.
    void _scheduleTickAfter(double delay);
    void _tick();

    std::shared_ptr<RunLoopTimer> _timer;
    std::map<Token, std::shared_ptr<const Handler>> _minuteUpdateHandlers;
    Token _nextToken = 0;
    std::int64_t _lastHour = kNoneSeen;
    std::int64_t _lastMinute = kNoneSeen;
};
