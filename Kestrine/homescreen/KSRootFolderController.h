#pragma once

#include "homescreen/KSFolderController.h"
#include "icons/KSRootFolderDelegate.h"
#include "search/KSTodayPageParent.h"

#include <optional>
#include <string>
#include <vector>

class KSRootFolder;
class KSRootFolderView;
class TKWindow;

// The folder controller of the home screen's root folder: the pages and the
// dock. The dock's list is list 10000; its icons always count as displayed.
// With the side dock it carries the dock through rotations (sliding it out
// and in, or turning its icons in place) and keeps the status bar clear of it.
class KSRootFolderController final : public KSFolderController,
                                     public KSRootFolderDelegate,
                                     public KSTodayPageParent {
public:
    static constexpr std::int64_t kDockListIndex = 10000;

    // Use make.
    KSRootFolderController(TKInterfaceOrientation orientation, std::shared_ptr<KSIconViewMap> viewMap);
    static std::shared_ptr<KSRootFolderController> make(std::shared_ptr<KSRootFolder> folder,
                                                        TKInterfaceOrientation orientation,
                                                        std::shared_ptr<KSIconViewMap> viewMap);

    std::shared_ptr<KSRootFolder> rootFolder() const;
    std::shared_ptr<KSRootFolderView> rootFolderView() const;
    // KSTodayPageParent: the root folder's view, when there is one, holds
    // its pages' scrolling or parallax still.
    void setPagesScrollingDisabledForReason(bool disabled, const std::string& reason) override;
    void setPagesParallaxDisabledForReason(bool disabled, const std::string& reason) override;
    // This controller and each folder controller open inside it, outermost first.
    std::vector<std::shared_ptr<KSFolderController>> folderControllers();

    // Where the dock lies in an orientation with the side-dock rotation style
    // (KSHomeScreenRotationStyle() 2): the bottom in portrait,
    // the right in landscape, its icons then laid out from the bottom up;
    // with another style always the bottom, in order.
    static std::uint64_t dockEdgeForOrientationRotationStyle(TKInterfaceOrientation orientation, int rotationStyle);
    static bool dockLayoutReversedForOrientationRotationStyle(TKInterfaceOrientation orientation, int rotationStyle);
    // While it is in front with the side dock, the status bar spares the dock.
    bool managesStatusBarWidth() const { return _managesStatusBarWidth; }
    void setManagesStatusBarWidth(bool manages) { _managesStatusBarWidth = manages; }
    // The insets the status bar keeps clear of the dock in `orientation`.
    EdgeInsets statusBarInsetsForOrientation(TKInterfaceOrientation orientation) const override;
    // The window the dock lives in during a rotation; none otherwise.
    const std::shared_ptr<TKWindow>& dockAnimationWindow() const { return _dockAnimationWindow; }
    void setDockAnimationWindow(std::shared_ptr<TKWindow> window) { _dockAnimationWindow = std::move(window); }
    void willRotateToInterfaceOrientation(TKInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation) override;
    // The root folder asks the home screen whether an icon's badge counts.
    bool rootFolderShouldAllowBadgingForIcon(KSRootFolder& rootFolder, const KSIcon& icon) override;
    void setFolder(std::shared_ptr<KSFolder> folder) override;
    // The line above the pages; none takes it away.
    void setIdleText(const std::optional<std::string>& text);
    // Folder icons in the dock can always be opened.
    bool shouldOpenFolderIcon(const std::shared_ptr<KSFolderIcon>& folderIcon) const override;
    void prepareToOpen() override;
    void prepareToClose() override;
    // The root is never a child node of the navigation: expanding or
    // collapsing it is a programming error.
    void viewWillTransitionToSize(const Size& size, const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
                                  const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) override;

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
    // The dock; a side dock leaves its outermost 8 points to auto-scroll.
    Rect _autoscrollExclusionRegion() const override;

private:
    void _configureDockViewForOrientationDuringAnimation(TKInterfaceOrientation orientation);
    void _configureViewForOrientationWithoutAnimation(TKInterfaceOrientation orientation);
    void _slideDockForRotation(TKInterfaceOrientation from, TKInterfaceOrientation to, double duration);
    void _turnDockIconsForRotation(TKInterfaceOrientation from, TKInterfaceOrientation to, double duration);
    void _fadeDockForRotation(TKInterfaceOrientation to, double duration);

    bool _managesStatusBarWidth = false;
    std::shared_ptr<TKWindow> _dockAnimationWindow;
    double _rotationDuration = 0;
    bool _dockSlidForRotation = false;

    // The status bar's insets for `orientation`: this controller's while it
    // manages the status bar's width and search is not showing, else the
    // inner controller's (none for a folder).
    void _configureAppStatusBarInsetsForOrientation(TKInterfaceOrientation orientation);
    // A rotation carries the dock in a window of its own only with the side
    // dock, a duration, nothing in front of the home screen and no folder open.
    bool _shouldUseDockAnimationWindowForRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                                double duration) const;
};
