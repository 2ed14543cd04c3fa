#pragma once

#include "foundation/Object.h"
#include "graphics/AffineTransform.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TKLayer;
class TKImage;

// A compositing context of the process as its clients see it: a window's,
// by the window's context identifier, kept while the process runs. It keeps
// image slots: a slot is made with a size, the render server draws a layer
// into it, and the image of a slot can be taken out as an object (a layer's
// contents) until the slot is deleted. The slots are safe from any thread;
// finding contexts reads the window list (main thread), and drawing reads
// the layer tree, which must be at rest meanwhile.
class TKRenderContext final : public Object {
public:
    // The contexts of the windows that exist now, in window order.
    static std::vector<std::shared_ptr<TKRenderContext>> allContexts();
    // The context of the window with that identifier; nullptr for none.
    static std::shared_ptr<TKRenderContext> contextWithId(std::uint32_t contextId);

    explicit TKRenderContext(std::uint32_t contextId) : _contextId(contextId) {}
    std::uint32_t contextId() const { return _contextId; }

    // A new empty slot of that many pixels; never 0.
    std::uint32_t createImageSlot(std::int64_t width, std::int64_t height, bool hasAlpha);
    void deleteSlot(std::uint32_t slot);
    bool hasSlot(std::uint32_t slot) const;
    // The layer's tree, from its bounds' origin, drawn into the slot at the
    // scale of `transform`; nothing for a slot that is gone.
    void renderLayerIntoSlot(const std::shared_ptr<TKLayer>& layer, std::uint32_t slot,
                             const AffineTransform& transform);
    // The slot's image, or nullptr for an empty or deleted slot.
    std::shared_ptr<TKImage> objectForSlot(std::uint32_t slot) const;

private:
    struct Slot {
        std::int64_t width = 0;
        std::int64_t height = 0;
        bool hasAlpha = true;
        std::shared_ptr<TKImage> image;
    };
    const std::uint32_t _contextId;
    mutable std::mutex _mutex;
    std::uint32_t _nextSlot = 1;
    std::map<std::uint32_t, Slot> _slots;
};
