#pragma once

#include "homescreen/KSPercentPassthroughInteractiveTransition.h"

// The interactor of a finger-driven show or hide of the notification centre;
// a transition it drives cannot be restarted.
class KSNotificationCenterInteractiveTransition final : public KSPercentPassthroughInteractiveTransition {
public:
    std::optional<bool> supportsRestarting() const override { return false; }
};
