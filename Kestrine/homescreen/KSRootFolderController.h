#pragma once

#include "homescreen/KSFolderController.h"

class KSRootFolder;
class KSRootFolderView;

// The folder controller of the home screen's root folder: the pages and the
// dock. The dock's list is list 10000; its icons always count as displayed.
class KSRootFolderController final : public KSFolderController {
public:
    static constexpr std::int64_t kDockListIndex = 10000;

    // Use make.
    KSRootFolderController(TKInterfaceOrientation orientation, std::shared_ptr<KSIconViewMap> viewMap);
    static std::shared_ptr<KSRootFolderController> make(std::shared_ptr<KSRootFolder> folder,
                                                        TKInterfaceOrientation orientation,
                                                        std::shared_ptr<KSIconViewMap> viewMap);

    std::shared_ptr<KSRootFolder> rootFolder() const;
    std::shared_ptr<KSRootFolderView> rootFolderView() const;

    bool setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated, Completion completion) override;
    bool isDisplayingIcon(const std::shared_ptr<KSIcon>& icon) const override;
    std::shared_ptr<KSDockIconListView> dockListView() const override;
    // The edge of the screen the dock lies along (4 the bottom).
    std::uint64_t dockEdge() const;
    bool hasDock() const override;
    void beginAnimatingDockOffscreenFractionForReason(const std::string& reason) override;
    void setDockOffscreenFraction(double fraction) override;
    void endAnimatingDockOffscreenFractionForReason(const std::string& reason) override;

protected:
    std::shared_ptr<KSFolderView> _makeContentView() override;
    KSIconListViewClass listViewClass() const override;
    bool _listIndexIsVisible(std::size_t index) const override;
    // The dock.
    Rect _autoscrollExclusionRegion() const override;
};
