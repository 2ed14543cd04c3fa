#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>

class TKDisplayLink;

// The process's source of minute ticks. One display link on the main run
// loop serves every client, and only while one is registered: it calls the
// clients' handlers as soon as the wall clock's minute (or hour) changes.
// Between changes it runs at a quarter of the frame rate, and at every frame
// in the last 2/15 s of a minute, so the change is seen within a frame.
// Main thread only.
class KSPreciseClockTimer final : public Object {
public:
    using Handler = std::function<void(Date now)>;
    // Tokens grow by one per registration and are never reused.
    using Token = std::uint64_t;

    static std::shared_ptr<KSPreciseClockTimer> sharedInstance();
    static std::shared_ptr<KSPreciseClockTimer> sharedInstanceIfExists();

    // The current date, 0.05 s ahead, so a tick that lands just before a
    // minute boundary already shows the new minute.
    static Date now();

    // The first handler is called within one frame of registering; one
    // registered while the link already runs waits for the next minute.
    Token startMinuteUpdatesWithHandler(Handler handler);
    // A token that is not registered changes nothing.
    void stopMinuteUpdatesForToken(Token token);

    bool hasDisplayLink() const { return _displayLink != nullptr; }
    long frameInterval() const;

    ~KSPreciseClockTimer() override;

private:
    static constexpr std::int64_t kNoneSeen = std::numeric_limits<std::int64_t>::max();

    void _updateDisplayLink();
    void _tick();

    std::shared_ptr<TKDisplayLink> _displayLink;
    std::map<Token, std::shared_ptr<const Handler>> _minuteUpdateHandlers;
    Token _nextToken = 0;
    std::int64_t _lastHour = kNoneSeen;
    std::int64_t _lastMinute = kNoneSeen;
};
