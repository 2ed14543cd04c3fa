/*
 * Keeps the scene's content until somebody first needs the picture, draws it then, and hands out
 * the same pixel surface ever after. A snapshot made from another one points at the same Drawing,
 * so capturing either serves both, while each keeps its own context for its identifier and
 * opacity. The Drawing's lock guards the content, the surface and the captured flag, which change
 * on capture. Its frame, scale and list of pictures are filled in by the constructor and are read
 * without the lock.
 */
#include "welkin/WKSceneSnapshot.h"

#include "graphics/TKSurfaceImage.h"

#include "welkin/WKSceneContent.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneSnapshotContext.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKRenderer.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

// The picture of one moment's surfaces at one frame and scale, drawn once for
// every snapshot that shares it.
struct WKSceneSnapshot::Drawing {
    // Held weakly, so that remembering what was drawn does not keep the source surfaces alive once
    // the content has been dropped.
    struct Shown {
        std::weak_ptr<TKPixelSurface> surface;
        double scale = 1;
    };

    Drawing(std::shared_ptr<const WKSceneContent> drawn, const WKSceneSnapshotContext& context)
        : frame(context.frame()), scale(context.scale()), content(std::move(drawn)) {
        // Reads through the member: `drawn` has already been moved from.
        for (const WKSceneContent::Picture& picture : content->pictures()) {
            shown.push_back({picture.surface, picture.scale});
        }
    }

    // What the drawing is of, to tell whether another request is the same.
    const Rect frame;
    const double scale;
    std::vector<Shown> shown;

    std::mutex lock;
    // Dropped once drawn.
    std::shared_ptr<const WKSceneContent> content;
    std::shared_ptr<TKPixelSurface> surface;
    // Set by the first attempt even when that fails, so a failed drawing is not tried again.
    bool captured = false;
};

// The drawing is made only when both arguments are there, so a missing one reaches the assertions
// instead of being dereferenced in the initializer list. It reads _context, not the moved-from
// parameter, so _context has to stay declared before _drawing.
WKSceneSnapshot::WKSceneSnapshot(std::shared_ptr<const WKSceneSnapshotContext> context,
                                 std::shared_ptr<const WKSceneContent> content)
    : _context(std::move(context)),
      _drawing(_context && content ? std::make_shared<Drawing>(std::move(content), *_context) : nullptr) {
    KS_PARAMETER_ASSERT(_context != nullptr);
    KS_PARAMETER_ASSERT(_drawing != nullptr);
}

// Nothing here compares `context` with the shared drawing; the caller has to have asked
// drawsSameAs first.
WKSceneSnapshot::WKSceneSnapshot(std::shared_ptr<const WKSceneSnapshotContext> context,
                                 const WKSceneSnapshot& same)
    : _context(std::move(context)), _drawing(same._drawing) {
    KS_PARAMETER_ASSERT(_context != nullptr);
}

bool WKSceneSnapshot::drawsSameAs(const WKSceneContent& content,
                                  const WKSceneSnapshotContext& context) const {
    const std::vector<WKSceneContent::Picture>& pictures = content.pictures();
    return context.frame() == _drawing->frame && context.scale() == _drawing->scale &&
           std::ranges::equal(pictures, _drawing->shown,
                              [](const WKSceneContent::Picture& picture, const Drawing::Shown& shown) {
                                  // An expired surface locks to nullptr, so it cannot match a live
                                  // one, even one that was given the same address. The order
                                  // counts too: the same two surfaces stacked the other way round
                                  // are another picture.
                                  return picture.scale == shown.scale &&
                                         picture.surface == shown.surface.lock();
                              });
}

// The lock is held for the whole drawing: a second thread waits, then finds it captured and
// returns the same outcome. `spare` has no effect on a later call.
bool WKSceneSnapshot::capture(const WKSceneContent::Spare& spare) {
    Drawing& drawing = *_drawing;
    std::lock_guard lock(drawing.lock);
    if (!drawing.captured) {
        drawing.captured = true;
        // Pictures that line up with the snapshot's pixels (a simulated
        // application's, always) are laid together as they are.
        drawing.surface = drawing.content->surfaceOfPicturesLinedUpWithBoundsScale(drawing.frame, drawing.scale, spare);
        if (!drawing.surface) {
            drawing.surface =
                TKRenderer::surfaceWithLayerScale(drawing.content->layerWithBounds(drawing.frame), drawing.scale);
        }
        drawing.content = nullptr;
        if (!drawing.surface) {
            // Describes the context, not this snapshot, whose description() would take the lock
            // that is still held here.
            WKLogSceneManager().error("Could not draw the snapshot of scene %{public}@ with context %@",
                                      _context->sceneID(), _context);
        }
    }
    return drawing.surface != nullptr;
}

std::shared_ptr<TKPixelSurface> WKSceneSnapshot::PixelSurface() {
    // Has to come before the lock is taken, since capture() takes the same lock, which is not
    // recursive.
    capture();
    std::lock_guard lock(_drawing->lock);
    return _drawing->surface;
}

std::shared_ptr<TKImage> WKSceneSnapshot::image() {
    // Nothing draws into a snapshot's picture once it is drawn: every image
    // of it shows its pixels, and keeps them alive, rather than a copy.
    return TKImageSharingPixelSurface(PixelSurface(), _context->scale(), _context->isOpaque());
}

// Does not cause a capture, but waits for one that is under way on another thread.
std::string WKSceneSnapshot::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_context->sceneID(), "sceneID");
    builder.appendRectWithName(_context->frame(), "frame");
    std::lock_guard lock(_drawing->lock);
    builder.appendBoolWithName(_drawing->captured, "captured");
    return builder.build();
}
