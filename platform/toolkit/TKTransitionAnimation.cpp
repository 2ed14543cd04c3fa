#include "toolkit/TKTransitionAnimation.h"

const std::string TKTransitionTypeFade = "fade";

std::shared_ptr<TKTransitionAnimation> TKTransitionAnimation::animation() {
    return std::make_shared<TKTransitionAnimation>();
}

std::shared_ptr<TKAnimation> TKTransitionAnimation::copy() const {
    return std::shared_ptr<TKTransitionAnimation>(new TKTransitionAnimation(*this));
}

std::optional<double> TKTransitionAnimation::fractionAtTime(TimeInterval layerTime) const {
    TKMediaTimingSample sample = sampleAtTime(layerTime);
    if (!sample.isShown) {
        return std::nullopt;
    }
    return curvedProgress(sample.progress);
}

std::string TKTransitionAnimation::descriptionBody() const {
    return "; type = " + _type + TKAnimation::descriptionBody();
}
