#include "toolkit/TKFrozenLayerTree.h"

#include "toolkit/TKLayer.h"

std::shared_ptr<TKLayer> TKFrozenLayerTree(const TKLayer& layer) {
    // A presentation layer is made afresh for its caller alone and never
    // handed to anyone else: adding the copies of the sublayers to it changes
    // nothing another holder sees.
    auto copy = std::const_pointer_cast<TKLayer>(layer.presentationLayer());
    copy->setDelegate(layer.delegate());
    for (const auto& sublayer : layer.sublayers()) {
        copy->addSublayer(TKFrozenLayerTree(*sublayer));
    }
    return copy;
}
