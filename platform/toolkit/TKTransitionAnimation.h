#pragma once

#include "toolkit/TKAnimation.h"

// The one transition type: the old contents fade out as the new fade in.
extern const std::string TKTransitionTypeFade; // "fade"

// A cross-fade of a layer's contents: when a layer's contents change under
// it, the renderer draws the old contents (fromContents, kept by the layer
// when it adds the transition) and the new ones blended by the fade fraction.
// It changes no property value, so it animates no key path.
class TKTransitionAnimation : public TKAnimation {
public:
    TKTransitionAnimation() = default;

    static std::shared_ptr<TKTransitionAnimation> animation();

    std::shared_ptr<TKAnimation> copy() const override;

    const std::string& type() const { return _type; }
    void setType(std::string type) { _type = std::move(type); }

    // The contents shown before the change; nullptr for none.
    const std::shared_ptr<Object>& fromContents() const { return _fromContents; }
    void setFromContents(std::shared_ptr<Object> contents) { _fromContents = std::move(contents); }

    // How far the new contents have come in at a layer time is
    // curvedProgressAtTime(): 0...1, nullopt when the transition shows nothing.

    std::vector<std::string> animatedKeyPaths() const override { return {}; }
    std::optional<TKAnimatableValue> valueForKeyPathAtTime(const std::string&, TimeInterval,
                                                           const TKAnimatableValue&,
                                                           const TKAnimatableValue&) const override {
        return std::nullopt;
    }

protected:
    TKTransitionAnimation(const TKTransitionAnimation& other) = default;
    std::string descriptionBody() const override;

private:
    std::string _type = TKTransitionTypeFade;
    std::shared_ptr<Object> _fromContents;
};
