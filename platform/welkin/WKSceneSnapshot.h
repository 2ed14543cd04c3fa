#pragma once

#include "foundation/Object.h"
#include "welkin/WKSceneContent.h"

#include <memory>
#include <string>

class TKImage;
class TKPixelSurface;
class WKSceneSnapshotContext;

// A picture of a scene: what its layers showed when the snapshot was made,
// less the layers its context excludes, cut to the context's frame at the
// context's scale. Made by WKScene::createSnapshotWithContext, which takes
// the layers' pictures at once; the picture itself is drawn (by the toolkit's
// renderer) when the snapshot is captured, on whatever queue that happens,
// or on first use. Snapshots of the same pictures, frame and scale made in
// one turn of the main queue share one drawing: the picture is drawn once for
// all of them. The snapshot outlives its scene. Safe from any thread.
class WKSceneSnapshot final : public Object {
public:
    // Made by the scene. `context` and `content` must be given.
    WKSceneSnapshot(std::shared_ptr<const WKSceneSnapshotContext> context,
                    std::shared_ptr<const WKSceneContent> content);
    // Made by the scene: a snapshot with `context` that shares the drawing
    // of `same`, which drawsSameAs the content of `context`.
    WKSceneSnapshot(std::shared_ptr<const WKSceneSnapshotContext> context, const WKSceneSnapshot& same);

    // A copy of the context it was made with.
    const std::shared_ptr<const WKSceneSnapshotContext>& context() const { return _context; }

    // Whether a snapshot of `content` cut to `context`'s frame at its scale
    // draws the picture this one draws: the same surfaces at the same scales,
    // each still alive.
    bool drawsSameAs(const WKSceneContent& content, const WKSceneSnapshotContext& context) const;

    // Draws the picture, once; whether there is one (false, logged, when no
    // surface of the context's size can be made). Pictures laid together as
    // they are may go into the bytes of a picture `spare` gives, asked only
    // then (WKSceneContent::surfaceOfPicturesLinedUpWithBoundsScale).
    bool capture(const WKSceneContent::Spare& spare = {});
    // The picture, frame size times scale pixels, captured first when it is
    // not yet; nullptr when it cannot be drawn.
    std::shared_ptr<TKPixelSurface> PixelSurface();
    // The picture as an image at the context's scale, opaque when the
    // context is; nullptr when it cannot be drawn.
    std::shared_ptr<TKImage> image();

    // "<WKSceneSnapshot: 0x...; sceneID = com.orvane.test.mail; frame = {{0, 0}, {120, 200}}; captured = NO>"
    std::string description() const override;

private:
    struct Drawing;

    const std::shared_ptr<const WKSceneSnapshotContext> _context;
    const std::shared_ptr<Drawing> _drawing;
};
