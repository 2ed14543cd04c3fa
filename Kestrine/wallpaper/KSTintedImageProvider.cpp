/*
 * Recolours an image in one of two ways; changed inputs and reads of the output go through one
 * update routine. In image mode that routine redraws the silhouette on each call, while in layer
 * mode it keeps the white contents and replaces the filter. Switching mode drops the other mode's
 * output.
 */
#include "wallpaper/KSTintedImageProvider.h"

#include "base/KSImageHelpers.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerFilter.h"

void KSTintedImageProvider::setOriginalImage(const std::shared_ptr<const TKImage>& image) {
    if (ObjectsEqual(image, _originalImage)) return;
    _originalImage = image;
    _createOrUpdateTintedImageOrLayer();
}

void KSTintedImageProvider::setTintColor(const std::shared_ptr<const TKColor>& color) {
    _tintColor = color;
    _createOrUpdateTintedImageOrLayer();
}

void KSTintedImageProvider::setWantsTintedLayer(bool wants) {
    if (wants == _wantsTintedLayer) return;
    _wantsTintedLayer = wants;
    _createOrUpdateTintedImageOrLayer();
}

std::shared_ptr<TKImage> KSTintedImageProvider::tintedImage() {
    _createOrUpdateTintedImageOrLayer();
    return _tintedImage;
}

std::shared_ptr<TKLayer> KSTintedImageProvider::tintedLayer() {
    _createOrUpdateTintedImageOrLayer();
    return _tintedLayer;
}

void KSTintedImageProvider::_createOrUpdateTintedImageOrLayer() {
    if (_wantsTintedLayer) {
        _tintedImage = nullptr;
        if (!_tintedLayer) {
            _tintedLayer = std::make_shared<TKLayer>();
            _tintedLayer->setFilters({TKLayerFilter::multiplyColor(nullptr)});
            _layerContentsSource = nullptr;
        }
        // Compares pointers: another image object redraws the white contents, a new tint alone
        // does not.
        if (!_tintedLayer->contents() || _layerContentsSource != _originalImage) {
            _tintedLayer->setContents(KSImageFilledWithColor(_originalImage, *TKColor::whiteColor()));
            _layerContentsSource = _originalImage;
        }
        // front() needs the one filter installed when the layer was made, so the list must not be
        // emptied.
        _tintedLayer->setFilters({_tintedLayer->filters().front()->withInputColor(_tintColor)});
        return;
    }
    _tintedLayer = nullptr;
    _layerContentsSource = nullptr;
    _tintedImage = _originalImage && _tintColor ? KSImageFilledWithColor(_originalImage, *_tintColor) : nullptr;
}
