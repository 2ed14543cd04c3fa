#include "multitasking/KSZOrderAnimatableView.h"

#include "toolkit/TKLayer.h"
#include "toolkit/TKViewAnimation.h"

double KSZOrderAnimatableView::zPosition() const { return layer()->zPosition(); }

void KSZOrderAnimatableView::setZPosition(double zPosition) {
    TKViewAnimation::_performViewPropertyChange(*this, {"zPosition"},
                                                [this, zPosition] { layer()->setZPosition(zPosition); });
}
