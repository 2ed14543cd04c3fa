#pragma once

#include "search/KSTreeNodeViewController.h"

#include "graphics/InterfaceOrientation.h"

#include <memory>

class KSIconViewMap;
class KSLeafIcon;

// The tree-node controller of an application icon, expanded while its
// application opens from or closes into the icon. The icon's elements (all but
// its label) stay hidden while the application is open: from the start of the
// opening until the opening is cancelled or the closing completes.
class KSLeafIconViewController : public KSTreeNodeViewController {
public:
    KSLeafIconViewController(std::shared_ptr<KSLeafIcon> leafIcon, TKInterfaceOrientation orientation,
                             std::shared_ptr<KSIconViewMap> viewMap);

    const std::shared_ptr<KSLeafIcon>& leafIcon() const { return _leafIcon; }
    TKInterfaceOrientation orientation() const { return _orientation; }
    const std::shared_ptr<KSIconViewMap>& viewMap() const { return _viewMap; }

    void viewWillTransitionToSize(const Size& size, const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
                                  const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) override;

private:
    std::shared_ptr<KSLeafIcon> _leafIcon;
    TKInterfaceOrientation _orientation;
    std::shared_ptr<KSIconViewMap> _viewMap;
};
