/*
 * Ties a scene client to the window's visibility and filters the presses that reach it, passing on
 * Back when it ends.
 */
#include "car/KSCorvidNowPlayingWindow.h"

#include "toolkit/TKPress.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneWindowClient.h"

KSCorvidNowPlayingWindow::~KSCorvidNowPlayingWindow() {
    if (_sceneClient) {
        _sceneClient->invalidate();
    }
}

void KSCorvidNowPlayingWindow::setHidden(bool hidden) {
    KSWindowSubclass::setHidden(hidden);
    // The client is made the first time the window is shown with a scene and kept through later
    // hiding. The base has already changed the visibility, so a client told of the change can read
    // the new value.
    if (!_sceneClient && !hidden && scene()) {
        _sceneClient =
            WKSceneWindowClient::clientWithWindowScene(sharedFromThis<KSCorvidNowPlayingWindow>(), scene());
    } else if (_sceneClient) {
        _sceneClient->windowDidChangeVisibility();
    }
}

void KSCorvidNowPlayingWindow::pressesEndedWithEvent(const TKPressSet& presses,
                                                     const std::shared_ptr<TKEvent>&) {
    for (const auto& press : presses) {
        if (press->type() != TKPressType::Back) {
            // Other presses end here without effect.
            continue;
        }
        if (const auto delegate = corvidWindowDelegate()) {
            delegate->corvidWindowDidTriggerUnhandledBack(sharedFromThis<KSWindow>());
        }
    }
}

std::shared_ptr<WKSceneHostManager> KSCorvidNowPlayingWindow::contextHostManager() const {
    if (!scene()) {
        return nullptr;
    }
    // The lookup goes by identifier, so a scene no longer registered gives null even while the
    // window still holds it.
    const auto found = WKSceneManager::sharedInstance()->sceneWithIdentifier(scene()->identifier());
    return found ? found->hostManager() : nullptr;
}
