#pragma once

#include "legacylock/KSLockOverlayView.h"

#include <memory>

// A note over the older lock screen with an OK button; a tap anywhere
// dismisses it.
class KSLockScreenInfoOverlayView final : public KSLockOverlayView {
public:
    static std::shared_ptr<KSLockScreenInfoOverlayView> withFrame(const Rect& frame);
    // Use withFrame, which also builds the labels and the button.
    explicit KSLockScreenInfoOverlayView(const Rect& frame) : KSLockOverlayView(frame, kDefaultStyle) {}

protected:
    std::shared_ptr<const TKFont> _subtitleFont() const override;
    std::shared_ptr<const TKFont> _actionFont() const override;
};
