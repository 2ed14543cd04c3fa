#pragma once

#include <functional>
#include <string>

class TKLayer;

// A view that chooses which properties of its layer animate inside a view
// animation block (TKViewAnimation). A view animates its own properties
// (frame, bounds, centre, transform, alpha, background colour) and no other
// property of its layer; a view that adopts this can keep one of its own
// from animating, or let another property of its layer animate when it is
// set on the layer itself, by its answer for the property's key path.
class TKPropertyAnimating {
public:
    virtual ~TKPropertyAnimating() = default;

    virtual bool _shouldAnimatePropertyWithKey(const std::string& key) const = 0;
};

// A view's answer when it does not choose: YES for its own properties.
bool TKViewAnimatesPropertyByDefault(const std::string& key);

// --- For TKLayer
// Whether a change of `keyPath` made on the layer of a view, outside the
// view's setters, animates: a block is open and the view lets it. The layer
// then makes the change through TKPerformLayerChangeOfView.
bool TKAnimatesLayerChangeOfView(const TKLayer& layer, const std::string& keyPath);
void TKPerformLayerChangeOfView(TKLayer& layer, const std::string& keyPath, const std::function<void()>& change);
