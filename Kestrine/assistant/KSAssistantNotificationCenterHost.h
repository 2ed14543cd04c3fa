#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <functional>

// What the assistant asks of the notification centre and the banners' window
// as it comes up on the main screen over the notification centre, through the
// host the shell registers. Without a host there is neither: nothing shows.
class KSAssistantNotificationCenterHost {
public:
    virtual ~KSAssistantNotificationCenterHost() = default;

    // Whether the notification centre shows more than its grabber (while it
    // moves: unless its grabber is locked).
    virtual bool isNotificationCenterShowing() { return false; }
    // The frame of its content.
    virtual Rect notificationCenterContentFrame() { return {}; }
    // Takes it away from where it is, animated; the stepper hears each move
    // of its top edge, the completion runs once it is gone.
    virtual void dismissNotificationCenterWithStepperCompletion(std::function<void(double)> /*stepper*/,
                                                                std::function<void()> /*completion*/) {}

    // Whether the banners' window stands above the assistant's window (nothing
    // without a banners' window controller).
    virtual void setBannerWindowAboveAssistant(bool /*above*/) {}
    // The orientation of the banners' window (portrait without one).
    virtual TKInterfaceOrientation bannerWindowOrientation() { return TKInterfaceOrientation::Portrait; }
};
