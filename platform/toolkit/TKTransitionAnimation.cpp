/*
 * Creates, copies and describes the cross-fade animation, putting its type ahead of the base
 * class's description.
 */
#include "toolkit/TKTransitionAnimation.h"

const std::string TKTransitionTypeFade = "fade";

std::shared_ptr<TKTransitionAnimation> TKTransitionAnimation::animation() {
    return std::make_shared<TKTransitionAnimation>();
}

std::shared_ptr<TKAnimation> TKTransitionAnimation::copy() const {
    // make_shared cannot reach the protected copy constructor. The copy shares the same
    // _fromContents object.
    return std::shared_ptr<TKTransitionAnimation>(new TKTransitionAnimation(*this));
}

std::string TKTransitionAnimation::descriptionBody() const {
    return "; type = " + _type + TKAnimation::descriptionBody();
}
