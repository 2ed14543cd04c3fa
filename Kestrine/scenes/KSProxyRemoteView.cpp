#include "scenes/KSProxyRemoteView.h"

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "scenes/KSRemoteViewsController.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLayerHost.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"

#include <cstdio>

KSProxyRemoteView::KSProxyRemoteView() : TKView(Rect{}, std::make_shared<TKLayerHost>()) {}

KSProxyRemoteView::~KSProxyRemoteView() {
    if (_hostRequester.empty() || !_app) {
        return;
    }
    if (const auto scene = _app->scenes().mainScene(); scene && scene->hostManager()) {
        scene->hostManager()->disableHostingForRequester(_hostRequester);
    }
}

TKLayerHost& KSProxyRemoteView::_layerHost() const {
    return static_cast<TKLayerHost&>(*layer());
}

std::uint32_t KSProxyRemoteView::contextID() const {
    return _layerHost().contextId();
}

void KSProxyRemoteView::connectToContextIDForIdentifierApplication(
    std::uint32_t contextID, const std::string& identifier,
    const std::shared_ptr<KSApplication>& application) {
    if (application != _app) {
        _app = application;
    }
    _remoteViewIdentifier = identifier;
    _layerHost().setContextId(contextID);
    if (contextID == 0) {
        char requester[128];
        std::snprintf(requester, sizeof requester, "<%s:%p>", className().c_str(),
                      static_cast<const void*>(this));
        _hostRequester = requester;
        const auto scene = _app ? _app->scenes().mainScene() : nullptr;
        if (scene && scene->hostManager()) {
            const auto hostView =
                scene->hostManager()->hostViewForRequesterEnableAndOrderFront(_hostRequester, true);
            hostView->setBackgroundColorWhileHosting(_remoteViewOpaque ? TKColor::blackColor()
                                                                       : TKColor::clearColor());
            hostView->setHidden(false);
            addSubview(hostView);
        }
    }
    _tellDelegate(true);
}

void KSProxyRemoteView::noteConnectionLost() {
    _tellDelegate(false);
}

void KSProxyRemoteView::disconnect() {
    _layerHost().setContextId(0);
    for (const auto& subview : subviews()) {
        subview->setHidden(true);
    }
    _tellDelegate(false);
}

void KSProxyRemoteView::didMoveToSuperview() {
    TKView::didMoveToSuperview();
    if (!superview() && !_removingWithoutReturning) {
        KSShellServices::current().scenes().remoteViewsController()->unregisterProxyRemoteView(
            sharedFromThis<KSProxyRemoteView>());
    }
}

void KSProxyRemoteView::removeFromSuperviewWithoutReturning() {
    _removingWithoutReturning = true;
    removeFromSuperview();
    _removingWithoutReturning = false;
}

void KSProxyRemoteView::_tellDelegate(bool connected) {
    const auto delegate = _delegate.lock();
    if (!delegate) {
        return;
    }
    const auto self = sharedFromThis<KSProxyRemoteView>();
    if (connected) {
        delegate->remoteViewDidConnect(self);
    } else {
        delegate->remoteViewDidDisconnect(self);
    }
}
