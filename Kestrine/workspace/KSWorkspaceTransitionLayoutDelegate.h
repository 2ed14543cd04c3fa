#pragma once

#include "graphics/Geometry.h"

#include <memory>

class KSLayoutState;
class KSWorkspaceEntity;
class KSWorkspaceTransitionContext;

// Whoever knows the layouts a transition goes between: a display's layout
// controller, or a request that asks its display's one.
class KSWorkspaceTransitionLayoutDelegate {
public:
    virtual ~KSWorkspaceTransitionLayoutDelegate() = default;

    // The layout the display will have once the transition is done. The
    // derivation may rewrite the context's entities and record the previous ones.
    virtual std::shared_ptr<KSLayoutState>
    layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) = 0;
    // The layout the transition starts from.
    virtual std::shared_ptr<KSLayoutState>
    originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext& context) = 0;
    // Where `entity` will be, in display points, once the transition is done.
    virtual Rect transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext& context,
                                                          const KSWorkspaceEntity& entity) = 0;
};
