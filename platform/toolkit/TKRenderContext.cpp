/*
 * Hands out one render context per window context identifier and keeps images of layers in
 * numbered slots. Lookups go through the window list, while the shared map holds the context
 * objects, so slots outlast a lookup. The map's mutex guards finding and making contexts; each
 * context's own mutex guards its slots.
 */
#include "toolkit/TKRenderContext.h"

#include "foundation/SingletonRegistry.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

namespace {

// The contexts handed out, by identifier, so that their slots last.
struct KnownContexts {
    std::mutex mutex;
    std::map<std::uint32_t, std::shared_ptr<TKRenderContext>> contexts;

    static std::shared_ptr<KnownContexts> shared() {
        return SharedInstance<KnownContexts>::get([] { return std::make_shared<KnownContexts>(); });
    }
};

std::shared_ptr<TKRenderContext> contextFor(std::uint32_t contextId) {
    const auto known = KnownContexts::shared();
    const std::scoped_lock lock(known->mutex);
    // A new identifier gets a null entry, filled while the lock is still held, so two callers
    // cannot make two contexts for it.
    auto& context = known->contexts[contextId];
    if (!context) {
        context = std::make_shared<TKRenderContext>(contextId);
    }
    return context;
}

} // namespace

std::vector<std::shared_ptr<TKRenderContext>> TKRenderContext::allContexts() {
    std::vector<std::shared_ptr<TKRenderContext>> contexts;
    if (const auto windows = TKWindowList::sharedInstanceIfExists()) {
        for (const auto& window : windows->windows()) {
            contexts.push_back(contextFor(window->_contextId()));
        }
    }
    return contexts;
}

std::shared_ptr<TKRenderContext> TKRenderContext::contextWithId(std::uint32_t contextId) {
    // Searches the windows that exist now, not the map, so the context of a closed window is not
    // found although its entry stays.
    for (auto& context : allContexts()) {
        if (context->contextId() == contextId) {
            return context;
        }
    }
    return nullptr;
}

std::uint32_t TKRenderContext::createImageSlot(std::int64_t width, std::int64_t height, bool hasAlpha) {
    const std::scoped_lock lock(_mutex);
    const std::uint32_t slot = _nextSlot++;
    _slots[slot] = Slot{width, height, hasAlpha, nullptr};
    return slot;
}

void TKRenderContext::deleteSlot(std::uint32_t slot) {
    const std::scoped_lock lock(_mutex);
    _slots.erase(slot);
}

bool TKRenderContext::hasSlot(std::uint32_t slot) const {
    const std::scoped_lock lock(_mutex);
    return _slots.contains(slot);
}

void TKRenderContext::renderLayerIntoSlot(const std::shared_ptr<TKLayer>& layer, std::uint32_t slot,
                                          const AffineTransform& transform) {
    // hasSlot takes the lock itself, and std::mutex is not recursive, so the lock must not be held
    // yet.
    if (!hasSlot(slot) || !layer) {
        return;
    }
    const double scale = transform.a;
    const auto surface = TKRenderer::surfaceWithLayerScale(layer, scale);
    auto image = surface ? TKImage::imageWithPixelSurfaceScaleOpaque(*surface, scale, false) : nullptr;
    const std::scoped_lock lock(_mutex);
    // Drawing ran without the lock, so the slot may have been deleted meanwhile and is looked up
    // again. A failed drawing stores nullptr over any earlier image.
    if (const auto found = _slots.find(slot); found != _slots.end()) {
        found->second.image = std::move(image);
    }
}

std::shared_ptr<TKImage> TKRenderContext::objectForSlot(std::uint32_t slot) const {
    const std::scoped_lock lock(_mutex);
    const auto found = _slots.find(slot);
    return found != _slots.end() ? found->second.image : nullptr;
}
