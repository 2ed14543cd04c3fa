#pragma once

#include "viewservices/TKRemoteViewController.h"

#include <memory>
#include <string>

// The remote view of a switcher service's card, drawn by the service's
// process. Main thread only.
class KSAppSwitcherPageServiceRemoteViewController final : public TKRemoteViewController {
public:
    using Handler = ConnectionHandler<KSAppSwitcherPageServiceRemoteViewController>;

    // Connects to `className` of the service; the handler hears, on a later
    // turn of the main queue, the controller or (with none) the error.
    static void requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
        const std::string& className, const std::string& serviceBundleIdentifier, Handler handler) {
        TKRemoteViewController::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler<
            KSAppSwitcherPageServiceRemoteViewController>(className, serviceBundleIdentifier, std::move(handler));
    }
};
