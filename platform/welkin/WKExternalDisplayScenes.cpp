/*
 * Keeps one black window for each connected display that is neither the main nor the car display,
 * and places in it the host view of that display's foreground scene. Display connections add and
 * remove entries in _hosts; scene commits and destructions lead to _updateShownScene(), which
 * chooses the scene again from the scene manager's current list. _stopShowing() undoes what was
 * shown and runs before any change of scene, on disconnection and at destruction. Hosting is
 * enabled and disabled under the same requester string, built from the display's identifier.
 */
#include "welkin/WKExternalDisplayScenes.h"

#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <utility>

namespace {

bool isShownByThis(const WKSDisplay& display) {
    return !display.isMainDisplay() && !display.isCarDisplay();
}

// Also false for a scene without a display. Displays are compared with isEqual, not by pointer, so
// two objects for the same display match.
bool isOnDisplay(const WKScene& scene, const WKSDisplay& display) {
    return scene.isValid() && scene.display() && scene.display()->isEqual(display);
}

} // namespace

std::shared_ptr<WKExternalDisplayScenes> WKExternalDisplayScenes::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    bool made = false;
    auto scenes = SharedInstance<WKExternalDisplayScenes>::get([&made] {
        made = true;
        return std::make_shared<WKExternalDisplayScenes>();
    });
    // Only the call that made the object starts it. This cannot happen in the constructor, because
    // _start() needs sharedFromThis(), which works only once a shared_ptr owns the object.
    if (made) {
        scenes->_start();
    }
    return scenes;
}

std::shared_ptr<WKExternalDisplayScenes> WKExternalDisplayScenes::sharedInstanceIfExists() {
    return SharedInstance<WKExternalDisplayScenes>::ifExists();
}

void WKExternalDisplayScenes::_start() {
    const auto self = sharedFromThis<WKExternalDisplayScenes>();
    const auto displays = WKDisplayManager::sharedInstance();
    displays->addObserver(self);
    WKSceneManager::sharedInstance()->addObserver(self);
    // Displays that were connected before the observer was added are passed through the same
    // method as later ones; its check for an existing host keeps a display from getting two
    // windows.
    for (const auto& display : displays->displays()) {
        displayManagerDidConnectDisplay(displays, display);
    }
}

WKExternalDisplayScenes::~WKExternalDisplayScenes() {
    // The IfExists forms keep this destructor from creating a manager just to leave it.
    if (const auto displays = WKDisplayManager::sharedInstanceIfExists()) {
        displays->removeObserver(this);
    }
    if (const auto scenes = WKSceneManager::sharedInstanceIfExists()) {
        scenes->removeObserver(this);
    }
    for (DisplayHost& host : _hosts) {
        _stopShowing(host);
        host.window->setHidden(true);
    }
}

// The pointer leads into _hosts, so it holds only until an entry is added or erased.
WKExternalDisplayScenes::DisplayHost*
WKExternalDisplayScenes::_hostForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    for (DisplayHost& host : _hosts) {
        if (display && host.display->isEqual(*display)) {
            return &host;
        }
    }
    return nullptr;
}

const WKExternalDisplayScenes::DisplayHost*
WKExternalDisplayScenes::_hostForDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    return const_cast<WKExternalDisplayScenes*>(this)->_hostForDisplay(display);
}

std::shared_ptr<WKScene> WKExternalDisplayScenes::shownSceneOnDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    const DisplayHost* host = _hostForDisplay(display);
    return host ? host->shownScene : nullptr;
}

std::shared_ptr<TKWindow> WKExternalDisplayScenes::windowForDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    const DisplayHost* host = _hostForDisplay(display);
    return host ? host->window : nullptr;
}

// Must give the same string when hosting is enabled and when it is disabled, or the scene would
// stay hosted for a requester nobody releases.
std::string WKExternalDisplayScenes::_hostingRequester(const WKSDisplay& display) {
    return "WKExternalDisplayScenes-" + display.identifier();
}

// --- Displays

void WKExternalDisplayScenes::displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                                              const std::shared_ptr<WKSDisplay>& display) {
    // A null display yields a null screen, so the test below returns before it dereferences the
    // display.
    const auto screen = display ? manager->screenForDisplay(display) : nullptr;
    if (!screen || !isShownByThis(*display) || _hostForDisplay(display)) {
        return;
    }
    auto window = std::make_shared<TKWindow>(screen->bounds());
    window->setScreen(screen);
    window->setBackgroundColor(TKColor::blackColor());
    // What the display shows is the application's; touches are not taken here.
    window->setUserInteractionEnabled(false);
    window->setHidden(false);
    // The window starts with no scene and stays black until a scene on this display is committed
    // or destroyed and the choice is made.
    _hosts.push_back({display, std::move(window), nullptr, nullptr});
}

void WKExternalDisplayScenes::displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>&,
                                                                 const std::shared_ptr<WKSDisplay>& display) {
    // The predicate also does the teardown. That works because erase_if calls it exactly once for
    // each element, before the entry is destroyed.
    std::erase_if(_hosts, [&](DisplayHost& host) {
        if (!display || !host.display->isEqual(*display)) {
            return false;
        }
        _stopShowing(host);
        host.window->setHidden(true);
        return true;
    });
}

// --- What the displays show

void WKExternalDisplayScenes::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>& scene, std::uint64_t, bool) {
    // The transaction's success is not looked at: the choice depends on the scenes' present state,
    // not on how the update ended.
    if (DisplayHost* host = scene ? _hostForDisplay(scene->display()) : nullptr) {
        _updateShownScene(*host);
    }
}

void WKExternalDisplayScenes::sceneManagerDidDestroyScene(const std::shared_ptr<WKSceneManager>&,
                                                          const std::shared_ptr<WKScene>& scene) {
    if (DisplayHost* host = scene ? _hostForDisplay(scene->display()) : nullptr) {
        _updateShownScene(*host);
    }
}

void WKExternalDisplayScenes::_updateShownScene(DisplayHost& host) {
    std::shared_ptr<WKScene> newest;
    WKSceneManager::sharedInstance()->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        if (isOnDisplay(*scene, *host.display) && !scene->settings()->isBackgrounded()) {
            // Each match replaces the one before, so the last in the manager's enumeration order
            // wins. With A and C in the foreground and B in the background, enumerated A, B, C,
            // the result is C; once C is backgrounded it is A.
            newest = scene;
        }
    });
    // Most commits leave the choice as it was; returning here keeps the host view attached instead
    // of taking it down and building it again.
    if (newest == host.shownScene) {
        return;
    }
    _stopShowing(host);
    if (!newest) {
        return;
    }
    const std::string requester = _hostingRequester(*host.display);
    host.hostView = newest->hostManager()->hostViewForRequesterEnableAndOrderFront(requester, true);
    // shownScene is still null here, so the next commit on this display tries again.
    if (!host.hostView) {
        return;
    }
    host.shownScene = std::move(newest);
    host.hostView->setFrame(host.window->bounds());
    host.window->addSubview(host.hostView);
}

void WKExternalDisplayScenes::_stopShowing(DisplayHost& host) {
    if (host.hostView) {
        host.hostView->removeFromSuperview();
    }
    // A scene may have been invalidated while it was shown; its host manager is then not asked to
    // disable anything. With nothing shown, both tests fail and the fields are merely cleared
    // again.
    if (host.shownScene && !host.shownScene->hostManager()->isInvalidated()) {
        host.shownScene->hostManager()->disableHostingForRequester(_hostingRequester(*host.display));
    }
    host.hostView = nullptr;
    host.shownScene = nullptr;
}
