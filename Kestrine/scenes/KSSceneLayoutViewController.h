#pragma once

#include "workspace/KSWorkspaceTransitionLayoutDelegate.h"

#include "foundation/Object.h"

#include <memory>

class KSLayoutState;
class WKSDisplay;

// A display's layout controller: it knows the display's current layout and
// derives the layout a transition leads to. Main thread only.
class KSSceneLayoutViewController : public Object, public KSWorkspaceTransitionLayoutDelegate {
public:
    // Starts with an empty layout in portrait.
    explicit KSSceneLayoutViewController(std::shared_ptr<WKSDisplay> display);

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    const std::shared_ptr<KSLayoutState>& layoutState() const { return _layoutState; }
    // The layout a performed transition leaves; nullptr is refused.
    void setLayoutState(std::shared_ptr<KSLayoutState> layoutState);

    // Role by role over the local roles: an entity the context holds for the
    // role takes it (a deactivating entity, or one that cannot take the role,
    // empties it); a role the context does not name keeps its element. The
    // orientation stays the current one.
    std::shared_ptr<KSLayoutState>
    layoutStateForTransitionContext(const KSWorkspaceTransitionContext& context) override;
    // The current layout.
    std::shared_ptr<KSLayoutState>
    originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext& context) override;
    // The display's reference bounds.
    Rect transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext& context,
                                                  const KSWorkspaceEntity& entity) override;

private:
    const std::shared_ptr<WKSDisplay> _display;
    std::shared_ptr<KSLayoutState> _layoutState;
};
