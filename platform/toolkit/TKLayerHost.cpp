/*
 * The setters tell the base layer only when a value really changes, and the copy step carries both
 * host fields over to a new layer.
 */
#include "toolkit/TKLayerHost.h"

#include <fmt/format.h>

void TKLayerHost::setContextId(std::uint32_t contextId) {
    if (contextId != _contextId) {
        _contextId = contextId;
        _didChangeProperty();
    }
}

void TKLayerHost::setInheritsSecurity(bool inherits) {
    if (inherits != _inheritsSecurity) {
        _inheritsSecurity = inherits;
        _didChangeProperty();
    }
}

std::string TKLayerHost::description() const {
    std::string text = TKLayer::description();
    // Inserted before the base text's last character, so that text must not be empty: size() - 1
    // would wrap.
    text.insert(text.size() - 1, fmt::format("; contextId = {}", _contextId));
    return text;
}

std::shared_ptr<TKLayer> TKLayerHost::_newLayerWithModelValues() const {
    auto layer = std::make_shared<TKLayerHost>();
    layer->_copyModelValuesFrom(*this);
    layer->_contextId = _contextId;
    layer->_inheritsSecurity = _inheritsSecurity;
    return layer;
}
