/*
 * Turns a view's layer or the whole screen into a picture by one of two routes. One draws into a
 * pixel surface that becomes an image, which some functions then show in a new plain view; the
 * other draws into an image slot of the window's render context and ties the slot's life to the
 * image. The asynchronous functions do their drawing before they queue anything, and the queued
 * blocks capture what was drawn, not the view. With no main screen, view snapshots use a scale of
 * 1.
 */
#include "base/KSViewSnapshotting.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderContext.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

namespace {

// A plain view of `bounds` showing `image` scaled to fill.
std::shared_ptr<TKView> snapshotViewWithImage(std::shared_ptr<TKImage> image, const Rect& bounds, double scale) {
    auto snapshotView = std::make_shared<TKView>(bounds);
    const auto layer = snapshotView->layer();
    layer->setContents(std::move(image));
    layer->setContentsGravity(TKLayerContentsGravityResize);
    layer->setContentsScale(scale);
    return snapshotView;
}

} // namespace

void ks_generateSnapshotViewAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<TKView>& view, const std::shared_ptr<DispatchQueue>& queue,
    std::function<void(std::shared_ptr<TKView>)> completion) {
    const auto screen = TKScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    const Rect bounds = view->bounds();
    std::shared_ptr<TKPixelSurface> surface =
        view->window() ? TKRenderer::surfaceWithLayerScale(view->layer(), scale) : nullptr;
    // `mutable` lets the block move `completion` on to the main-queue block; captures of a plain
    // lambda are const and would be copied.
    queue->async([surface = std::move(surface), scale, bounds, completion = std::move(completion)]() mutable {
        auto image = surface ? TKImage::imageWithPixelSurfaceScaleOpaque(*surface, scale, false) : nullptr;
        DispatchQueue::main()->async([image = std::move(image), scale, bounds, completion = std::move(completion)] {
            // The snapshot view is built here, on the main queue, and only when there is a
            // `completion` to take it. A null image still gives a view with the right bounds.
            if (completion) {
                completion(snapshotViewWithImage(std::move(image), bounds, scale));
            }
        });
    });
}

KSSnapshotSlotIdWrapper::~KSSnapshotSlotIdWrapper() {
    // The wrapper owns a reference to the context, so the context is still there when the slot is
    // deleted.
    if (_context && _slotId != 0) {
        _context->deleteSlot(_slotId);
    }
}

void ks_generateSnapshotAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<TKView>& view, const std::shared_ptr<DispatchQueue>& queue,
    std::function<void(std::shared_ptr<TKImage>, double scale)> completion) {
    const auto window = view ? view->window() : nullptr;
    const auto context = window ? TKRenderContext::contextWithId(window->_contextId()) : nullptr;
    if (!context) {
        // This call is made directly, before the function returns and on the caller's thread, not
        // on `queue`.
        if (completion) {
            completion(nullptr, 0);
        }
        return;
    }
    const auto screen = TKScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    // The slot is sized in whole pixels and the casts drop fractions: a 100.25 by 50 view at scale
    // 2 gets a slot of 200 by 100.
    const Size size = view->bounds().size;
    // The layer tree is the main thread's: it is drawn into the slot now.
    const std::uint32_t slot = context->createImageSlot(static_cast<std::int64_t>(scale * size.width),
                                                        static_cast<std::int64_t>(scale * size.height), true);
    // The transform enlarges the layer to the slot's pixels. Without it, at scale 2, the drawing
    // would cover only a quarter of the slot.
    context->renderLayerIntoSlot(view->layer(), slot, AffineTransform::makeScale(scale, scale));
    queue->async([context, slot, scale, completion = std::move(completion)] {
        std::shared_ptr<TKImage> image = context->objectForSlot(slot);
        if (image) {
            // The image keeps its slot: the last reference to it deletes the slot.
            auto wrapper = std::make_shared<KSSnapshotSlotIdWrapper>(context, slot);
            // Read before `image` is moved into the deleter below. That deleter does nothing when
            // called; it exists to hold the original image and the wrapper until it is itself
            // destroyed.
            TKImage* pointer = image.get();
            image = std::shared_ptr<TKImage>(pointer, [held = std::move(image), wrapper = std::move(wrapper)](TKImage*) {});
        } else {
            // No wrapper was made to delete the slot later, so it goes now. `completion` still
            // runs, with a null image but the real scale.
            context->deleteSlot(slot);
        }
        if (completion) {
            completion(std::move(image), scale);
        }
    });
}

std::shared_ptr<TKImage> ks_snapshotImage(const std::shared_ptr<TKView>& view) {
    const auto screen = TKScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    const auto surface = view && view->window() ? TKRenderer::surfaceWithLayerScale(view->layer(), scale) : nullptr;
    return surface ? TKImage::imageWithPixelSurfaceScaleOpaque(*surface, scale, false) : nullptr;
}

std::shared_ptr<TKView> ks_mainScreenSnapshotView(const std::vector<std::shared_ptr<TKWindow>>& excluded) {
    const auto screen = TKScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    const auto surface = screen ? TKRenderer::surfaceWithScreenExcludingWindowsScale(screen, excluded, scale) : nullptr;
    return snapshotViewWithImage(surface ? TKImage::imageWithPixelSurfaceScaleOpaque(*surface, scale, false) : nullptr,
                                 screen ? screen->bounds() : Rect(), scale);
}

std::shared_ptr<TKView> ks_snapshotViewImmediatelyFramedForPortrait() {
    static constexpr const char* kReason = "KSPortraitFramedSnapshot";
    const std::shared_ptr<KSWindowHost> host = KSShellServices::current().base().windowHost();
    // Without a host the snapshot is still taken, in whatever orientation is current.
    if (host) {
        host->pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation::Portrait, kReason);
    }
    auto snapshot = ks_mainScreenSnapshotView();
    // The screen has been drawn by the time the snapshot is returned, so the override can end
    // here, under the same reason it was pushed with.
    if (host) {
        host->popTransientActiveInterfaceOrientationForReason(kReason);
    }
    return snapshot;
}
