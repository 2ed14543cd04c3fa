#pragma once

#include <string>

// What the lock manager asks of what shows over the shell: the banner and the
// notification centre go at once as the UI locks, a modal banner keeps a key
// press from unlocking, and the bulletin window is kept busy while the device
// is lost. The shell registers it when it starts (KSInstallShellHosts);
// without a host nothing is dismissed, no modal banner is up and no window is
// kept busy. Main thread only.
class KSLockScreenOverlaysHost {
public:
    virtual ~KSLockScreenOverlaysHost() = default;

    // The banner on screen, if the banners are up at all, goes without animation.
    virtual void dismissBannerForLock() = 0;
    // The notification centre, if it was made, goes without animation.
    virtual void dismissNotificationCenterForLock() = 0;
    // Whether the banners, if they are up at all, show a modal banner.
    virtual bool isShowingModalBanner() = 0;
    // The bulletin window busy, or no longer, for `reason`.
    virtual void setBulletinWindowBusyForReason(bool busy, const std::string& reason) = 0;
};
