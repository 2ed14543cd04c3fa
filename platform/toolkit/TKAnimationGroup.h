#pragma once

#include "toolkit/TKAnimation.h"

// Animations run together in the group's time: each child's begin time, speed
// and offset are read against the group's local time within its iteration
// (after the group's repeats, autoreverse and timing function), so a child
// never runs past the group's duration: the group clips it. Outside its own
// active interval and fill the group shows none of its children; filled
// forwards it holds them at its end, where each child's own fill mode decides
// whether it still shows.
//
// The layer treats a group as one animation (one key, one completion); the
// children's delegates are not told. Copying a group copies its children.
class TKAnimationGroup : public TKAnimation {
public:
    TKAnimationGroup() = default;

    static std::shared_ptr<TKAnimationGroup> animation();

    std::shared_ptr<TKAnimation> copy() const override;

    const std::vector<std::shared_ptr<TKAnimation>>& animations() const { return _animations; }
    void setAnimations(std::vector<std::shared_ptr<TKAnimation>> animations) {
        _animations = std::move(animations);
    }

    // The group's local time for its children at a layer time; nullopt when
    // the group shows nothing then.
    std::optional<TimeInterval> childTimeAtTime(TimeInterval layerTime) const;

    // Every child's key paths, in order, each once.
    std::vector<std::string> animatedKeyPaths() const override;
    // The children touching the key path, in order, each on the value built
    // by the ones before; nullopt when none of them shows.
    std::optional<TKAnimatableValue>
    valueForKeyPathAtTime(const std::string& keyPath, TimeInterval layerTime,
                          const TKAnimatableValue& modelValue,
                          const TKAnimatableValue& presentationBase) const override;

protected:
    TKAnimationGroup(const TKAnimationGroup& other);
    std::string descriptionBody() const override;

private:
    std::vector<std::shared_ptr<TKAnimation>> _animations;
};
