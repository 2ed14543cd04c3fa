#pragma once

#include "scenes/KSAppViewController.h"

#include <memory>

class KSFoyerViewController;
class KSWorkspaceTransitionRequest;

// Applications opened on the locked cover: the camera on its page, and the
// workspace's requests the cover takes while locked (the camera on its page,
// another allowed application below the cover). Made and owned by the
// cover's root controller. Main thread only.
class KSFoyerWorkspaceRequests final {
public:
    explicit KSFoyerWorkspaceRequests(KSFoyerViewController& foyer);
    KSFoyerWorkspaceRequests(const KSFoyerWorkspaceRequests&) = delete;
    KSFoyerWorkspaceRequests& operator=(const KSFoyerWorkspaceRequests&) = delete;

    // true when the cover took the request (the caller then runs no
    // transaction for it).
    bool handleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    // Leaves an application shown below the cover and the passcode, then
    // scrolls to the camera page (with the actions for the camera); nothing
    // more without a camera page.
    void activateCameraAnimatedWithActions(bool animated, KSAppViewController::Actions actions);

private:
    bool _canHandleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const;

    KSFoyerViewController& _foyer;

    friend class KSFoyerWorkspaceRequestsTestApi;
};
