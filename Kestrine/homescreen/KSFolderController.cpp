/*
 * Controls one open folder: it builds the folder's view and container, and holds a folder opened
 * from it as its expanded child, so that open folders form a chain. Rotation, legibility, editing
 * and the grabbed icon are passed inward along that chain, while reports of dragging, pinching and
 * scrolling go outward through the weak folder delegate. Opening or closing is set up in
 * treeNodeViewControllerWillPerformOperation, runs alongside the transition coordinator, and is
 * settled or undone in transitionDidFinish. Icon drags are followed by the innermost controller,
 * with main-queue timers for turning pages, pausing over icons and leaving the folder.
 */
#include "homescreen/KSFolderController.h"

#include "base/KSLog.h"
#include "base/KSReduceMotion.h"
#include "base/KSShellServices.h"
#include "homescreen/KSCenterIconZoomAnimator.h"
#include "homescreen/KSFloatyFolderView.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSFolderContext.h"
#include "homescreen/KSFolderControllerBackgroundView.h"
#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSHomeScreenRotationHost.h"
#include "homescreen/KSHomeScreenViewController.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconFadeAnimator.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSIconPageIndicatorImageSetCache.h"
#include "homescreen/KSLeafIconViewController.h"
#include "homescreen/KSTreeNodeIndexPaths.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKTouch.h"

#include "kestrinefoundation/KSFHomeScreenFolderGraphicsQuality.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The backdrop's growth while an application zooms out of an icon of the folder.
constexpr double kLeafZoomBackdropScale = 1.5;

// The quality of devices that draw no folder effects at all.
constexpr long kLowestFolderGraphicsQuality = 10;

// Where the blur cannot show (reduce transparency, the lowest folder graphics
// quality) the pages behind an open folder fade out instead.
bool homescreenFadesBehindOpenFolders() {
    // Both conditions are read afresh at each call, so a change of the accessibility setting
    // counts from the next fade on. The quality has to equal the constant exactly; other values
    // keep the blur.
    return KSFHomeScreenFolderGraphicsQuality() == kLowestFolderGraphicsQuality ||
           TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled();
}

} // namespace

// Stores its arguments and no more. The rest of the set-up calls sharedFromThis, which works only
// once a shared_ptr owns the object, so it waits for make.
KSFolderController::KSFolderController(TKInterfaceOrientation orientation, std::shared_ptr<KSIconViewMap> viewMap)
    : _viewMap(std::move(viewMap)), _orientation(orientation) {}

// Construction in two steps: the object is first owned by a shared_ptr, then set up. A controller
// built without this has neither folder nor views, a state the methods below meet with their null
// checks of _contentView.
std::shared_ptr<KSFolderController> KSFolderController::make(std::shared_ptr<KSFolder> folder,
                                                             TKInterfaceOrientation orientation,
                                                             std::shared_ptr<KSIconViewMap> viewMap) {
    auto controller = std::make_shared<KSFolderController>(orientation, std::move(viewMap));
    controller->_setUpWithFolder(std::move(folder));
    return controller;
}

// The folder has to be set before _setUp, because _makeContentView picks the kind of view from the
// folder and its icon.
void KSFolderController::_setUpWithFolder(std::shared_ptr<KSFolder> folder) {
    setFolder(std::move(folder));
    _setUp();
}

void KSFolderController::_setUp() {
    _contentView = _makeContentView();
    _contentView->setIconPageIndicatorImageSetCache(_iconPageIndicatorImageSetCache());
    // The delegate and the image cache are in place before resetIconListViews, so that list views
    // made there can get their class from iconListViewClassForFolderView, which this controller
    // answers.
    _contentView->setDelegate(sharedFromThis<KSFolderController>());
    _containerView = KSFolderContainerView::make(_contentView, TKStatusBar::kDefaultHeight);
    setView(_containerView);
    _contentView->resetIconListViews();
    _contentView->setCurrentPageIndexAnimated(0, false);
    // Held weakly, since the notification centre keeps the block: a strong reference would keep
    // the controller alive, and the destructor that removes the observer would not run.
    const std::weak_ptr<KSFolderController> weakSelf = sharedFromThis<KSFolderController>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(TKAccessibilitySettings::kReduceTransparencyStatusDidChangeNotification), nullptr,
        [weakSelf](const auto&) {
            if (const auto self = weakSelf.lock()) self->_accessibilityReduceTransparencyDidChange();
        });
}

// Without transparency the folders' platters turn opaque and light, so what
// sits on them takes the dark-on-light look; the home screen behind an open
// folder fades instead of blurring.
void KSFolderController::_accessibilityReduceTransparencyDidChange() {
    // Only the views are told. _legibilitySettings keeps the ordinary settings, which is what
    // brings the ordinary look back when the accessibility setting is turned off again.
    setAccessibilityLegibilitySettings(TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled()
                                           ? std::make_shared<const TKLegibilitySettings>(2, nullptr)
                                           : _legibilitySettings);
    _updateHomescreenAndDockFade();
}

// Passes the settings to this content view and on down the chain without storing them. A folder
// opened later therefore gets them separately, in _configureForInnerFolderController.
void KSFolderController::setAccessibilityLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    if (_contentView) _contentView->setAccessibilityLegibilitySettings(settings);
    if (const auto inner = innerFolderController()) inner->setAccessibilityLegibilitySettings(settings);
}

// Unhooks the controller from what may outlive it. The folder view can still be held by a
// container or by a transition's completion, so its delegate is cleared and it leaves the
// hierarchy. The observers are removed by raw pointer, because no shared_ptr to this object can be
// made any more while it is being destroyed.
KSFolderController::~KSFolderController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    _cancelDragTimers();
    if (_contentView) {
        _contentView->setDelegate(nullptr);
        _contentView->removeFromSuperview();
    }
    if (_folder) _folder->removeFolderObserver(this);
}

// The container was already made in _setUp; this hands the same one back rather than building a
// second. Before _setUp there is none, and the call does nothing.
void KSFolderController::loadView() {
    if (_containerView) setView(_containerView);
}

std::shared_ptr<KSFolderView> KSFolderController::_makeContentView() {
    // An open folder floats over the home screen; a folder without an icon
    // (the root folder) has no place to float from and shows its pages plainly.
    if (_folder && _folder->icon()) return KSFloatyFolderView::make(_folder, _orientation, _viewMap);
    // Constructed directly, unlike the floaty view, which comes from its make; so the second step
    // of its set-up is called here.
    auto view = std::make_shared<KSFolderView>(_folder, _orientation, _viewMap);
    view->_setUp();
    return view;
}

KSIconListViewClass KSFolderController::listViewClass() const { return KSIconListViewClass::of<KSFolderIconListView>(); }

std::shared_ptr<KSIconPageIndicatorImageSetCache> KSFolderController::_iconPageIndicatorImageSetCache() const {
    return KSIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache();
}

// Moves the controller from one folder to another. The old folder is marked closed and loses its
// observer before the new one is taken, and setting the same folder again returns early, so the
// observer is not registered twice. Null is allowed and leaves the controller without a tree node.
void KSFolderController::setFolder(std::shared_ptr<KSFolder> folder) {
    if (folder == _folder) return;
    if (_folder) {
        _folder->setOpen(false);
        _folder->removeFolderObserver(this);
    }
    _folder = std::move(folder);
    if (_folder) {
        // A folder shown here has at least one page, so page 0, which _setUp selects, exists. The
        // list is added before this controller becomes an observer, so folderDidAddList is not
        // called on it for this one.
        if (_folder->listCount() == 0) _folder->addEmptyList();
        _folder->addFolderObserver(sharedFromThis<KSFolderController>());
        // Taken over from the folder directly. setOpen would write the state back to the folder
        // and pass it to an inner controller, neither of which is wanted here.
        _isOpen = _folder->isOpen();
    }
    // The node of the navigation: the folder's icon, or the folder without one.
    std::shared_ptr<KSTreeNode> node;
    // The casts bring both branches to one type, which the conditional operator needs. The icon is
    // preferred because it is the icon that gets pushed when a folder opens, in
    // pushFolderIconAnimatedCompletion.
    if (_folder) node = _folder->icon() ? std::static_pointer_cast<KSTreeNode>(_folder->icon()) : std::static_pointer_cast<KSTreeNode>(_folder);
    setTreeNode(std::move(node));
}

// Keeps the folder's own open state and the folders further in equal to this one's. When the state
// is unchanged it returns before the inner controller is reached, so an inner folder whose state
// was set separately keeps it.
void KSFolderController::setOpen(bool open) {
    if (open == _isOpen) return;
    _isOpen = open;
    if (_folder) _folder->setOpen(open);
    if (const auto inner = innerFolderController()) inner->setOpen(open);
}

// Switches editing for this folder and those open inside it. Starting to edit makes sure of an
// empty last page; ending it removes gaps or empty pages again. The content view shows editing
// only while no inner folder is in front of it, so transitionDidFinish and the start of a close
// set that look again from _isEditing.
void KSFolderController::setEditingAnimated(bool editing, bool animated) {
    if (editing == _isEditing) return;
    _isEditing = editing;
    if (editing) {
        _addEmptyListForce(false);
    }
    const auto inner = innerFolderController();
    if (!editing) {
        // Behind an open or closing folder no icon moves (the close compacts
        // the pages once it has ended); only the pages left empty go.
        if (_folder && (inner || isTransitioning())) {
            _folder->compactLists();
        } else if (_folder) {
            _folder->compactIconsAndLists();
        }
        // A remembered page is good for one spell of editing: the compacting above may have
        // removed or shifted pages, so the saved indexes are dropped with it.
        _editingContextsByFolder.clear();
    }
    if (_contentView) _contentView->setEditingAnimated(editing && !inner, animated);
    if (inner) inner->setEditingAnimated(editing, animated);
}

// Adds an empty page at the end and returns its view, or null when none was added. Without force
// an empty last page is enough; with force a second empty one may follow it. The folder's maximum
// number of lists holds in both cases.
std::shared_ptr<KSIconListView> KSFolderController::_addEmptyListForce(bool force) {
    if (!_folder || !_contentView) return nullptr;
    const std::size_t count = iconListViewCount();
    if (!force && count > 0) {
        const auto last = iconListViewAtIndex(count - 1);
        if (last && last->isEmpty()) return nullptr;
    }
    if (count >= _folder->maxListCount()) return nullptr;
    _folder->addEmptyList();
    // The folder reports the new list to folderDidAddList, which has the content view update its
    // list views. That has to happen within addEmptyList: with 3 pages before, the count must now
    // be 4, and the new view is found at index 3.
    KS_ASSERT(iconListViewCount() == count + 1, "a new list view should have been added");
    return iconListViewAtIndex(count);
}

// --- The chain of open folders

std::shared_ptr<KSFolderController> KSFolderController::innerFolderController() const {
    // The expanded child may also be something other than a folder, such as a
    // KSLeafIconViewController for a running application. The cast then gives null, and callers
    // treat this folder as the innermost one.
    return std::dynamic_pointer_cast<KSFolderController>(expandedChildViewController());
}

// Null for the outermost folder controller, and also where the parent in the navigation is not a
// folder controller.
std::shared_ptr<KSFolderController> KSFolderController::outerFolderController() const {
    return std::dynamic_pointer_cast<KSFolderController>(parentTreeNodeViewController());
}

// Walks the chain inward and returns its last controller. This controller itself does not count:
// with no inner folder open the result is null, not this.
std::shared_ptr<KSFolderController> KSFolderController::deepestFolderController() const {
    std::shared_ptr<KSFolderController> deepest = innerFolderController();
    while (deepest) {
        auto inner = deepest->innerFolderController();
        if (!inner) break;
        deepest = std::move(inner);
    }
    return deepest;
}

// Searches from this controller inward, not outward. The null check matters: without it a null
// folder would match a controller that has no folder.
std::shared_ptr<KSFolderController> KSFolderController::folderControllerForFolder(const std::shared_ptr<KSFolder>& folder) {
    if (folder && folder == _folder) return sharedFromThis<KSFolderController>();
    const auto inner = innerFolderController();
    return inner ? inner->folderControllerForFolder(folder) : nullptr;
}

bool KSFolderController::shouldOpenFolderIcon(const std::shared_ptr<KSFolderIcon>& folderIcon) const {
    const auto expanded = effectiveExpandedTreeNode();
    return folderIcon && expanded && KSTreeNodeIsDescendantOfTreeNode(folderIcon, expanded);
}

// Prepares the separate icon view that takes part in the zoom. It is the extra view for the icon,
// not the one on the page, so it is first scrolled to the same miniature page and its background
// aligned with the same part of the wallpaper; otherwise a jump would show when one stands in for
// the other. If no view is mapped for the icon, the extra view is returned without being aligned.
std::shared_ptr<KSFolderIconView> KSFolderController::targetIconViewForExpandUnexpandTransitionOfFolderWithIcon(
    const std::shared_ptr<KSFolderIcon>& folderIcon) const {
    if (!_viewMap || !folderIcon) return nullptr;
    auto target = std::dynamic_pointer_cast<KSFolderIconView>(_viewMap->extraIconViewForIcon(folderIcon));
    const auto shown = std::dynamic_pointer_cast<KSFolderIconView>(_viewMap->mappedIconViewForIcon(folderIcon));
    if (target && shown) {
        target->scrollToTopOfPageAnimated(shown->visibleMiniIconListIndex(), false);
        target->matchBackgroundWallpaperCenterToFolderIconView(*shown);
    }
    return target;
}

// Opens a folder from its icon. Three things are needed: this folder is open, the icon lies below
// the node now expanded, and a view is mapped for the icon. If one is missing, the reason is
// logged and the completion is called at once with false.
void KSFolderController::pushFolderIconAnimatedCompletion(const std::shared_ptr<KSFolderIcon>& folderIcon, bool animated,
                                                          TreeNodeCompletion completion) {
    // Takes the completion by reference, which is fine because the refusals return before the last
    // line moves it away.
    const auto refuse = [&completion](const char* message, const std::string& icon) {
        KSLogCommon().error(message, "-[KSFolderController pushFolderIcon:animated:completion:]", icon);
        if (completion) completion(false);
    };
    const std::string name = folderIcon ? folderIcon->description() : std::string("(null)");
    if (!_isOpen) return refuse("%s Unable to open folder icon %@ because we aren't actually open!", name);
    if (!shouldOpenFolderIcon(folderIcon)) {
        return refuse("%s Folder icon %@ cannot be opened because it does not exist on the current page.", name);
    }
    if (!_viewMap || !_viewMap->mappedIconViewForIcon(folderIcon)) return refuse("%s No folder icon view for %@", name);
    // A completion left out is replaced by an empty function, so the navigation is handed
    // something it can call in either case.
    pushExpandedTreeNode(folderIcon, animated, completion ? std::move(completion) : [](bool) {});
}

// Closes the inner folder. What counts is a folder: with an application expanded instead, or
// nothing at all, there is nothing to pop and the completion gets false at once.
void KSFolderController::popFolderAnimatedCompletion(bool animated, TreeNodeCompletion completion) {
    if (!innerFolderController()) {
        if (completion) completion(false);
        return;
    }
    popExpandedTreeNode(animated, completion ? std::move(completion) : [](bool) {});
}

// Opens a chain of folders again from a saved index path, without animation, and returns whether
// that succeeded. A path that no longer leads to a node gives an empty list of icons, which is
// still handed on.
bool KSFolderController::restoreExpandedIndexPath(const KSIndexPath& path) {
    std::vector<std::shared_ptr<KSTreeNode>> folderIcons;
    if (KSTreeNodeHasDescendantAtIndexPath(treeNode(), path)) {
        // Levels alternate between pages and icons, so the icons stand at even lengths. The path
        // 1, 3, 0, 5 gives the node at 1, 3 and then the one at 1, 3, 0, 5. With an odd length the
        // last index is passed over: 1, 3, 0 gives just the node at 1, 3.
        for (std::size_t length = 2; length <= path.size(); length += 2) {
            folderIcons.push_back(KSTreeNodeGetDescendantAtIndexPath(treeNode(), KSIndexPath(path.begin(), path.begin() + length)));
        }
    }
    bool called = false;
    bool restored = false;
    // The block refers to two local variables, so it has to be called before this function
    // returns. The assertion after it checks just that, and the return value depends on it too.
    setExpandedTreeNodes(folderIcons, [&called, &restored](bool finished) {
        called = true;
        restored = finished;
    });
    KS_ASSERT(called, "the completion wasn't called immediately like it should be");
    return restored;
}

// Makes the given controller the inner one and lets go of the one before; null just lets go. It is
// called when a push or pop begins, and again in transitionDidFinish when one was cancelled.
void KSFolderController::_configureForInnerFolderController(const std::shared_ptr<KSFolderController>& inner) {
    // Cleared first and set second, so that the delegate survives when the old and the new
    // controller are the same. The early return after that skips the remaining work but not this
    // refresh of the delegate.
    if (_configuredInnerFolderController) _configuredInnerFolderController->setFolderDelegate(nullptr);
    if (inner) inner->setFolderDelegate(sharedFromThis<KSFolderController>());
    if (inner == _configuredInnerFolderController) return;
    // Ends the drag for the folder being left: its drag timers are cancelled and its folder stops
    // coalescing changes for the grabbed icon.
    if (_configuredInnerFolderController) _configuredInnerFolderController->noteGrabbedIconDidChange(nullptr);
    if (const auto& previous = _configuredInnerFolderController; previous && _isEditing && previous->folder()) {
        // While editing, the folder opens on the same page next time.
        const std::int64_t page = previous->currentPageIndex();
        // The saved index is unsigned, so a negative page or kNoPage is turned into page 0 before
        // it is stored.
        auto context = std::make_shared<KSFolderContext>(page < 0 || page == KSFolderView::kNoPage ? 0 : page);
        KSLogIcon().info("Saving context for previous folder: %@", context);
        _editingContextsByFolder[previous->folder()] = std::move(context);
    }
    _configuredInnerFolderController = inner;
    if (!inner) return;
    // A newly connected folder has missed what was passed down the chain before, so the current
    // state is handed to it here: legibility, open state, editing and the grabbed icon.
    inner->setLegibilitySettings(_legibilitySettings);
    // After the ordinary settings, because this look has to win while transparency is reduced.
    if (TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled()) {
        inner->setAccessibilityLegibilitySettings(std::make_shared<const TKLegibilitySettings>(2, nullptr));
    }
    inner->setOpen(_isOpen);
    inner->setEditingAnimated(_isEditing, false);
    inner->noteGrabbedIconDidChange(_grabbedIcon);
    if (const auto found = _editingContextsByFolder.find(inner->folder()); found != _editingContextsByFolder.end()) {
        KSLogIcon().info("Opening folder with previous context: %@", found->second);
        // Has to follow the calls for editing and the grabbed icon. Both can add an empty page at
        // the end, and that may be the very page the saved index stands for. The context is erased
        // afterwards, so it is used once.
        inner->setCurrentPageIndexAnimated(static_cast<std::int64_t>(found->second->currentPageIndex()), false);
        _editingContextsByFolder.erase(found);
    }
}

// Answers which controller shows a child node. Pages and folders alternate in the tree, but a page
// gets no controller of its own, so this one answers for both levels. That is why the transition
// code below compares the child with this.
std::shared_ptr<KSTreeNodeViewController> KSFolderController::treeNodeViewControllerViewControllerForChildTreeNode(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, const std::shared_ptr<KSTreeNode>& node) {
    // A page of this controller's own node is shown by this controller.
    if (viewController.get() == this && node && treeNode()) {
        const auto pages = treeNode()->children();
        if (std::find(pages.begin(), pages.end(), node) != pages.end()) return sharedFromThis<KSFolderController>();
    }
    auto child = KSTreeNodeViewController::treeNodeViewControllerViewControllerForChildTreeNode(viewController, node);
    // The animation context is handed inward to a folder that has none yet; one that is already
    // set is left alone.
    if (const auto inner = std::dynamic_pointer_cast<KSFolderController>(child); inner && !inner->animationContext())
        inner->setAnimationContext(_animationContext);
    return child;
}

// With nothing expanded here the target can be gone to directly. Once a child is expanded, the
// base class decides which node comes first.
std::shared_ptr<KSTreeNode> KSFolderController::treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, const std::shared_ptr<KSTreeNode>& target) {
    if (viewController.get() == this && !expandedChildViewController()) return target;
    return KSTreeNodeViewController::treeNodeViewControllerDestinationExpandedTreeNodeForTargetTreeNode(viewController,
                                                                                                        target);
}

// Called before a push or pop here or further in, and prepares the views for it. For this
// controller's own change it connects or releases the inner folder, places the backdrop and starts
// the animations that run alongside. For a change made by an inner controller it only looks after
// the backdrop and the drawn status bar. What it begins for an inner folder, transitionDidFinish
// completes or takes back.
void KSFolderController::treeNodeViewControllerWillPerformOperation(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, KSTreeNodeOperation operation,
    const std::shared_ptr<KSTreeNodeViewController>& fromViewController, const std::shared_ptr<KSTreeNode>& fromTreeNode,
    const std::shared_ptr<KSTreeNodeViewController>& toViewController, const std::shared_ptr<KSTreeNode>& toTreeNode,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    if (viewController.get() == this) {
        const bool push = operation == KSTreeNodeOperation::Push;
        const auto child = std::dynamic_pointer_cast<KSFolderController>(push ? toViewController : fromViewController);
        // A folder opens from, and closes onto, a page of icons. If the current page is not one,
        // page 0 is brought up at once, before anything is prepared from what is on screen.
        if (_contentView && !_contentView->doesPageContainIconListView(currentPageIndex())) {
            setCurrentPageIndexAnimated(0, false);
        }
        // A push or pop of one of this controller's own pages names this controller as the child;
        // there is no second folder to connect then.
        if (child && child.get() != this) {
            if (push) {
                // A backdrop still there from an earlier transition is taken out before a new one
                // is made, or two would lie over each other.
                if (_backgroundView) _backgroundView->removeFromSuperview();
                _backgroundView =
                    KSFolderControllerBackgroundView::make(_contentView ? _contentView->bounds() : Rect{});
            }
            // On a pop the inner folder is released at the start, not at the end. Its page is
            // saved at this point if editing is on, and its delegate is cleared, so it reports
            // nothing outward while it closes.
            _configureForInnerFolderController(push ? child : nullptr);
            child->setOpen(push);
            if (push) {
                _containerView->setChildFolderContainerView(child->containerView());
                // Between this folder's view and the inner folder's container: the backdrop covers
                // the former and stays behind the latter. The child container is set first so that
                // there is something to insert below.
                _containerView->insertSubviewBelowSubview(_backgroundView, child->containerView());
                _containerView->setBackgroundView(_backgroundView);
                child->prepareToOpen();
                prepareToClose();
                // Remembered because transitionDidFinish is told only the context, and has to know
                // which folder was on its way in.
                _openingInnerFolderController = child;
                // Comes after the backdrop has been inserted, since the drawn status bar looks for
                // it and goes beneath it.
                _addFakeStatusBar();
            } else {
                prepareToOpen();
                child->prepareToClose();
                _closingInnerFolderController = child;
                // A folder on its way out must not take touches. If the close is cancelled,
                // transitionDidFinish turns them on again.
                _setInnerFolderTakesTouches(*child, false);
            }
            // Set only for an animated transition, whose completion in
            // _driveInnerFolderThroughTransition takes it back for both controllers.
            if (coordinator && coordinator->isAnimated()) {
                setAnimating(true);
                child->setAnimating(true);
            }
            // While an inner folder opens, the icons behind it stop showing that they are being
            // edited. On a close the look returns at the start, so it is there as the page comes
            // into view.
            if (_contentView) _contentView->setEditingAnimated(_isEditing && !push, false);
            _driveInnerFolderThroughTransition(child, push, coordinator);
            _driveBackgroundViewThroughTransition(push, coordinator);
        }
        // Outside the check for an inner folder, so the content view is also told about
        // transitions to and from an application.
        _driveContentViewThroughTransition(coordinator);
    } else if (_backgroundView) {
        // An inner controller's own push or pop, such as an application
        // launching from the open folder: the blur holds still meanwhile.
        const bool push = operation == KSTreeNodeOperation::Push;
        const auto background = _backgroundView;
        background->setFrozen(push);
        const auto leaf = std::dynamic_pointer_cast<KSLeafIconViewController>(push ? toViewController : fromViewController);
        if (leaf && !TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled()) {
            _scaleBackdropWithLeafZoom(leaf, push, coordinator);
        } else if (push && coordinator) {
            // The backdrop was frozen for the push above. If the push is cancelled, the open
            // folder is in front again and its backdrop comes alive; after a finished push it
            // stays frozen.
            coordinator->animateAlongsideTransitionCompletion(
                nullptr, [background](const TKViewControllerTransitionCoordinator& context) {
                    if (context.isCancelled()) background->setFrozen(false);
                });
        }
        // A launch or a return may change the style of the application's status bar, so the drawn
        // one is brought in line.
        _refreshFakeStatusBarSettings();
    }
    KSTreeNodeViewController::treeNodeViewControllerWillPerformOperation(viewController, operation, fromViewController,
                                                                        fromTreeNode, toViewController, toTreeNode,
                                                                        coordinator);
}

void KSFolderController::_scaleBackdropWithLeafZoom(const std::shared_ptr<KSLeafIconViewController>& leaf, bool push,
                                                    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    // The blurred home screen and the folder's box grow about the icon the
    // application opens out of, as the wallpaper does behind them.
    const auto background = _backgroundView;
    const auto scaling = _contentView ? _contentView->scalingView() : nullptr;
    std::vector<std::shared_ptr<TKView>> views{background};
    if (scaling) views.push_back(scaling);
    if (push) {
        // Without a view for the launching icon the loop gets an empty list, and the views keep
        // the anchor points they have.
        const auto iconView = _viewMap ? _viewMap->mappedIconViewForIcon(leaf->leafIcon()) : nullptr;
        for (const auto& view : iconView ? views : std::vector<std::shared_ptr<TKView>>{}) {
            const Point center = iconView->convertPointToView(iconView->iconImageCenter(), view);
            const Rect bounds = view->bounds();
            if (bounds.size.width <= 0 || bounds.size.height <= 0) continue;
            // The anchor point is a fraction of the view's size. An icon centre at x = 80 in a
            // view 320 wide whose bounds begin at 0 gives 0.25, and scaling then holds that point
            // still. Views without area are skipped above, as the division would be by zero. A pop
            // does not set it again, so the views shrink back towards the point they grew from.
            view->layer()->setAnchorPointKeepingFrame(
                {(center.x - bounds.origin.x) / bounds.size.width, (center.y - bounds.origin.y) / bounds.size.height});
        }
    }
    if (!coordinator) return;
    // Weak, because the coordinator holds on to the blocks given to it: a strong reference from
    // one of them back to it would form a cycle.
    const std::weak_ptr<KSViewControllerTransitionContext> weakCoordinator = coordinator;
    const std::weak_ptr<KSFolderController> weakSelf = sharedFromThis<KSFolderController>();
    coordinator->animateAlongsideTransitionCompletion(
        [views, push, weakCoordinator](const TKViewControllerTransitionCoordinator& context) {
            const auto transition = weakCoordinator.lock();
            // While a gesture leads the transition, the scale is left as it is.
            if (transition && transition->isInteractive()) return;
            const bool grows = push && !context.isCancelled();
            for (const auto& view : views) {
                view->setTransform(grows ? AffineTransform::makeScale(kLeafZoomBackdropScale, kLeafZoomBackdropScale)
                                         : AffineTransform());
            }
        },
        [views, push, background, weakSelf](const TKViewControllerTransitionCoordinator& context) {
            // While the application shows the backdrop stays as it is, frozen.
            const bool leafShown = push != context.isCancelled();
            if (leafShown) return;
            for (const auto& view : views) {
                view->setTransform(AffineTransform());
                // The transform is taken back before the anchor point returns to the middle, and
                // both before the frame is set below, so that the new frame is applied to an
                // unscaled view. The content view's bounds are read at this moment, as they may
                // have changed while the application was showing.
                view->layer()->setAnchorPointKeepingFrame({0.5, 0.5});
            }
            if (const auto self = weakSelf.lock(); self && self->_contentView) {
                background->setFrame(self->_contentView->bounds());
            }
            background->setFrozen(false);
        });
}

// Works out whether this folder is opening, closing or unchanged by the coming transition, and
// drives its icon view accordingly. On opening, the folder takes over the page the icon shows; on
// closing, the icon is scrolled to the folder's page, so that the two match where one passes into
// the other.
void KSFolderController::viewWillTransitionToSize(const Size& size,
                                                  const std::shared_ptr<KSTreeNode>& containingExpandedTreeNode,
                                                  const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    KS_ASSERT(coordinator != nullptr, "Invalid parameter not satisfying: coordinator != nil");
    const auto iconView = std::dynamic_pointer_cast<KSFolderIconView>(
        _viewMap && _folder && _folder->icon() ? _viewMap->mappedIconViewForIcon(_folder->icon()) : nullptr);
    // The navigation passes the node that contained this controller before
    // the change; the controller the change goes to is the one that ends expanded.
    const bool willBeExpanded =
        coordinator->viewControllerForKey(TKTransitionContextToViewControllerKey).get() == this;
    const bool reduceMotion = KSReduceMotionEnabled();
    // Three answers: true for opening, false for closing, and no value when nothing changes for
    // this folder. Expanded and staying so gives no value; expanded and not the destination gives
    // false. If it is not expanded, the destination is compared with the last outcome: the last
    // one closed and this one expanded gives true, twice the same gives no value.
    std::optional<bool> expands;
    if (isExpanded()) {
        if (willBeExpanded) {
            _wasExpandedAfterLastSizeTransition = true;
        } else {
            expands = false;
        }
    } else if (willBeExpanded == _wasExpandedAfterLastSizeTransition) {
        _wasExpandedAfterLastSizeTransition = willBeExpanded;
    } else {
        expands = willBeExpanded;
    }
    if (expands) {
        if (*expands) {
            if (iconView) {
                setCurrentPageIndexAnimated(static_cast<std::int64_t>(iconView->visibleMiniIconListIndex()), false);
                // The icon's picture is hidden while the folder zooms out of its place, or it
                // would show twice. With reduced motion there is no zoom, and the icon is faded
                // through its alpha below.
                if (!reduceMotion) iconView->setAllIconElementsButLabelToHidden(true);
            }
        } else if (iconView) {
            _scrollFolderIconViewToCurrentPage(iconView);
        }
        _driveContentViewThroughTransition(coordinator);
        const bool result = *expands;
        coordinator->animateAlongsideTransitionCompletion(
            [iconView, result, reduceMotion](const TKViewControllerTransitionCoordinator& context) {
                // Without the zoom the icon fades instead.
                if (iconView && reduceMotion) iconView->setAlpha(result != context.isCancelled() ? 0 : 1);
            },
            [iconView, result](const TKViewControllerTransitionCoordinator& context) {
                // The icon is restored only when the folder ends closed, whether by a finished
                // close or a cancelled open. Hidden elements and alpha are both reset, so this
                // serves the zoom and the fade alike.
                if (!iconView || result != context.isCancelled()) return;
                iconView->setHidden(false);
                iconView->setAllIconElementsButLabelToHidden(false);
                iconView->setAlpha(1);
                // Once the folder is closed, the miniature leaves the page it was matched to: in
                // editing it goes to the first gap, otherwise to the first page.
                if (iconView->isEditing()) {
                    iconView->scrollToFirstGapAnimated(true);
                } else {
                    iconView->scrollToTopOfFirstPageAnimated(true);
                }
            });
        _wasExpandedAfterLastSizeTransition = result;
    }
    KSTreeNodeViewController::viewWillTransitionToSize(size, containingExpandedTreeNode, coordinator);
}

// Brings the icon's miniature to the page the folder shows. A folder without a current page counts
// as being on page 0. While editing, the miniature shows the gap on that page if there is one. It
// is not animated, because the zoom starts from this position.
void KSFolderController::_scrollFolderIconViewToCurrentPage(const std::shared_ptr<KSFolderIconView>& iconView) const {
    const std::int64_t page = currentPageIndex();
    const std::size_t index = page < 0 || page == KSFolderView::kNoPage ? 0 : static_cast<std::size_t>(page);
    if (_isEditing) {
        iconView->scrollToGapOrTopIfFullOfPageAnimated(index, false);
    } else {
        iconView->scrollToTopOfPageAnimated(index, false);
    }
}

// A gesture may turn the open or close back, and forward again: the controller
// that was coming to the front each time goes back to closing.
void KSFolderController::_driveInnerFolderThroughTransition(
    const std::shared_ptr<KSFolderController>& child, bool push,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    // Without a coordinator neither controller was marked as animating, so there is no mark to
    // take back.
    if (!coordinator) return;
    const std::weak_ptr<KSFolderController> weakSelf = sharedFromThis<KSFolderController>();
    const std::weak_ptr<KSFolderController> weakChild = child;
    const std::weak_ptr<KSViewControllerTransitionContext> weakCoordinator = coordinator;
    coordinator->animateAlongsideTransitionCompletion(
        [weakSelf, weakChild, weakCoordinator, push](const TKViewControllerTransitionCoordinator& context) {
            const auto self = weakSelf.lock();
            const auto inner = weakChild.lock();
            const auto transition = weakCoordinator.lock();
            // During the part led by a gesture nothing is decided yet, so the open state is left
            // alone until the transition runs by itself.
            if (!self || !inner || (transition && transition->isInteractive())) return;
            // Front is the controller that comes forward if the transition runs through: the inner
            // one on a push, this one on a pop.
            const auto& front = push ? inner : self;
            const auto& back = push ? self : inner;
            if (context.isCancelled()) {
                // Undoes the direction: a cancelled push leaves the inner folder closed and
                // prepares it to close, while a cancelled pop leaves it open and prepares this
                // controller to close. A restarted transition takes the original direction again
                // and so treats the other one of the pair.
                inner->setOpen(!push);
                front->prepareToClose();
            } else if (transition && transition->transitionWasRestarted()) {
                inner->setOpen(push);
                back->prepareToClose();
            }
        },
        [weakSelf, weakChild](const TKViewControllerTransitionCoordinator&) {
            if (const auto self = weakSelf.lock()) self->setAnimating(false);
            if (const auto inner = weakChild.lock()) inner->setAnimating(false);
        });
}

void KSFolderController::_driveContentViewThroughTransition(
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    const auto contentView = _contentView;
    if (!contentView) return;
    const bool animated = coordinator && coordinator->isAnimated();
    // willTransitionAnimated and didTransitionAnimated go together, with the same animated value.
    // The block holds the content view itself and not the controller, so the second call still
    // comes if the controller has gone by then.
    contentView->willTransitionAnimated(animated, coordinator ? coordinator->transitionAnimationFactory() : nullptr);
    const auto completion = [contentView, animated](const TKViewControllerTransitionCoordinator&) {
        contentView->didTransitionAnimated(animated);
    };
    // If there is no coordinator, or it does not accept the block, the completion would not come,
    // so the end is reported at once.
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(nullptr, completion))
        contentView->didTransitionAnimated(animated);
}

// Turns the backdrop's blur on or off together with the transition, along with the fade that
// replaces it where blurring is not possible. It also removes the backdrop once the inner folder
// has ended closed.
void KSFolderController::_driveBackgroundViewThroughTransition(
    bool push, const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    const auto background = _backgroundView;
    if (!background) return;
    background->setExpanding(push);
    const std::weak_ptr<KSFolderController> weakSelf = sharedFromThis<KSFolderController>();
    const auto alongside = [weakSelf, background, push](const TKViewControllerTransitionCoordinator& context) {
        // The block receives the general coordinator type; whether a gesture is leading can be
        // asked only of the shell's own context.
        const auto* shellContext = dynamic_cast<const KSViewControllerTransitionContext*>(&context);
        if (shellContext && shellContext->isInteractive()) return;
        // On once the inner folder ends open.
        const bool endsOpen = push != context.isCancelled();
        background->setTransitionCancelled(context.isCancelled());
        background->setBlurs(endsOpen);
        if (const auto self = weakSelf.lock()) self->_fadeHomescreenAndDockIfNecessaryForFolderOpen(endsOpen);
    };
    const auto completion = [weakSelf, background, push](const TKViewControllerTransitionCoordinator& context) {
        const auto self = weakSelf.lock();
        // True for a cancelled push and for a finished pop, the two ways to end with the inner
        // folder closed.
        const bool endsClosed = push == context.isCancelled();
        // A further push may already have put a new backdrop in place. Comparing with the captured
        // one keeps this late completion from removing it.
        if (!self || !endsClosed || self->_backgroundView != background) return;
        background->removeFromSuperview();
        self->_backgroundView = nullptr;
        if (self->_containerView) self->_containerView->setBackgroundView(nullptr);
    };
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(alongside, completion)) {
        // Outside a transition the change is made at once.
        background->setTransitionCancelled(false);
        background->setBlurs(push);
        _fadeHomescreenAndDockIfNecessaryForFolderOpen(push);
        if (!push) {
            background->removeFromSuperview();
            _backgroundView = nullptr;
            if (_containerView) _containerView->setBackgroundView(nullptr);
        }
    }
}

// --- The drawn status bar

void KSFolderController::_addFakeStatusBar() {
    // An earlier bar and its assertion go first, so there is one pair at a time and no old
    // assertion stays in force.
    _removeFakeStatusBar();
    _statusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(true, 1, "KSFolderController");
    _fakeStatusBar = std::make_shared<KSFakeStatusBarView>(Rect{}, true);
    _refreshFakeStatusBarSettings();
    // Beneath the backdrop, so that the drawn bar is blurred along with the rest of the home
    // screen. If the backdrop is not in this container, the bar goes on top instead.
    if (_containerView && _backgroundView && _backgroundView->superview() == _containerView) {
        _containerView->insertSubviewBelowSubview(_fakeStatusBar, _backgroundView);
    } else if (_containerView) {
        _containerView->addSubview(_fakeStatusBar);
    }
}

// Brings frame, style and orientation up to date, and does nothing when no bar is drawn. Style and
// orientation are changed only when the home screen can supply them; otherwise the bar keeps what
// it had.
void KSFolderController::_refreshFakeStatusBarSettings() {
    if (!_fakeStatusBar) return;
    _refreshFakeStatusBarFrame();
    if (const auto& root = KSShellServices::current().homeScreen().homeScreenRootInterface(); root && root->exists()) {
        _fakeStatusBar->setStyleRequest(
            root->fakeStatusBarStyleRequestForStyle(TKStatusBar::applicationStatusBar().style()));
    }
    const auto& rotation = KSShellServices::current().homeScreen().homeScreenRotationHost();
    if (const auto orientation = rotation ? rotation->activeInterfaceOrientation() : std::nullopt) {
        _fakeStatusBar->setOrientation(*orientation);
    }
}

// The application's status-bar frame inside the status-bar manager's insets.
void KSFolderController::_refreshFakeStatusBarFrame() {
    if (!_fakeStatusBar) return;
    Rect frame = TKStatusBar::applicationStatusBar().windowFrame();
    // Asks for the manager only if one exists, so that laying out the bar does not bring one into
    // being. Without it the frame is used with no insets.
    if (const auto manager = KSShellServices::current().statusBar().appStatusBarManagerIfExists()) {
        frame = manager->statusBarEdgeInsets().insetRect(frame);
    }
    _fakeStatusBar->setFrame(frame);
}

// The members are emptied before the objects are told, so a repeated call finds nothing to
// invalidate or remove. The assertion goes first, to bring the real bar back before the drawn one
// is taken out.
void KSFolderController::_removeFakeStatusBar() {
    if (const auto assertion = std::exchange(_statusBarAssertion, nullptr)) assertion->invalidate();
    if (const auto bar = std::exchange(_fakeStatusBar, nullptr)) bar->removeFromSuperview();
    // The real status bar comes back in its own window: the drawn one leaves
    // the screen in the same frame.
    TKWindow::synchronizeDrawing();
}

// Sets the alpha with no animation of its own. It is called from the block that runs alongside the
// transition and so changes with it; from elsewhere it takes effect at once. Where the blur can
// show, it leaves the alpha alone.
void KSFolderController::_fadeHomescreenAndDockIfNecessaryForFolderOpen(bool open) {
    if (!homescreenFadesBehindOpenFolders() || !_containerView) return;
    if (const auto& folderView = _containerView->folderView()) folderView->setAlpha(open ? 0 : 1);
}

// For a change of the setting while a folder may be open. If the fade no longer applies, the pages
// have to be made visible here, because the method above would return without touching them.
void KSFolderController::_updateHomescreenAndDockFade() {
    if (!homescreenFadesBehindOpenFolders()) {
        if (_containerView && _containerView->folderView()) _containerView->folderView()->setAlpha(1);
        return;
    }
    const auto inner = innerFolderController();
    _fadeHomescreenAndDockIfNecessaryForFolderOpen(inner && inner->isOpen());
}

void KSFolderController::_setInnerFolderTakesTouches(KSFolderController& inner, bool takesTouches) {
    if (const auto& view = inner.containerView()) view->setUserInteractionEnabled(takesTouches);
    if (_backgroundView) _backgroundView->setUserInteractionEnabled(takesTouches);
}

// Completes or takes back what treeNodeViewControllerWillPerformOperation began. A finished open
// and a cancelled close leave the inner folder connected; a cancelled open and a finished close
// take its container out, invalidate it, remove the drawn status bar and show editing again on
// this folder's icons.
void KSFolderController::transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    // Taken out of the member first, so that a push or pop started from one of the calls below
    // does not find an old entry.
    const auto opening = std::exchange(_openingInnerFolderController, nullptr);
    // Behind the open folder its pages close their gaps and drop empty pages.
    if (opening && !context->isCancelled() && _folder) _folder->compactIconsAndLists();
    if (opening && context->isCancelled()) {
        // The folder never opened.
        _configureForInnerFolderController(nullptr);
        _containerView->setChildFolderContainerView(nullptr);
        opening->invalidate();
        _removeFakeStatusBar();
        if (_contentView) _contentView->setEditingAnimated(_isEditing, false);
    }
    if (const auto closing = std::exchange(_closingInnerFolderController, nullptr)) {
        if (context->isCancelled()) {
            // The folder stays open.
            _configureForInnerFolderController(closing);
            closing->setOpen(true);
            _setInnerFolderTakesTouches(*closing, true);
        } else {
            _containerView->setChildFolderContainerView(nullptr);
            closing->invalidate();
            _removeFakeStatusBar();
            if (_contentView) _contentView->setEditingAnimated(_isEditing, false);
        }
    }
    KSTreeNodeViewController::transitionDidFinish(context);
}

// --- The inner controller's reports, on outward

bool KSFolderController::folderControllerDraggedIconDidPauseAtLocationInListView(
    KSFolderController& controller, const Point& location, const std::shared_ptr<KSIconListView>& listView) {
    // The controller in which the drag takes place is passed on unchanged, so the outermost
    // delegate learns where the icon really is. Without a delegate the answer is false, and the
    // folder makes no relayout.
    const auto delegate = _folderDelegate.lock();
    return delegate && delegate->folderControllerDraggedIconDidPauseAtLocationInListView(controller, location, listView);
}

bool KSFolderController::folderControllerDraggedIconDidMoveFromListViewToListView(
    KSFolderController& controller, const std::shared_ptr<KSIconListView>& from, const std::shared_ptr<KSIconListView>& to) {
    const auto delegate = _folderDelegate.lock();
    return delegate && delegate->folderControllerDraggedIconDidMoveFromListViewToListView(controller, from, to);
}

bool KSFolderController::folderControllerDraggedIconMightDropFromListView(KSFolderController& controller,
                                                                          const std::shared_ptr<KSIconListView>& listView) {
    const auto delegate = _folderDelegate.lock();
    return delegate && delegate->folderControllerDraggedIconMightDropFromListView(controller, listView);
}

void KSFolderController::folderControllerDraggedIconShouldDropFromListView(KSFolderController& controller,
                                                                           const std::shared_ptr<KSIconListView>& listView) {
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerDraggedIconShouldDropFromListView(controller, listView);
}

void KSFolderController::folderControllerShouldBeginEditing(KSFolderController&) {
    // Unlike the drag reports, this one names the controller passing it on, so each level speaks
    // for its own folder.
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerShouldBeginEditing(*this);
}

void KSFolderController::folderControllerShouldCloseWithPinchGesture(KSFolderController&,
                                                                     const std::shared_ptr<TKGestureRecognizer>& pinch) {
    // Also reported in this controller's own name, so the next delegate outward sees the pinch as
    // meant for the folder directly inside it.
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerShouldCloseWithPinchGesture(*this, pinch);
}

// Whoever waits for the completion gets it even without a content view; it is then called before
// this method returns.
void KSFolderController::handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                                      std::function<void()> completion) {
    if (_contentView) {
        _contentView->handleReachabilityActivatedAnimatedCompletion(activated, animated, std::move(completion));
    } else if (completion) {
        completion();
    }
}

void KSFolderController::folderControllerDidEndScrolling(KSFolderController& controller) {
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerDidEndScrolling(controller);
}

// --- Pages

std::int64_t KSFolderController::currentPageIndex() const {
    return _contentView ? _contentView->currentPageIndex() : KSFolderView::kNoPage;
}

bool KSFolderController::isScrolling() const { return _contentView && _contentView->isScrolling(); }

// Without a content view the completion is still called, and false tells the caller that no page
// was changed. _doAutoScrollByPageCount relies on this answer to leave its drop page as it was.
bool KSFolderController::setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated,
                                                               Completion completion) {
    if (!_contentView) {
        if (completion) completion();
        return false;
    }
    return _contentView->setCurrentPageIndexAnimatedCompletion(index, animated, std::move(completion));
}

// Goes to the page that holds the icon. If the page is already showing, the icon is in no list of
// this folder, or its list has no view yet, there is no page to turn and the completion is called
// at once.
void KSFolderController::setCurrentPageIndexToListContainingIconAnimatedCompletion(const std::shared_ptr<KSIcon>& icon,
                                                                                  bool animated,
                                                                                  Completion completion) {
    const auto list = icon && !isDisplayingIcon(icon) && _folder ? _folder->listContainingIcon(icon.get()) : nullptr;
    const std::size_t index = list ? _folder->indexOfList(list.get()) : KSNotFound;
    if (index == KSNotFound || index >= iconListViewCount()) {
        if (completion) completion();
        return;
    }
    setCurrentPageIndexAnimatedCompletion(static_cast<std::int64_t>(index), animated, std::move(completion));
}

std::vector<std::shared_ptr<KSIconListView>> KSFolderController::iconListViews() const {
    return _contentView ? _contentView->iconListViews() : std::vector<std::shared_ptr<KSIconListView>>{};
}

std::size_t KSFolderController::iconListViewCount() const { return _contentView ? _contentView->iconListViewCount() : 0; }

std::shared_ptr<KSIconListView> KSFolderController::currentIconListView() const {
    return _contentView ? _contentView->currentIconListView() : nullptr;
}

std::shared_ptr<KSIconListView> KSFolderController::iconListViewAtIndex(std::size_t index) const {
    return _contentView ? _contentView->iconListViewAtIndex(index) : nullptr;
}

// Relies on lists and list views standing in the same order: the index of the list in the folder
// is used as the index of the view. folderDidAddList and folderDidRemoveListsAtIndexes keep the
// two in step.
std::shared_ptr<KSIconListView> KSFolderController::iconListViewContainingIcon(const KSIcon* icon) const {
    const auto list = icon && _folder ? _folder->listContainingIcon(icon) : nullptr;
    return list ? iconListViewAtIndex(_folder->indexOfList(list.get())) : nullptr;
}

// The negative values and kNoPage are ruled out before the cast, which would otherwise make a
// large index out of a negative page.
bool KSFolderController::_listIndexIsVisible(std::size_t index) const {
    const std::int64_t current = currentPageIndex();
    return current >= 0 && current != KSFolderView::kNoPage && static_cast<std::size_t>(current) == index;
}

bool KSFolderController::isDisplayingIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto list = icon && _folder ? _folder->listContainingIcon(icon.get()) : nullptr;
    return list && _listIndexIsVisible(_folder->indexOfList(list.get()));
}

void KSFolderController::layoutIconListsDominoForceRelayout(double duration, bool domino, bool force) {
    if (_contentView) _contentView->layoutIconListsDominoForceRelayout(duration, domino, force);
}

void KSFolderController::prepareToOpen() {
    if (_contentView) _contentView->prepareToOpen();
}

// Makes sure the icon is on the page being shown before an application zooms out of it. The
// completion is required, since the launch goes on from there, and it is called directly when no
// page has to be turned.
void KSFolderController::prepareToLaunchTappedIcon(const std::shared_ptr<KSIcon>& icon, Completion completionHandler) {
    KS_PARAMETER_ASSERT(completionHandler != nullptr);
    if (isDisplayingIcon(icon)) {
        completionHandler();
        return;
    }
    setCurrentPageIndexToListContainingIconAnimatedCompletion(icon, true, std::move(completionHandler));
}

// Settings that are equal in value count as unchanged, even in another object, which saves
// updating the views all along the chain. Two null values are equal as well.
void KSFolderController::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    if (settings == _legibilitySettings || (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = std::move(settings);
    if (_contentView) _contentView->setLegibilitySettings(_legibilitySettings);
    if (const auto inner = innerFolderController()) inner->setLegibilitySettings(_legibilitySettings);
}

// --- Rotation

void KSFolderController::willRotateToInterfaceOrientation(TKInterfaceOrientation orientation, double duration) {
    KSLogIcon().debug("[KSFolderController] willRotateToInterfaceOrientation was called");
    // Stays set until didRotateFromInterfaceOrientation. In between, _isUserInteractionAllowed
    // says no, so pinches are ignored and a moving drag has its timers cancelled.
    _rotating = true;
    if (_contentView) _contentView->willRotateToInterfaceOrientation(orientation);
    if (const auto inner = innerFolderController()) inner->willRotateToInterfaceOrientation(orientation, duration);
    _refreshFakeStatusBarFrame();
}

void KSFolderController::willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation,
                                                                   double duration) {
    KSLogIcon().debug("[KSFolderController] willAnimateRotationToInterfaceOrientation was called");
    // The stored orientation is changed first; after that the content view gets the orientation
    // and insets, gives up its one-handed offset, and only then starts its own rotation.
    _orientation = orientation;
    if (_contentView) {
        _contentView->setAnimatingToOrientation(orientation);
        _contentView->setReachabilityStatusBarEdgeInsets(statusBarInsetsForOrientation(orientation));
        // Content moved down for one-handed use would turn out of place: it
        // goes back at once.
        _contentView->handleReachabilityActivatedAnimatedCompletion(false, false, nullptr);
        _contentView->willAnimateRotationToInterfaceOrientation(orientation, duration);
    }
    if (_backgroundView && _containerView) {
        // Covers the screen in both orientations while it turns.
        const Rect bounds = _containerView->bounds();
        const double side = std::max(bounds.width(), bounds.height());
        // A square with the longer side covers both orientations: bounds of 375 by 667 give 667 by
        // 667 from the same corner. The frame is set back to the container's bounds when the turn
        // has ended.
        _backgroundView->setFrame(Rect::make(bounds.minX(), bounds.minY(), side, side));
    }
    if (const auto inner = innerFolderController()) inner->willAnimateRotationToInterfaceOrientation(orientation, duration);
    _refreshFakeStatusBarFrame();
}

void KSFolderController::didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation) {
    KSLogIcon().debug("[KSFolderController] didRotateFromInterfaceOrientation was called");
    if (_contentView) _contentView->didRotateFromInterfaceOrientation(orientation);
    if (const auto inner = innerFolderController()) inner->didRotateFromInterfaceOrientation(orientation);
    if (_backgroundView && _containerView) _backgroundView->setFrame(_containerView->bounds());
    _rotating = false;
}

// Works from the innermost folder outward, and within each controller the list views go before it
// leaves its parent.
void KSFolderController::prepareToTearDown() {
    if (const auto inner = innerFolderController()) inner->prepareToTearDown();
    if (_contentView) _contentView->tearDownListViews();
    removeFromParentViewController();
}

// --- Delegates

KSIconListViewClass KSFolderController::iconListViewClassForFolderView(KSFolderView&) { return listViewClass(); }

void KSFolderController::folderViewDidEndScrolling(KSFolderView&) {
    // A turn of the device held back while the pages moved (the home screen
    // does not turn while they scroll) takes effect now.
    const auto window = _contentView ? std::dynamic_pointer_cast<KSHomeScreenWindow>(_contentView->window()) : nullptr;
    if (const auto homeScreen = window ? window->homeScreenViewController() : nullptr) {
        homeScreen->_updateInterfaceOrientationFromActiveInterfaceOrientation(true);
    }
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerDidEndScrolling(*this);
}

void KSFolderController::folderViewShouldCloseWithPinchGesture(KSFolderView&,
                                                               const std::shared_ptr<TKGestureRecognizer>& pinch) {
    // A pinch made while pages scroll or the device turns is dropped here and does not reach the
    // delegate.
    if (!_isUserInteractionAllowed()) return;
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerShouldCloseWithPinchGesture(*this, pinch);
}

void KSFolderController::folderViewDidReceiveCancelReachabilityAction(KSFolderView&) {
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerDidReceiveCancelReachabilityAction(*this);
}

void KSFolderController::folderControllerDidReceiveCancelReachabilityAction(KSFolderController& controller) {
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerDidReceiveCancelReachabilityAction(controller);
}

void KSFolderController::folderViewShouldBeginEditing(KSFolderView&) {
    if (const auto delegate = _folderDelegate.lock()) delegate->folderControllerShouldBeginEditing(*this);
}

void KSFolderController::fadeContentForMagnificationFraction(double fraction) {
    if (_contentView) _contentView->fadeContentForMagnificationFraction(fraction);
}

void KSFolderController::fadeContentForMinificationFraction(double fraction) {
    if (_contentView) _contentView->fadeContentForMinificationFraction(fraction);
}

// Lets the icons come together into their places, as a zoom or, with reduced motion, as a fade.
// Only one such animation runs at a time: the one before is cleaned up first, even when the new
// call asks for no animation, and the notification is posted in both cases.
void KSFolderController::unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                                   std::function<void(bool finished)> completion) {
    KS_ASSERT_MAIN_THREAD();
    NotificationCenter::defaultCenter()->post(kUnscatterAnimationWillBeginNotification);
    if (const auto running = std::exchange(_iconAnimator, nullptr)) running->cleanup();
    if (!animated) return;
    const auto& settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->rootAnimationSettings();
    const auto self = sharedFromThis<KSFolderController>();
    std::shared_ptr<KSIconAnimator> animator;
    if (KSReduceMotionEnabled()) {
        animator = std::make_shared<KSIconFadeAnimator>(self);
        animator->setSettings(settings->reducedMotionSettings());
    } else {
        animator = std::make_shared<KSCenterIconZoomAnimator>(self);
        animator->setSettings(settings->unlockSettings());
    }
    _iconAnimator = animator;
    animator->prepare();
    // Fraction 1 is the scattered state and 0 the settled one. It is set right after prepare, so
    // that the icons are already apart during the delay before the animation starts.
    animator->setFraction(1);
    const std::weak_ptr<KSFolderController> weakSelf = self;
    // Weak because the block is handed to the animator itself; a strong reference would have the
    // animator keep itself alive.
    const std::weak_ptr<KSIconAnimator> weakAnimator = animator;
    auto end = [weakSelf, weakAnimator, completion = std::move(completion)](bool finished) {
        const auto strongSelf = weakSelf.lock();
        const auto running = weakAnimator.lock();
        // A later unscatter has already cleaned this one up and taken its place.
        if (strongSelf && running && strongSelf->_iconAnimator == running) {
            running->cleanup();
            strongSelf->_iconAnimator = nullptr;
        }
        // Outside the check above, so the caller also hears about an animation whose animator has
        // been replaced in the meantime.
        if (completion) completion(finished);
    };
    animator->animateToFraction(0, delay, end);
}

void KSFolderController::folderDidAddList(KSFolder& folder, const std::shared_ptr<KSIconListModel>& list) {
    KSLogIcon().info("%@ --> %@; index = %lu", folder.description(), list->description(),
                     static_cast<unsigned long>(folder.indexOfList(list.get())));
    // This is where the content view catches up with the folder. _addEmptyListForce counts on it
    // to find the view of the page it has just added.
    if (_contentView) _contentView->updateIconListViews();
}

void KSFolderController::folderDidRemoveListsAtIndexes(KSFolder& folder,
                                                       const std::vector<std::shared_ptr<KSIconListModel>>& lists,
                                                       const std::set<std::size_t>& indexes) {
    // Each text starts with its opening bracket, so a length over 1 means that an entry is already
    // there and a comma is due. Indexes 1 and 3 become "[1", then "[1, 3", and the closing bracket
    // is added for the log.
    std::string removed = "(";
    for (const auto& list : lists) removed += (removed.size() > 1 ? ", " : "") + list->description();
    std::string at = "[";
    for (const std::size_t index : indexes) at += (at.size() > 1 ? ", " : "") + std::to_string(index);
    KSLogIcon().info("%@ --> %@; indexes = %@", folder.description(), removed + ")", at + "]");
    if (_contentView) _contentView->updateIconListViews();
}

// --- Drag tracking

std::shared_ptr<SWTimer> KSFolderController::_scheduleTimer(const char* name, double interval,
                                                            std::function<void(KSFolderController&)> handler) {
    auto timer = std::make_shared<SWTimer>(name);
    // The controller holds the timer and the timer holds this block, so a strong reference would
    // form a cycle. If the controller has gone when the timer fires, the handler is not called.
    const std::weak_ptr<KSFolderController> weakSelf = sharedFromThis<KSFolderController>();
    timer->scheduleWithFireIntervalQueueHandler(interval, DispatchQueue::main(),
                                                [weakSelf, handler = std::move(handler)](SWTimer&) {
                                                    if (const auto self = weakSelf.lock()) handler(*self);
                                                });
    return timer;
}

bool KSFolderController::_isUserInteractionAllowed() const { return !isScrolling() && !_rotating; }

// A yes from the delegate to a drag report asks for the icons to be laid out again, and this is
// done as a forced domino over the given duration.
void KSFolderController::_relayoutForDelegateAnswer(bool answer, double duration) {
    if (answer) layoutIconListsDominoForceRelayout(duration, true, true);
}

void KSFolderController::_cancelDragTimers() {
    _cancelAutoScroll();
    _cancelDragPause();
    _cancelCloseFolderTimer();
}

void KSFolderController::noteUserIsInteractingWithIcons() {
    if (_contentView) _contentView->noteUserIsInteractingWithIcons();
    if (const auto inner = innerFolderController()) inner->noteUserIsInteractingWithIcons();
}

// Marks the start of a drag with an icon and its end with null, here and in the folders further
// in. Resting point and timers of the drag before are cleared in both cases. Passing the same icon
// again does nothing, so coalescing is not started twice for it.
void KSFolderController::noteGrabbedIconDidChange(const std::shared_ptr<KSIcon>& icon) {
    if (icon == _grabbedIcon) return;
    _grabbedIcon = icon;
    KSLogIcon().info("[KSIcon}: %@", icon ? icon->description() : std::string("(null)"));
    _dragPausePoint = {0, 0};
    if (_contentView) {
        _contentView->noteUserIsInteractingWithIcons();
        _contentView->noteUserHasGrabbedIcon(icon != nullptr);
    }
    _cancelDragTimers();
    if (icon) {
        // Room to drop the icon after the last page, even when that page is empty.
        const std::int64_t current = currentPageIndex();
        // True only on the last page: page 2 of 3 gives 3 == 3. The page is forced, because an
        // empty last page may be the one the icon is being taken across.
        if (_isEditing && current != KSFolderView::kNoPage &&
            iconListViewCount() == static_cast<std::size_t>(current + 1)) {
            _addEmptyListForce(true);
        }
        if (_folder) _folder->startCoalescingContentChangesWithRequestID(KSGrabbedIconCoalesceID);
        // Until the first movement is reported, a drop counts for the page on which the icon was
        // picked up.
        _dropDestinationPageIndex = current == KSFolderView::kNoPage ? 0 : current;
    } else if (_folder) {
        _folder->stopCoalescingContentChangesForRequestID(KSGrabbedIconCoalesceID);
    }
    if (const auto inner = innerFolderController()) inner->noteGrabbedIconDidChange(icon);
}

void KSFolderController::noteIconsUnderGrabbedIconDidMove() {
    // The innermost folder is the one being dragged over, so the outer ones only pass this on.
    if (const auto inner = innerFolderController()) {
        inner->noteIconsUnderGrabbedIconDidMove();
        return;
    }
    _cancelDragPause();
    // With timer and resting point cleared, a finger that has not moved can count as pausing
    // afresh over the icons now beneath it.
    _dragPausePoint = {0, 0};
}

// The entry point for each movement of a drag. It goes to the innermost folder, which updates its
// three timers and the page a drop would land on. Outer controllers do nothing of their own while
// a folder is open inside them.
void KSFolderController::noteGrabbedIconLocationDidChangeWithTouch(const std::shared_ptr<KSIcon>& icon,
                                                                   const std::shared_ptr<TKTouch>& touch) {
    if (const auto inner = innerFolderController()) {
        inner->noteGrabbedIconLocationDidChangeWithTouch(icon, touch);
        return;
    }
    // While pages scroll or turn, positions in the lists mean little, so timers already running
    // are stopped too.
    if (!_isUserInteractionAllowed()) {
        _cancelDragTimers();
        return;
    }
    _updateAutoScrollForTouch(touch);
    _updateDragPauseForTouch(touch);
    _updateCloseFolderForTouch(touch);
    const auto list = iconListViewForTouch(touch);
    const auto lists = iconListViews();
    const auto found = std::find(lists.begin(), lists.end(), list);
    // The index of the page beneath the touch, or 0 when the touch is over none of them.
    _dropDestinationPageIndex = list && found != lists.end() ? found - lists.begin() : 0;
}

std::shared_ptr<KSIconListView> KSFolderController::iconListViewForTouch(const std::shared_ptr<TKTouch>& touch) const {
    if (!touch || !_contentView) return nullptr;
    return _contentView->iconListViewAtPoint(touch->locationInView(_contentView));
}

// Decides whether the touch asks for another page and starts the timer for it. The direction is -1
// for an earlier page, 1 for a later one and 0 for none, which cancels a waiting timer.
void KSFolderController::_updateAutoScrollForTouch(const std::shared_ptr<TKTouch>& touch) {
    if (!touch) {
        _cancelAutoScroll();
        return;
    }
    const auto list = currentIconListView();
    const Point inFolder = _contentView ? touch->locationInView(_contentView) : Point{};
    const bool excluded = _autoscrollExclusionRegion().containsPoint(inFolder);
    // Several pages on screen at once leave more time to aim.
    const auto floaty = std::dynamic_pointer_cast<KSFloatyFolderView>(_contentView);
    const bool multipleLists = floaty && floaty->isDisplayingMultipleIconLists();
    const auto coversTouchVertically = [&touch](const std::shared_ptr<KSIconListView>& candidate) {
        const double y = touch->locationInView(candidate).y;
        return y >= candidate->bounds().minY() && y <= candidate->bounds().maxY();
    };
    std::int64_t direction = 0;
    if (list && !excluded && coversTouchVertically(list)) {
        // Pages follow the reading direction: from the right edge onwards in a right-to-left layout.
        const bool rightToLeft = _contentView && _contentView->_shouldReverseLayoutDirection();
        const double x = touch->locationInView(list).x;
        // At the left edge a left-to-right layout goes back, and only from a page after the first.
        // In a right-to-left layout the same edge leads onwards, so the first page is no obstacle
        // there. The right edge begins at the list's width less kAutoScrollEdge.
        if (x <= kAutoScrollEdge && (rightToLeft || currentPageIndex() > 0)) {
            direction = rightToLeft ? 1 : -1;
        } else if (x > list->bounds().width() - kAutoScrollEdge) {
            direction = rightToLeft ? -1 : 1;
        }
    } else if (multipleLists && !excluded) {
        // Over another of the pages on show: towards it.
        const auto lists = iconListViews();
        const auto over = std::find_if(lists.begin(), lists.end(),
                                       [&](const auto& candidate) { return candidate && coversTouchVertically(candidate); });
        if (over == lists.end()) return;
        // Compares positions in the order of the pages: a touch over page 1 while page 2 is
        // current gives -1, one over page 3 gives 1.
        direction = over - lists.begin() < currentPageIndex() ? -1 : 1;
    }
    if (direction == 0) {
        _cancelAutoScroll();
        return;
    }
    // A waiting timer is left running. Starting it again at each small movement would keep putting
    // the page turn off while the finger moves along the edge.
    if (_autoScrollTimer) return;
    const double delay = multipleLists ? kMultipleListsAutoScrollDelay : kAutoScrollDelay;
    _autoScrollTimer = _scheduleTimer("KSFolderControllerAutoScroll", delay,
                                      [direction, touch](KSFolderController& self) {
                                          // Forgotten before the page turns, so that the check at
                                          // the end of _doAutoScrollByPageCount can schedule the
                                          // next timer.
                                          self._autoScrollTimer = nullptr;
                                          self._doAutoScrollByPageCount(direction, touch);
                                      });
}

void KSFolderController::_cancelAutoScroll() {
    if (const auto timer = std::exchange(_autoScrollTimer, nullptr)) {
        KSLogIcon().debug("[KSFolderController] _cancelAutoScroll was called");
        timer->invalidate();
    }
}

// Turns the page during a drag, lets the delegate move the icon over to the new one, and then
// checks the touch again. A finger held at the edge thus goes on from page to page, one timer at a
// time.
void KSFolderController::_doAutoScrollByPageCount(std::int64_t count, const std::shared_ptr<TKTouch>& touch) {
    KSLogIcon().info("%d", static_cast<int>(count));
    _cancelAutoScroll();
    // The resting point belongs to the list being left; a pause firing now would report a place on
    // the wrong page.
    _cancelDragPause();
    const std::int64_t current = currentPageIndex();
    std::int64_t target = current + count;
    // While editing, the pages end at 0: from page 0 a step of -1 gives 0, which equals the
    // current page, and the method returns below.
    if (_isEditing && target < 0) target = 0;
    // Read before the page changes; afterwards the current list view is already the new one.
    const auto from = currentIconListView();
    if (target == current || !setCurrentPageIndexAnimated(target, true)) return;
    // The page comes under the resting touch: a drop now lands on it.
    _dropDestinationPageIndex = target;
    // Null if the target page has no list view, so the delegate has to allow for that.
    const auto to = target >= 0 ? iconListViewAtIndex(static_cast<std::size_t>(target)) : nullptr;
    if (const auto delegate = _folderDelegate.lock()) {
        _relayoutForDelegateAnswer(delegate->folderControllerDraggedIconDidMoveFromListViewToListView(*this, from, to),
                                   0.15);
    }
    _updateAutoScrollForTouch(touch);
}

void KSFolderController::_updateDragPauseForTouch(const std::shared_ptr<TKTouch>& touch) {
    const auto list = iconListViewForTouch(touch);
    if (!list) {
        _cancelDragPause();
        return;
    }
    const Point location = touch->locationInView(list);
    // Small movements count as resting. A shift of 3 across and 4 down is a distance of 5, and
    // while that is within kDragPauseDistance the running timer goes on. Beyond it the pause
    // begins again from the new point.
    if (std::hypot(location.x - _dragPausePoint.x, location.y - _dragPausePoint.y) <= kDragPauseDistance) return;
    _cancelDragPause();
    _dragPausePoint = location;
    // The page may be removed before the timer fires, and waiting for the pause should not keep
    // its view alive.
    const std::weak_ptr<KSIconListView> weakList = list;
    _dragPauseTimer = _scheduleTimer("KSFolderControllerDragPause", kDragPauseDelay,
                                     [weakList, location](KSFolderController& self) {
                                         self._dragPauseTimerFired(weakList, location);
                                     });
}

void KSFolderController::_dragPauseTimerFired(const std::weak_ptr<KSIconListView>& listView, const Point& location) {
    _dragPauseTimer = nullptr;
    const auto list = listView.lock();
    // Checked when the timer fires and not just when it starts, since the page may have gone, the
    // folder filled up or a scroll begun in the meantime.
    if (!list || (_folder && _folder->isFull()) || !_isUserInteractionAllowed()) return;
    if (const auto delegate = _folderDelegate.lock()) {
        _relayoutForDelegateAnswer(delegate->folderControllerDraggedIconDidPauseAtLocationInListView(*this, location, list),
                                   0.225);
    }
}

void KSFolderController::_cancelDragPause() {
    if (const auto timer = std::exchange(_dragPauseTimer, nullptr)) timer->invalidate();
}

// Follows whether the icon is being dragged out of the folder. Outside, the delegate is first told
// at each movement that a drop may come; after kCloseFolderDelay without returning inside it is
// told to go ahead. Coming back inside cancels the wait.
void KSFolderController::_updateCloseFolderForTouch(const std::shared_ptr<TKTouch>& touch) {
    if (!touch || !_contentView) return;
    if (_contentView->locationCountsAsInsideFolder(touch->locationInView(_contentView))) {
        _grabbedIconHasEverEnteredFolderView = true;
        _cancelCloseFolderTimer();
        return;
    }
    // A folder that does not let go of its icons is not left by dragging, so no report is made and
    // no timer is started.
    if (!_folder || !_folder->canRemoveIcons()) return;
    const auto delegate = _folderDelegate.lock();
    if (delegate) {
        _relayoutForDelegateAnswer(delegate->folderControllerDraggedIconMightDropFromListView(*this, currentIconListView()),
                                   0.15);
    }
    // An icon brought from outside may still be beyond the folder's edge when the folder opens
    // under it. Until it has been inside once, being outside does not count as leaving. A timer
    // already running keeps its start time.
    if (!_grabbedIconHasEverEnteredFolderView || _closeFolderTimer) return;
    _closeFolderTimer = _scheduleTimer("KSFolderControllerCloseFolder", kCloseFolderDelay, [](KSFolderController& self) {
        // Clears the member before the delegate is called, so that the report finds no timer still
        // pending.
        self._cancelCloseFolderTimer();
        if (const auto delegate = self._folderDelegate.lock()) {
            delegate->folderControllerDraggedIconShouldDropFromListView(self, self.currentIconListView());
        }
    });
}

void KSFolderController::_cancelCloseFolderTimer() {
    if (const auto timer = std::exchange(_closeFolderTimer, nullptr)) {
        KSLogIcon().debug("[KSFolderController] _cancelCloseFolderTimer was called");
        timer->invalidate();
    }
}
