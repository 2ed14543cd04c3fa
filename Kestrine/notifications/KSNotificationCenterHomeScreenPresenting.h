#pragma once

#include "homescreen/KSNotificationCenterPresenting.h"

// The home screen's way to the notification centre: the centre's controller
// and the bulletin window's gesture policy, when they exist; none is made.
class KSNotificationCenterHomeScreenPresenting final : public KSNotificationCenterPresenting {
public:
    bool isNotificationCenterVisible() override;
    void presentNotificationCenterIfGestureAllowed() override;
};
