#pragma once

class TKLayer;

// What a layer asks of the object that looks after it (for a view's layer,
// the view). A layer holds its delegate weakly. Every method is optional.
class TKLayerDelegate {
public:
    virtual ~TKLayerDelegate() = default;

    // Provide the layer's contents; called when a layer marked with
    // setNeedsDisplay() is displayed, at the commit.
    virtual void displayLayer(TKLayer& /*layer*/) {}
    // Position the layer's sublayers; called from the layer's layoutSublayers().
    virtual void layoutSublayersOfLayer(TKLayer& /*layer*/) {}
};
