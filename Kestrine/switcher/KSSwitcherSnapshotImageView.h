#pragma once

#include "graphics/AffineTransform.h"
#include "toolkit/TKView.h"

#include <memory>
#include <optional>

class KSCornerAnimatingImageView;
class TKImage;

// One snapshot image scaled into whatever frame the view is given: fitted
// with its aspect ratio kept and centred, or stretched to fill the frame with
// non-uniform scaling. The rounded corners keep the requested radius on
// screen whatever the scale. While its card moves it may be drawn from a
// smaller copy of the image (setDrawsCopyAtPixelsPerPoint). Main thread only.
class KSSwitcherSnapshotImageView final : public TKView {
public:
    // The image may be none.
    static std::shared_ptr<KSSwitcherSnapshotImageView> withImage(std::shared_ptr<TKImage> image);

    // Use withImage, which also installs the subviews.
    explicit KSSwitcherSnapshotImageView(std::shared_ptr<TKImage> image);

    // The image given, whichever picture is drawn.
    const std::shared_ptr<TKImage>& image() const { return _image; }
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
    // A card moving in the switcher changes its scale in every frame; drawn
    // scaled down from the full-size image, each frame filters every pixel
    // of it. With a density, the image view shows a copy of the image at
    // that many pixels per point of this view (made once for each image and
    // density, kept until another is asked for), so that the moving card
    // filters a picture near the size it shows; with none, the image itself
    // (a card at rest shows exactly its snapshot). A density at which the
    // copy would not be smaller leaves the image.
    void setDrawsCopyAtPixelsPerPoint(std::optional<double> pixelsPerPoint);

    AffineTransform scalingTransform() const;

    void layoutSubviews() override;

private:
    void _updateCornerRadius();
    std::shared_ptr<TKImage> _imageAtPixelsPerPoint(double pixelsPerPoint);

    const std::shared_ptr<TKView> _scalingView;
    const std::shared_ptr<TKImage> _image;
    const std::shared_ptr<KSCornerAnimatingImageView> _imageView;
    std::shared_ptr<TKImage> _copy;
    double _copyScale = 0;
    double _cornerRadius = 0;
    bool _usesNonuniformScaling = false;
    bool _hasOpaqueContents = false;

    // Own size over the image's size, per axis; the smaller of the two.
    double _transformHorizontalScale() const;
    double _transformVerticalScale() const;
    double _transformScale() const;
};
