#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>
#include <string>

class KSApplication;
class KSProxyRemoteView;
class TKLayerHost;

// Hears when a proxy view starts or stops showing its application's content.
class KSProxyRemoteViewDelegate {
public:
    virtual ~KSProxyRemoteViewDelegate() = default;
    virtual void remoteViewDidConnect(const std::shared_ptr<KSProxyRemoteView>&) {}
    virtual void remoteViewDidDisconnect(const std::shared_ptr<KSProxyRemoteView>&) {}
};

// The view in the shell of a view that a system application draws in a
// render context of its own and registered under an identifier: its layer
// hosts that context, or, for context 0, the view hosts the application's
// main scene. Handed out and taken back by KSRemoteViewsController. Main
// thread only.
class KSProxyRemoteView final : public TKView {
public:
    KSProxyRemoteView();
    ~KSProxyRemoteView() override;

    const std::string& remoteViewIdentifier() const { return _remoteViewIdentifier; }
    void setRemoteViewIdentifier(std::string identifier) { _remoteViewIdentifier = std::move(identifier); }
    // true at first: a hosted main scene shows on black, else on clear.
    bool remoteViewOpaque() const { return _remoteViewOpaque; }
    void setRemoteViewOpaque(bool opaque) { _remoteViewOpaque = opaque; }
    std::shared_ptr<KSProxyRemoteViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSProxyRemoteViewDelegate> delegate) { _delegate = std::move(delegate); }
    const std::shared_ptr<KSApplication>& application() const { return _app; }
    // The render context shown; 0 for none or for the hosted main scene.
    std::uint32_t contextID() const;

    // Shows the application's context `contextID` (its main scene for 0).
    void connectToContextIDForIdentifierApplication(std::uint32_t contextID, const std::string& identifier,
                                                    const std::shared_ptr<KSApplication>& application);
    // The application went: the view keeps showing what it shows.
    void noteConnectionLost();
    // Shows nothing any more.
    void disconnect();

    // Taken out of every view by its consumer: the registry takes it back.
    void didMoveToSuperview() override;
    // For the registry: removes the view for good without handing it back.
    void removeFromSuperviewWithoutReturning();

private:
    TKLayerHost& _layerHost() const;
    void _tellDelegate(bool connected);

    std::weak_ptr<KSProxyRemoteViewDelegate> _delegate;
    std::shared_ptr<KSApplication> _app;
    std::string _remoteViewIdentifier;
    bool _remoteViewOpaque = true;
    std::string _hostRequester;
    bool _removingWithoutReturning = false;
};
