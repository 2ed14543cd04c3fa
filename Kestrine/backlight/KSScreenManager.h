#pragma once

#include "backlight/KSScreenConnectionHandler.h"

#include "foundation/Object.h"
#include "welkin/WKDisplayManagerObserver.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Keeps every connected display with its toolkit screen and hands each
// display to at most one connection handler: the first that claims it, as
// the display connects or as a handler is added. A display no handler claims
// stays registered without one until a later handler does. The bound handler
// hears of the display's setup and, once its screen has gone and the manager
// has forgotten it, of its teardown. Handlers are held for good. A registry
// singleton that follows the display manager from its making; main thread only.
class KSScreenManager final : public Object, public WKDisplayManagerObserver {
public:
    static std::shared_ptr<KSScreenManager> create();

    KSScreenManager() = default;

    // The displays connected and not yet bound are offered again, to every
    // handler in the order they were added. Adding one twice does nothing.
    void addConnectionHandler(const std::shared_ptr<KSScreenConnectionHandler>& handler);

    void displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                         const std::shared_ptr<WKSDisplay>& display) override;
    void displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                            const std::shared_ptr<WKSDisplay>& display) override;

private:
    struct Registration {
        std::shared_ptr<WKSDisplay> display;
        std::shared_ptr<TKScreen> screen;
    };

    // Registers the displays already connected and starts following the display manager.
    void _init();
    void _screenDidConnect(const std::shared_ptr<TKScreen>& screen,
                           const std::shared_ptr<WKSDisplay>& display);
    // By value: the screen may be held only by the entry this removes.
    void _screenDidDisconnect(std::shared_ptr<TKScreen> screen);
    void _updateHandlerForConnectionToScreenWithDisplay(const std::shared_ptr<TKScreen>& screen,
                                                        const std::shared_ptr<WKSDisplay>& display);

    // In the order they were added.
    std::vector<std::shared_ptr<KSScreenConnectionHandler>> _handlers;
    // By display identifier.
    std::map<std::string, std::shared_ptr<KSScreenConnectionHandler>> _displayToHandlerMap;
    std::map<std::string, Registration> _displayToScreenMap;
};
