/*
 * Holds the duration, delay and timing curve of an animation, and compares, hashes and prints
 * them. The shorter factories fill in a delay of 0 or no curve and end in the one that takes all
 * three values. The constructor stores through the setters, so bad numbers are replaced there just
 * as on a later change. Equality, hash and description ask the virtual duration() instead of the
 * field, so a spring answers with the duration it derives.
 */
#include "sillwork/SWAnimationSettings.h"

#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"
#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWSpringAnimationSettings.h"

#include <cmath>

namespace {

// Both isEqual() and hash() use this as part of the value, which keeps a spring apart from a basic
// record with the same numbers.
bool isSpring(const SWAnimationSettings& settings) {
    return settings.isKindOf<SWSpringAnimationSettings>();
}

} // namespace

SWAnimationSettings::SWAnimationSettings(TimeInterval duration, TimeInterval delay,
                                         std::optional<SWTimingFunction> timingFunction) {
    setDuration(duration);
    setDelay(delay);
    setTimingFunction(timingFunction);
}

std::shared_ptr<SWAnimationSettings> SWAnimationSettings::settingsWithDuration(TimeInterval duration) {
    return settingsWithDurationDelayTimingFunction(duration, 0, std::nullopt);
}

std::shared_ptr<SWAnimationSettings> SWAnimationSettings::settingsWithDurationDelay(TimeInterval duration,
                                                                                    TimeInterval delay) {
    return settingsWithDurationDelayTimingFunction(duration, delay, std::nullopt);
}

std::shared_ptr<SWAnimationSettings> SWAnimationSettings::settingsWithDurationTimingFunction(
    TimeInterval duration, SWTimingFunction timingFunction) {
    return settingsWithDurationDelayTimingFunction(duration, 0, timingFunction);
}

std::shared_ptr<SWAnimationSettings> SWAnimationSettings::settingsWithDurationDelayTimingFunction(
    TimeInterval duration, TimeInterval delay, std::optional<SWTimingFunction> timingFunction) {
    return std::make_shared<SWAnimationSettings>(duration, delay, timingFunction);
}

void SWAnimationSettings::setDuration(TimeInterval duration) {
    // NaN and infinity fail isfinite(), so they become 0 like a negative value: -0.5 is stored as
    // 0, 0.3 as 0.3.
    _duration = std::isfinite(duration) && duration > 0 ? duration : 0;
}

void SWAnimationSettings::setDelay(TimeInterval delay) {
    // Unlike the duration, the sign is kept: -0.2 stays -0.2 and means the animation is already
    // 0.2 seconds in.
    _delay = std::isfinite(delay) ? delay : 0;
}

void SWAnimationSettings::setTimingFunction(std::optional<SWTimingFunction> timingFunction) {
    _timingFunction = timingFunction;
}

// Copies just the state of this class, so a kind that adds its own has to override this and
// mutableCopy() to keep it.
std::shared_ptr<SWAnimationSettings> SWAnimationSettings::copy() const {
    return std::make_shared<SWAnimationSettings>(*this);
}

std::shared_ptr<SWMutableAnimationSettings> SWAnimationSettings::mutableCopy() const {
    return std::make_shared<SWMutableAnimationSettings>(*this);
}

bool SWAnimationSettings::isEqual(const Object& other) const {
    if (this == &other) {
        return true;
    }
    return SWEqualsBuilder<SWAnimationSettings>(other)
        .appendBoolCounterpart(isSpring(*this), isSpring)
        .appendDoubleCounterpart(duration(), &SWAnimationSettings::duration)
        .appendDoubleCounterpart(_delay, &SWAnimationSettings::_delay)
        .appendObjectCounterpart(_timingFunction, &SWAnimationSettings::_timingFunction)
        .isEqual();
}

// Takes in the same four values as isEqual(), since equal records must hash alike; a value added
// to one belongs in the other.
std::size_t SWAnimationSettings::hash() const {
    return SWHashBuilder()
        .appendBool(isSpring(*this))
        .appendDouble(duration())
        .appendDouble(_delay)
        .appendHash(_timingFunction ? std::hash<SWTimingFunction>{}(*_timingFunction) : 0)
        .hash();
}

SWDescriptionBuilder SWAnimationSettings::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendDoubleWithName(duration(), "duration");
    builder.appendDoubleWithName(_delay, "delay");
    if (_timingFunction) {
        builder.appendStringWithName(_timingFunction->description(), "timingFunction");
    }
    return builder;
}
