#pragma once

#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <string>

class TKImage;
class TKPixelSurface;
class WKSceneContent;
class WKSceneSnapshotContext;

// A picture of a scene: what its layers showed when the snapshot was made,
// less the layers its context excludes, cut to the context's frame at the
// context's scale. Made by WKScene::createSnapshotWithContext, which takes
// the layers' pictures at once; the picture itself is drawn (by the toolkit's
// renderer) when the snapshot is captured, on whatever queue that happens,
// or on first use. The snapshot outlives its scene. Safe from any thread.
class WKSceneSnapshot final : public Object {
public:
    // Made by the scene. `context` and `content` must be given.
    WKSceneSnapshot(std::shared_ptr<const WKSceneSnapshotContext> context,
                    std::shared_ptr<const WKSceneContent> content);

    // A copy of the context it was made with.
    const std::shared_ptr<const WKSceneSnapshotContext>& context() const { return _context; }

    // Draws the picture, once; whether there is one (false, logged, when no
    // surface of the context's size can be made).
    bool capture();
    // The picture, frame size times scale pixels, captured first when it is
    // not yet; nullptr when it cannot be drawn.
    std::shared_ptr<TKPixelSurface> PixelSurface();
    // The picture as an image at the context's scale, opaque when the
    // context is; nullptr when it cannot be drawn.
    std::shared_ptr<TKImage> image();

    // "<WKSceneSnapshot: 0x...; sceneID = com.orvane.test.mail; frame = {{0, 0}, {120, 200}}; captured = NO>"
    std::string description() const override;

private:
    const std::shared_ptr<const WKSceneSnapshotContext> _context;
    mutable std::mutex _lock;
    // Dropped once drawn.
    std::shared_ptr<const WKSceneContent> _content;
    std::shared_ptr<TKPixelSurface> _surface;
    bool _captured = false;
};
