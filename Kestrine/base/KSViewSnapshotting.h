#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DispatchQueue;
class TKImage;
class TKRenderContext;
class TKView;
class TKWindow;

// Renders `view`'s layer at the main screen's scale and hands `completion`,
// on the main queue, a new plain view of the view's bounds whose layer shows
// that picture (scaled to fill). The layer tree is drawn on the main thread,
// as it stands at the call; the image is made on `queue`. A view outside a
// window gives a view with no picture. Main thread only.
void ks_generateSnapshotViewAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<TKView>& view, const std::shared_ptr<DispatchQueue>& queue,
    std::function<void(std::shared_ptr<TKView>)> completion);

// A render image held for use as a layer's contents.
class KSRenderImage final : public Object {
public:
    explicit KSRenderImage(std::shared_ptr<TKImage> renderImage) : _renderImage(std::move(renderImage)) {}
    // The render image for a layer's contents; each caller holds its own reference.
    std::shared_ptr<TKImage> copyRenderValue() const { return _renderImage; }

private:
    std::shared_ptr<TKImage> _renderImage;
};

// An image slot of a compositing context, deleted from it when the wrapper
// goes (a slot id of 0 is no slot).
class KSSnapshotSlotIdWrapper final : public Object {
public:
    KSSnapshotSlotIdWrapper(std::shared_ptr<TKRenderContext> context, std::uint32_t slotId)
        : _context(std::move(context)), _slotId(slotId) {}
    ~KSSnapshotSlotIdWrapper() override;
    const std::shared_ptr<TKRenderContext>& context() const { return _context; }
    std::uint32_t slotId() const { return _slotId; }

private:
    std::shared_ptr<TKRenderContext> _context;
    std::uint32_t _slotId;
};

// The view's layer, as it stands at the call, captured by its window's
// compositing context into an image slot at the main screen's scale;
// `completion` runs on `queue` with the slot's image and that scale. The
// slot lasts as long as the image does. A view whose window has no context
// (or that is in no window) completes at once with nothing and scale 0.
// Main thread only.
void ks_generateSnapshotAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<TKView>& view, const std::shared_ptr<DispatchQueue>& queue,
    std::function<void(std::shared_ptr<TKImage>, double scale)> completion);

// The view's layer drawn now, as it stands, at the main screen's scale; none
// for a view outside a window. Main thread only.
std::shared_ptr<TKImage> ks_snapshotImage(const std::shared_ptr<TKView>& view);

// A new plain view of the main screen's bounds showing what the screen shows
// now, without the windows in `excluded`, drawn at once (pending changes are
// not waited for). Main thread only.
std::shared_ptr<TKView> ks_mainScreenSnapshotView(const std::vector<std::shared_ptr<TKWindow>>& excluded = {});

// ks_mainScreenSnapshotView of the whole screen taken while the shell reports
// portrait, so that it is framed for portrait whatever the orientation.
std::shared_ptr<TKView> ks_snapshotViewImmediatelyFramedForPortrait();
