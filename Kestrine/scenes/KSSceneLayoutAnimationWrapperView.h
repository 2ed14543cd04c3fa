#pragma once

#include "scenes/KSLayoutRole.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKView.h"

#include <functional>
#include <memory>
#include <vector>

class KSSceneLayoutElementAnimationWrapperView;

// A copy of one layout state for a transition animation: one element
// wrapper per element shown, in the frames the state gives them, in a frame
// computed in `referenceOrientation`. Made by the scene-layout view
// controller; the animation that took it calls invalidate when it is done.
class KSSceneLayoutAnimationWrapperView final : public TKView {
public:
    explicit KSSceneLayoutAnimationWrapperView(const Rect& frame);

    TKInterfaceOrientation layoutOrientation() const { return _layoutOrientation; }
    void setLayoutOrientation(TKInterfaceOrientation orientation) { _layoutOrientation = orientation; }
    TKInterfaceOrientation referenceOrientation() const { return _referenceOrientation; }
    void setReferenceOrientation(TKInterfaceOrientation orientation) { _referenceOrientation = orientation; }

    // The subviews that are element wrappers, in subview order.
    std::vector<std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>> elementWrapperViews() const;
    // The first whose element has the role; nullptr when none.
    std::shared_ptr<KSSceneLayoutElementAnimationWrapperView> elementWrapperViewForLayoutRole(KSLayoutRole role) const;
    void invalidate();
    // Nothing to fade: calls the block at once.
    void crossfadeWithCompletion(const std::function<void()>& completion) const {
        if (completion) completion();
    }

private:
    TKInterfaceOrientation _layoutOrientation = TKInterfaceOrientation::Portrait;
    TKInterfaceOrientation _referenceOrientation = TKInterfaceOrientation::Portrait;
};
