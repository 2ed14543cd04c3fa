#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKImageView;
class TKLegibilitySettings;

// The platter behind an open folder's icons: a light tint with continuous
// corners. Its size comes from the folder mask artwork of the device class
// ("FolderMask", "FolderMask-RFB" on the largest tablets), or a fixed square
// when the artwork is missing. With reduce transparency the tint is opaque;
// at low folder graphics quality the rounded tint is a drawn image rather
// than a clipped layer. Main thread only.
class KSFolderBackgroundView : public TKView {
public:
    // From this folder graphics quality on, corners are clipped rather than drawn.
    static constexpr long kRoundedClippingQuality = 40;

    explicit KSFolderBackgroundView(const Rect& frame);
    ~KSFolderBackgroundView() override;
    static std::shared_ptr<KSFolderBackgroundView> make(const Rect& frame);

    // Loads nothing ahead: the mask loads on first use.
    static void warmupIfNecessary() {}
    static Size folderBackgroundSize();
    static double cornerRadiusToInsetContent();

    const std::shared_ptr<TKImageView>& tintView() const { return _tintView; }
    double continuousCornerRadius() const { return _continuousCornerRadius; }
    void _setContinuousCornerRadius(double radius);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const {
        return _legibilitySettings;
    }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }

    void layoutSubviews() override;

private:
    void _updateForHavingLowQualityBackground(bool lowQuality);

    std::shared_ptr<TKImageView> _tintView;
    double _continuousCornerRadius = 0;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
