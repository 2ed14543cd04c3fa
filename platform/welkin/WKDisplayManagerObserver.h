#pragma once

#include <memory>

class WKDisplayManager;
class WKSDisplay;

// Told on the main thread as displays come and go. Held weakly; every
// operation is optional.
class WKDisplayManagerObserver {
public:
    virtual ~WKDisplayManagerObserver() = default;

    // Before the display joins the manager's displays.
    virtual void displayManagerWillConnectDisplay(const std::shared_ptr<WKDisplayManager>& /*manager*/,
                                                  const std::shared_ptr<WKSDisplay>& /*display*/) {}
    // Once it is among them.
    virtual void displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>& /*manager*/,
                                                 const std::shared_ptr<WKSDisplay>& /*display*/) {}
    // Once it has left them.
    virtual void displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>& /*manager*/,
                                                    const std::shared_ptr<WKSDisplay>& /*display*/) {}
};
