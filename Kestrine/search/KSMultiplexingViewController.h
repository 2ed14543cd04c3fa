#pragma once

#include "search/KSMultiplexedHostingObserver.h"

#include "toolkit/TKViewController.h"

#include <memory>
#include <optional>
#include <string>

// Hosts, through the isolation tank, the one view controller registered for
// its isolation identifier, and shows it through the tank's hosting view
// over its whole view. Several hosts may borrow the same controller; the one
// whose view loaded last shows it.
class KSMultiplexingViewController : public TKViewController, public KSMultiplexedHostingObserver {
public:
    // The identifier must be present.
    explicit KSMultiplexingViewController(std::optional<std::string> isolationIdentifier);

    const std::string& isolationIdentifier() const { return _isolationIdentifier; }

    // Registers the controller to host (createViewControllerForIsolation)
    // unless one is registered for the identifier already, becomes the
    // requester and hosting observer, and adds the hosting view.
    void viewDidLoad() override;

    // The controller to host; none in the base.
    virtual std::shared_ptr<TKViewController> createViewControllerForIsolation();

private:
    std::string _isolationIdentifier;
};
