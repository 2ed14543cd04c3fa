#pragma once

#include "workspace/KSReachabilityObserver.h"

class KSFolderController;
class KSIconController;

// The home screen's part in reachability: while the home screen is what the
// user sees and nothing else claims the gesture, the current folder's content
// moves down and back, as a workspace event that holds the queue until it
// ends. Owned by the icon controller, which joins it to the reachability
// manager; main thread only.
class KSIconReachability final : public KSReachabilityObserver {
public:
    // `icons` owns this and outlives it.
    explicit KSIconReachability(KSIconController& icons);

    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    bool isReachabilityModeActive() const { return _reachabilityModeActive; }
    // Folders opening or closing and search starting take the content back.
    void disableReachabilityImmediately(bool immediately);
    // A touch on the moved-down pages takes them back and ends reachability.
    void folderControllerDidReceiveCancelReachabilityAction(KSFolderController& controller);
    // A swipe down over the moved-down pages opens the notification centre, when its gesture is allowed.
    void presentNotificationCenterForReachability();

private:
    bool _shouldRespondToReachability() const { return _shouldRespondToReachabilityForSearch(false); }
    // An activation that comes while a folder animates is turned down at once.
    bool _shouldCancelFailedReachability() const;
    bool _shouldRespondToReachabilityForSearch(bool searchActivated) const;
    void _performReachabilityTransactionForActivateImmediately(bool activate, bool immediately);

    KSIconController& _icons;
    bool _reachabilityModeActive = false;
};
