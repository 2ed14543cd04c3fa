/*
 * Answers layout questions by handing back the frame the window already has and asking for
 * clipping. It keeps no state of its own, so the one instance made by the services object can
 * serve any number of windows.
 */
#include "base/KSDefaultWindowLayoutStrategy.h"

#include "base/KSShellServices.h"
#include "base/KSWindow.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSDefaultWindowLayoutStrategy> KSDefaultWindowLayoutStrategy::create() {
    return std::make_shared<KSDefaultWindowLayoutStrategy>();
}

std::shared_ptr<KSDefaultWindowLayoutStrategy> KSBaseServices::defaultWindowLayoutStrategy() {
    return _made(_defaultWindowLayoutStrategy, &KSDefaultWindowLayoutStrategy::create);
}

Rect KSDefaultWindowLayoutStrategy::frameForWindow(const KSWindow& window) const {
    return window.frame();
}

bool KSDefaultWindowLayoutStrategy::shouldClipForWindow(const KSWindow& /*window*/) const {
    return true;
}
