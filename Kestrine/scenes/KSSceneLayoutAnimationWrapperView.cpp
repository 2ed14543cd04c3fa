/*
 * Finds the element wrappers among a view's own subviews on each call instead of keeping a second
 * list, so adding or removing a subview is enough to change the answer.
 */
#include "scenes/KSSceneLayoutAnimationWrapperView.h"

#include "scenes/KSLayoutElement.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"

KSSceneLayoutAnimationWrapperView::KSSceneLayoutAnimationWrapperView(const Rect& frame) : TKView(frame) {}

std::vector<std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>>
KSSceneLayoutAnimationWrapperView::elementWrapperViews() const {
    std::vector<std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>> wrappers;
    for (const auto& subview : subviews()) {
        // Subviews of other kinds fail the cast and are passed over.
        if (auto wrapper = std::dynamic_pointer_cast<KSSceneLayoutElementAnimationWrapperView>(subview)) {
            wrappers.push_back(std::move(wrapper));
        }
    }
    return wrappers;
}

std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>
KSSceneLayoutAnimationWrapperView::elementWrapperViewForLayoutRole(KSLayoutRole role) const {
    for (auto& wrapper : elementWrapperViews()) {
        // A wrapper may have been made without an element, so that is tested before its role is
        // read.
        if (wrapper->layoutElement() && wrapper->layoutElement()->layoutRole() == role) return wrapper;
    }
    return nullptr;
}

void KSSceneLayoutAnimationWrapperView::invalidate() {
    for (const auto& wrapper : elementWrapperViews()) wrapper->invalidate();
}
