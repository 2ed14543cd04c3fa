/*
 * Works out the two ends of a basic animation from whichever of its three values are given, then
 * interpolates between them. The ends are computed anew for each value asked for, so an end taken
 * from the model or from the value built so far follows what the caller passes in.
 */
#include "toolkit/TKBasicAnimation.h"

std::shared_ptr<TKBasicAnimation> TKBasicAnimation::animationWithKeyPath(std::string keyPath) {
    return std::make_shared<TKBasicAnimation>(std::move(keyPath));
}

std::shared_ptr<TKAnimation> TKBasicAnimation::copy() const {
    // The copy constructor is protected, so std::make_shared could not reach it.
    return std::shared_ptr<TKBasicAnimation>(new TKBasicAnimation(*this));
}

TKBasicAnimation::Endpoints TKBasicAnimation::endpoints(const TKAnimatableValue& modelValue,
                                                        const TKAnimatableValue& presentationBase) const {
    const bool hasFrom = !_fromValue.isNone();
    const bool hasTo = !_toValue.isNone();
    const bool hasBy = !_byValue.isNone();
    // Pairs are tested before single values, and this one comes first: with all three given, the
    // by value is ignored.
    if (hasFrom && hasTo) {
        return {_fromValue, _toValue};
    }
    if (hasFrom && hasBy) {
        return {_fromValue, TKAnimatableValue::add(_fromValue, _byValue)};
    }
    // With by 5 and to 20 this runs from 15 to 20.
    if (hasBy && hasTo) {
        return {TKAnimatableValue::subtract(_toValue, _byValue), _toValue};
    }
    // An additive animation is laid on the value built so far, so what it
    // leaves out is nothing added: the zero of its kind.
    if (isAdditive()) {
        if (hasFrom) {
            return {_fromValue, _fromValue.zero()};
        }
        if (hasTo) {
            return {_toValue.zero(), _toValue};
        }
        if (hasBy) {
            return {_byValue.zero(), _byValue};
        }
        // With nothing given there is no kind to take a zero from, so both ends are no value.
        return {};
    }
    if (hasFrom) {
        return {_fromValue, modelValue};
    }
    if (hasTo) {
        return {presentationBase, _toValue};
    }
    if (hasBy) {
        return {presentationBase, TKAnimatableValue::add(presentationBase, _byValue)};
    }
    return {presentationBase, modelValue};
}

TKAnimatableValue TKBasicAnimation::valueAtFraction(double fraction, const TKAnimatableValue& modelValue,
                                                    const TKAnimatableValue& presentationBase) const {
    Endpoints ends = endpoints(modelValue, presentationBase);
    return TKAnimatableValue::interpolate(ends.from, ends.to, fraction);
}

std::string TKBasicAnimation::descriptionBody() const {
    std::string body;
    if (!_fromValue.isNone()) {
        body += "; fromValue = " + _fromValue.description();
    }
    if (!_toValue.isNone()) {
        body += "; toValue = " + _toValue.description();
    }
    if (!_byValue.isNone()) {
        body += "; byValue = " + _byValue.description();
    }
    // The base class's text comes first, followed by the values that are given.
    return TKPropertyAnimation::descriptionBody() + body;
}
