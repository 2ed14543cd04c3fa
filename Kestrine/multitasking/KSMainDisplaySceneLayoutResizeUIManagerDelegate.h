#pragma once

#include "scenes/KSAppView.h"

#include <cstdint>
#include <memory>

class KSAppContainerViewController;
class KSLayoutElementViewController;
class KSMainDisplaySceneLayoutResizeUIManager;
class TKView;

// What the resize interface asks of its owner (the resize gesture's
// transaction): the snapshots and placeholders it kept from earlier gestures
// for an element at its current size, and the word of every state and
// display-mode change. Nothing is kept without the owner.
class KSMainDisplaySceneLayoutResizeUIManagerDelegate {
public:
    virtual ~KSMainDisplaySceneLayoutResizeUIManagerDelegate() = default;

    virtual std::shared_ptr<TKView> resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager& manager,
        const std::shared_ptr<KSLayoutElementViewController>& controller) = 0;
    virtual void resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager& manager, const std::shared_ptr<TKView>& view,
        const std::shared_ptr<KSLayoutElementViewController>& controller) = 0;
    virtual std::shared_ptr<TKView>
    resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager& manager,
        const std::shared_ptr<KSLayoutElementViewController>& controller) = 0;
    virtual void resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(
        KSMainDisplaySceneLayoutResizeUIManager& manager, const std::shared_ptr<TKView>& view,
        const std::shared_ptr<KSLayoutElementViewController>& controller) = 0;
    // Before the state changes to `state`.
    virtual void resizeUIManagerWillChangeToState(KSMainDisplaySceneLayoutResizeUIManager& manager,
                                                  std::uint64_t state) = 0;
    virtual void resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(
        KSMainDisplaySceneLayoutResizeUIManager& manager,
        const std::shared_ptr<KSAppContainerViewController>& appController,
        KSAppViewDisplayMode displayMode) = 0;
};
