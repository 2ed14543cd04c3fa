/*
 * Shows the scene of one window in a view meant for another window, and ends that hosting on
 * request. The free functions find the live scene, get its host view for a requester, turn the
 * view to the target window's orientation and return it in a wrapper. The wrapper keeps the window
 * and the requester, because stopHosting looks the scene up again and disables hosting under that
 * same requester.
 */
#include "core/KSWindowSelfHostWrapper.h"

#include "base/KSWindow.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/AffineTransform.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"

#include <utility>

namespace {

// The live scene with the window's scene's identifier: the scene made for the
// window may have been replaced by a later one under the same identifier.
std::shared_ptr<WKScene> liveSceneOfWindow(const KSWindow& window) {
    const std::shared_ptr<WKScene>& scene = window.scene();
    // Null both for a window without a scene and for one whose identifier no longer names a live
    // scene.
    return scene ? WKSceneManager::sharedInstance()->sceneWithIdentifier(scene->identifier()) : nullptr;
}

} // namespace

KSWindowSelfHostWrapper::KSWindowSelfHostWrapper(std::shared_ptr<KSWindow> window,
                                                 std::shared_ptr<TKView> contextHostView,
                                                 std::string contextHostRequester)
    : _window(std::move(window)), _contextHostView(std::move(contextHostView)),
      _contextHostRequester(std::move(contextHostRequester)) {}

void KSWindowSelfHostWrapper::stopHosting() {
    KS_ASSERT_MAIN_THREAD();
    // When no live scene is left there is no host manager to tell, and the call does nothing.
    if (const std::shared_ptr<WKScene> scene = liveSceneOfWindow(*_window)) {
        scene->hostManager()->disableHostingForRequester(_contextHostRequester);
    }
}

std::shared_ptr<KSWindowSelfHostWrapper>
ks_hostWrapperForUseInWindowHostRequester(const std::shared_ptr<KSWindow>& window,
                                          const std::shared_ptr<KSWindow>& targetWindow,
                                          const std::string& requester) {
    return ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(window, targetWindow, requester, true,
                                                                     true);
}

std::shared_ptr<KSWindowSelfHostWrapper> ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(
    const std::shared_ptr<KSWindow>& window, const std::shared_ptr<KSWindow>& targetWindow,
    const std::string& requester, bool enable, bool orderFront) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(window != nullptr);
    KS_PARAMETER_ASSERT(targetWindow != nullptr);
    const std::shared_ptr<WKScene> scene = liveSceneOfWindow(*window);
    if (!scene) {
        KSLogCommon().error("Cannot host the scene of %@ for %{public}@: it has no live scene", window,
                            requester);
        return nullptr;
    }
    const std::shared_ptr<WKSceneHostManager>& hostManager = scene->hostManager();
    // orderFront matters only together with enable; without enable the view is fetched for the
    // requester and orderFront is ignored.
    const std::shared_ptr<WKSceneHostView> hostView =
        enable ? hostManager->hostViewForRequesterEnableAndOrderFront(requester, orderFront)
               : hostManager->hostViewForRequester(requester);
    // Callers must expect null here as well as for a missing scene; only the missing scene is
    // logged.
    if (!hostView) {
        return nullptr;
    }
    const TKInterfaceOrientation orientation = targetWindow->activeInterfaceOrientation();
    if (orientation != TKInterfaceOrientation::Portrait) {
        const AffineTransform rotation =
            AffineTransform::makeRotation(-TKInterfaceOrientationAngle(orientation));
        // The rotation is set first so that frame() gives the box of the turned view, whose corner
        // has usually moved. The second transform adds a shift that brings this corner back to
        // zero. For example, a 320 by 568 view at the origin, turned a quarter about its centre,
        // has its corner at (-124, 124), so it is shifted by (124, -124).
        hostView->setTransform(rotation);
        const Rect rotated = hostView->frame();
        hostView->setTransform(
            rotation.concat(AffineTransform::makeTranslation(-rotated.minX(), -rotated.minY())));
    }
    return std::make_shared<KSWindowSelfHostWrapper>(window, hostView, requester);
}
