/*
 * Stores a layer's vibrant settings and its backdrop, calls _didChangeProperty() after either is
 * set, and hands both on to the layer made by _newLayerWithModelValues().
 */
#include "toolkit/TKVibrantLayer.h"

#include "toolkit/TKVibrantSettings.h"

#include <utility>

void TKVibrantLayer::setVibrantSettings(std::shared_ptr<const TKVibrantSettings> settings) {
    _vibrantSettings = std::move(settings);
    _didChangeProperty();
}

std::shared_ptr<TKLayer> TKVibrantLayer::backdropSublayer() const {
    std::shared_ptr<TKLayer> sublayer = _backdropSublayer.lock();
    // A sublayer that was moved elsewhere can still be alive, so the weak pointer alone does not
    // prove it belongs here; its superlayer must be this layer.
    return sublayer && sublayer->superlayer().get() == this ? sublayer : nullptr;
}

void TKVibrantLayer::setBackdropSublayer(const std::shared_ptr<TKLayer>& sublayer) {
    _backdropSublayer = sublayer;
    _didChangeProperty();
}

std::shared_ptr<TKLayer> TKVibrantLayer::_newLayerWithModelValues() const {
    auto layer = std::make_shared<TKVibrantLayer>();
    layer->_copyModelValuesFrom(*this);
    layer->_vibrantSettings = _vibrantSettings;
    layer->_backdropSublayer = _backdropSublayer;
    return layer;
}
