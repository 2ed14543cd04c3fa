#include "hardware/KSScreenEdgePanGestureRecognizer.h"

KSScreenEdgePanGestureRecognizer::KSScreenEdgePanGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : TKScreenEdgePanGestureRecognizer(std::move(target), std::move(action)) {
    _setHysteresis(kHysteresis);
}
