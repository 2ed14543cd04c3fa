#pragma once

#include "foundation/Object.h"

#include <memory>

class RWSDisplayRenderOverlay;
class RWSDisplayRenderOverlayDescriptor;
class SWAnimationSettings;

// What a new shell is given to take away an overlay kept from its last run
// (RWSDisplayRenderOverlay::pendingDismissActions).
class RWSDisplayRenderOverlayDismissAction final : public Object {
public:
    explicit RWSDisplayRenderOverlayDismissAction(std::shared_ptr<RWSDisplayRenderOverlay> overlay);

    const RWSDisplayRenderOverlayDescriptor& overlayDescriptor() const;
    const std::shared_ptr<RWSDisplayRenderOverlay>& overlay() const { return _overlay; }
    // Dismisses the overlay (RWSDisplayRenderOverlay::dismissWithAnimation).
    void dismissWithAnimation(const std::shared_ptr<const SWAnimationSettings>& settings) const;

private:
    const std::shared_ptr<RWSDisplayRenderOverlay> _overlay;
};
