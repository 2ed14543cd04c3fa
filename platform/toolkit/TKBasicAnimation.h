#pragma once

#include "toolkit/TKPropertyAnimation.h"

// An animation between two values of one property, given by any of from,
// to and by (a value that is no value is not given):
//
//   from and to    from -> to
//   from and by    from -> from + by
//   by and to      to - by -> to
//   from only      from -> the model value
//   to only        the value built so far (what the layer shows under this
//                  animation) -> to
//   by only        the value built so far -> that value + by
//   none           the value built so far -> the model value
//
// ("+" and "-" are TKAnimatableValue::add and subtract.) An additive
// animation lays its value on the value built so far; there a missing end
// is the zero of its kind, so "by only" runs from zero to by.
class TKBasicAnimation : public TKPropertyAnimation {
public:
    TKBasicAnimation() = default;
    explicit TKBasicAnimation(std::string keyPath) : TKPropertyAnimation(std::move(keyPath)) {}

    static std::shared_ptr<TKBasicAnimation> animationWithKeyPath(std::string keyPath);

    std::shared_ptr<TKAnimation> copy() const override;

    const TKAnimatableValue& fromValue() const { return _fromValue; }
    void setFromValue(TKAnimatableValue value) { _fromValue = std::move(value); }
    const TKAnimatableValue& toValue() const { return _toValue; }
    void setToValue(TKAnimatableValue value) { _toValue = std::move(value); }
    const TKAnimatableValue& byValue() const { return _byValue; }
    void setByValue(TKAnimatableValue value) { _byValue = std::move(value); }

    struct Endpoints {
        TKAnimatableValue from;
        TKAnimatableValue to;
    };
    // The two ends by the table above.
    Endpoints endpoints(const TKAnimatableValue& modelValue, const TKAnimatableValue& presentationBase) const;

protected:
    TKBasicAnimation(const TKBasicAnimation& other) = default;

    TKAnimatableValue valueAtFraction(double fraction, const TKAnimatableValue& modelValue,
                                      const TKAnimatableValue& presentationBase) const override;
    std::string descriptionBody() const override;

private:
    TKAnimatableValue _fromValue;
    TKAnimatableValue _toValue;
    TKAnimatableValue _byValue;
};
