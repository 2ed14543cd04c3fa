#pragma once

#include "homescreen/KSFolderControllerDelegate.h"
#include "homescreen/KSFolderViewDelegate.h"
#include "icons/KSFolderObserver.h"

#include "graphics/InterfaceOrientation.h"
#include "homescreen/KSTreeNodeViewController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSDockIconListView;
class KSFolder;
class KSFolderContainerView;
class KSFolderContext;
class KSFolderControllerAnimationContext;
class KSLeafIconViewController;
class KSFolderControllerBackgroundView;
class KSAppStatusBarSettingsAssertion;
class KSFakeStatusBarView;
class KSIconAnimator;
class KSFolderIcon;
class KSFolderIconView;
class KSFolderView;
class KSIcon;
class KSIconListView;
class KSIconPageIndicatorImageSetCache;
class KSIconViewMap;
class SWTimer;
class TKLegibilitySettings;
class TKTouch;

// The controller of one folder of the home screen: it owns the folder's view,
// keeps it in step with the folder model, and brings a tapped icon's page on
// screen before the icon launches. The root folder controller shows the
// home-screen pages. An open folder inside is a tree node pushed onto this
// controller: its controller (made by the tree-node delegate) becomes the
// inner controller, with this one as its folder delegate and the source of
// its open, editing and grabbed-icon state; its container view shows in this
// one's. Main thread only.
class KSFolderController : public KSTreeNodeViewController,
                           public KSFolderViewDelegate,
                           public KSFolderObserver,
                           public KSFolderControllerDelegate {
public:
    using Completion = std::function<void()>;
    using TreeNodeCompletion = KSTreeNodeViewController::Completion;

    // Use make: the folder and the content view come once the controller is shared.
    KSFolderController(TKInterfaceOrientation orientation, std::shared_ptr<KSIconViewMap> viewMap);
    ~KSFolderController() override;
    static std::shared_ptr<KSFolderController> make(std::shared_ptr<KSFolder> folder,
                                                    TKInterfaceOrientation orientation,
                                                    std::shared_ptr<KSIconViewMap> viewMap);

    void loadView() override;

    const std::shared_ptr<KSFolder>& folder() const { return _folder; }
    virtual void setFolder(std::shared_ptr<KSFolder> folder);
    const std::shared_ptr<KSFolderView>& contentView() const { return _contentView; }
    const std::shared_ptr<KSIconViewMap>& viewMap() const { return _viewMap; }
    std::shared_ptr<KSFolderControllerDelegate> folderDelegate() const { return _folderDelegate.lock(); }
    void setFolderDelegate(const std::shared_ptr<KSFolderControllerDelegate>& delegate) { _folderDelegate = delegate; }
    TKInterfaceOrientation orientation() const { return _orientation; }
    // Where the icon animators of this chain run; each inner controller takes its outer one's.
    const std::shared_ptr<KSFolderControllerAnimationContext>& animationContext() const { return _animationContext; }
    void setAnimationContext(std::shared_ptr<KSFolderControllerAnimationContext> context) {
        _animationContext = std::move(context);
    }

    bool isOpen() const { return _isOpen; }
    void setOpen(bool open);
    bool isEditing() const { return _isEditing; }
    // Editing begins with room for a new page at the end and ends with the
    // folder compacted; the content view shows it only while no inner
    // folder is open.
    void setEditingAnimated(bool editing, bool animated);
    bool isRotating() const { return _rotating; }
    void setRotating(bool rotating) { _rotating = rotating; }
    // An inner folder's animated open or close is under way, in this
    // controller and in the inner one.
    bool isAnimating() const { return _isAnimating; }
    void setAnimating(bool animating) { _isAnimating = animating; }

    // --- Pages
    std::int64_t currentPageIndex() const;
    bool isScrolling() const;
    bool setCurrentPageIndexAnimated(std::int64_t index, bool animated) {
        return setCurrentPageIndexAnimatedCompletion(index, animated, nullptr);
    }
    virtual bool setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated, Completion completion);
    void setCurrentPageIndexToListContainingIconAnimatedCompletion(const std::shared_ptr<KSIcon>& icon, bool animated,
                                                                  Completion completion);
    std::vector<std::shared_ptr<KSIconListView>> iconListViews() const;
    std::size_t iconListViewCount() const;
    std::shared_ptr<KSIconListView> currentIconListView() const;
    std::shared_ptr<KSIconListView> iconListViewAtIndex(std::size_t index) const;
    std::shared_ptr<KSIconListView> iconListViewContainingIcon(const KSIcon* icon) const;
    virtual bool isDisplayingIcon(const std::shared_ptr<KSIcon>& icon) const;
    virtual std::shared_ptr<KSDockIconListView> dockListView() const { return nullptr; }
    // Only the root folder has a dock; while a reason is held the zooms move it
    // off screen by a fraction (0 shown, 1 gone).
    virtual bool hasDock() const { return false; }
    virtual void beginAnimatingDockOffscreenFractionForReason(const std::string& /*reason*/) {}
    virtual void setDockOffscreenFraction(double /*fraction*/) {}
    virtual void endAnimatingDockOffscreenFractionForReason(const std::string& /*reason*/) {}
    // The zooms fade the folder's decorations (see KSFolderView).
    virtual void fadeContentForMagnificationFraction(double fraction);
    virtual void fadeContentForMinificationFraction(double fraction);
    // Brings the icons in from zoomed past the viewer after the delay (a
    // fade while motion is reduced), announcing it first and dropping any
    // unscatter still running. It is over when its animation finishes, the
    // dock's spring last; the completion runs then, with the finished flag,
    // only when animated.
    void unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                   std::function<void(bool finished)> completion);
    static constexpr const char* kUnscatterAnimationWillBeginNotification =
        "KSUnscatterAnimationWillBeginNotification";
    void layoutIconListsDominoForceRelayout(double duration, bool domino, bool force);
    // A new empty page at the end, even after an empty one, while the folder
    // has room for one; the new page's list view, or none.
    std::shared_ptr<KSIconListView> addEmptyListView() { return _addEmptyListForce(true); }
    // Ends title editing here and in the open folders inside.
    void noteUserIsInteractingWithIcons();
    virtual void prepareToOpen();
    virtual void prepareToClose() {}

    // Runs the handler at once when the icon's page shows, else after an
    // animated scroll to that page.
    void prepareToLaunchTappedIcon(const std::shared_ptr<KSIcon>& icon, Completion completionHandler);

    // --- The chain of open folders.
    std::shared_ptr<KSFolderController> innerFolderController() const;
    std::shared_ptr<KSFolderController> outerFolderController() const;
    // The last inner controller; none without one.
    std::shared_ptr<KSFolderController> deepestFolderController() const;
    // This controller for its own folder, else the inner chain's.
    std::shared_ptr<KSFolderController> folderControllerForFolder(const std::shared_ptr<KSFolder>& folder);
    // Refused (false) unless this controller is open and the icon shows in it.
    void pushFolderIconAnimatedCompletion(const std::shared_ptr<KSFolderIcon>& folderIcon, bool animated,
                                          TreeNodeCompletion completion);
    // false without an inner controller.
    void popFolderAnimatedCompletion(bool animated, TreeNodeCompletion completion);
    // Opens, without animation, the folders a path names (list index and icon
    // index for each level) and closes every other; a path that does not lead
    // through existing folders closes them all. Whether that finished.
    bool restoreExpandedIndexPath(const KSIndexPath& path);
    virtual bool shouldOpenFolderIcon(const std::shared_ptr<KSFolderIcon>& folderIcon) const;
    // The insets the status bar keeps clear of this folder in `orientation`:
    // none for a folder, which leaves the whole width to the status bar.
    virtual EdgeInsets statusBarInsetsForOrientation(TKInterfaceOrientation) const { return EdgeInsets{}; }
    // The copy of a folder icon that flies while its folder opens or closes:
    // it shows the page the icon on the page shows, over the same wallpaper.
    std::shared_ptr<KSFolderIconView>
    targetIconViewForExpandUnexpandTransitionOfFolderWithIcon(const std::shared_ptr<KSFolderIcon>& folderIcon) const;
    const std::shared_ptr<KSFolderContainerView>& containerView() const { return _containerView; }
    // The blurred backdrop behind the open inner folder; none while no inner folder is open.
    const std::shared_ptr<KSFolderControllerBackgroundView>& backgroundView() const { return _backgroundView; }
    // While an inner folder is open the real status bar hides and a drawn
    // copy of it lies beneath the backdrop; none otherwise.
    const std::shared_ptr<KSFakeStatusBarView>& fakeStatusBar() const { return _fakeStatusBar; }

    // --- The tree-node navigation
    std::shared_ptr<KSTreeNodeViewController>
    treeNodeViewControllerViewControllerForChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                         const std::shared_ptr<KSTreeNode>& node) override;
    // With nothing open inside, this controller's own expansions go straight
    // to their target (an icon opening into its application or folder)
    // rather than first onto the target's page.
    std::shared_ptr<KSTreeNode> treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(
        const std::shared_ptr<KSTreeNodeViewController>& viewController,
        const std::shared_ptr<KSTreeNode>& target) override;
    void treeNodeViewControllerWillPerformOperation(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                    KSTreeNodeOperation operation,
                                                    const std::shared_ptr<KSTreeNodeViewController>& fromViewController,
                                                    const std::shared_ptr<KSTreeNode>& fromTreeNode,
                                                    const std::shared_ptr<KSTreeNodeViewController>& toViewController,
                                                    const std::shared_ptr<KSTreeNode>& toTreeNode,
                                                    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) override;
    void transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    // This folder opening out of its icon or closing back into it: it opens
    // on the page the icon shows in miniature, the icon (but its label) hides
    // meanwhile and is back, on its first gap or first page, once closed.
    void viewWillTransitionToSize(const Size& size, const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
                                  const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) override;
    // The inner folder's view goes into the container view instead.
    void addViewToHierarchyForChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>&) override {}
    void removeViewFromHierarchyForChildTreeNodeViewController(const std::shared_ptr<KSTreeNodeViewController>&) override {}

    // --- KSFolderControllerDelegate: an inner controller's reports go on outward.
    bool folderControllerDraggedIconDidPauseAtLocationInListView(KSFolderController& controller, const Point& location,
                                                                 const std::shared_ptr<KSIconListView>& listView) override;
    bool folderControllerDraggedIconDidMoveFromListViewToListView(KSFolderController& controller,
                                                                  const std::shared_ptr<KSIconListView>& from,
                                                                  const std::shared_ptr<KSIconListView>& to) override;
    bool folderControllerDraggedIconMightDropFromListView(KSFolderController& controller,
                                                          const std::shared_ptr<KSIconListView>& listView) override;
    void folderControllerDraggedIconShouldDropFromListView(KSFolderController& controller,
                                                           const std::shared_ptr<KSIconListView>& listView) override;
    void folderControllerShouldBeginEditing(KSFolderController& controller) override;
    void folderControllerDidReceiveCancelReachabilityAction(KSFolderController& controller) override;
    void folderControllerShouldCloseWithPinchGesture(KSFolderController& controller,
                                                     const std::shared_ptr<TKGestureRecognizer>& pinch) override;
    void folderControllerDidEndScrolling(KSFolderController& controller) override;

    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // Passed on to the content view and the inner controller, not kept.
    void setAccessibilityLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings);
    // Moves the content down for reachability, or back.
    void handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated, std::function<void()> completion);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }

    // --- Drag tracking. The home-screen controller tells the root which icon
    // is dragged and where the touch goes; the innermost open folder turns
    // that into page steps at the edges (0.7 s), pauses (the touch resting
    // within 3 points for 0.04 s) and, for a folder that can give icons up,
    // leaving it (0.25 s outside once the touch has been inside), reported to
    // the folder delegate.
    static constexpr double kAutoScrollEdge = 22;
    static constexpr double kAutoScrollDelay = 0.7;
    static constexpr double kMultipleListsAutoScrollDelay = 1.4;
    static constexpr double kDragPauseDistance = 3;
    static constexpr double kDragPauseDelay = 0.04;
    static constexpr double kCloseFolderDelay = 0.25;
    const std::shared_ptr<KSIcon>& grabbedIcon() const { return _grabbedIcon; }
    void noteGrabbedIconDidChange(const std::shared_ptr<KSIcon>& icon);
    void noteGrabbedIconLocationDidChangeWithTouch(const std::shared_ptr<KSIcon>& icon,
                                                   const std::shared_ptr<TKTouch>& touch);
    // The icons under a resting drag have moved: its next report starts a
    // new pause even when the touch has not moved.
    void noteIconsUnderGrabbedIconDidMove();
    // The page a drop would land on.
    std::int64_t dropDestinationPageIndex() const { return _dropDestinationPageIndex; }
    // The list view under the touch, or none.
    std::shared_ptr<KSIconListView> iconListViewForTouch(const std::shared_ptr<TKTouch>& touch) const;

    virtual void willRotateToInterfaceOrientation(TKInterfaceOrientation orientation, double duration);
    virtual void willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation, double duration);
    virtual void didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation);

    // Takes the list views down and leaves the parent controller.
    void prepareToTearDown();
    void invalidate() { setFolder(nullptr); }

    // --- KSFolderViewDelegate
    KSIconListViewClass iconListViewClassForFolderView(KSFolderView& folderView) override;
    void folderViewDidEndScrolling(KSFolderView& folderView) override;
    // Heard only while the user may interact (not scrolling, not rotating).
    void folderViewShouldCloseWithPinchGesture(KSFolderView& folderView,
                                               const std::shared_ptr<TKGestureRecognizer>& pinch) override;
    void folderViewShouldBeginEditing(KSFolderView& folderView) override;
    void folderViewDidReceiveCancelReachabilityAction(KSFolderView& folderView) override;
    // --- KSFolderObserver
    void folderDidAddList(KSFolder& folder, const std::shared_ptr<KSIconListModel>& list) override;
    void folderDidRemoveListsAtIndexes(KSFolder& folder, const std::vector<std::shared_ptr<KSIconListModel>>& lists,
                                       const std::set<std::size_t>& indexes) override;

protected:
    virtual std::shared_ptr<KSFolderView> _makeContentView();
    virtual KSIconListViewClass listViewClass() const;
    virtual std::shared_ptr<KSIconPageIndicatorImageSetCache> _iconPageIndicatorImageSetCache() const;
    virtual bool _listIndexIsVisible(std::size_t index) const;
    // Where the touch (folder-view coordinates) never auto-scrolls.
    virtual Rect _autoscrollExclusionRegion() const { return Rect{}; }
    // Once shared: the folder, then the content and container views.
    void _setUpWithFolder(std::shared_ptr<KSFolder> folder);

private:
    friend class KSFolderControllerTestApi;

    void _setUp();
    void _configureForInnerFolderController(const std::shared_ptr<KSFolderController>& inner);
    // Unless forced, a page is added only after a page that holds icons.
    std::shared_ptr<KSIconListView> _addEmptyListForce(bool force);
    void _accessibilityReduceTransparencyDidChange();
    void _addFakeStatusBar();
    void _refreshFakeStatusBarSettings();
    void _refreshFakeStatusBarFrame();
    void _removeFakeStatusBar();
    // A closing folder and its backdrop take no touches: a tap during the
    // close is for the pages coming back beneath them.
    void _setInnerFolderTakesTouches(KSFolderController& inner, bool takesTouches);
    void _fadeHomescreenAndDockIfNecessaryForFolderOpen(bool open);
    void _updateHomescreenAndDockFade();
    // The folder icon's miniature shows the current page (its first gap while editing).
    void _scrollFolderIconViewToCurrentPage(const std::shared_ptr<KSFolderIconView>& iconView) const;
    void _driveInnerFolderThroughTransition(const std::shared_ptr<KSFolderController>& child, bool push,
                                            const std::shared_ptr<KSViewControllerTransitionContext>& coordinator);
    // The content view holds scrolling off while its folder opens or closes an inner one.
    void _driveContentViewThroughTransition(const std::shared_ptr<KSViewControllerTransitionContext>& coordinator);
    void _driveBackgroundViewThroughTransition(bool push,
                                               const std::shared_ptr<KSViewControllerTransitionContext>& coordinator);
    void _scaleBackdropWithLeafZoom(const std::shared_ptr<KSLeafIconViewController>& leaf, bool push,
                                    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator);
    bool _isUserInteractionAllowed() const;
    void _cancelDragTimers();
    void _updateAutoScrollForTouch(const std::shared_ptr<TKTouch>& touch);
    void _cancelAutoScroll();
    void _doAutoScrollByPageCount(std::int64_t count, const std::shared_ptr<TKTouch>& touch);
    void _updateDragPauseForTouch(const std::shared_ptr<TKTouch>& touch);
    void _dragPauseTimerFired(const std::weak_ptr<KSIconListView>& listView, const Point& location);
    void _cancelDragPause();
    void _updateCloseFolderForTouch(const std::shared_ptr<TKTouch>& touch);
    void _cancelCloseFolderTimer();
    std::shared_ptr<SWTimer> _scheduleTimer(const char* name, double interval, std::function<void(KSFolderController&)> handler);
    void _relayoutForDelegateAnswer(bool answer, double duration);

    std::shared_ptr<KSIconViewMap> _viewMap;
    std::shared_ptr<KSFolderContainerView> _containerView;
    std::shared_ptr<KSFolderView> _contentView;
    std::shared_ptr<KSFolderControllerBackgroundView> _backgroundView;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _statusBarAssertion;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBar;
    // The animator of a running unscatter.
    std::shared_ptr<KSIconAnimator> _iconAnimator;
    // The pages inner folders showed when replaced during editing.
    std::map<std::shared_ptr<KSFolder>, std::shared_ptr<KSFolderContext>> _editingContextsByFolder;
    bool _isOpen = false;
    bool _isEditing = false;
    bool _isAnimating = false;
    bool _rotating = false;
    bool _wasExpandedAfterLastSizeTransition = false;
    std::shared_ptr<KSFolderControllerAnimationContext> _animationContext;
    std::weak_ptr<KSFolderControllerDelegate> _folderDelegate;
    std::shared_ptr<KSFolder> _folder;
    TKInterfaceOrientation _orientation;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<KSIcon> _grabbedIcon;
    std::shared_ptr<SWTimer> _autoScrollTimer;
    std::shared_ptr<SWTimer> _dragPauseTimer;
    std::shared_ptr<SWTimer> _closeFolderTimer;
    Point _dragPausePoint;
    bool _grabbedIconHasEverEnteredFolderView = false;
    std::int64_t _dropDestinationPageIndex = 0;
    // The inner controller as the chain stands, the one a pop is closing and the one a push is opening.
    std::shared_ptr<KSFolderController> _configuredInnerFolderController;
    std::shared_ptr<KSFolderController> _closingInnerFolderController;
    std::shared_ptr<KSFolderController> _openingInnerFolderController;
};
