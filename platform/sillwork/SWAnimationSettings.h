#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWTimingFunction.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <optional>

class SWMutableAnimationSettings;

// The timing of one animation: how long it runs, how long it waits before it
// starts (which may be negative: started already), and its timing curve, if
// any. Springs (SWSpringAnimationSettings) derive their duration from their
// physics. Records compare by value; a mutable record equals the immutable
// one with the same values, a spring never equals a basic record.
//
// A duration that is negative or not finite is taken as 0, a delay that is
// not finite as 0.
class SWAnimationSettings : public Object, public SWDescriptionProviding {
public:
    explicit SWAnimationSettings(TimeInterval duration = 0, TimeInterval delay = 0,
                                 std::optional<SWTimingFunction> timingFunction = std::nullopt);

    static std::shared_ptr<SWAnimationSettings> settingsWithDuration(TimeInterval duration);
    static std::shared_ptr<SWAnimationSettings> settingsWithDurationDelay(TimeInterval duration, TimeInterval delay);
    static std::shared_ptr<SWAnimationSettings> settingsWithDurationTimingFunction(TimeInterval duration,
                                                                                   SWTimingFunction timingFunction);
    static std::shared_ptr<SWAnimationSettings> settingsWithDurationDelayTimingFunction(
        TimeInterval duration, TimeInterval delay, std::optional<SWTimingFunction> timingFunction);

    virtual TimeInterval duration() const { return _duration; }
    TimeInterval delay() const { return _delay; }
    const std::optional<SWTimingFunction>& timingFunction() const { return _timingFunction; }

    // Immutable and mutable copies of the same kind (a spring copies as a spring).
    virtual std::shared_ptr<SWAnimationSettings> copy() const;
    virtual std::shared_ptr<SWMutableAnimationSettings> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    // Made public by the mutable records.
    void setDuration(TimeInterval duration);
    void setDelay(TimeInterval delay);
    void setTimingFunction(std::optional<SWTimingFunction> timingFunction);

private:
    TimeInterval _duration = 0;
    TimeInterval _delay = 0;
    std::optional<SWTimingFunction> _timingFunction;
};
