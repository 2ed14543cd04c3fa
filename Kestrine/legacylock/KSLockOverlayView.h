#pragma once

#include "kestrineuiservices/KSUILockOverlayView.h"

#include <cstdint>
#include <memory>

class TKLegibilitySettings;

// The wallpaper's legibility settings of a variant (0 lock, 1 home); the
// shared dark-content settings when the wallpaper asks for dark content.
std::shared_ptr<const TKLegibilitySettings> KSLockScreenLegibilitySettingsForVariant(std::int64_t variant);

// An overlay of the older lock screen. The plain styles (0 and 1) take the
// lock wallpaper's legibility; the others keep their own.
class KSLockOverlayView : public KSUILockOverlayView {
public:
    static std::shared_ptr<KSLockOverlayView> withFrameStyle(const Rect& frame, std::int64_t style);
    static std::shared_ptr<KSLockOverlayView> withFrame(const Rect& frame) { return withFrameStyle(frame, kDefaultStyle); }
    // Use withFrameStyle, which also builds the labels.
    KSLockOverlayView(const Rect& frame, std::int64_t style) : KSUILockOverlayView(frame, style) {}

protected:
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettingsForStyle(std::int64_t style) const override;
};
