#pragma once

#include "toolkit/TKLayer.h"

#include <cstdint>
#include <memory>

// A layer that shows another render context (another process's window, a
// hosted scene) by its identifier, composited in its place like the rest of
// the tree. 0 shows nothing.
class TKLayerHost final : public TKLayer {
public:
    std::uint32_t contextId() const { return _contextId; }
    void setContextId(std::uint32_t contextId);
    // Whether the hosted content counts as secure when this layer's own
    // context is (kept out of captures a less trusted client asks for).
    bool inheritsSecurity() const { return _inheritsSecurity; }
    void setInheritsSecurity(bool inherits);

    // The layer's description, with the context identifier.
    std::string description() const override;

protected:
    std::shared_ptr<TKLayer> _newLayerWithModelValues() const override;

private:
    std::uint32_t _contextId = 0;
    bool _inheritsSecurity = false;
};
