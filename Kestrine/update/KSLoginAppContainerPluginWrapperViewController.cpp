/*
 * Pairs a plug-in's view with the backdrop its overlay asks for. The constructor prepares the
 * overlay wrapper, and loadView later joins it to the plug-in's view; either part may be missing.
 * Frames start empty and are left to layout.
 */
#include "update/KSLoginAppContainerPluginWrapperViewController.h"

#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenPluginOverlayContext.h"
#include "update/KSLoginAppContainerOverlayWrapperView.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

KSLoginAppContainerPluginWrapperViewController::KSLoginAppContainerPluginWrapperViewController(
    std::shared_ptr<KSLockScreenPlugin> plugin)
    : _plugin(std::move(plugin)),
      _overlayController(_plugin ? std::make_shared<KSLockScreenPluginOverlayViewController>(_plugin) : nullptr) {
    // The overlay controller is made only for a plug-in that is there, so a null one gets as far
    // as this check.
    KS_PARAMETER_ASSERT(_plugin != nullptr);
    if (const auto overlayView = _overlayController->overlayView()) {
        _overlayWrapperView = KSLoginAppContainerOverlayWrapperView::make(Rect{}, overlayView);
    }
}

void KSLoginAppContainerPluginWrapperViewController::loadView() {
    const auto self = sharedFromThis<TKViewController>();
    const auto pluginViewController = _plugin->viewController();
    if (pluginViewController) {
        addChildViewController(pluginViewController);
    }
    _containerView = KSLoginAppContainerPluginWrapperView::make(
        Rect{}, _overlayWrapperView, pluginViewController ? pluginViewController->view() : nullptr);
    setView(_containerView);
    if (pluginViewController) {
        // Told last, once the plug-in's view is inside the container that is now this controller's
        // view.
        pluginViewController->didMoveToParentViewController(self);
    }
}
