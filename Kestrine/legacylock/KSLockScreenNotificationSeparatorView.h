#pragma once

#include "notifications/KSNotificationSeparatorView.h"

#include <memory>

// The hairline between the lock-screen list's rows, in the lock screen's colours.
class KSLockScreenNotificationSeparatorView final : public KSNotificationSeparatorView {
public:
    using KSNotificationSeparatorView::KSNotificationSeparatorView;
    // One pixel high, in the colours of the current state.
    static std::shared_ptr<KSLockScreenNotificationSeparatorView> separatorForCurrentState();

    // Opaque white with enhanced contrast, grey 0.55 at full graphics
    // quality, translucent white otherwise.
    static std::shared_ptr<const TKColor> separatorColor();
    std::shared_ptr<const TKColor> color() const override { return separatorColor(); }
    // The separator's blending over the backdrop (3 overlay at full quality).
    static std::int64_t separatorBlendMode();
};
