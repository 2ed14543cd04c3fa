#pragma once

#include "foundation/Date.h"

#include <cstdint>
#include <string>

// What a remote alert's service may ask of the shell that hosts it. The
// host's remote view adopts it; the service reaches it through its host proxy.
class KSUIRemoteAlertHostInterface {
public:
    virtual ~KSUIRemoteAlertHostInterface() = default;

    virtual void setAllowsBanners(bool allows) = 0;
    virtual void dismiss() = 0;
    virtual void dismissAndLockUIIfNecessary() = 0;
    virtual void setDesiredHardwareButtonEvents(std::int64_t events) = 0;
    virtual void setAllowsMenuButtonDismissal(bool allows) = 0;
    virtual void setWallpaperTunnelActive(bool active) = 0;
    virtual void setBackgroundStyleWithDuration(std::int64_t style, TimeInterval duration) = 0;
    virtual void setAllowsAlertStacking(bool allows) = 0;
    virtual void setDismissalAnimationStyle(std::int64_t style) = 0;
    virtual void setDesiredStatusBarStyleOverrides(std::uint32_t overrides) = 0;
    virtual void setIdleTimerDisabledForReason(bool disabled, const std::string& reason) = 0;
    virtual void setDesiredAutoLockDuration(TimeInterval duration) = 0;
    virtual void setStatusBarHiddenWithDuration(bool hidden, TimeInterval duration) = 0;
    virtual void setShouldDismissOnUILock(bool dismiss) = 0;
    virtual void setShouldDisableFadeInAnimation(bool disable) = 0;
    virtual void setSupportedInterfaceOrientationOverride(std::uint64_t orientationMask) = 0;
    virtual void setWhitePointAdaptivityStyle(std::int64_t style) = 0;
};
