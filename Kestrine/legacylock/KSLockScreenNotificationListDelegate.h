#pragma once

#include <functional>
#include <memory>
#include <string>

class KSAwayBulletinListItem;
class KSCoordinatedPresenting;
class TKScrollView;

// What the lock-screen notification list asks of the lock screen that hosts it.
class KSLockScreenNotificationListDelegate {
public:
    virtual ~KSLockScreenNotificationListDelegate() = default;
    // An action needs the device unlocked.
    virtual void attemptToUnlockUIFromNotification() = 0;
    // The list gains its first item (true) or loses its last one (false).
    virtual void notificationListBecomingVisible(bool visible) = 0;
    // The lock screen's horizontal page scroll view.
    virtual std::shared_ptr<TKScrollView> lockScreenScrollView() = 0;
    // Asks for the passcode before an action; the completion hears whether it was given.
    virtual void authenticateForNotificationActionWithCompletion(std::function<void(bool)> completion) = 0;
    // A bulletin item that wants to be shown full screen (an alarm) arrives,
    // changes, or is gone for `reason`.
    virtual void presentFullscreenBulletinAlertWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item) {
        (void)item;
    }
    virtual void modifyFullscreenBulletinAlertWithItem(const std::shared_ptr<KSAwayBulletinListItem>& item) {
        (void)item;
    }
    virtual void dismissFullscreenBulletinAlertWithItemReason(const std::shared_ptr<KSAwayBulletinListItem>& item,
                                                              const std::string& reason) {
        (void)item, (void)reason;
    }
    // The list went to banners (a plug-in asks for them) or back.
    virtual void bannerEnablementChanged() {}
    // Take the list out of, and put it back into, the lock screen's hint coordination.
    virtual void removeCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller) {
        (void)controller;
    }
    virtual void addCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>& controller) {
        (void)controller;
    }
};
