/*
 * Builds the home screen window around its own root view controller and ties it to a scene through
 * a client object. The client is made the first time the finished window is shown on a scene,
 * hears of later visibility calls, and is invalidated when the window goes.
 */
#include "homescreen/KSHomeScreenWindow.h"

#include "homescreen/KSHomeScreenViewController.h"

#include "welkin/WKSceneWindowClient.h"

std::shared_ptr<KSHomeScreenWindow>
KSHomeScreenWindow::withScreenDebugNameSceneHomeScreenViewController(std::shared_ptr<TKScreen> screen,
                                                                     std::string debugName,
                                                                     std::shared_ptr<WKScene> scene) {
    const auto controller = std::make_shared<KSHomeScreenViewController>();
    auto window = _withScreenLayoutStrategyDebugNameRootViewControllerScene(
        std::move(screen), nullptr, std::move(debugName), controller, std::move(scene));
    controller->view()->setFrame(window->bounds());
    window->_made = true;
    return window;
}

KSHomeScreenWindow::~KSHomeScreenWindow() {
    if (_sceneClient) {
        _sceneClient->invalidate();
    }
}

void KSHomeScreenWindow::setHidden(bool hidden) {
    // The base class goes first, so the client is made or told only after the window's state has
    // changed. The call that makes the client does not also notify it.
    KSWindowSubclass::setHidden(hidden);
    if (!_sceneClient && _made && !hidden && scene()) {
        _sceneClient = WKSceneWindowClient::clientWithWindowScene(sharedFromThis<KSHomeScreenWindow>(), scene());
    } else if (_sceneClient) {
        _sceneClient->windowDidChangeVisibility();
    }
}

std::shared_ptr<KSHomeScreenViewController> KSHomeScreenWindow::homeScreenViewController() const {
    return std::dynamic_pointer_cast<KSHomeScreenViewController>(rootViewController());
}
