#pragma once

// What the home screen asks of the notification centre when reachability
// comes and goes: whether it shows, and to come down as the reachability
// gesture's answer when the bulletins allow the gesture that shows it. The
// shell registers it when it starts. Without it the centre never shows and
// nothing comes down.
class KSNotificationCenterPresenting {
public:
    virtual ~KSNotificationCenterPresenting() = default;

    virtual bool isNotificationCenterVisible() = 0;
    virtual void presentNotificationCenterIfGestureAllowed() = 0;
};
