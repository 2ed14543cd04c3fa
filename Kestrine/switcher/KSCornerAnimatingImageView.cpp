#include "switcher/KSCornerAnimatingImageView.h"

#include "toolkit/TKViewAnimation.h"

void KSCornerAnimatingImageView::setCornerRadius(double radius) {
    TKViewAnimation::_performViewPropertyChange(*this, {"cornerRadius"},
                                                [this, radius] { layer()->setCornerRadius(radius); });
}
