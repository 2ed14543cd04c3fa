#include "toolkit/TKAnimationGroup.h"

#include <algorithm>

std::shared_ptr<TKAnimationGroup> TKAnimationGroup::animation() {
    return std::make_shared<TKAnimationGroup>();
}

TKAnimationGroup::TKAnimationGroup(const TKAnimationGroup& other) : TKAnimation(other) {
    _animations.reserve(other._animations.size());
    for (const auto& animation : other._animations) {
        if (animation) {
            _animations.push_back(animation->copy());
        }
    }
}

std::shared_ptr<TKAnimation> TKAnimationGroup::copy() const {
    return std::shared_ptr<TKAnimationGroup>(new TKAnimationGroup(*this));
}

std::optional<TimeInterval> TKAnimationGroup::childTimeAtTime(TimeInterval layerTime) const {
    std::optional<double> progress = curvedProgressAtTime(layerTime);
    if (!progress) {
        return std::nullopt;
    }
    return *progress * effectiveDuration();
}

std::vector<std::string> TKAnimationGroup::animatedKeyPaths() const {
    std::vector<std::string> keyPaths;
    for (const auto& animation : _animations) {
        if (!animation) {
            continue;
        }
        for (std::string& keyPath : animation->animatedKeyPaths()) {
            if (std::find(keyPaths.begin(), keyPaths.end(), keyPath) == keyPaths.end()) {
                keyPaths.push_back(std::move(keyPath));
            }
        }
    }
    return keyPaths;
}

std::optional<TKAnimatableValue>
TKAnimationGroup::valueForKeyPathAtTime(const std::string& keyPath, TimeInterval layerTime,
                                        const TKAnimatableValue& modelValue,
                                        const TKAnimatableValue& presentationBase) const {
    std::optional<TimeInterval> childTime = childTimeAtTime(layerTime);
    if (!childTime) {
        return std::nullopt;
    }
    std::optional<TKAnimatableValue> value;
    for (const auto& animation : _animations) {
        if (!animation) {
            continue;
        }
        if (auto childValue = animation->valueForKeyPathAtTime(keyPath, *childTime, modelValue,
                                                               value.value_or(presentationBase))) {
            value = std::move(childValue);
        }
    }
    return value;
}

std::string TKAnimationGroup::descriptionBody() const {
    std::string children;
    for (const auto& animation : _animations) {
        if (animation) {
            children += (children.empty() ? "" : ", ") + animation->description();
        }
    }
    return TKAnimation::descriptionBody() + "; animations = (" + children + ")";
}
