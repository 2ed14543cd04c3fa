#pragma once

#include "foundation/Object.h"

#include <memory>

class TKColor;
class TKImage;
class TKLayer;

// Turns an image into a one-colour silhouette in a tint colour: a finished
// image, or (wantsTintedLayer) a layer holding the white silhouette under a
// multiply-colour filter, so that a new tint only changes the filter. Only
// the output of the current mode exists; it follows every change of the
// inputs. One thread at a time.
class KSTintedImageProvider final : public Object {
public:
    KSTintedImageProvider() = default;

    const std::shared_ptr<const TKImage>& originalImage() const { return _originalImage; }
    // An image equal to the current one changes nothing.
    void setOriginalImage(const std::shared_ptr<const TKImage>& image);
    const std::shared_ptr<const TKColor>& tintColor() const { return _tintColor; }
    void setTintColor(const std::shared_ptr<const TKColor>& color);
    bool wantsTintedLayer() const { return _wantsTintedLayer; }
    void setWantsTintedLayer(bool wants);

    // None in layer mode.
    std::shared_ptr<TKImage> tintedImage();
    // None in image mode.
    std::shared_ptr<TKLayer> tintedLayer();

private:
    void _createOrUpdateTintedImageOrLayer();

    std::shared_ptr<TKImage> _tintedImage;
    std::shared_ptr<TKLayer> _tintedLayer;
    bool _wantsTintedLayer = false;
    std::shared_ptr<const TKImage> _originalImage;
    std::shared_ptr<const TKColor> _tintColor;
    // The original image the layer's white contents were made from.
    std::shared_ptr<const TKImage> _layerContentsSource;
};
