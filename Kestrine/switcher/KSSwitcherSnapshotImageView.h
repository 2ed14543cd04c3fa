#pragma once

#include "graphics/AffineTransform.h"
#include "toolkit/TKView.h"

#include <memory>

class KSCornerAnimatingImageView;
class TKImage;

// One snapshot image scaled into whatever frame the view is given: fitted
// with its aspect ratio kept and centred, or stretched to fill the frame with
// non-uniform scaling. The rounded corners keep the requested radius on
// screen whatever the scale. Main thread only.
class KSSwitcherSnapshotImageView final : public TKView {
public:
    // The image may be none.
    static std::shared_ptr<KSSwitcherSnapshotImageView> withImage(std::shared_ptr<TKImage> image);

    // Use withImage, which also installs the subviews.
    explicit KSSwitcherSnapshotImageView(std::shared_ptr<TKImage> image);

    const std::shared_ptr<TKImage>& image() const;
    // The view showing the image at its own size, inside the scaled view.
    const std::shared_ptr<KSCornerAnimatingImageView>& imageView() const { return _imageView; }

    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius);
    // Takes effect at the next layout.
    bool usesNonuniformScaling() const { return _usesNonuniformScaling; }
    void setUsesNonuniformScaling(bool uses) { _usesNonuniformScaling = uses; }
    // Told to the own layer, which then needs nothing drawn behind it.
    bool hasOpaqueContents() const { return _hasOpaqueContents; }
    void setHasOpaqueContents(bool opaque);

    // Own size over the image's size, per axis; the smaller of the two.
    double _transformHorizontalScale() const;
    double _transformVerticalScale() const;
    double _transformScale() const;
    AffineTransform scalingTransform() const;

    void layoutSubviews() override;

private:
    void _updateCornerRadius();

    const std::shared_ptr<TKView> _scalingView;
    const std::shared_ptr<KSCornerAnimatingImageView> _imageView;
    double _cornerRadius = 0;
    bool _usesNonuniformScaling = false;
    bool _hasOpaqueContents = false;
};
