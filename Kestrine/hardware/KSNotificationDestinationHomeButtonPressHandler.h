#pragma once

// A destination of the notification dispatcher (the banners, the
// notification centre) that may take a home-button single press before
// anything else behind it does.
class KSNotificationDestinationHomeButtonPressHandler {
public:
    virtual ~KSNotificationDestinationHomeButtonPressHandler() = default;
    // true: the destination took the press.
    virtual bool handleHomeButtonPress() = 0;
};
