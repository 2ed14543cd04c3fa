/*
 * Shows a window's scene content in a second window by asking the scene's host manager for a host
 * view under a requester name, then turning that view to suit the target window. The three entry
 * points at the end all go through hostWrapper and differ in their flags. A window without a scene
 * can be given a made one, kept in a shared table together with its requesters. stopHosting works
 * back along the same path: it finds the scene again, disables hosting, then takes the requester
 * out of the table, which ends a made scene with its last requester.
 */
#include "scenes/KSWindowSelfHostWrapper.h"

#include "base/KSWindow.h"
#include "scenes/KSSceneManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/AffineTransform.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClientProvider.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneWindowClient.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <utility>

namespace {

// The window scenes made for hosting windows that have no scene of their own,
// each with the requesters hosting it. A singleton of the registry.
struct WindowScenes {
    // The window is held weakly, so an entry does not keep it alive, while the scene and its
    // client are held until the entry is erased. Requesters form a set: one that hosts the same
    // window twice counts once, and a single stop removes it.
    struct Entry {
        std::weak_ptr<TKWindow> window;
        std::shared_ptr<WKScene> scene;
        std::shared_ptr<WKSceneWindowClient> client;
        std::set<std::string> requesters;
    };
    // Keyed by bare address, which can be reused after a window is freed; sceneForWindow therefore
    // compares the weak pointer before it trusts an entry.
    std::map<const TKWindow*, Entry> entries;
    // Counts up and is not lowered when a scene ends, so identifiers are not reused: the first is
    // window-scene-0, the next window-scene-1, even if the first is already gone.
    unsigned made = 0;

    static std::shared_ptr<WindowScenes> shared() {
        return SharedInstance<WindowScenes>::get([] { return std::make_shared<WindowScenes>(); });
    }

    // Does not erase the entry; both callers do that right after, while their iterator is still
    // good.
    static void end(Entry& entry) {
        entry.client->invalidate();
        // The scene may have been destroyed by someone else already; then just the client needs
        // ending.
        if (entry.scene->isValid()) {
            WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(entry.scene->identifier(), nullptr);
        }
    }

    // The window's scene, made when it has none yet; nullptr when no scene can be made.
    std::shared_ptr<WKScene> sceneForWindow(const std::shared_ptr<TKWindow>& window) {
        const auto found = entries.find(window.get());
        if (found != entries.end()) {
            if (found->second.window.lock() == window && found->second.scene->isValid()) {
                return found->second.scene;
            }
            // A window gone (another now has its address) or a scene destroyed under it.
            end(found->second);
            entries.erase(found);
        }
        const auto displays = WKDisplayManager::sharedInstance();
        // The main display is the fallback, used when the window has no screen or no display
        // matches its screen.
        std::shared_ptr<WKSDisplay> display = displays->mainDisplay();
        for (const auto& candidate : displays->displays()) {
            if (window->screen() && displays->screenForDisplay(candidate) == window->screen()) {
                display = candidate;
            }
        }
        // Frame and level are taken once, when the scene is made; a later call that finds a valid
        // entry returns the scene without refreshing them.
        auto settings = std::make_shared<WKSMutableSceneSettings>();
        settings->setFrame(display->referenceBounds());
        settings->setLevel(window->windowLevel());
        settings->setInterfaceOrientation(TKInterfaceOrientation::Portrait);
        const std::string identifier = fmt::format("com.orvane.kestrine.window-scene-{}", made++);
        auto scene =
            WKSceneManager::sharedInstance()
                ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                    identifier, display, settings, nullptr,
                    std::make_shared<WKSystemApplicationSceneClientProvider>(
                        std::string(KSSceneManager::kWindowSceneWorkspaceIdentifier)),
                    nullptr);
        if (!scene) {
            return nullptr;
        }
        // The entry starts with no requesters. hostWrapper adds the first through noteHosting once
        // it has a host view.
        entries[window.get()] = {window, scene, WKSceneWindowClient::clientWithWindowScene(window, scene), {}};
        return scene;
    }

    void noteHosting(const TKWindow& window, const std::string& requester) {
        const auto found = entries.find(&window);
        if (found != entries.end()) {
            found->second.requesters.insert(requester);
        }
    }

    // The window's scene goes with the last of its requesters.
    void noteStoppedHosting(const TKWindow& window, const std::string& requester) {
        // A missing entry is normal here, for example on a second stopHosting after the first one
        // ended the scene.
        const auto found = entries.find(&window);
        if (found == entries.end()) {
            return;
        }
        found->second.requesters.erase(requester);
        if (found->second.requesters.empty()) {
            end(found->second);
            entries.erase(found);
        }
    }
};

// The live scene with the window's scene's identifier: the scene made for the
// window may have been replaced by a later one under the same identifier.
// nullptr for a window whose scene is gone.
std::shared_ptr<WKScene> liveSceneOfWindow(const TKWindow& window) {
    // A window that is not a KSWindow fails the cast and is treated like one without a scene, so
    // it can be found through the table alone.
    const auto* shellWindow = dynamic_cast<const KSWindow*>(&window);
    const std::shared_ptr<WKScene> scene = shellWindow ? shellWindow->scene() : nullptr;
    if (scene) {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(scene->identifier());
    }
    // ifExists keeps a mere lookup from creating the table; no table means no window scene was
    // made through it.
    const auto scenes = SharedInstance<WindowScenes>::ifExists();
    if (!scenes) {
        return nullptr;
    }
    const auto found = scenes->entries.find(&window);
    return found != scenes->entries.end() ? found->second.scene : nullptr;
}

bool hasSceneOfItsOwn(const TKWindow& window) {
    const auto* shellWindow = dynamic_cast<const KSWindow*>(&window);
    return shellWindow && shellWindow->scene();
}

} // namespace

KSWindowSelfHostWrapper::KSWindowSelfHostWrapper(std::shared_ptr<TKWindow> window,
                                                 std::shared_ptr<TKView> contextHostView,
                                                 std::string contextHostRequester)
    : _window(std::move(window)), _contextHostView(std::move(contextHostView)),
      _contextHostRequester(std::move(contextHostRequester)) {}

// Disabling comes first because noteStoppedHosting may destroy the scene and erase the entry
// through which liveSceneOfWindow finds it. The table is left alone for a window with a scene of
// its own, as such a window is not entered in it under this requester.
void KSWindowSelfHostWrapper::stopHosting() {
    KS_ASSERT_MAIN_THREAD();
    if (const std::shared_ptr<WKScene> scene = liveSceneOfWindow(*_window)) {
        scene->hostManager()->disableHostingForRequester(_contextHostRequester);
    }
    if (!hasSceneOfItsOwn(*_window)) {
        if (const auto scenes = SharedInstance<WindowScenes>::ifExists()) {
            scenes->noteStoppedHosting(*_window, _contextHostRequester);
        }
    }
}

namespace {

std::shared_ptr<KSWindowSelfHostWrapper> hostWrapper(const std::shared_ptr<TKWindow>& window,
                                                     const std::shared_ptr<KSWindow>& targetWindow,
                                                     const std::string& requester, bool enable, bool orderFront,
                                                     bool makesWindowScene) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(window != nullptr);
    KS_PARAMETER_ASSERT(targetWindow != nullptr);
    // A window's own scene wins even when makesWindowScene is set. If that scene is no longer
    // live, none is made in its place and the result is nullptr. Without a scene of its own, the
    // window gets one only when makesWindowScene allows it.
    const bool ownScene = hasSceneOfItsOwn(*window);
    const bool windowScene = makesWindowScene && !ownScene;
    const std::shared_ptr<WKScene> scene = windowScene ? WindowScenes::shared()->sceneForWindow(window)
                                           : ownScene  ? liveSceneOfWindow(*window)
                                                       : nullptr;
    if (!scene) {
        KSLogCommon().error("Cannot host the scene of %@ for %{public}@: it has no live scene", window,
                            requester);
        return nullptr;
    }
    const std::shared_ptr<WKSceneHostManager>& hostManager = scene->hostManager();
    const std::shared_ptr<WKSceneHostView> hostView =
        enable ? hostManager->hostViewForRequesterEnableAndOrderFront(requester, orderFront)
               : hostManager->hostViewForRequester(requester);
    if (!hostView) {
        return nullptr;
    }
    // Noted only after a host view was obtained, so a requester in the table is one that has
    // received a wrapper to stop with.
    if (windowScene) {
        WindowScenes::shared()->noteHosting(*window, requester);
    }
    // The angle is negated to undo the target window's own turn. The rotation is set first so that
    // frame() reports the turned box, whose corner is then moved to the origin. A 375 by 667 view
    // at the origin, turned a quarter about its centre, has its frame at (-146, 146) with size 667
    // by 375, so the translation is (146, -146).
    const TKInterfaceOrientation orientation = targetWindow->activeInterfaceOrientation();
    if (orientation != TKInterfaceOrientation::Portrait) {
        const AffineTransform rotation =
            AffineTransform::makeRotation(-TKInterfaceOrientationAngle(orientation));
        hostView->setTransform(rotation);
        const Rect rotated = hostView->frame();
        hostView->setTransform(
            rotation.concat(AffineTransform::makeTranslation(-rotated.minX(), -rotated.minY())));
    }
    return std::make_shared<KSWindowSelfHostWrapper>(window, hostView, requester);
}

} // namespace

std::shared_ptr<KSWindowSelfHostWrapper>
ks_hostWrapperForUseInWindowHostRequester(const std::shared_ptr<TKWindow>& window,
                                          const std::shared_ptr<KSWindow>& targetWindow,
                                          const std::string& requester) {
    return hostWrapper(window, targetWindow, requester, true, true, false);
}

std::shared_ptr<KSWindowSelfHostWrapper> ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(
    const std::shared_ptr<TKWindow>& window, const std::shared_ptr<KSWindow>& targetWindow,
    const std::string& requester, bool enable, bool orderFront) {
    return hostWrapper(window, targetWindow, requester, enable, orderFront, false);
}

std::shared_ptr<KSWindowSelfHostWrapper>
ks_hostWrapperForUseInWindowHostRequesterOfOverlayWindow(const std::shared_ptr<TKWindow>& window,
                                                        const std::shared_ptr<KSWindow>& targetWindow,
                                                        const std::string& requester) {
    return hostWrapper(window, targetWindow, requester, true, true, true);
}
