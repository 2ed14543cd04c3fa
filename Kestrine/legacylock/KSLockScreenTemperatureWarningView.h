#pragma once

#include "legacylock/KSLockOverlayView.h"

#include <memory>

class TKImageView;

// The overlay of a device too hot to use: a large title, a line of advice
// and the temperature picture between them, at fixed baselines.
class KSLockScreenTemperatureWarningView final : public KSLockOverlayView {
public:
    static std::shared_ptr<KSLockScreenTemperatureWarningView> withFrame(const Rect& frame);
    // Use withFrame, which also builds the labels and the picture.
    explicit KSLockScreenTemperatureWarningView(const Rect& frame) : KSLockOverlayView(frame, 3) {}

    const std::shared_ptr<TKImageView>& warningIconView() const { return _warningIconView; }
    void layoutSubviews() override;

protected:
    std::shared_ptr<const TKFont> _titleFont() const override;
    std::shared_ptr<const TKFont> _subtitleFont() const override;

private:
    static bool _isTablet();
    static bool _isPortrait();

    std::shared_ptr<TKImageView> _warningIconView;

    friend class KSLockScreenTemperatureWarningViewTestApi;

    double _titleBaseline() const;
    double _subtitleBaseline() const;
    double _iconYPosition() const;
};
