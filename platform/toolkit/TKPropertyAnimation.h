#pragma once

#include "toolkit/TKAnimation.h"

// Turns the numbers an animation interpolates into a transform, so that a
// transform can turn through any angle (the matrix of a whole turn is the
// identity and would not move): the animation's values are angles in radians
// (about the x, y or z axis), scale factors or distances in points.
enum class TKValueFunction {
    None,
    RotateX,
    RotateY,
    RotateZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    TranslateX,
    TranslateY,
    TranslateZ
};

// An animation of one layer property, named by its key path.
//
// The value at a time: the timing gives a progress, the timing function
// curves it, the subclass turns the curved fraction into a value, the value
// function (if any) makes a transform of it, and an additive animation lays
// the result on the value built so far instead of replacing it.
class TKPropertyAnimation : public TKAnimation {
public:
    const std::string& keyPath() const { return _keyPath; }
    void setKeyPath(std::string keyPath) { _keyPath = std::move(keyPath); }

    bool isAdditive() const { return _additive; }
    void setAdditive(bool additive) { _additive = additive; }

    TKValueFunction valueFunction() const { return _valueFunction; }
    void setValueFunction(TKValueFunction function) { _valueFunction = function; }

    // The key path alone.
    std::vector<std::string> animatedKeyPaths() const override;
    std::optional<TKAnimatableValue>
    valueForKeyPathAtTime(const std::string& keyPath, TimeInterval layerTime,
                          const TKAnimatableValue& modelValue,
                          const TKAnimatableValue& presentationBase) const override;
    // The value of the animation's own key path.
    std::optional<TKAnimatableValue> valueAtTime(TimeInterval layerTime, const TKAnimatableValue& modelValue,
                                                 const TKAnimatableValue& presentationBase) const {
        return valueForKeyPathAtTime(_keyPath, layerTime, modelValue, presentationBase);
    }

    // A number made into the transform of `function`; other values, and
    // TKValueFunction::None, pass unchanged.
    static TKAnimatableValue applyValueFunction(TKValueFunction function, const TKAnimatableValue& value);

protected:
    TKPropertyAnimation() = default;
    explicit TKPropertyAnimation(std::string keyPath) : _keyPath(std::move(keyPath)) {}
    TKPropertyAnimation(const TKPropertyAnimation& other) = default;

    // The fraction the subclass interpolates at, from the timing's progress
    // with the timing function applied: that progress itself (a spring
    // follows its motion instead).
    virtual double fractionForCurvedProgress(double progress) const { return progress; }
    // The animation's own value at `fraction`, before the value function and
    // the additive step. For an additive animation a missing end stands for
    // the zero of its kind (what adds nothing), otherwise for the values
    // given (see the subclasses).
    virtual TKAnimatableValue valueAtFraction(double fraction, const TKAnimatableValue& modelValue,
                                              const TKAnimatableValue& presentationBase) const = 0;

    std::string descriptionBody() const override;

private:
    std::string _keyPath;
    bool _additive = false;
    TKValueFunction _valueFunction = TKValueFunction::None;
};
