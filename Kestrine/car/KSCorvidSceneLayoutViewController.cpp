/*
 * Works out the frames and bounds in which elements are laid out on the car display. The four
 * public queries, by entity or by identifier, all end in _referenceFrameForApplicationIdentifier,
 * and the bounds queries keep only the size of the matching frame. Adding an element follows the
 * base class and then switches an application's container to live content.
 */
#include "car/KSCorvidSceneLayoutViewController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidLayoutState.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "scenes/KSAppContainerViewController.h"
#include "scenes/KSAppView.h"
#include "workspace/KSWorkspaceEntity.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSDisplay.h"

KSCorvidSceneLayoutViewController::KSCorvidSceneLayoutViewController(
    std::shared_ptr<WKSDisplay> display, std::shared_ptr<KSCorvidSessionConfiguration> configuration)
    : KSSceneLayoutViewController(std::move(display), KSCorvidLayoutState::initialLayoutState()),
      _configuration(std::move(configuration)) {
    // Tests the member and not the parameter, which is empty once it has been moved from.
    KS_ASSERT(_configuration, "Invalid parameter not satisfying: configuration");
}

Rect KSCorvidSceneLayoutViewController::_referenceFrameForApplicationIdentifier(std::string_view identifier) const {
    const auto& shown = display();
    const Rect bounds = shown ? shown->referenceBounds() : Rect();
    // Returns before the insets come off, since taking them from an empty rectangle would give a
    // negative size.
    if (!shown) {
        return bounds;
    }
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application =
        applications ? applications->applicationWithBundleIdentifier(std::string(identifier)) : nullptr;
    // The whole display is given only to an application that is found and opts out; when the
    // controller or the application is missing, the inset frame is used.
    if (application && application->classic().disablesJailForDisplay(shown)) {
        return bounds;
    }
    // For a display of 800 by 480 and a status bar inset of 90 on the left, the frame starts at
    // (90, 0) and measures 710 by 480.
    const EdgeInsets insets = KSCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(_configuration.get());
    return Rect{{insets.left, insets.top},
                {bounds.size.width - (insets.left + insets.right), bounds.size.height - (insets.top + insets.bottom)}};
}

Rect KSCorvidSceneLayoutViewController::referenceFrameForEntityInLayoutState(
    const KSWorkspaceEntity& entity, const std::shared_ptr<KSLayoutState>&) const {
    return _referenceFrameForApplicationIdentifier(entity.identifier().value_or(""));
}

Rect KSCorvidSceneLayoutViewController::referenceFrameForIdentifierInLayoutState(
    std::string_view identifier, const std::shared_ptr<KSLayoutState>&) const {
    return _referenceFrameForApplicationIdentifier(identifier);
}

Rect KSCorvidSceneLayoutViewController::referenceBoundsForEntityInLayoutState(
    const KSWorkspaceEntity& entity, const std::shared_ptr<KSLayoutState>& layoutState) const {
    // Bounds are in the element's own coordinates, so the origin is zero: a frame at (90, 0) of
    // 710 by 480 gives (0, 0) and the same size. Going through the frame query keeps the two sizes
    // equal.
    return Rect{{0, 0}, referenceFrameForEntityInLayoutState(entity, layoutState).size};
}

Rect KSCorvidSceneLayoutViewController::referenceBoundsForIdentifierInLayoutState(
    std::string_view identifier, const std::shared_ptr<KSLayoutState>& layoutState) const {
    return Rect{{0, 0}, referenceFrameForIdentifierInLayoutState(identifier, layoutState).size};
}

void KSCorvidSceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(
    const std::shared_ptr<KSLayoutElementViewController>& controller, const std::shared_ptr<KSLayoutElement>& element,
    const std::shared_ptr<KSWorkspaceEntity>& entity) {
    KSSceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(controller, element, entity);
    // A controller that isn't an application container gets the base class's handling and nothing
    // more.
    if (const auto container = std::dynamic_pointer_cast<KSAppContainerViewController>(controller)) {
        // Car applications always show live, never as a placeholder or snapshot.
        container->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::LiveContent, 0, nullptr,
                                                                  nullptr);
    }
}
