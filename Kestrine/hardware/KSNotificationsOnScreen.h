#pragma once

// What the hardware buttons ask of the notifications: whether the
// notification centre is visible (with makingIt, it is made first when there
// is none yet), whether it takes a home-button tap, and whether the
// notification dispatcher's banner destination presents a banner. The shell
// registers it when it starts; without it no notification centre or banner
// shows and no tap is taken.
class KSNotificationsOnScreen {
public:
    virtual ~KSNotificationsOnScreen() = default;

    virtual bool isNotificationCenterVisible(bool makingIt) = 0;
    virtual bool notificationCenterHandlesMenuButtonTap() = 0;
    virtual bool isPresentingNotificationBanner() = 0;
};
