#pragma once

#include "homescreen/KSTreeNodeViewController.h"

#include "graphics/InterfaceOrientation.h"

#include <memory>

class KSIconViewMap;
class KSLeafIcon;
class KSSceneLayoutAnimationWrapperView;
class KSSceneLayoutElementAnimationWrapperView;
class KSWorkspaceTransitionRequest;

// The tree-node controller of an application icon, expanded while its
// application opens from or closes into the icon. It holds a copy of the
// application's scene layout (an animation wrapper view of the layout the
// application opens into or closes from), whose primary element the zoom
// animators borrow. The icon's elements (all but its label) stay hidden
// while the application is open: from the start of the opening until the
// opening is cancelled or the closing completes.
class KSLeafIconViewController : public KSTreeNodeViewController {
public:
    KSLeafIconViewController(std::shared_ptr<KSLeafIcon> leafIcon, TKInterfaceOrientation orientation,
                             std::shared_ptr<KSIconViewMap> viewMap);
    ~KSLeafIconViewController() override;

    const std::shared_ptr<KSLeafIcon>& leafIcon() const { return _leafIcon; }
    TKInterfaceOrientation orientation() const { return _orientation; }
    const std::shared_ptr<KSIconViewMap>& viewMap() const { return _viewMap; }

    const std::shared_ptr<KSWorkspaceTransitionRequest>& transitionRequest() const { return _transitionRequest; }
    // A different request rebuilds the scene layout copy once the view is loaded.
    void setTransitionRequest(std::shared_ptr<KSWorkspaceTransitionRequest> request);
    const std::shared_ptr<KSSceneLayoutAnimationWrapperView>& sceneLayoutView() const { return _sceneLayoutView; }
    // The primary element of the copy (loads the view); nullptr without a
    // request or while no layout transition runs.
    std::shared_ptr<KSSceneLayoutElementAnimationWrapperView> primaryAppView();
    // For an animator to put elsewhere; returnPrimaryAppView puts it back.
    std::shared_ptr<KSSceneLayoutElementAnimationWrapperView> borrowPrimaryAppView() { return primaryAppView(); }
    void returnPrimaryAppView();

    void viewDidLoad() override;
    void viewWillTransitionToSize(const Size& size, const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
                                  const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) override;

private:
    void _updateSceneLayoutView();

    std::shared_ptr<KSLeafIcon> _leafIcon;
    TKInterfaceOrientation _orientation;
    std::shared_ptr<KSIconViewMap> _viewMap;
    std::shared_ptr<KSWorkspaceTransitionRequest> _transitionRequest;
    std::shared_ptr<KSSceneLayoutAnimationWrapperView> _sceneLayoutView;
    std::shared_ptr<KSSceneLayoutElementAnimationWrapperView> _primaryAppView;
};
