#include "rearward/RWSDisplayRenderOverlayDismissAction.h"

#include "rearward/RWSDisplayRenderOverlay.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

RWSDisplayRenderOverlayDismissAction::RWSDisplayRenderOverlayDismissAction(
    std::shared_ptr<RWSDisplayRenderOverlay> overlay)
    : _overlay(std::move(overlay)) {
    KS_PARAMETER_ASSERT(_overlay != nullptr);
}

const RWSDisplayRenderOverlayDescriptor& RWSDisplayRenderOverlayDismissAction::overlayDescriptor() const {
    return _overlay->descriptor();
}

void RWSDisplayRenderOverlayDismissAction::dismissWithAnimation(
    const std::shared_ptr<const SWAnimationSettings>& settings) const {
    _overlay->dismissWithAnimation(settings);
}
