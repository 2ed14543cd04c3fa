#pragma once

#include "backlight/KSScreenConnectionHandler.h"

#include "foundation/Object.h"
#include "welkin/WKDisplayManagerObserver.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Hands each display other than the main one, as it connects, to the first
// connection handler that claims it, and tells that handler when the display
// goes. A registry singleton; main thread only.
class KSScreenManager final : public Object, public WKDisplayManagerObserver {
public:
    static std::shared_ptr<KSScreenManager> sharedInstance();
    static std::shared_ptr<KSScreenManager> sharedInstanceIfExists();

    KSScreenManager() = default;

    // Held weakly. The displays already connected and not yet bound are
    // offered to it at once.
    void addConnectionHandler(const std::shared_ptr<KSScreenConnectionHandler>& handler);
    void removeConnectionHandler(const KSScreenConnectionHandler* handler);

    void displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                         const std::shared_ptr<WKSDisplay>& display) override;
    void displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                            const std::shared_ptr<WKSDisplay>& display) override;

private:
    struct Binding {
        std::weak_ptr<KSScreenConnectionHandler> handler;
        std::shared_ptr<TKScreen> screen;
        std::shared_ptr<WKSDisplay> display;
    };

    void _startObservingDisplaysIfNeeded();
    void _offerDisplay(const std::shared_ptr<WKSDisplay>& display);

    // In the order they were added.
    std::vector<std::weak_ptr<KSScreenConnectionHandler>> _handlers;
    // By display identifier.
    std::map<std::string, Binding> _bindings;
    bool _observingDisplays = false;
};
