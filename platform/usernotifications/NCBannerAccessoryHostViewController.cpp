#include "usernotifications/NCBannerAccessoryHostViewController.h"

void NCBannerAccessoryHostViewController::serviceRequestsDismissal() {
    if (const auto host = delegate()) {
        host->hostViewControllerDidRequestDismissal(*this);
    }
}

void NCBannerAccessoryHostViewController::serviceRequestsSticky(std::optional<bool> sticky) {
    const auto host = delegate();
    if (!host) {
        return;
    }
    if (sticky) {
        host->hostViewControllerDidRequestSticky(*this, *sticky);
    } else {
        host->hostViewControllerDidRequestSticky(*this);
    }
}
