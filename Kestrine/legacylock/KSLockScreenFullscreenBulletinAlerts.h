#pragma once

#include <memory>
#include <string>

class KSAwayBulletinListItem;
class KSLockOverlayContext;
class KSLockScreenFullscreenBulletinViewController;
class KSLockScreenViewController;

// The older lock screen's full-screen bulletins (alarms), as its
// notification list asks: one at a time, as an overlay of priority 5 that
// hides the grabbers and the media controls while it shows, its controller
// the action provider of source 3. Made and owned by the lock screen's view
// controller. Main thread only.
class KSLockScreenFullscreenBulletinAlerts {
public:
    explicit KSLockScreenFullscreenBulletinAlerts(KSLockScreenViewController& lockScreen);
    KSLockScreenFullscreenBulletinAlerts(const KSLockScreenFullscreenBulletinAlerts&) = delete;
    KSLockScreenFullscreenBulletinAlerts& operator=(const KSLockScreenFullscreenBulletinAlerts&) = delete;

    // Replaces the one shown, without animation.
    void presentWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item);
    // Only while the item is the one shown.
    void modifyWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item);
    void dismissWithItemReason(const std::shared_ptr<KSAwayBulletinListItem>& item, const std::string& reason);
    // The one shown performs its dismiss action and goes.
    void dismissAnimatedReason(bool animated, const std::string& reason);

    // The one shown, or nullptr.
    const std::shared_ptr<KSLockScreenFullscreenBulletinViewController>& controller() const { return _controller; }
    const std::shared_ptr<KSLockOverlayContext>& overlayContext() const { return _overlayContext; }

private:
    void _removeAnimated(bool animated);

    KSLockScreenViewController& _lockScreen;
    std::shared_ptr<KSLockScreenFullscreenBulletinViewController> _controller;
    std::shared_ptr<KSLockOverlayContext> _overlayContext;
};
