#pragma once

#include "foundation/Date.h"

#include <cstdint>
#include <memory>
#include <string>

class TKViewServiceError;

// What a remote alert's host view hands on from its service, one operation
// for each call of the host interface, and the service's end.
class KSRemoteAlertHostViewControllerDelegate {
public:
    virtual ~KSRemoteAlertHostViewControllerDelegate() = default;

    virtual void remoteAlertDidRequestDismissal() = 0;
    virtual void remoteAlertDidTerminateWithError(const std::shared_ptr<const TKViewServiceError>& error) = 0;
    virtual void remoteAlertWantsToAllowBanners(bool allows) = 0;
    virtual void remoteAlertWantsToUpdateAllowedHardwareButtonEvents(std::int64_t events) = 0;
    virtual void remoteAlertWantsWallpaperTunnelActive(bool active) = 0;
    virtual void remoteAlertWantsToSetBackgroundStyleWithDuration(std::int64_t style,
                                                                  TimeInterval duration) = 0;
    virtual void remoteAlertWantsMenuButtonDismissal(bool dismissal) = 0;
    virtual void remoteAlertWantsToAllowAlertStacking(bool allows) = 0;
    virtual void remoteAlertWantstoSetDismissalAnimationStyle(std::int64_t style) = 0;
    virtual void remoteAlertWantsToSetDesiredStatusBarStyleOverrides(std::uint32_t overrides) = 0;
    virtual void remoteAlertWantsToSetIdleTimerDisabledForReason(bool disabled,
                                                                 const std::string& reason) = 0;
    virtual void remoteAlertWantsToSetAutoLockDuration(TimeInterval duration) = 0;
    virtual void remoteAlertWantsToSetStatusBarHiddenWithDuration(bool hidden, TimeInterval duration) = 0;
    virtual void remoteAlertWantsToDismissOnUILock(bool dismiss) = 0;
    virtual void remoteAlertWantsToDisableFadeInAnimation(bool disable) = 0;
    virtual void remoteAlertWantsToLockUIAndDismiss() = 0;
    virtual void remoteAlertWantsToSetWhitePointAdaptivityStyle(std::int64_t style) = 0;
};
