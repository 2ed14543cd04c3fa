#pragma once

#include "icons/KSIconImageAppCrossfadeView.h"

class KSAnimatableCorneredView;

// The application crossfade whose parents are plain cornered views; the
// snapshot's parent carries the corner radius.
class KSIconImageAppLowQualityCrossfadeView final : public KSIconImageAppCrossfadeView {
public:
    KSIconImageAppLowQualityCrossfadeView(const std::shared_ptr<KSIconImageView>& imageView,
                                          const std::shared_ptr<TKView>& crossfadeView);

    std::shared_ptr<TKView> imageViewParentView() override;
    std::shared_ptr<TKView> crossfadeViewParentView() override;
    void applyCornerRadius(double radius) override;
    void cleanup() override;

private:
    std::shared_ptr<KSAnimatableCorneredView> _imageViewCornerView;
    std::shared_ptr<KSAnimatableCorneredView> _crossfadeViewCornerView;
};
