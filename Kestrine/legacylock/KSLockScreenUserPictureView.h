#pragma once

#include "legacylock/KSLockOverlayView.h"
#include "kestrineuiservices/CNMonogrammer.h"

#include <memory>
#include <optional>

class TKImageView;

// The current user's monogram on a shared device's lock screen, drawn for
// the legibility of the view's style and sitting a little above the centre.
class KSLockScreenUserPictureView final : public KSLockOverlayView {
public:
    static constexpr double kDefaultDiameter = 256;

    static std::shared_ptr<KSLockScreenUserPictureView> withFrameStyle(const Rect& frame, std::int64_t style);
    // Use withFrameStyle, which also adds the monogram view.
    KSLockScreenUserPictureView(const Rect& frame, std::int64_t style) : KSLockOverlayView(frame, style) {}

    const std::optional<CNContact>& contact() const { return _contact; }
    void setContact(const CNContact& contact);
    double diameter() const { return _diameter; }
    // Takes effect when the monogram is next drawn.
    void setDiameter(double diameter) { _diameter = diameter; }
    const std::shared_ptr<TKImageView>& monogramLegibilityView() const { return _monogramLegibilityView; }

    static CNMonogrammer monogrammerForLegibilitySettingsDiameter(
        const std::shared_ptr<const TKLegibilitySettings>& settings, double diameter);
    void layoutSubviews() override;

private:
    void _regenerateImage();

    std::optional<CNContact> _contact;
    std::shared_ptr<TKImageView> _monogramLegibilityView;
    double _diameter = kDefaultDiameter;
};
