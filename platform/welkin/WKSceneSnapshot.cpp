#include "welkin/WKSceneSnapshot.h"

#include "welkin/WKSceneContent.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneSnapshotContext.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKRenderer.h"

#include <utility>

WKSceneSnapshot::WKSceneSnapshot(std::shared_ptr<const WKSceneSnapshotContext> context,
                                 std::shared_ptr<const WKSceneContent> content)
    : _context(std::move(context)), _content(std::move(content)) {
    KS_PARAMETER_ASSERT(_context != nullptr);
    KS_PARAMETER_ASSERT(_content != nullptr);
}

bool WKSceneSnapshot::capture() {
    std::lock_guard lock(_lock);
    if (!_captured) {
        _captured = true;
        _surface = TKRenderer::surfaceWithLayerScale(_content->layerWithBounds(_context->frame()),
                                                     _context->scale());
        _content = nullptr;
        if (!_surface) {
            WKLogSceneManager().error("Could not draw the snapshot of scene %{public}@ with context %@",
                                      _context->sceneID(), _context);
        }
    }
    return _surface != nullptr;
}

std::shared_ptr<TKPixelSurface> WKSceneSnapshot::PixelSurface() {
    capture();
    std::lock_guard lock(_lock);
    return _surface;
}

std::shared_ptr<TKImage> WKSceneSnapshot::image() {
    std::shared_ptr<TKPixelSurface> surface = PixelSurface();
    if (!surface) {
        return nullptr;
    }
    return TKImage::imageWithPixelSurfaceScaleOpaque(*surface, _context->scale(), _context->isOpaque());
}

std::string WKSceneSnapshot::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_context->sceneID(), "sceneID");
    builder.appendRectWithName(_context->frame(), "frame");
    std::lock_guard lock(_lock);
    builder.appendBoolWithName(_captured, "captured");
    return builder.build();
}
