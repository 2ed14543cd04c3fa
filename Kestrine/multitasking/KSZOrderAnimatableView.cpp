#include "multitasking/KSZOrderAnimatableView.h"

#include "toolkit/TKLayer.h"

double KSZOrderAnimatableView::zPosition() const { return layer()->zPosition(); }

void KSZOrderAnimatableView::setZPosition(double zPosition) { layer()->setZPosition(zPosition); }

bool KSZOrderAnimatableView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "zPosition" || TKViewAnimatesPropertyByDefault(key);
}
