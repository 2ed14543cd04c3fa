#include "scenes/KSSceneLayoutViewController.h"

#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceTransitionContext.h"

#include "core/KSLog.h"
#include "welkin/WKSDisplay.h"

KSSceneLayoutViewController::KSSceneLayoutViewController(std::shared_ptr<WKSDisplay> display)
    : _display(std::move(display)),
      _layoutState(std::make_shared<KSLayoutState>(std::vector<std::shared_ptr<KSLayoutElement>>{},
                                                   TKInterfaceOrientation::Portrait)) {}

void KSSceneLayoutViewController::setLayoutState(std::shared_ptr<KSLayoutState> layoutState) {
    if (!layoutState) {
        KSLogCommon().error("Refusing to set no layout state on the layout controller");
        return;
    }
    _layoutState = std::move(layoutState);
}

std::shared_ptr<KSLayoutState>
KSSceneLayoutViewController::layoutStateForTransitionContext(const KSWorkspaceTransitionContext& context) {
    std::vector<std::shared_ptr<KSLayoutElement>> elements;
    KSEnumerateLocalLayoutRoles([&](KSLayoutRole role) {
        std::shared_ptr<KSLayoutElement> element;
        if (std::shared_ptr<KSWorkspaceEntity> entity = context.entityForKey(KSStringFromLayoutRole(role))) {
            if (!entity->isDeactivatingEntity()) {
                element = entity->layoutElementForRole(role);
            }
        } else {
            element = _layoutState->elementWithRole(role);
        }
        if (element) {
            elements.push_back(std::move(element));
        }
    });
    return std::make_shared<KSLayoutState>(std::move(elements), _layoutState->interfaceOrientation());
}

std::shared_ptr<KSLayoutState>
KSSceneLayoutViewController::originalLayoutStateForTransitionContext(const KSWorkspaceTransitionContext&) {
    return _layoutState;
}

Rect KSSceneLayoutViewController::transitionContextReferenceFrameForEntity(const KSWorkspaceTransitionContext&,
                                                                           const KSWorkspaceEntity&) {
    return _display ? _display->referenceBounds() : Rect{};
}
