#pragma once

#include "toolkit/TKLayer.h"

#include <memory>

class TKVibrantSettings;

// A layer whose content is drawn vibrantly where its settings have a blend
// (TKVibrantSettings): its contents and sublayers make a shape, and the
// shape shows what lies behind the layer, blended with the settings' colour.
// What lies behind is the layer's own backdrop when it has a background
// colour or a backdrop sublayer (the colour under the sublayer), seen only
// through the shape; else the picture already drawn under the layer. Without a
// blend the layer is drawn as any other, its background and backdrop
// included.
class TKVibrantLayer final : public TKLayer {
public:
    const std::shared_ptr<const TKVibrantSettings>& vibrantSettings() const { return _vibrantSettings; }
    void setVibrantSettings(std::shared_ptr<const TKVibrantSettings> settings);
    // One of the sublayers, drawn behind the shape as the backdrop; nullptr
    // for none (held weakly: a sublayer that leaves is no longer the backdrop).
    std::shared_ptr<TKLayer> backdropSublayer() const;
    void setBackdropSublayer(const std::shared_ptr<TKLayer>& sublayer);

protected:
    std::shared_ptr<TKLayer> _newLayerWithModelValues() const override;

private:
    std::shared_ptr<const TKVibrantSettings> _vibrantSettings;
    std::weak_ptr<TKLayer> _backdropSublayer;
};
