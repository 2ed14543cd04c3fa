#include "welkin/WKSceneLayer.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKPixelSurface.h"

#include <atomic>
#include <cmath>
#include <utility>

namespace {

std::uint32_t makeContextID() {
    static std::atomic<std::uint32_t> next{1};
    std::uint32_t identifier = next++;
    // 0 means "no context"; skip it when the count wraps.
    while (identifier == 0) {
        identifier = next++;
    }
    return identifier;
}

} // namespace

WKSceneLayer::WKSceneLayer(double level) : _contextID(makeContextID()), _level(level) {}

void WKSceneLayer::setSurfaceScale(std::shared_ptr<TKPixelSurface> surface, double scale) {
    KS_PARAMETER_ASSERT(std::isfinite(scale) && scale > 0);
    _surface = std::move(surface);
    _scale = scale;
}

std::string WKSceneLayer::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_contextID, "contextID");
    builder.appendStringWithName(SWDescriptionBuilder::stringForDouble(_level), "level");
    builder.appendStringWithName(_surface ? "{" + std::to_string(_surface->width()) + ", " +
                                                std::to_string(_surface->height()) + "}"
                                          : "(none)",
                                 "surface");
    return builder.build();
}
