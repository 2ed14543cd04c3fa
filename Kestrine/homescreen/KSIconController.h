#pragma once

#include "applications/KSApplicationRestrictionController.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSShellServices.h"
#include "foundation/Value.h"
#include "hardware/KSHomeScreenInteraction.h"
#include "workspace/KSSearchableIcons.h"
#include "homescreen/KSHomeScreenFolderControllerDelegate.h"
#include "homescreen/KSHomeScreenIconModelDelegate.h"
#include "homescreen/KSHomeScreenIconTransitionAnimator.h"
#include "homescreen/KSHomeScreenIconViewMapDelegate.h"
#include "homescreen/KSIconBadgeSettings.h"
#include "homescreen/KSIconDragAndDrop.h"
#include "homescreen/KSIconLaunchController.h"
#include "homescreen/KSIconPerformanceTests.h"
#include "homescreen/KSIconPlacement.h"
#include "homescreen/KSIconQuickActionController.h"
#include "homescreen/KSIconReachability.h"
#include "homescreen/KSIconSearchPresentation.h"
#include "homescreen/KSIconUninstalling.h"
#include "homescreen/KSTreeNodeViewControllerDelegate.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconViewDelegate.h"
#include "scenes/KSSearchPresentationSource.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSValueConvergenceAnimatorEngine;
class KSFolder;
class KSFolderController;
enum class KSIconProposedOrder : std::int32_t;
class KSIcon;
class KSIconAnimator;
class KSIconContentView;
class KSIconListView;
class KSIconModel;
class KSIconModelStore;
class KSIconPreviousLocationTracker;
class KSIconView;
class KSIconViewMap;
class KSIconVisibilityService;
class KSLauncher;
class KSSetupStateProvider;
enum class KSLaunchSource;
class KSLeafIcon;
class KSLeafIconViewController;
class KSDockIconListView;
class KSRootFolder;
class KSRootFolderController;
class KSWorkspaceTransitionRequest;
class Notification;
class SWEventQueue;
class SWTimer;
class TKAnimation;
class TKImpactFeedbackBehavior;
class TKLegibilitySettings;
class TKSoftwareKeyboard;
class TKTouch;
class TKView;

// The home-screen controller: one view controller for the whole home screen
// of the main display. It owns the icon model and keeps it in step with the
// installed applications and restrictions, the root folder controller that
// shows the pages and the dock (rebuilt whenever the model is laid out again
// or the orientation changes), and the icon-view map of the home screen. It
// is the delegate of every home-screen icon view: a tap on an icon brings the
// icon's page on screen and hands what the icon launches to the launcher it
// was made with (the workspace's), or opens the tapped folder. Made on first
// use outside a login session; main thread only.
class KSIconController final : public TKViewController,
                               public KSIconViewDelegate,
                               public KSApplicationRestrictionObserver,
                               public KSTreeNodeViewControllerDelegate,
                               public KSHomeScreenIconTransitionAnimatorDelegate,
                               public KSHomeScreenInteraction,
                               public KSSearchableIcons {
public:
    // Posted system-wide after the home screen's icon state was saved.
    static constexpr const char* kIconStateChangedNotification = "com.orvane.kestrine.iconStateChanged";

    // None in a login session: every caller tolerates that.

    // Made and set up in one call; `launcher` (the main workspace's, which outlives
    // it) opens what a tap launches, and `setup` (the main workspace's too) says
    // whether the icon state may be saved.
    // `place` is handed the controller before its set-up, so that the work
    // the set-up does that asks for the icon controller gets this one.
    static std::shared_ptr<KSIconController>
    create(KSLauncher& launcher, const KSSetupStateProvider& setup,
           const std::function<void(const std::shared_ptr<KSIconController>&)>& place);
    // Use create().
    KSIconController(KSLauncher& launcher, const KSSetupStateProvider& setup);
    ~KSIconController() override;

    // Run once after start-up: on a device that may force debugging
    // information, the carrier-debugging alert, once per system build; on
    // another internal install, internal debugging is switched on silently.
    void showCarrierDebuggingAlertIfNeeded();

    // --- View
    void loadView() override;
    void viewWillLayoutSubviews() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    // As the parent view controller answers; the platform's answer without one.
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;
    // The home screen's content: the view the home UI root puts in its window.
    std::shared_ptr<TKView> contentView();
    std::shared_ptr<KSIconContentView> iconContentView();
    TKInterfaceOrientation orientation() { return _effectiveOrientation(); }
    void _willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation, double duration);
    void _willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation, double duration);
    void _didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation);
    bool isRotating() const { return _rotating; }

    // --- Search and today view shown from the home screen
    KSIconSearchPresentation& searchPresentation() { return *_searchPresentation; }
    // The faces of search the hardware events and key commands use.
    bool isShowingQuesaOrTodayView() const;
    // Queued behind other workspace events.
    bool dismissQuesaOrTodayViewAnimated(bool animated) override;
    bool presentQuesaFromSourceFromBreadcrumbAnimated(KSSearchPresentationSource source, bool fromBreadcrumb,
                                                      bool animated);
    void dismissTodayViewSearchForHardwareKeyboard(bool forHardwareKeyboard);

    // --- Root lists
    void prepareToResetRootIconLists();
    void resetRootIconLists();
    const std::shared_ptr<KSRootFolderController>& _rootFolderController() const { return _rootFolderControllerStorage; }
    // The deepest open folder's controller, else the root's.
    std::shared_ptr<KSFolderController> currentFolderController() const;
    // The deepest open folder's controller, or none.
    std::shared_ptr<KSFolderController> openFolderController() const;
    std::shared_ptr<KSRootFolder> rootFolder() const;
    std::int64_t currentIconListIndex() const;
    std::int64_t currentFolderIconListIndex() const;
    // 10000 is the dock.
    std::shared_ptr<KSIconListView> rootIconListAtIndex(std::int64_t index) const;
    std::shared_ptr<KSIconListView> folderIconListAtIndex(std::size_t index) const;
    std::shared_ptr<KSIconListView> currentRootIconList() const;
    std::shared_ptr<KSIconListView> currentFolderIconList() const;
    std::shared_ptr<KSDockIconListView> dockListView() const;
    // Where an icon dropped into the open folder lands: the folder's page
    // under the dragged icon (0 with no folder open), and its list view, the
    // last one for a page past the end.
    std::shared_ptr<KSIconListView> dropDestinationIconList() const;
    std::int64_t dropDestinationIconListIndex() const;
    std::optional<std::string> folderNameForDisplayID(const std::string& displayIdentifier) const;
    bool isScrolling() const override;
    bool isFolderScrolling() const override;
    bool scrollToIconListAtIndexAnimate(std::int64_t index, bool animate);
    // Nothing for an icon in the dock, in a folder or nowhere.
    void scrollToIconListContainingIconAnimate(const std::shared_ptr<KSIcon>& icon, bool animate);

    // --- The icon model
    // The home screen's icon model; laid out on first use.
    const std::shared_ptr<KSIconModel>& model();
    // The model in use as it is, never laid out by asking; none before the first.
    const std::shared_ptr<KSIconModel>& modelInUse() const { return _iconModel; }
    // The identifiers visible on the home screen, as the visibility service
    // last published them (empty before its first update).
    std::set<std::string> visibleIconStateDisplayIdentifiers() const;
    // Lays the model out now (true) or defers it while icons move (false).
    bool relayout();
    bool needsRelayout() const { return _needsRelayout; }
    bool hasRestrictedEnforcedLayout() const { return _hasRestrictedEnforcedLayout; }
    // Replaces the layout by `iconState` (the sync-host form) and lays the
    // home screen out again; false, with nothing changed, when the model refuses
    // it. The saves it makes are not announced system-wide.
    bool importIconState(const Value& iconState);
    // Another process changed the stored icon state: it is read again.
    void noteIconStateChangedExternally();
    bool isIconVisiblyRepresented(const std::shared_ptr<KSIcon>& icon);
    const std::shared_ptr<KSIconViewMap>& homescreenIconViewMap();
    // What the home screen's icon model is told: among it the grids of its pages, folders and dock.
    KSHomeScreenIconModelDelegate& iconModelDelegate() { return *_iconModelDelegate; }
    // What the home screen's icon view maps are told; it shares the controller's life.
    KSHomeScreenIconViewMapDelegate& iconViewMapDelegate() { return *_iconViewMapDelegate; }

    // --- Expansion (an open folder, or an application opening from or closing into its icon)
    // The completion hears whether the step finished. Asking for the opposite
    // of the step that runs reverses it: the completions of both are called
    // when it ends, with opposite values. A step that cannot start (an icon
    // grabbed, the same direction already running, nothing to collapse)
    // answers false at once.
    using ExpansionCompletion = std::function<void(bool finished)>;
    void pushExpandedIconWithTransitionRequestAnimatedCompletion(
        const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        bool animated, const ExpansionCompletion& completion);
    void popExpandedIconWithTransitionRequestAnimatedCompletion(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, bool animated,
        const ExpansionCompletion& completion);
    bool hasOpenFolder() const override { return _expandedIcon != nullptr; }
    // The open folder's icon; an application expanded from its icon is not one.
    const std::shared_ptr<KSIcon>& expandedIcon() const { return _expandedIcon; }
    // The animator of the running folder or application navigation, if any.
    const std::shared_ptr<KSHomeScreenIconTransitionAnimator>& currentTransitionAnimator() const {
        return _currentAnimator;
    }
    bool isTransitioning() const override { return _currentAnimator != nullptr; }
    bool isPerformingExpandTransition() const override;
    bool isPerformingCancelledCollapseTransition() const;
    // Collapses every expanded folder and application at once, without
    // animation, keeping the current root page; the folders closed get the
    // clean-up of a close.
    void popToCurrentRootIconList();
    // The same, once no home-screen transition runs.
    void popToCurrentRootIconListWhenPossible();

    // --- Folder animation: a folder opens or closes, or a new folder is
    // filled and opened. Meanwhile the animation counts as significant and
    // the wallpaper stops sampling its colours; a relayout that waited for a
    // dragged or dropping icon runs when it ends.
    // Posted, without object, when a folder begins to open.
    static constexpr const char* kOpenFolderChangedNotification = KSIconOpenFolderChangedNotification.data();
    static constexpr const char* kFolderAnimationColorSamplingReason = "folder animation";
    bool hasAnimatingFolder() const { return _animatingFolder || _isAnimatingFolderCreation; }
    // Whether a folder may be dropped into a folder (a tunable setting).
    bool allowsNestedFolders() const;
    // The folder being closed, from the start of its close until its clean-up.
    const std::shared_ptr<KSFolder>& closingFolder() const { return _closingFolder; }
    // The contained icon takes the folder icon's slot, crossfading from its
    // miniature on the folder's plate to its own image.
    void replaceFolderIconByContainedIconAnimated(const std::shared_ptr<KSIcon>& folderIcon,
                                                  const std::shared_ptr<KSIcon>& icon, bool animated);
    static constexpr double kFolderReplacementDuration = 0.5;
    // The label comes back over the last part of it.
    static constexpr double kFolderReplacementLabelDuration = 0.15;

    // --- Launch from a tap
    KSIconLaunchController& launching() { return *_launching; }
    // --- KSSearchableIcons: the model, and the launch of a result's icon.
    std::shared_ptr<KSIconModel> searchableIconModel() override { return model(); }
    void launchIconFromSearch(const std::shared_ptr<KSLeafIcon>& icon) override;
    const std::shared_ptr<KSIcon>& lastTouchedIcon() const { return _lastTouchedIcon; }
    void setLastTouchedIcon(std::shared_ptr<KSIcon> icon) { _lastTouchedIcon = std::move(icon); }
    // A home-button press that nothing else took, on the idle home screen.
    void handleHomeButtonTap();
    // Dismisses the store's product share sheet when this controller presents
    // one; the completion runs once it has gone, or at once when none shows.
    void dismissApplicationShareSheetIfPresentedCompletion(bool animated, std::function<void()> completion);

    // --- Editing: the icons jitter, can be dragged and show close boxes.
    // Posted, without object, on every change of editing mode.
    static constexpr const char* kEditingStateChangedNotification = KSIconEditingStateChangedNotification.data();
    bool isEditing() const override { return _isEditing; }
    // On only where the main display's policy allows home-screen editing;
    // leaving releases a dragged icon, compacts the pages (no folder open)
    // and saves the icon state.
    void setIsEditing(bool editing) override;
    // Entering with a haptic armed by the press plays its impact at full weight.
    void setIsEditingWithFeedbackBehavior(bool editing, const std::shared_ptr<TKImpactFeedbackBehavior>& feedback);
    bool isEditingAllowed() const;
    // Whether an icon may be uninstalled, and its uninstall.
    KSIconUninstalling& uninstalling() { return *_uninstalling; }
    const KSIconUninstalling& uninstalling() const { return *_uninstalling; }

    // --- Drag and drop: the grabbed icon, its recipient and its drop.
    KSIconDragAndDrop& dragAndDrop() { return *_dragAndDrop; }
    const KSIconDragAndDrop& dragAndDrop() const { return *_dragAndDrop; }

    // --- Where icons go: placing, inserting, removing and compacting; new
    // icons and the icon to reveal.
    KSIconPlacement& placement() { return *_placement; }
    using FolderCompaction = KSIconPlacement::FolderCompaction;
    using PreviousIconToReveal = KSIconPlacement::PreviousIconToReveal;

    // --- Other home-screen duties
    void removeAllIconAnimations();
    void updateNumberOfRowsWithDuration(double duration);
    // Brings the icons into their places after `delay` seconds; the
    // completion (may be empty) hears true once they are there.
    void unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                   std::function<void(bool finished)> completion);
    bool isAnimatingForUnscatter() const { return _isAnimatingForUnscatter; }

    // --- Reachability: the current folder's content moves down and back.
    KSIconReachability& reachability() { return *_reachability; }
    // Folders opening or closing and search starting take the content back.
    void disableReachabilityImmediately(bool immediately);
    // The carrier's idle-mode line above the pages; it stays through
    // rebuilds of the pages.
    void setIdleModeText(std::optional<std::string> text);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // Whether an icon's badge shows and counts in its folder.
    KSIconBadgeSettings& badgeSettings() { return *_badgeSettings; }
    const KSIconBadgeSettings& badgeSettings() const { return *_badgeSettings; }
    bool iconViewDisplaysBadges(const KSIconView& iconView) override;

    // --- Quick actions: the firm-press menu of the home screen's icons.
    KSIconQuickActionController& quickActions() { return *_quickActions; }

    // One of this controller's collaborators as a pointer that shares the
    // controller's life, for what holds the collaborator weakly.
    template <class Part>
    std::shared_ptr<Part> sharedPart(Part& part) {
        return {sharedFromThis<KSIconController>(), &part};
    }
    bool isAppIconFirmpressControllerPeekingOrShowing() const override;

    // --- The home screen's steps of the application object's performance tests.
    KSIconPerformanceTests& performanceTests() { return *_performanceTests; }

    // --- KSIconViewDelegate
    void iconTouchBegan(KSIconView& iconView) override;
    bool respondsToIconTouchMoved() const override { return true; }
    void iconTouchMoved(KSIconView& iconView, const std::shared_ptr<TKTouch>& touch) override;
    void iconTouchEnded(KSIconView& iconView, bool cancelled) override;
    bool iconShouldAllowTap(KSIconView& iconView) override;
    bool respondsToIconTapped() const override { return true; }
    void iconTapped(KSIconView& iconView) override;
    void iconHandleLongPressWithFeedbackBehavior(KSIconView& iconView,
                                                 const std::shared_ptr<TKImpactFeedbackBehavior>& feedback) override;
    bool iconCanReceiveGrabbedIcon(KSIconView& iconView, KSIconView& grabbed) override;
    bool respondsToIconViewDisplaysBadges() const override { return true; }
    bool iconViewDisplaysCloseBox(KSIconView& iconView) override;
    void iconCloseBoxTapped(KSIconView& iconView) override;

    // --- KSTreeNodeViewControllerDelegate: each folder opened gets its controller.
    std::shared_ptr<KSTreeNodeViewController>
    treeNodeViewControllerViewControllerForChildTreeNode(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                         const std::shared_ptr<KSTreeNode>& node) override;

    // An animated push or pop of a folder zooms it out of its icon and back
    // (a fade while motion is reduced); none for anything else.
    std::shared_ptr<KSViewControllerAnimatedTransitioning> treeNodeViewControllerAnimationControllerForOperation(
        const std::shared_ptr<KSTreeNodeViewController>& viewController, KSTreeNodeOperation operation, bool animated,
        const std::shared_ptr<KSTreeNodeViewController>& fromViewController,
        const std::shared_ptr<KSTreeNode>& fromTreeNode,
        const std::shared_ptr<KSTreeNodeViewController>& toViewController,
        const std::shared_ptr<KSTreeNode>& toTreeNode) override;
    // A collapse driven by a gesture (a pinch) follows it, up to a hint.
    std::shared_ptr<KSViewControllerInteractiveTransitioning> treeNodeViewControllerInteractionControllerForAnimationController(
        const std::shared_ptr<KSTreeNodeViewController>& viewController,
        const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator) override;
    // Each step holds the transition queue, scales the wallpaper behind a
    // launching application and releases what the step borrowed when it ends.
    void treeNodeViewControllerWillPerformOperation(const std::shared_ptr<KSTreeNodeViewController>& viewController,
                                                    KSTreeNodeOperation operation,
                                                    const std::shared_ptr<KSTreeNodeViewController>& fromViewController,
                                                    const std::shared_ptr<KSTreeNode>& fromTreeNode,
                                                    const std::shared_ptr<KSTreeNodeViewController>& toViewController,
                                                    const std::shared_ptr<KSTreeNode>& toTreeNode,
                                                    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) override;

    // --- KSHomeScreenIconTransitionAnimatorDelegate: the tunable settings of each transition.
    std::shared_ptr<KSIconAnimationSettings>
    animatorAnimationSettingsForOperation(KSHomeScreenIconTransitionAnimator& animator,
                                          KSHomeScreenIconTransitionOperation operation,
                                          const std::shared_ptr<KSFolderController>& folderController,
                                          const std::shared_ptr<KSTreeNodeViewController>& childViewController) override;

    // --- KSApplicationRestrictionObserver
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
        const std::shared_ptr<KSApplicationRestrictionController>& controller,
        const std::set<std::string>& visibleTags, const std::set<std::string>& hiddenTags) override;

private:
    // Each navigation step re-centres the motion effects and moves floating
    // video clear of the dock while the root pages show.
    void _recenterMotionEffectsAndMovePictureInPictureForStep(
        const std::shared_ptr<KSTreeNodeViewController>& toViewController,
        const std::shared_ptr<KSViewControllerTransitionContext>& coordinator);
    void _startObserving();
    void _observeModel(const std::shared_ptr<KSIconModel>& model, bool observe);
    std::shared_ptr<KSIconModelStore> _chooseStore(bool& restricted) const;
    void _iconModelWillLayout();
    void _iconModelDidLayout();
    void _iconModelDidReloadIcons();
    // The pages of the new root lists show the path's page, and its folders open again on their pages.
    void _restoreExpandedIndexPath(const KSIndexPath& path);
    void _restoreRootExpandedIndexPathNamed(const KSIndexPath& path, const char* name);
    void _iconVisibilityChanged(const Notification& notification);
    // One icon shown or hidden, on a laid-out home screen, can be placed or
    // taken out without laying the whole model out again.
    bool _canChangeVisibilityIncrementally(const Value& toShow, const Value& toHide) const;
    void _installedAppsDidChange(const Notification& notification);
    std::shared_ptr<KSIconView> _mappedIconView(const std::shared_ptr<KSIcon>& icon) const;
    bool _isInDock(const KSIcon& icon) const;
    // The zoom of an application's leaf controller out of (or into) its icon.
    std::shared_ptr<KSIconAnimator> _iconAnimatorForLeafChild(const std::shared_ptr<KSFolderController>& parent,
                                                              const std::shared_ptr<KSLeafIconViewController>& leaf,
                                                              KSTreeNodeOperation operation);
    // The completion a push (`expanding`) or pop hands the navigation: it
    // ends the request and answers the caller, then everyone waiting.
    ExpansionCompletion _expansionCompletion(ExpansionCompletion completion, bool expanding);
    // The icon a child controller of the navigation expands: a folder's icon or a leaf icon.
    static std::shared_ptr<KSIcon>
    _iconOfChildViewController(const std::shared_ptr<KSTreeNodeViewController>& child);

    void _noteFolderAnimationStateDidChange();

    std::set<std::string> _visibleTags;
    std::set<std::string> _hiddenTags;
    bool _tagsKnown = false;
    std::shared_ptr<KSIconModel> _iconModel;
    // Made for each model the controller takes into use.
    std::shared_ptr<KSIconVisibilityService> _visibilityService;
    // Where hidden icons came from; made on the first hide.
    std::shared_ptr<KSIconPreviousLocationTracker> _previousLocationTracker;
    bool _needsRelayout = false;
    // false while an imported layout is saved.
    bool _sendTunevaleNotification = false;
    std::shared_ptr<KSRootFolderController> _rootFolderControllerStorage;
    bool _rotating = false;
    // An open folder's or search's keyboard while it turns with the home
    // screen (from will-rotate to did-rotate), else nullptr.
    std::weak_ptr<TKSoftwareKeyboard> _rotatingKeyboard;
    std::shared_ptr<KSFolder> _closingFolder;
    std::shared_ptr<KSIcon> _lastTouchedIcon;
    bool _isAnimatingForUnscatter = false;
    // Counts the unscatters begun: only the end of the latest one ends the count.
    std::uint64_t _unscatterGeneration = 0;
    std::optional<std::string> _idleModeText;
    std::shared_ptr<KSIcon> _expandedIcon;
    // The request of the push or pop in hand, for its leaf controller.
    std::shared_ptr<KSWorkspaceTransitionRequest> _currentTransitionRequest;
    std::shared_ptr<KSHomeScreenIconTransitionAnimator> _currentAnimator;
    // Callers who asked for the end the running step now heads for.
    std::vector<ExpansionCompletion> _currentExpandCompletions;
    std::vector<ExpansionCompletion> _currentCollapseCompletions;
    bool _isEditing = false;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::optional<KSIndexPath> _indexPathToResetTo;
    bool _performedInitialLayout = false;
    bool _resettingRootIconLists = false;
    std::shared_ptr<SWEventQueue> _transitionEventQueue;
    std::shared_ptr<KSIconViewMap> _homescreenIconViewMap;
    bool _hasRestrictedEnforcedLayout = false;
    bool _animatingFolder = false;
    bool _isAnimatingFolderCreation = false;
    // What the rest of the system last heard of the two above.
    bool _isAnimatingSignficantly = false;
    // Steps the hint animators of the folder transitions.
    std::shared_ptr<KSValueConvergenceAnimatorEngine> _convergenceEngine;
    // The firm-press menu; made whole with the controller.
    std::unique_ptr<KSIconQuickActionController> _quickActions;
    std::unique_ptr<KSIconSearchPresentation> _searchPresentation;
    std::unique_ptr<KSIconBadgeSettings> _badgeSettings;
    std::unique_ptr<KSIconLaunchController> _launching;
    std::unique_ptr<KSIconReachability> _reachability;
    std::unique_ptr<KSIconPlacement> _placement;
    std::unique_ptr<KSIconDragAndDrop> _dragAndDrop;
    std::unique_ptr<KSIconPerformanceTests> _performanceTests;
    std::unique_ptr<KSIconUninstalling> _uninstalling;
    std::unique_ptr<KSHomeScreenIconModelDelegate> _iconModelDelegate;
    std::unique_ptr<KSHomeScreenIconViewMapDelegate> _iconViewMapDelegate;
    // Hears the root folder controller, which passes on what its open folders report.
    std::unique_ptr<KSHomeScreenFolderControllerDelegate> _folderControllerDelegate;

    friend class KSIconControllerTestApi;
    friend class KSIconPlacement;
    friend class KSIconDragAndDrop;
    friend class KSIconUninstalling;
    friend class KSHomeScreenIconModelDelegate;
    friend class KSHomeScreenIconViewMapDelegate;
    // 1 until the view is loaded; never 0.
    TKInterfaceOrientation _effectiveOrientation();
    // The root folder's current page as an expanded index path (no page is page 0).
    KSIndexPath _currentRootPageIndexPath() const;
    static std::string _debugStringForIconOrder(std::int64_t order);
    void _selectIconModel(bool layOutNow);
    // Runs `handler` on the home screen's transition queue, after any running
    // navigation step has ended.
    void _enqueueTransitionNameWithHandler(const std::string& name, std::function<void()> handler);
    void _setHasAnimatingFolder(bool animating);
    void _setAnimatingFolderCreation(bool animating);
    // The rows of a page the folder's icons fill (a grabbed icon counts as
    // one more), at least 1 and at most the page's rows.
    std::size_t _folderRowsForFolderInOrientation(const KSFolder& folder, TKInterfaceOrientation orientation) const;
    // After a close: an emptied folder goes; a folder made by a drop and left
    // with one icon turns back into that icon. Either way the folder is no
    // longer one a drop made.
    void _cleanupForClosingFolderAnimated(bool animated);
    // A folder starts closing: it is the closing folder, and a grabbed icon's
    // slot in it moves out to the page behind it.
    void _beginClosingFolder(const std::shared_ptr<KSFolder>& folder);
    // The closing folder's close ended (finished) or turned back: clean-up,
    // the pages' gaps, the folder now open and the icons dropped meanwhile.
    void _endClosingFolderAnimated(bool animated, bool finished);
    // Whether a store demonstration unit keeps its icons from being edited.
    bool _shouldLockItemsInStoreDemoMode() const;
    // Running as a store demonstration unit whose icons are locked: neither
    // editing nor a long press moves them.
    bool _iconsLockedForStoreDemo() const;
    void _lockScreenUIWillLock();
};
