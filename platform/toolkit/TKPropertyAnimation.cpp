/*
 * Works out what a property animation shows at a layer time. The steps run in a fixed order: key
 * path check, curved progress, the subclass's fraction and value, the value function, then the
 * additive step. An empty optional ends the chain early, for another key path or when the timing
 * gives no progress. A subclass supplies the interpolation through the two virtual hooks called
 * here.
 */
#include "toolkit/TKPropertyAnimation.h"

std::vector<std::string> TKPropertyAnimation::animatedKeyPaths() const {
    return {_keyPath};
}

std::optional<TKAnimatableValue>
TKPropertyAnimation::valueForKeyPathAtTime(const std::string& keyPath, TimeInterval layerTime,
                                           const TKAnimatableValue& modelValue,
                                           const TKAnimatableValue& presentationBase) const {
    if (keyPath != _keyPath) {
        return std::nullopt;
    }
    std::optional<double> progress = curvedProgressAtTime(layerTime);
    if (!progress) {
        return std::nullopt;
    }
    TKAnimatableValue value =
        valueAtFraction(fractionForCurvedProgress(*progress), modelValue, presentationBase);
    // The value function comes before the addition, so an additive rotation adds a transform to
    // the base, not a bare angle.
    value = applyValueFunction(_valueFunction, value);
    return _additive ? TKAnimatableValue::add(presentationBase, value) : value;
}

TKAnimatableValue TKPropertyAnimation::applyValueFunction(TKValueFunction function,
                                                          const TKAnimatableValue& value) {
    if (value.kind() != TKAnimatableValue::Kind::Number) {
        return value;
    }
    const double number = value.numberValue();
    switch (function) {
    case TKValueFunction::None:
        return value;
    case TKValueFunction::RotateX:
        return Transform3D::makeRotation(number, 1, 0, 0);
    case TKValueFunction::RotateY:
        return Transform3D::makeRotation(number, 0, 1, 0);
    case TKValueFunction::RotateZ:
        return Transform3D::makeRotation(number, 0, 0, 1);
    case TKValueFunction::ScaleX:
        // The other axes keep a factor of 1, since 0 would flatten the layer: ScaleX with 2 gives
        // (2, 1, 1).
        return Transform3D::makeScale(number, 1, 1);
    case TKValueFunction::ScaleY:
        return Transform3D::makeScale(1, number, 1);
    case TKValueFunction::ScaleZ:
        return Transform3D::makeScale(1, 1, number);
    case TKValueFunction::TranslateX:
        return Transform3D::makeTranslation(number, 0, 0);
    case TKValueFunction::TranslateY:
        return Transform3D::makeTranslation(0, number, 0);
    case TKValueFunction::TranslateZ:
        return Transform3D::makeTranslation(0, 0, number);
    }
    // Reached only by an enum value that no case names.
    return value;
}

std::string TKPropertyAnimation::descriptionBody() const {
    std::string body = "; keyPath = " + _keyPath;
    if (_additive) {
        body += "; additive = YES";
    }
    return body + TKAnimation::descriptionBody();
}
