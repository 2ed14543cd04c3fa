#pragma once

#include "toolkit/TKPropertyAnimation.h"

// How a keyframe animation moves between its values.
enum class TKKeyframeCalculationMode {
    // Interpolated within each segment.
    Linear,
    // Each value held from its key time to the next, the last to the end.
    Discrete,
    // Interpolated at an even pace: the key times are set by the distance
    // between the values (numbers, points, sizes, rects, colours; other
    // kinds are spaced evenly in time) and the given ones are not used.
    Paced
};

// An animation through a list of values, each reached at its key time (a
// fraction 0...1 of the duration).
//
// Key times: one per value, rising from 0 to 1; when none are given, or they
// are not usable (wrong count, out of order or outside 0...1), the values are
// spaced evenly: i / (n - 1), or i / n for discrete values so that each value
// gets the same share. Timing functions: one per segment, applied to the
// fraction within the segment, after the animation's own timing function has
// curved the whole; a segment without one (nullptr, or beyond the list) is
// linear. Before the first key time the first value holds, after the last
// the last value.
class TKKeyframeAnimation : public TKPropertyAnimation {
public:
    TKKeyframeAnimation() = default;
    explicit TKKeyframeAnimation(std::string keyPath) : TKPropertyAnimation(std::move(keyPath)) {}

    static std::shared_ptr<TKKeyframeAnimation> animationWithKeyPath(std::string keyPath);

    std::shared_ptr<TKAnimation> copy() const override;

    const std::vector<TKAnimatableValue>& values() const { return _values; }
    void setValues(std::vector<TKAnimatableValue> values) { _values = std::move(values); }
    const std::vector<double>& keyTimes() const { return _keyTimes; }
    void setKeyTimes(std::vector<double> keyTimes) { _keyTimes = std::move(keyTimes); }
    const std::vector<std::shared_ptr<const TKMediaTimingFunction>>& timingFunctions() const {
        return _timingFunctions;
    }
    void setTimingFunctions(std::vector<std::shared_ptr<const TKMediaTimingFunction>> functions) {
        _timingFunctions = std::move(functions);
    }
    TKKeyframeCalculationMode calculationMode() const { return _calculationMode; }
    void setCalculationMode(TKKeyframeCalculationMode mode) { _calculationMode = mode; }

    // The key times in use, one per value (see above).
    std::vector<double> effectiveKeyTimes() const;

    // No values: the animation changes nothing.
    std::optional<TKAnimatableValue>
    valueForKeyPathAtTime(const std::string& keyPath, TimeInterval layerTime,
                          const TKAnimatableValue& modelValue,
                          const TKAnimatableValue& presentationBase) const override;

protected:
    TKKeyframeAnimation(const TKKeyframeAnimation& other) = default;

    TKAnimatableValue valueAtFraction(double fraction, const TKAnimatableValue& modelValue,
                                      const TKAnimatableValue& presentationBase) const override;
    std::string descriptionBody() const override;

private:
    std::vector<TKAnimatableValue> _values;
    std::vector<double> _keyTimes;
    std::vector<std::shared_ptr<const TKMediaTimingFunction>> _timingFunctions;
    TKKeyframeCalculationMode _calculationMode = TKKeyframeCalculationMode::Linear;
};
