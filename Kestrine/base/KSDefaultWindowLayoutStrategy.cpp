#include "base/KSDefaultWindowLayoutStrategy.h"

#include "base/KSWindow.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSDefaultWindowLayoutStrategy> KSDefaultWindowLayoutStrategy::sharedInstance() {
    return SharedInstance<KSDefaultWindowLayoutStrategy>::get(
        [] { return std::make_shared<KSDefaultWindowLayoutStrategy>(); });
}

Rect KSDefaultWindowLayoutStrategy::frameForWindow(const KSWindow& window) const {
    return window.frame();
}

bool KSDefaultWindowLayoutStrategy::shouldClipForWindow(const KSWindow& /*window*/) const {
    return true;
}
