/*
 * Runs the home screen's root folder: it builds the view, wires up the folder's delegate, answers
 * questions about the dock and carries the dock through rotations. A rotation passes through
 * willRotate, willAnimateRotation and didRotate in that order. The first may move the dock into a
 * window of its own, the second slides the dock, turns its icons or fades it, and the last settles
 * the final layout and drops the window. These steps share the animation window, the saved
 * duration and the flag that tells a slide from a turn. Most accessors tolerate a missing root
 * view.
 */
#include "homescreen/KSRootFolderController.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSDockView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconBadgeSettings.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/KSRootIconListView.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconView.h"
#include "icons/KSRootFolder.h"
#include "search/KSHomeScreenPullDownSearchViewController.h"
#include "search/KSHomeScreenSearchableTodayViewController.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The home-screen rotation style of large phones, whose dock moves to the side in landscape.
constexpr int kSideDockRotationStyle = 2;
// Over a side dock the outermost points at the screen's edge still start auto-scroll.
constexpr double kSideDockAutoscrollMargin = 8;

bool isLandscape(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::LandscapeRight || orientation == TKInterfaceOrientation::LandscapeLeft;
}

// The dock slides out and in when a rotation goes between these and the others.
bool countsAsSwitched(TKInterfaceOrientation orientation) {
    // Portrait and LandscapeRight form the other group. Portrait to LandscapeLeft therefore
    // changes group and slides the dock, while Portrait to LandscapeRight stays within its group
    // and turns the icons in place.
    return orientation == TKInterfaceOrientation::PortraitUpsideDown ||
           orientation == TKInterfaceOrientation::LandscapeLeft;
}

// Angles in radians, measured from portrait. Callers use the difference of two: Portrait to
// LandscapeRight gives pi/2, and back gives -pi/2.
double rotationAngle(TKInterfaceOrientation orientation) {
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown: return std::numbers::pi;
    case TKInterfaceOrientation::LandscapeRight: return std::numbers::pi / 2;
    case TKInterfaceOrientation::LandscapeLeft: return -std::numbers::pi / 2;
    default: return 0;
    }
}

// The held dock fraction of a sliding dock.
constexpr const char* kDockFractionAnimatorReason = "KSRootFolderDockFractionAnimatorReason";
// The first dock icon starts turning this late; each one after it a share earlier.
constexpr double kDockIconTurnDelay = 0.0725;
constexpr double kPageControlHideDuration = 0.1;
constexpr double kPageControlShowDuration = 0.3;
// Used for each half of the fade, out and in, so the dock spends 0.2 in motion however long the
// rotation lasts.
constexpr double kDockFadeDuration = 0.1;

// Holds the dock upright in the old orientation while the rest of the home screen turns.
class KSRootFolderDockAnimationViewController final : public TKViewController {
public:
    explicit KSRootFolderDockAnimationViewController(TKInterfaceOrientation orientation)
        : _forcedInterfaceOrientation(orientation) {}
    // The window's root controller refuses to turn, which keeps the dock still while the home
    // screen rotates beneath it.
    bool shouldAutorotate() const override { return false; }
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override {
        // The mask has one bit for each orientation, at the position of its enum value; a value of
        // 3 gives the mask 8.
        return static_cast<TKInterfaceOrientationMask>(1u << static_cast<unsigned>(_forcedInterfaceOrientation));
    }

private:
    TKInterfaceOrientation _forcedInterfaceOrientation;
};

// The strip of the screen along `edge` that a dock of `depth` covers.
Rect dockStripAlongEdge(const Rect& screen, std::uint64_t edge, double depth) {
    // With a screen of 400 by 800 at the origin and a depth of 90, the bottom edge gives a strip
    // at y 710, 400 wide and 90 high. An edge other than bottom, top or left is taken as the
    // right.
    switch (edge) {
    case KSDockView::kEdgeBottom: return {{screen.minX(), screen.maxY() - depth}, {screen.width(), depth}};
    case KSDockView::kEdgeTop: return {{screen.minX(), screen.minY()}, {screen.width(), depth}};
    case KSDockView::kEdgeLeft: return {{screen.minX(), screen.minY()}, {depth, screen.height()}};
    default: return {{screen.maxX() - depth, screen.minY()}, {depth, screen.height()}};
    }
}

} // namespace

KSRootFolderController::KSRootFolderController(TKInterfaceOrientation orientation,
                                               std::shared_ptr<KSIconViewMap> viewMap)
    : KSFolderController(orientation, std::move(viewMap)) {}

std::shared_ptr<KSRootFolderController> KSRootFolderController::make(std::shared_ptr<KSRootFolder> folder,
                                                                     TKInterfaceOrientation orientation,
                                                                     std::shared_ptr<KSIconViewMap> viewMap) {
    // Setup happens after construction because the delegate and the child controllers need a
    // shared pointer to the controller, which doesn't exist inside the constructor.
    auto controller = std::make_shared<KSRootFolderController>(orientation, std::move(viewMap));
    controller->_setUpWithFolder(std::move(folder));
    if (const auto root = controller->rootFolder()) root->setDelegate(controller);
    // No rotation has run yet, so the edge and the icon order for the starting orientation are set
    // here. Both follow from the same orientation and style and must agree.
    if (KSHomeScreenRotationStyle() == kSideDockRotationStyle) {
        if (const auto view = controller->rootFolderView()) {
            view->setDockEdge(dockEdgeForOrientationRotationStyle(orientation, kSideDockRotationStyle));
        }
        if (const auto dock = controller->dockListView()) {
            dock->setLayoutReversed(dockLayoutReversedForOrientationRotationStyle(orientation, kSideDockRotationStyle));
        }
        controller->_managesStatusBarWidth = true;
    }
    // The view's pull-down search and today hosts are this controller's children.
    if (const auto view = controller->rootFolderView();
        view && view->pullDownSearchViewController() && view->searchableTodayViewController()) {
        const std::shared_ptr<TKViewController> pullDown = view->pullDownSearchViewController();
        const std::shared_ptr<TKViewController> today = view->searchableTodayViewController();
        // Both hosts are adopted or neither: the condition above needs the view and the two
        // controllers. Each is added as a child before it is told that it has moved to its parent.
        controller->addChildViewController(pullDown);
        controller->addChildViewController(today);
        today->didMoveToParentViewController(controller);
        pullDown->didMoveToParentViewController(controller);
    }
    return controller;
}

std::shared_ptr<KSRootFolder> KSRootFolderController::rootFolder() const {
    return std::dynamic_pointer_cast<KSRootFolder>(folder());
}

std::shared_ptr<KSRootFolderView> KSRootFolderController::rootFolderView() const {
    return std::dynamic_pointer_cast<KSRootFolderView>(contentView());
}

void KSRootFolderController::setPagesScrollingDisabledForReason(bool disabled, const std::string& reason) {
    if (const auto view = rootFolderView()) {
        view->_setScrollingDisabledForReason(disabled, reason);
    }
}

void KSRootFolderController::setPagesParallaxDisabledForReason(bool disabled, const std::string& reason) {
    if (const auto view = rootFolderView()) {
        view->_setParallaxDisabledForReason(disabled, reason);
    }
}

void KSRootFolderController::setIdleText(const std::optional<std::string>& text) {
    if (const auto view = rootFolderView()) view->setIdleText(text);
}

std::shared_ptr<KSFolderView> KSRootFolderController::_makeContentView() {
    auto view = std::make_shared<KSRootFolderView>(rootFolder(), orientation(), viewMap());
    view->_setUpRootFolderView(false);
    return view;
}

KSIconListViewClass KSRootFolderController::listViewClass() const {
    return KSIconListViewClass::of<KSRootIconListView>();
}

bool KSRootFolderController::setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated,
                                                                   Completion completion) {
    // The dock is a list but not a page, so there is nothing to scroll to. The completion still
    // runs, before this returns, so a caller waiting on it can go on; the false result tells that
    // no page change began.
    if (index == kDockListIndex) {
        if (completion) completion();
        return false;
    }
    return KSFolderController::setCurrentPageIndexAnimatedCompletion(index, animated, std::move(completion));
}

bool KSRootFolderController::isDisplayingIcon(const std::shared_ptr<KSIcon>& icon) const {
    if (KSFolderController::isDisplayingIcon(icon)) return true;
    const auto dock = dockListView();
    // The base class looks first; the dock is searched after that. A null icon is never found in
    // the dock.
    return dock && icon && dock->containsIcon(icon.get());
}

bool KSRootFolderController::_listIndexIsVisible(std::size_t index) const {
    return index == static_cast<std::size_t>(kDockListIndex) || KSFolderController::_listIndexIsVisible(index);
}

std::shared_ptr<KSDockIconListView> KSRootFolderController::dockListView() const {
    const auto view = rootFolderView();
    return view ? view->dockListView() : nullptr;
}

std::uint64_t KSRootFolderController::dockEdge() const {
    const auto view = rootFolderView();
    const auto& dock = view ? view->dockView() : nullptr;
    // Without a view or a dock the answer is the bottom edge, the same as for a dock in portrait.
    return dock ? dock->dockEdge() : KSDockView::kEdgeBottom;
}

Rect KSRootFolderController::_autoscrollExclusionRegion() const {
    const auto view = rootFolderView();
    const auto& dock = view ? view->dockView() : nullptr;
    // A dock outside any view hierarchy excludes nothing. Otherwise its frame is converted from
    // its parent's coordinates to those of the root view.
    if (!dock || !dock->superview()) return Rect{};
    Rect region = dock->superview()->convertRectToView(dock->frame(), view);
    if (dock->dockEdge() == KSDockView::kEdgeRight) {
        // The origin stays and only the width shrinks, which frees the strip at the screen's right
        // edge: a dock 90 wide excludes 82. A dock narrower than the margin gives a width of 0
        // instead of a negative one.
        region.size.width = std::max(0.0, region.size.width - kSideDockAutoscrollMargin);
    }
    return region;
}

std::vector<std::shared_ptr<KSFolderController>> KSRootFolderController::folderControllers() {
    std::vector<std::shared_ptr<KSFolderController>> controllers;
    // Starts with this controller and follows the chain of inner controllers until one has none,
    // so the result holds at least one entry.
    for (auto controller = sharedFromThis<KSFolderController>(); controller;
         controller = controller->innerFolderController()) {
        controllers.push_back(controller);
    }
    return controllers;
}

std::uint64_t KSRootFolderController::dockEdgeForOrientationRotationStyle(TKInterfaceOrientation orientation,
                                                                          int rotationStyle) {
    // Depends on the arguments alone, so the rotation code can ask about an orientation that isn't
    // in effect yet. dockLayoutReversedForOrientationRotationStyle tests the same condition;
    // change the two together.
    return rotationStyle == kSideDockRotationStyle && isLandscape(orientation) ? KSDockView::kEdgeRight
                                                                               : KSDockView::kEdgeBottom;
}

bool KSRootFolderController::dockLayoutReversedForOrientationRotationStyle(TKInterfaceOrientation orientation,
                                                                          int rotationStyle) {
    return rotationStyle == kSideDockRotationStyle && isLandscape(orientation);
}

EdgeInsets KSRootFolderController::statusBarInsetsForOrientation(TKInterfaceOrientation orientation) const {
    // The 0 asks for the insets of a dock that is fully on screen, even if it is sliding at the
    // moment.
    return KSRootFolderView::_statusBarInsetsForDockEdgeDockOffscreenPercentage(
        dockEdgeForOrientationRotationStyle(orientation, KSHomeScreenRotationStyle()), 0);
}

bool KSRootFolderController::shouldOpenFolderIcon(const std::shared_ptr<KSFolderIcon>& folderIcon) const {
    if (KSFolderController::shouldOpenFolderIcon(folderIcon)) return true;
    const auto root = rootFolder();
    const auto dock = root ? root->dock() : nullptr;
    // Compares the icon's parent node with the root folder's dock list, so a folder icon elsewhere
    // gets just the base class's answer. A null icon or a root without a dock gives false.
    return folderIcon && dock && folderIcon->parent() == std::static_pointer_cast<KSTreeNode>(dock);
}

void KSRootFolderController::prepareToOpen() {
    KSFolderController::prepareToOpen();
    // Sets the flag and nothing more. The insets follow when
    // _configureAppStatusBarInsetsForOrientation next runs, as it does during a rotation.
    _managesStatusBarWidth = KSHomeScreenRotationStyle() == kSideDockRotationStyle;
}

void KSRootFolderController::prepareToClose() {
    KSFolderController::prepareToClose();
    _managesStatusBarWidth = false;
}

void KSRootFolderController::viewWillTransitionToSize(const Size&, const std::shared_ptr<KSTreeNode>&,
                                                      const std::shared_ptr<KSViewControllerTransitionContext>&) {
    KS_ASSERT(false, "Cannot expand or collapse a root folder view controller");
}

bool KSRootFolderController::hasDock() const {
    const auto root = rootFolder();
    return root && root->supportsDock();
}

void KSRootFolderController::beginAnimatingDockOffscreenFractionForReason(const std::string& reason) {
    if (const auto view = rootFolderView()) view->beginAnimatingDockOffscreenFractionForReason(reason);
}

void KSRootFolderController::setDockOffscreenFraction(double fraction) {
    if (const auto view = rootFolderView()) view->setDockOffscreenFraction(fraction);
}

void KSRootFolderController::endAnimatingDockOffscreenFractionForReason(const std::string& reason) {
    if (const auto view = rootFolderView()) view->endAnimatingDockOffscreenFractionForReason(reason);
}

void KSRootFolderController::setFolder(std::shared_ptr<KSFolder> folder) {
    // The old root must be read before the base class replaces the folder. Setting the same folder
    // again leaves its delegate in place, and a different one releases the old folder from this
    // controller first.
    if (const auto old = rootFolder(); old && old != folder) old->setDelegate(nullptr);
    KSFolderController::setFolder(std::move(folder));
    if (const auto root = rootFolder(); root && contentView()) {
        root->setDelegate(sharedFromThis<KSRootFolderController>());
    }
}

bool KSRootFolderController::rootFolderShouldAllowBadgingForIcon(KSRootFolder&, const KSIcon& icon) {
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    // Before the icon controller exists there are no settings to consult, and badges are allowed.
    return !icons || icons->badgeSettings().iconAllowsBadging(icon);
}

// --- The status bar beside a side dock

void KSRootFolderController::_configureAppStatusBarInsetsForOrientation(TKInterfaceOrientation orientation) {
    // Starts from zero insets and hands them on even when neither branch applies, so insets left
    // from an earlier orientation are cleared.
    EdgeInsets insets{};
    if (_managesStatusBarWidth && !KSSearchEtceteraIsSearchVisible()) {
        insets = statusBarInsetsForOrientation(orientation);
    } else if (const auto inner = innerFolderController()) {
        insets = inner->statusBarInsetsForOrientation(orientation);
    }
    KSShellServices::current().statusBar().appStatusBarManager()->setStatusBarEdgeInsetsForLayoutLayer(insets, 0);
}

// --- Rotation

bool KSRootFolderController::_shouldUseDockAnimationWindowForRotationToInterfaceOrientationDuration(
    TKInterfaceOrientation, double duration) const {
    // A false result doesn't stop the rotation: willRotateToInterfaceOrientation then sets the new
    // edge directly, and with a side dock willAnimateRotationToInterfaceOrientation fades the dock
    // instead.
    return KSHomeScreenRotationStyle() == kSideDockRotationStyle && duration > 0 &&
           !KSWorkspaceMainDisplayHasForegroundApplications() && !KSSearchEtceteraIsSearchVisible() &&
           !KSWorkspaceActiveAlert() && !innerFolderController();
}

void KSRootFolderController::willRotateToInterfaceOrientation(TKInterfaceOrientation orientation, double duration) {
    KSFolderController::willRotateToInterfaceOrientation(orientation, duration);
    // Kept for willAnimateRotationToInterfaceOrientation, which may be given a duration of 0. The
    // slide flag is cleared with it so that an earlier rotation can't affect this one.
    _rotationDuration = duration;
    _dockSlidForRotation = false;
    const auto view = rootFolderView();
    if (!view) return;
    const int style = KSHomeScreenRotationStyle();
    // Read before setDockEdge changes it, since the window below has to cover the place where the
    // dock lies now.
    const std::uint64_t oldEdge = view->dockEdge();
    // A copy of the pointer, not a reference: it keeps the dock alive between leaving its
    // superview and entering the window.
    const auto dock = view->dockView();
    if (!dock || !_shouldUseDockAnimationWindowForRotationToInterfaceOrientationDuration(orientation, duration)) {
        view->setDockEdge(dockEdgeForOrientationRotationStyle(orientation, style));
        return;
    }
    // Takes the dock out of the root view's hands before the edge changes. The matching
    // returnDockView is in _configureDockViewForOrientationDuringAnimation.
    view->borrowDockView();
    view->setDockEdge(dockEdgeForOrientationRotationStyle(orientation, style));
    const auto screen = dock->window() && dock->window()->screen() ? dock->window()->screen() : TKScreen::mainScreen();
    const Rect frame = dockStripAlongEdge(screen->bounds(), oldEdge, KSDockIconListView::defaultHeight());
    auto window = std::make_shared<TKWindow>(frame);
    auto holder = std::make_shared<KSRootFolderDockAnimationViewController>(this->orientation());
    window->setRootViewController(holder);
    dock->removeFromSuperview();
    // The window already sits on the dock's strip of the screen, so inside it the dock starts at
    // the origin. Keeping the old origin would offset it twice.
    dock->setFrame({{0, 0}, dock->frame().size});
    holder->view()->addSubview(dock);
    // The window is only stored here; willAnimateRotationToInterfaceOrientation shows it. Its
    // presence also tells the later steps which way this rotation is handled.
    _dockAnimationWindow = std::move(window);
    TKWindow::synchronizeDrawing();
}

void KSRootFolderController::willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation,
                                                                       double duration) {
    // Taken before the base class runs, because afterwards orientation() can already be the new
    // one and the group and angle comparisons would see no change.
    const TKInterfaceOrientation from = this->orientation();
    KSFolderController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    // The home screen turns inside an animation of its own and passes no duration here.
    const double rotation = duration > 0 ? duration : _rotationDuration;
    const bool sideDock = KSHomeScreenRotationStyle() == kSideDockRotationStyle;
    if (_dockAnimationWindow) {
        // Shown outside the surrounding rotation animation, so the window appears at once in place
        // of the borrowed dock.
        TKView::performWithoutAnimation([this] { _dockAnimationWindow->setHidden(false); });
        TKView::animateWithDurationAnimations(rotation,
                                              [this, orientation] { _configureAppStatusBarInsetsForOrientation(orientation); });
        if (!innerFolderController() && countsAsSwitched(from) != countsAsSwitched(orientation)) {
            // Tells didRotateFromInterfaceOrientation that the slide itself hands the dock back
            // halfway through.
            _dockSlidForRotation = true;
            _slideDockForRotation(from, orientation, rotation);
        } else {
            _turnDockIconsForRotation(from, orientation, rotation);
        }
    } else if (sideDock) {
        // The side dock has no window here, for example because an app is in front or a folder is
        // open. With other rotation styles the dock stays at the bottom and neither branch runs.
        _fadeDockForRotation(orientation, rotation);
        TKView::animateWithDurationAnimations(rotation,
                                              [this, orientation] { _configureAppStatusBarInsetsForOrientation(orientation); });
    }
}

void KSRootFolderController::didRotateFromInterfaceOrientation(TKInterfaceOrientation from) {
    KSFolderController::didRotateFromInterfaceOrientation(from);
    if (_dockAnimationWindow) {
        // After a turn the dock is still in the window and has to be returned now. After a slide
        // the first half's completion does that.
        if (!_dockSlidForRotation) _configureDockViewForOrientationDuringAnimation(orientation());
        const std::weak_ptr<KSRootFolderView> weakView = rootFolderView();
        TKView::animateWithDurationAnimations(kPageControlShowDuration, [weakView] {
            if (const auto view = weakView.lock()) view->setPageControlHidden(false);
        });
        // Releases this controller's hold on the window. A slide in progress holds its own
        // reference for its first half.
        _dockAnimationWindow = nullptr;
    } else if (KSHomeScreenRotationStyle() == kSideDockRotationStyle) {
        // Sets the final edge, icon order and insets again, whatever stage the fade has reached.
        _configureViewForOrientationWithoutAnimation(orientation());
    }
}

// Slides the dock out with its window during the first half of the duration, and in at the new
// edge during the second. A duration of 0.4 gives 0.2 out and 0.2 in.
void KSRootFolderController::_slideDockForRotation(TKInterfaceOrientation from, TKInterfaceOrientation to,
                                                   double duration) {
    const std::weak_ptr<KSRootFolderController> weakSelf = sharedFromThis<KSRootFolderController>();
    const std::uint64_t oldEdge = dockEdgeForOrientationRotationStyle(from, kSideDockRotationStyle);
    // Queued so that it starts after the current rotation callback has returned, outside the
    // animation that callback runs in. The controller is held weakly because it may be gone by
    // then.
    DispatchQueue::main()->async([weakSelf, oldEdge, to, duration] {
        const auto self = weakSelf.lock();
        const auto view = self ? self->rootFolderView() : nullptr;
        if (!view) return;
        // Opens the dock fraction animation under a fixed reason. The completion of the second
        // half closes it with the same reason; the two must stay paired.
        view->beginAnimatingDockOffscreenFractionForReason(kDockFractionAnimatorReason);
        const double height = KSDockIconListView::defaultHeight();
        const bool vertical = oldEdge == KSDockView::kEdgeTop || oldEdge == KSDockView::kEdgeBottom;
        const std::shared_ptr<TKWindow> window = self->_dockAnimationWindow;
        TKView::animateWithDurationAnimationsCompletion(
            duration / 2,
            [view, window, vertical, height] {
                view->setPageControlHidden(true);
                if (window) {
                    // A dock at the bottom moves down by its height and one at the right moves
                    // right by the same amount. Positive offsets suffice because the edge function
                    // returns just these two edges.
                    window->setTransform(vertical ? AffineTransform::makeTranslation(0, height)
                                                  : AffineTransform::makeTranslation(height, 0));
                }
            },
            [weakSelf, to, duration](bool) {
                const auto self = weakSelf.lock();
                const auto view = self ? self->rootFolderView() : nullptr;
                if (!view) return;
                // Order matters: the dock goes back to the root view at its new edge, then is put
                // fully off screen, and then the fraction animates from 1 to 0. Without the middle
                // step the dock would have nowhere to slide in from.
                self->_configureDockViewForOrientationDuringAnimation(to);
                view->setDockOffscreenFraction(1);
                TKView::animateWithDurationAnimationsCompletion(
                    duration / 2, [view] { view->setDockOffscreenFraction(0); },
                    [view](bool) { view->endAnimatingDockOffscreenFractionForReason(kDockFractionAnimatorReason); });
            });
    });
}

// Turns each dock icon in place while the dock itself stays upright in its window. The icons keep
// the rotation until _configureDockViewForOrientationDuringAnimation resets their transforms.
void KSRootFolderController::_turnDockIconsForRotation(TKInterfaceOrientation from, TKInterfaceOrientation to,
                                                       double duration) {
    const auto dock = dockListView();
    if (dock) {
        const auto icons = dock->icons();
        // UpsideDown to LandscapeLeft gives -3pi/2, which as a transform is the same as a quarter
        // turn of pi/2.
        const double angle = rotationAngle(to) - rotationAngle(from);
        // With four icons the step is 0.018125 and the delays are 0.0725, 0.054375, 0.03625 and
        // 0.018125. An empty dock takes a step of 0, which avoids dividing by zero.
        const double step = icons.empty() ? 0 : kDockIconTurnDelay / static_cast<double>(icons.size());
        double delay = kDockIconTurnDelay;
        for (const auto& icon : icons) {
            if (const auto iconView = dock->iconViewForIcon(icon)) {
                TKView::animateWithDurationDelayOptionsAnimationsCompletion(
                    duration, std::max(0.0, delay), 0,
                    [iconView, angle] { iconView->setTransform(AffineTransform::makeRotation(angle)); }, nullptr);
            }
            // Also runs for an icon without a view, so the remaining icons keep the delays of
            // their positions. The clamp above covers a delay that rounding takes below zero.
            delay -= step;
        }
    }
    const std::weak_ptr<KSRootFolderView> weakView = rootFolderView();
    // Queued like the slide, so the short hide uses its own duration apart from the rotation's
    // animation. didRotateFromInterfaceOrientation shows the page control again.
    DispatchQueue::main()->async([weakView] {
        TKView::animateWithDurationAnimations(kPageControlHideDuration, [weakView] {
            if (const auto view = weakView.lock()) view->setPageControlHidden(true);
        });
    });
}

// Fades the dock out, rearranges it while it is invisible and fades it in near the end of the
// rotation. It is used when the dock has no window of its own.
void KSRootFolderController::_fadeDockForRotation(TKInterfaceOrientation to, double duration) {
    const std::weak_ptr<KSRootFolderController> weakSelf = sharedFromThis<KSRootFolderController>();
    DispatchQueue::main()->async([weakSelf, to, duration] {
        const auto self = weakSelf.lock();
        const auto view = self ? self->rootFolderView() : nullptr;
        const auto dock = view ? view->dockView() : nullptr;
        if (!dock) return;
        TKView::animateWithDurationAnimationsCompletion(
            kDockFadeDuration, [dock] { dock->setAlpha(0); },
            [weakSelf, dock, to, duration](bool) {
                const auto self = weakSelf.lock();
                // A later rotation has taken over: its own fade configures the dock.
                if (!self || self->orientation() != to) return;
                // Done at alpha 0, so the change of edge and icon order isn't seen as a jump.
                self->_configureDockViewForOrientationDuringAnimation(to);
                TKView::animateWithDurationDelayOptionsAnimationsCompletion(
                    kDockFadeDuration, std::max(0.0, duration - kDockFadeDuration), 0,
                    [dock] { dock->setAlpha(1); }, nullptr);
            });
    });
}

// Puts the dock into its resting state for the given orientation: no transforms, the right icon
// order and back in the root view. The slide, the turn and the fade all finish through here, so it
// also has to work when there is no animation window.
void KSRootFolderController::_configureDockViewForOrientationDuringAnimation(TKInterfaceOrientation orientation) {
    const auto view = rootFolderView();
    if (!view) return;
    const auto dockView = view->dockView();
    if (dockView) dockView->setTransform(AffineTransform::identity());
    if (const auto dock = dockListView()) {
        for (const auto& icon : dock->icons()) {
            // Undoes the turn from _turnDockIconsForRotation; otherwise the icons would stay
            // rotated once the dock itself lies in the new orientation.
            if (const auto iconView = dock->iconViewForIcon(icon)) iconView->setTransform(AffineTransform::identity());
        }
        dock->setLayoutReversed(
            dockLayoutReversedForOrientationRotationStyle(orientation, KSHomeScreenRotationStyle()));
    }
    view->returnDockView();
    // Hidden after the dock has left it. The window object stays until
    // didRotateFromInterfaceOrientation drops it.
    if (_dockAnimationWindow) _dockAnimationWindow->setHidden(true);
    // Lays out at once, so the dock is at its new place before the caller starts the next
    // animation.
    view->layoutIfNeeded();
}

// The counterpart for rotations without a window. It sets the edge itself, leaves transforms and
// the borrowed state alone, and also updates the status bar, which happens even when there is no
// root view.
void KSRootFolderController::_configureViewForOrientationWithoutAnimation(TKInterfaceOrientation orientation) {
    const int style = KSHomeScreenRotationStyle();
    if (const auto view = rootFolderView()) {
        view->setDockEdge(dockEdgeForOrientationRotationStyle(orientation, style));
        if (const auto dock = dockListView()) {
            dock->setLayoutReversed(dockLayoutReversedForOrientationRotationStyle(orientation, style));
        }
        view->layoutIfNeeded();
    }
    _configureAppStatusBarInsetsForOrientation(orientation);
}
