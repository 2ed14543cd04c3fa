/*
 * Runs the root view of the home screen: pages, page control and dock, with search pulled down
 * over them and a today page at index -1. Frames are derived from the dock edge, the status bar
 * height, reachability's offset and two progress values, one for search and one for the today
 * page. The search gesture drives the first and the pages' scrolling the second; both feed an
 * interactor, and the transition callbacks then move the views. When a transition ends,
 * transitionDidFinish drops its state and lays out again. Snapshots have no search views, so much
 * of the code tests for them first.
 */
#include "homescreen/KSRootFolderView.h"
#include "analytics/AnalyticsCounters.h"
#include "base/KSDeviceClass.h"
#include "base/KSMainScreenMetrics.h"
#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"

#include "base/KSApplicationTestingManager.h"
#include "base/KSLog.h"
#include "base/KSScreenScale.h"
#include "base/KSSteppedAnimationTimingFunctionCalculator.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSDockView.h"
#include "homescreen/KSPercentPassthroughInteractiveTransition.h"
#include "homescreen/KSRootFolderLayoutWrapperView.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSRootFolder.h"
#include "search/KSHomeScreenPullDownSearchViewController.h"
#include "search/KSHomeScreenSearchableTodayViewController.h"
#include "search/KSSearchBackdropView.h"
#include "search/KSSearchBlurEffectView.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchGesture.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "toolkit/TKStatusBar.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFParallaxSettings.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>

// The fade curves of the page control, the background blur and the contents
// as search or the today page comes in, read at the transition's progress.
class KSMinusPageStepper final {
public:
    // The page control's curve is confined to the first 0.65 of the progress and the blur's to the
    // first 0.75, so the control has faded before the blur is full.
    KSMinusPageStepper() {
        _calculator->addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(
            TKMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0), kBackgroundBlurAlpha, 0, 0.75);
        _calculator->addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(
            TKMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0), kPageControlAlpha, 0, 0.65);
        _calculator->addTimingFunctionWithNameConstrainedToIntervalBetweenAnd(
            TKMediaTimingFunction::functionWithControlPoints(0.22368, 0.002045, 0.55342, 0.95297), kContentViewAlpha,
            0, 1.0);
    }

    double percentComplete() const { return _calculator->percentComplete(); }
    void setPercentComplete(double percent) { _calculator->setPercentComplete(percent); }
    double backgroundBlurAlpha() const { return _calculator->valueForFunctionWithName(kBackgroundBlurAlpha); }
    // Turned round, because the curve rises while the control fades: at progress 0 the curve gives
    // 0 and the control has alpha 1.
    double pageControlAlpha() const { return 1 - _calculator->valueForFunctionWithName(kPageControlAlpha); }

private:
    static constexpr const char* kBackgroundBlurAlpha = "backgroundBlurAlpha";
    static constexpr const char* kPageControlAlpha = "pageControlAlpha";
    static constexpr const char* kContentViewAlpha = "contentViewAlpha";

    std::shared_ptr<KSSteppedAnimationTimingFunctionCalculator> _calculator =
        std::make_shared<KSSteppedAnimationTimingFunctionCalculator>();
};

namespace {

// A controller that is still appearing or disappearing does not count as visible. The progress
// getters rely on this: during a transition they fall through to the animator's percentage.
bool isVisible(const std::shared_ptr<TKViewController>& controller) {
    return controller && controller->appearState() == TKViewControllerAppearState::Appeared;
}

// Sets the size and the centre a frame gives, leaving the view's transform
// to move it from there.
void placeFromFrame(TKView& view, const Rect& frame) {
    view.setBounds({view.bounds().origin, frame.size});
    view.setCenter({frame.midX(), frame.midY()});
}

} // namespace

KSRootFolderView::KSRootFolderView(std::shared_ptr<KSRootFolder> folder, TKInterfaceOrientation orientation,
                                   std::shared_ptr<KSIconViewMap> viewMap)
    : KSFolderView(folder, orientation, std::move(viewMap)) {}

KSRootFolderView::~KSRootFolderView() {
    // The settings know the observer by a plain this pointer. Left registered, a later settings
    // change would reach a destroyed view.
    if (_parallaxSettings) {
        _parallaxSettings->removeKeyObserver(this);
    }
}

// Adds the subviews in the order they stack: pages, page control, dock. This is separate from the
// constructor because the search set-up hands out shared pointers to this view, which need an
// owning shared_ptr first.
void KSRootFolderView::_setUpRootFolderView(bool forSnapshot) {
    _setUp();
    scalingView()->addSubview(scrollView());
    scalingView()->addSubview(pageControl());
    const auto root = std::dynamic_pointer_cast<KSRootFolder>(folder());
    // Without a root folder that supports a dock, _dockView stays null: dockListView() then gives
    // null and the page frame gives up no room for a dock.
    if (root && root->supportsDock()) {
        auto dockList = std::make_shared<KSDockIconListView>(root->dock(), orientation(), viewMap());
        _dockView = KSDockView::withDockListViewForSnapshot(std::move(dockList), forSnapshot);
        scalingView()->addSubview(_dockView);
    }
    _setUpParallax();
    // Puts the tracking members at their untracked values, so that nothing reads as a scroll under
    // way before the first drag.
    _resetSearchScrollTrackingState();
    if (!forSnapshot) _setUpSearchableViews();
}

void KSRootFolderView::_setUpSearchableViews() {
    // Needs the view to be owned by a shared_ptr already. layoutSearchableViews takes a non-null
    // pull-down wrapper as the sign that the stepper, both controllers, the today wrapper and the
    // blur view exist too, so they have to be created together.
    const auto self = sharedFromThis<KSRootFolderView>();
    const auto gesture = KSShellServices::current().search().searchGesture();
    gesture->addObserver(self);
    gesture->setTargetView(scrollView());
    _minusPageAnimationStepper = std::make_shared<KSMinusPageStepper>();
    _pullDownSearchViewController = std::make_shared<KSHomeScreenPullDownSearchViewController>();
    _pullDownSearchViewController->setDelegate(self);
    _searchableTodayViewController = std::make_shared<KSHomeScreenSearchableTodayViewController>();
    _searchableTodayViewController->setDelegate(self);

    _searchPulldownWrapperView = std::make_shared<KSRootFolderLayoutWrapperView>(bounds());
    _searchPulldownWrapperView->setWrappedView(_pullDownSearchViewController->view());
    // Stays hidden, and so out of the way of touches, until layoutSearchableViews finds search
    // visible or in transition.
    _searchPulldownWrapperView->setHidden(true);
    addSubview(_searchPulldownWrapperView);
    _searchableTodayWrapperView = std::make_shared<KSRootFolderLayoutWrapperView>(bounds());
    _searchableTodayWrapperView->setWrappedView(_searchableTodayViewController->view());
    // A child of the scroll view, unlike the search wrapper, so the today page travels with the
    // pages as they scroll.
    scrollView()->addSubview(_searchableTodayWrapperView);
    _searchBlurEffectView = KSSearchBlurEffectView::make();
    _searchBlurEffectView->setAlpha(0);
    addSubview(_searchBlurEffectView);
}

std::shared_ptr<KSDockIconListView> KSRootFolderView::dockListView() const {
    return _dockView ? _dockView->dockListView() : nullptr;
}

void KSRootFolderView::setOrientation(TKInterfaceOrientation orientation) {
    KSFolderView::setOrientation(orientation);
    updateDockViewOrientation();
}

std::shared_ptr<KSDockView> KSRootFolderView::borrowDockView() {
    // While this flag is set, _layoutSubviews does not place the dock and
    // updateDockViewOrientation does not turn it, so the borrower has it to itself. The flag is
    // set even when there is no dock and null is returned; returnDockView clears it.
    _dockViewBorrowed = true;
    return _dockView;
}

void KSRootFolderView::returnDockView() {
    // Cleared first, since updateDockViewOrientation does nothing while the flag is set. The steps
    // below catch up on what the loan held back: the parent view, the orientation, the stacking
    // and the frame.
    _dockViewBorrowed = false;
    if (!_dockView) return;
    if (_dockView->superview() != scalingView()) scalingView()->addSubview(_dockView);
    updateDockViewOrientation();
    _updateDockViewZOrdering();
    setNeedsLayout();
}

void KSRootFolderView::updateDockViewOrientation() {
    if (_dockViewBorrowed) return;
    if (const auto dock = dockListView()) {
        dock->setOrientation(orientation());
        dock->layoutIconsNow();
    }
}

void KSRootFolderView::setNeedsLayout() {
    if (const auto dock = dockListView()) {
        // Marks the dock's icons as stale too, so that the layoutIconsIfNeeded call in
        // layoutDockView has work to do when the layout comes.
        dock->setIconsNeedLayout();
    }
    KSFolderView::setNeedsLayout();
}

void KSRootFolderView::resetIconListViews() {
    KSFolderView::resetIconListViews();
    if (const auto dock = dockListView()) {
        // Undoes the purge made by tearDownListViews. It comes before the icons are shown and laid
        // out, so that both act on a list that is in use again.
        dock->setPurged(false);
        dock->showAllIcons();
        dock->layoutIconsNow();
    }
}

void KSRootFolderView::tearDownListViews() {
    KSFolderView::tearDownListViews();
    if (const auto dock = dockListView()) {
        dock->showIconImagesFromColumnToColumn(KSNotFound, KSNotFound, dock->iconColumnsForCurrentOrientation(), false);
        // The dock list stays purged until resetIconListViews brings it back.
        dock->setPurged(true);
    }
}

void KSRootFolderView::layoutIconListsDominoForceRelayout(double duration, bool domino, bool force) {
    KSFolderView::layoutIconListsDominoForceRelayout(duration, domino, force);
    if (const auto dock = dockListView()) {
        // Without this mark layoutIconsIfNeeded could find nothing to do, and a forced layout
        // would pass the dock by.
        if (force) dock->setIconsNeedLayout();
        dock->layoutIconsIfNeeded(duration, domino);
    }
}

void KSRootFolderView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    // Comes first because the dock and the today page are given legibilitySettings() as read back
    // from the base class, not the argument.
    KSFolderView::setLegibilitySettings(settings);
    if (_dockView) _dockView->setLegibilitySettings(legibilitySettings());
    if (_searchableTodayViewController) _searchableTodayViewController->setLegibilitySettings(legibilitySettings());
}

void KSRootFolderView::_updateEditingStateAnimated(bool animated) {
    KSFolderView::_updateEditingStateAnimated(animated);
    if (const auto dock = dockListView()) {
        dock->setEditing(isEditing());
        dock->updateEditingStateAnimated(animated);
    }
}

// The pages take all the room the status bar and the dock leave: the page
// control stands over their foot.
// --- Reachability

namespace {
constexpr const char* kShowingReachabilityReason = "KSRootFolderShowingReachabilityReason";
constexpr const char* kTranslatingForReachabilityReason = "KSRootFolderTranslatingForReachabilityReason";
} // namespace

void KSRootFolderView::handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                                     std::function<void()> completion) {
    // _layingOutForReachability tells whether the pages are down. A second activation, or a
    // deactivation with nothing to undo, just runs the completion. Scrolling is off while the
    // pages move, whereas the search gesture stays disabled from the activation until the move
    // back up has completed.
    const auto gesture = KSShellServices::current().search().searchGesture();
    // The closures can outlive this call, so they hold the view weakly. The caller's completion is
    // run even if the view has gone by then.
    const std::weak_ptr<KSRootFolderView> weakSelf = sharedFromThis<KSRootFolderView>();
    const auto translate = [weakSelf](bool down) {
        const auto self = weakSelf.lock();
        if (!self) return;
        const auto& scroll = self->scrollView();
        scroll->setTransform(down ? AffineTransform::makeTranslation(0, self->_reachabilityYOffset)
                                  : AffineTransform::identity());
        // The list's own frame does not change, but its place over the wallpaper does. The
        // conversion therefore has to follow the new transform.
        if (const auto list = self->currentIconListView()) {
            list->setWallpaperRelativeFrame(scroll->convertRectToView(list->frame(), self));
        }
        // Text selected on the today page moves with it.
        if (const auto& today = self->_searchableTodayViewController) {
            today->setTextSelectionReachabilityOffsetActivating({0, down ? self->_reachabilityYOffset : 0}, down);
        }
        // The today page's frame includes reachability's offset. Laying out here, among the
        // actions of the move, lets it change together with the pages.
        if (self->isSearchableTodayViewVisible() || self->_slideOverTransition) self->_layoutSubviews();
    };
    // The today page's text selection hears of the move before and after it.
    const auto noteTranslation = [weakSelf](bool before) {
        const auto self = weakSelf.lock();
        const auto& today = self ? self->_searchableTodayViewController : nullptr;
        if (!today) return;
        if (before) {
            today->notifyTextSelectionViewWillTranslateForReachability();
        } else {
            today->notifyTextSelectionViewDidTranslateForReachability();
        }
    };
    if (activated) {
        // Search being pulled keeps the pages where they are.
        if (_layingOutForReachability || gesture->isActivated()) {
            if (completion) completion();
            return;
        }
        gesture->setDisabledForReason(true, kShowingReachabilityReason);
        AnalyticsAddValueForScalarKey(KSReachabilityShellActivationMetricKey(className()), 1);
        // Set before the move, so that a layout during it adds the offset to the pages' frame and
        // takes it off the page control's again.
        _layingOutForReachability = true;
        _setScrollingDisabledForReason(true, kTranslatingForReachabilityReason);
        const auto& scroll = scrollView();
        const auto window = this->window();
        const double windowY = window ? window->bounds().height() * KSShellServices::current()
                                                                        .settings().prototypeController()
                                                                        ->rootSettings()
                                                                        ->reachabilitySettings()
                                                                        ->yOffsetFactor()
                                      : 0;
        const auto superview = scroll->superview();
        // The factor applies to the window's height, while the pages are placed in their
        // superview, so the point is converted. A window 800 high and a factor of 0.4 give 320; in
        // a superview that matches the window, pages that start at 20 then move by 300.
        const double y = window && superview ? superview->convertPointFromView({0, windowY}, window).y : windowY;
        _reachabilityYOffset = std::ceil(static_cast<float>(y - scroll->frame().minY()));
        noteTranslation(true);
        repositionForReachabilityActivatedAnimatedActionsCompletion(true, animated, [translate] { translate(true); },
                                                            [weakSelf, completion, noteTranslation] {
                                                                noteTranslation(false);
                                                                if (const auto self = weakSelf.lock()) {
                                                                    self->_setScrollingDisabledForReason(
                                                                        false, kTranslatingForReachabilityReason);
                                                                }
                                                                if (completion) completion();
                                                            });
        return;
    }
    if (!_layingOutForReachability) {
        if (completion) completion();
        return;
    }
    // Cleared before the move back, so that a layout during it works out the frames without the
    // offset.
    _layingOutForReachability = false;
    _setScrollingDisabledForReason(true, kTranslatingForReachabilityReason);
    noteTranslation(true);
    repositionForReachabilityActivatedAnimatedActionsCompletion(false, animated, [translate] { translate(false); },
                                                        [weakSelf, gesture, completion, noteTranslation] {
                                                            noteTranslation(false);
                                                            // Lifted once the pages are up again. It does not
                                                            // depend on the view still being there: the gesture
                                                            // is shared and would otherwise stay disabled for
                                                            // this reason.
                                                            gesture->setDisabledForReason(false, kShowingReachabilityReason);
                                                            if (const auto self = weakSelf.lock()) {
                                                                self->_setScrollingDisabledForReason(
                                                                    false, kTranslatingForReachabilityReason);
                                                                self->scrollView()->setDirectionalLockEnabled(false);
                                                            }
                                                            if (completion) completion();
                                                        });
}

void KSRootFolderView::handleReachabilityModeActivated() {
    if (isPullDownSearchVisible() && _pullDownSearchViewController) _pullDownSearchViewController->handleReachabilityModeActivated();
}

void KSRootFolderView::handleReachabilityModeDeactivated() {
    // Not tied to search being visible, unlike the activation, so a search that was dismissed
    // while the mode was on still hears that it has ended.
    if (_pullDownSearchViewController) _pullDownSearchViewController->handleReachabilityModeDeactivated();
}

void KSRootFolderView::handleCancelReachabilityGesture() {
    // While search is pulled the gesture is search's.
    if (!KSShellServices::current().search().searchGesture()->isActivated())
        KSFolderView::handleCancelReachabilityGesture();
}

double KSRootFolderView::effectiveStatusBarHeight() const {
    // The idle text counts for as long as its label exists. Its room is thus kept through the fade
    // out and given back when the completion drops the label.
    return statusBarHeight() + (_idleTextView ? kIdleTextHeight : 0);
}

void KSRootFolderView::setIdleText(const std::optional<std::string>& text) {
    // Stays empty when the text is missing or all white space, and both mean the line is to be
    // cleared. Blanks at the ends go: "  Charging " becomes "Charging".
    std::optional<std::string> trimmed;
    if (text) {
        const auto first = text->find_first_not_of(" \t\r\n");
        if (first != std::string::npos) {
            trimmed = text->substr(first, text->find_last_not_of(" \t\r\n") - first + 1);
        }
    }
    // A label that is fading out already has empty text and counts as no text here. Clearing twice
    // therefore returns below and starts no second fade.
    const std::optional<std::string> current =
        _idleTextView && !_idleTextView->text().empty() ? std::optional<std::string>(_idleTextView->text()) : std::nullopt;
    if (trimmed == current) return;
    // With no label and no new text the comparison above has already returned, so a label is made
    // just for real text. It starts clear, ready to fade in.
    if (!_idleTextView) {
        _idleTextView = std::make_shared<TKLabel>(Rect{});
        _idleTextView->setTextAlignment(TKTextAlignment::Center);
        _idleTextView->setFont(TKFont::boldSystemFontOfSize(13));
        _idleTextView->setTextColor(TKColor::whiteColor());
        _idleTextView->setBackgroundColor(TKColor::clearColor());
        _idleTextView->setAlpha(0);
        scalingView()->addSubview(_idleTextView);
    }
    _idleTextView->setText(trimmed.value_or(""));
    // The closures hold this label, so the completion can tell whether it is still the one in use.
    // Text that arrives during a fade out goes into the same label, which is then no longer empty,
    // and the removal is skipped.
    const auto label = _idleTextView;
    const std::weak_ptr<KSRootFolderView> weakSelf = sharedFromThis<KSRootFolderView>();
    const bool shown = trimmed.has_value();
    TKView::animateWithDurationAnimationsCompletion(
        kIdleTextFadeDuration,
        [weakSelf, label, shown] {
            label->setAlpha(shown ? 1 : 0);
            if (const auto self = weakSelf.lock()) {
                // Laid out inside the animation block, so that the pages make room for new text
                // along with the fade.
                self->setNeedsLayout();
                self->layoutIfNeeded();
            }
        },
        [weakSelf, label, shown](bool) {
            const auto self = weakSelf.lock();
            // Gone once faded out, unless new text came meanwhile.
            if (shown || !self || self->_idleTextView != label || !label->text().empty()) return;
            label->removeFromSuperview();
            self->_idleTextView = nullptr;
            self->setNeedsLayout();
        });
}

Rect KSRootFolderView::_scrollViewFrameForDockEdge(std::uint64_t edge) const {
    // The edge is an argument because _pageWidth asks about an edge other than the current one
    // during a rotation. For bounds of 400 by 800, a status bar of 20, a dock of 96 and a page
    // control space of 40, a bottom dock leaves pages 644 high that start at 20.
    const Rect bounds = scalingView()->bounds();
    const double dock = _dockView ? KSDockView::defaultHeight() : 0;
    // Held to the height of the bounds, so that the height left for the pages does not start out
    // negative.
    const double statusBar = std::min(effectiveStatusBarHeight(), bounds.height());
    Rect frame{{bounds.minX(), bounds.minY() + statusBar}, {bounds.width(), bounds.height() - statusBar}};
    switch (edge) {
    // The values 0 and 15 are treated like the bottom edge, here as in effectiveDockFrame and
    // _setDockOffscreenFraction.
    case 0:
    case KSDockView::kEdgeBottom:
    case 15: frame.size.height -= dock + kPageControlSpace; break;
    case KSDockView::kEdgeTop:
        frame.size.height -= dock + kPageControlSpace;
        frame.origin.y += dock;
        break;
    // A side dock takes width, while the page control still takes height. With bounds 800 wide and
    // a dock of 96 the pages are 704 wide, and a left dock also starts them at 96.
    case KSDockView::kEdgeLeft:
        frame.size.height -= kPageControlSpace;
        frame.size.width -= dock;
        frame.origin.x += dock;
        break;
    case KSDockView::kEdgeRight:
        frame.size.height -= kPageControlSpace;
        frame.size.width -= dock;
        break;
    default: break;
    }
    // Bounds smaller than the dock and the page control together would give a negative size; the
    // pages get zero instead.
    frame.size.width = std::max(frame.size.width, 0.0);
    frame.size.height = std::max(frame.size.height, 0.0);
    // The pages' frame carries reachability's move down.
    if (_layingOutForReachability) frame.origin.y += _reachabilityYOffset;
    return frame;
}

Rect KSRootFolderView::effectivePageControlFrame() const {
    const EdgeInsets insets = statusBarInsetsForDockEdge(_dockEdge);
    const Rect bounds = scalingView()->bounds();
    // The pages' frame moves down with search, but the control is to keep its place, so the same
    // shift is taken off. With an icon offset of 60 and search half way, the pages are 30 lower
    // and 0.5 * 60 = 30 is subtracted.
    double y = scrollView()->frame().maxY() + _offsetToCenterPageControlInSpaceForPageControl() -
               std::min(_pullDownSearchVisibilityProgress(), 1.0) * KSSearchPullDownIconOffset() + insets.top;
    // Rounded before reachability's offset is taken off. That offset is itself rounded up to a
    // whole number, so the result stays whole.
    if (KSSharedDeviceClassIsPhone() && KSMainScreenHeight() > 568.0) {
        y = std::ceil(static_cast<float>(y));
    }
    if (_layingOutForReachability) y -= _reachabilityYOffset;
    return {{bounds.minX() + insets.left, y},
            {bounds.width() - (insets.left + insets.right), pageControl()->defaultHeight() - (insets.top + insets.bottom)}};
}

Rect KSRootFolderView::effectiveDockFrame() const {
    // This is the dock at rest; sliding it off screen is left to its transform. With bounds ending
    // at 800 and a dock of 96, a bottom dock starts at 704.
    const Rect bounds = scalingView()->bounds();
    const double dock = KSDockView::defaultHeight();
    switch (_dockEdge) {
    case 0:
    case KSDockView::kEdgeBottom:
    case 15: return {{0, bounds.maxY() - dock}, {bounds.width(), dock}};
    case KSDockView::kEdgeLeft: return {{0, 0}, {dock, bounds.height()}};
    case KSDockView::kEdgeRight: return {{bounds.maxX() - dock, 0}, {dock, bounds.height()}};
    // A dock along the top stands below the status bar.
    case KSDockView::kEdgeTop: return {{0, std::min(effectiveStatusBarHeight(), bounds.height())}, {bounds.width(), dock}};
    default: return {{0, 0}, {bounds.width(), dock}};
    }
}

void KSRootFolderView::setDockEdge(std::uint64_t edge) {
    if (edge == _dockEdge) {
        return;
    }
    // The stacking depends on the edge and is redone at once, while the frames of pages, control
    // and dock wait for the next layout.
    _dockEdge = edge;
    if (_dockView) {
        _dockView->setDockEdge(edge);
    }
    _updateDockViewZOrdering();
    setNeedsLayout();
}

void KSRootFolderView::_updateDockViewZOrdering() {
    // A borrowed dock may sit in another view, and its order there is not this view's to change.
    if (!_dockView || _dockView->superview() != scalingView()) {
        return;
    }
    // A dock on the right stays in front. One on the left or at the bottom goes behind the pages
    // during a today slide, so that the today page passes over it, unless reachability has the
    // pages down.
    const bool sideOrBottom = _dockEdge == KSDockView::kEdgeLeft || _dockEdge == KSDockView::kEdgeBottom || _dockEdge == 15;
    // The pages moved down for reachability would otherwise cover it.
    if (_dockEdge == KSDockView::kEdgeRight || (sideOrBottom && (!_slideOverTransition || _layingOutForReachability))) {
        scalingView()->bringSubviewToFront(_dockView);
    } else {
        scalingView()->sendSubviewToBack(_dockView);
    }
}

void KSRootFolderView::_layoutSubviews() {
    // The two loans are independent: a borrowed scaling view stops the placing of pages, page
    // control and idle text, while the dock is still placed unless it is lent out itself.
    if (!isScalingViewBorrowed()) {
        // Places the pages, which move down as search is pulled, and the page control below them.
        layoutSearchableViews();
        if (_idleTextView) {
            const Rect bounds = scalingView()->bounds();
            // Moves down with search by the same measure as the pages: fully pulled, with an icon
            // offset of 60, the text stands 60 lower.
            const double y = bounds.minY() + statusBarHeight() + 3 +
                             _pullDownSearchVisibilityProgress() * KSSearchPullDownIconOffset();
            _idleTextView->setFrame({{bounds.minX() + 3, y}, {bounds.width() - 6, 18}});
        }
    }
    if (!_dockViewBorrowed) layoutDockView();
}

void KSRootFolderView::layoutDockView() {
    if (!_dockView) return;
    const Rect dockFrame = effectiveDockFrame();
    // The dock may be slid off screen by its transform: only its place at rest is set.
    placeFromFrame(*_dockView, dockFrame);
    // The dock lays out its own subviews before the icons, so that the list has its new size when
    // they are placed in it.
    _dockView->layoutIfNeeded();
    if (const auto dock = dockListView()) {
        dock->setWallpaperRelativeFrame(dockFrame);
        dock->layoutIconsIfNeeded(0, false);
    }
}

std::shared_ptr<KSIconListView> KSRootFolderView::iconListViewAtIndex(std::size_t index) const {
    // This index is set aside for the dock list; it does not count among the pages.
    if (index == KSDockListIndex) return dockListView();
    return KSFolderView::iconListViewAtIndex(index);
}

void KSRootFolderView::returnScalingView() {
    KSFolderView::returnScalingView();
    // The returned scaling view may come in above the search wrapper, which has to stay on top of
    // pages and dock.
    if (_searchPulldownWrapperView) bringSubviewToFront(_searchPulldownWrapperView);
}

void KSRootFolderView::setContentAlpha(double alpha) {
    KSFolderView::setContentAlpha(alpha);
    if (_dockView) _dockView->setAlpha(alpha);
}

void KSRootFolderView::prepareForTransition() {
    KSFolderView::prepareForTransition();
    // Hidden and not removed, so effectiveStatusBarHeight still counts it and the pages do not
    // jump during the transition.
    if (_idleTextView) _idleTextView->setHidden(true);
}

void KSRootFolderView::cleanUpAfterTransition() {
    KSFolderView::cleanUpAfterTransition();
    if (_idleTextView) _idleTextView->setHidden(false);
}

namespace {
constexpr const char* kSignificantAnimationSearchReason = "KSRootFolderSignificantAnimationReason";
} // namespace

void KSRootFolderView::_disableUserInteractionBeforeSignificantAnimation() {
    KSFolderView::_disableUserInteractionBeforeSignificantAnimation();
    // Has a reason of its own, so that lifting it leaves alone the ones set for scrolling,
    // reachability and the today page.
    KSShellServices::current().search().searchGesture()->setDisabledForReason(true, kSignificantAnimationSearchReason);
}

void KSRootFolderView::_enableUserInteractionAfterSignificantAnimation() {
    KSFolderView::_enableUserInteractionAfterSignificantAnimation();
    KSShellServices::current().search().searchGesture()->setDisabledForReason(false,
                                                                     kSignificantAnimationSearchReason);
}

void KSRootFolderView::_setReachabilityTemporarilyDisabled(bool disabled) {
    // Asks for the manager only if there is one, so that a mere scroll does not bring it into
    // being.
    if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
        reachability->setReachabilityTemporarilyDisabledForReason(disabled, kIsCurrentlyScrollingReason);
    }
}

double KSRootFolderView::_pageWidth() const {
    // In this one case the width comes from the dock edge that goes with the orientation being
    // turned to. With bounds 1000 wide and a dock of 96, a turn to landscape gives 904, and a turn
    // to portrait gives the full 1000.
    if (_shouldReverseLayoutDirection() && isRotating() && KSHomeScreenRotationStyle() == 2) {
        std::uint64_t edge = 0;
        switch (animatingToOrientation()) {
        case TKInterfaceOrientation::Portrait: edge = KSDockView::kEdgeBottom; break;
        case TKInterfaceOrientation::LandscapeLeft:
        case TKInterfaceOrientation::LandscapeRight: edge = KSDockView::kEdgeRight; break;
        default: break;
        }
        return _scrollViewFrameForDockEdge(edge).width();
    }
    return KSFolderView::_pageWidth();
}

std::shared_ptr<KSIconListView> KSRootFolderView::iconListViewAtPoint(const Point& point) const {
    // The dock is asked before the pages, so a point inside its list goes to the dock even where
    // both cover it. The const cast is there because the conversion is handed a shared pointer to
    // a non-const view.
    if (const auto dock = dockListView()) {
        const Point inDock =
            dock->convertPointFromView(point, std::const_pointer_cast<KSRootFolderView>(sharedFromThis<KSRootFolderView>()));
        if (dock->bounds().containsPoint(inDock)) return dock;
    }
    return KSFolderView::iconListViewAtPoint(point);
}

void KSRootFolderView::fadeContentForMinificationFraction(double) {
    RaiseInternalInconsistency("Root folder view cannot be minimized.");
}

void KSRootFolderView::beginAnimatingDockOffscreenFractionForReason(const std::string& reason) {
    // While a reason is held, setDockOffscreenFraction moves the dock and the today slide leaves
    // it alone. Beginning twice with the same reason still needs just one end.
    _dockOffscreenProgressSettingReasons.insert(reason);
}

void KSRootFolderView::setDockOffscreenFraction(double fraction) {
    // With no reason held the layout decides the dock's place, and a fraction from elsewhere is
    // ignored.
    if (!_dockOffscreenProgressSettingReasons.empty()) _setDockOffscreenFraction(fraction);
}

void KSRootFolderView::endAnimatingDockOffscreenFractionForReason(const std::string& reason) {
    // Ending a reason that was not held does nothing. When the last one goes, the dock moves to
    // where the today page's progress wants it.
    if (_dockOffscreenProgressSettingReasons.erase(reason) && _dockOffscreenProgressSettingReasons.empty()) {
        _setDockOffscreenFraction(_searchableTodayViewDockOffscreenProgress());
    }
}

void KSRootFolderView::_setDockOffscreenFraction(double fraction) {
    if (!_dockView) return;
    // Fraction 0 is at rest and 1 is off screen. A bottom dock and the page control move together
    // by the distance from the control's top to the foot of the bounds: with the foot at 800 and
    // the control's top at 670, a fraction of 0.5 moves both down by 65. On the other edges the
    // dock moves alone, by its own length.
    AffineTransform dock;
    AffineTransform control;
    const double length = KSDockIconListView::defaultHeight();
    switch (_dockEdge) {
    case 0:
    case KSDockView::kEdgeBottom:
    case 15:
        // From where the page control stands untransformed.
        dock = control = AffineTransform::makeTranslation(
            0, (scalingView()->bounds().maxY() - (pageControl()->center().y - pageControl()->bounds().height() / 2)) *
                   fraction);
        break;
    case KSDockView::kEdgeTop: dock = AffineTransform::makeTranslation(0, -length * fraction); break;
    case KSDockView::kEdgeLeft: dock = AffineTransform::makeTranslation(-length * fraction, 0); break;
    case KSDockView::kEdgeRight: dock = AffineTransform::makeTranslation(length * fraction, 0); break;
    default: break;
    }
    _dockView->setTransform(dock);
    // Identity unless the dock is at the bottom, which also puts back a control that was moved
    // before the dock changed its edge.
    pageControl()->setTransform(control);
}

std::shared_ptr<TKView> KSRootFolderView::hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    // A hit inside the pages stands. Otherwise the today page gets a try, and if it has nothing at
    // the point the base class's answer is still returned.
    auto hit = KSFolderView::hitTestWithEvent(point, event);
    // While the today page slides in it lies partly outside the pages.
    if (_searchableTodayWrapperView && _searchableTodayViewVisibilityProgress() > 0 &&
        !(hit && hit->isDescendantOfView(scrollView()))) {
        const Point inWrapper = _searchableTodayWrapperView->convertPointFromView(point, sharedFromThis<KSRootFolderView>());
        if (auto todayHit = _searchableTodayWrapperView->hitTestWithEvent(inWrapper, event)) return todayHit;
    }
    return hit;
}

// --- Pull-down search and the today page

bool KSRootFolderView::isPullDownSearchVisible() const { return isVisible(_pullDownSearchViewController); }

bool KSRootFolderView::isPullDownSearchVisibleOrTransitioning() const {
    return isPullDownSearchVisible() || _pullDownTransition != nullptr;
}

bool KSRootFolderView::isSearchableTodayViewVisible() const { return isVisible(_searchableTodayViewController); }

double KSRootFolderView::_pullDownSearchVisibilityProgress() const {
    // The appear state is asked before the animator: once search has fully appeared the result is
    // 1, whatever an animator still held would say.
    if (isPullDownSearchVisible()) return 1;
    return _pullDownAnimator ? _pullDownAnimator->percentVisible() : 0;
}

double KSRootFolderView::_searchableTodayViewVisibilityProgress() const {
    if (isSearchableTodayViewVisible()) return 1;
    return _slideOverAnimator ? _slideOverAnimator->percentVisible() : 0;
}

double KSRootFolderView::_searchableTodayViewDockOffscreenProgress() const {
    if (isSearchableTodayViewVisible()) return 1;
    // Kept apart from the page's own progress, because a side dock is gone well before the today
    // page has landed. For other edges the stored share stays 0 during the slide.
    return _slideOverTransition ? _doNotUseThisDirectlyPlease_dockOffscreenProgress : 0;
}

std::int64_t KSRootFolderView::_minusPageCount() const {
    // The today page is the single page below index 0, and there is one only if an icon page
    // exists to come back to.
    return _searchableTodayViewController && iconListViewCount() > 0 ? 1 : 0;
}

double KSRootFolderView::_offsetForSearchableTodayViewPage() const {
    // Right to left the today page lies right of page 0.
    if (_shouldReverseLayoutDirection()) return KSFolderView::_scrollOffsetForPageAtIndex(0) + _pageWidth();
    // Left to right, a left dock of 96 gives 96, a right dock -96 and other edges 0. The wrapper's
    // frame, the scroll target for page -1 and the paging origin all use this value, so that the
    // page rests where the scrolling stops.
    if (!_dockView) return 0;
    switch (_dockEdge) {
    case KSDockView::kEdgeLeft: return KSDockIconListView::defaultHeight();
    case KSDockView::kEdgeRight: return -KSDockIconListView::defaultHeight();
    default: return 0;
    }
}

double KSRootFolderView::_scrollOffsetForPageAtIndex(std::int64_t index) const {
    // Index -1 is the today page; the base class knows the icon pages from 0 up.
    return index == -1 ? _offsetForSearchableTodayViewPage() : KSFolderView::_scrollOffsetForPageAtIndex(index);
}

void KSRootFolderView::layoutSearchableViews() {
    if (!_searchPulldownWrapperView) {
        // A snapshot: no search fades the page control in, so it stays out.
        pageControl()->setAlpha(0);
        scrollView()->setFrame(_baseScrollViewFrame());
    } else {
        // Search goes first and the today page second. Both calls set the stepper and the page
        // control's alpha, and what the second one sets is what stays.
        _animateViewsForPullingToSearchWithPercent(_pullDownSearchVisibilityProgress());
        _animateViewsForScrollingToSearchableTodayViewWithPercent(_searchableTodayViewVisibilityProgress());
        _searchPulldownWrapperView->setHidden(!isPullDownSearchVisibleOrTransitioning());
        _searchBlurEffectView->setFrame(bounds());
        sendSubviewToBack(_searchBlurEffectView);
        // The wrapper lies inside the scroll view but has to cover this whole view. If the pages
        // start 20 below the top and are not scrolled vertically, the converted bounds start at
        // -20, so the today page reaches up behind the status bar.
        const Rect inPages = scrollView()->convertRectFromView(bounds(), sharedFromThis<KSRootFolderView>());
        // Reachability brings the today page down with the pages.
        const double today = _offsetForSearchableTodayViewPage();
        _searchableTodayWrapperView->setFrame(
            {{today, inPages.minY() + reachabilityYOffset()}, inPages.size});
        // Beside a side dock the today page is shorter or longer than a page:
        // paging counts from it so that it lands where it lies. Right to left
        // it comes last and the pages count from the start as usual.
        scrollView()->setPagingOrigin({_shouldReverseLayoutDirection() ? 0 : today, 0});
    }
    // Comes last, since the control's frame is worked out from the pages' frame, which either
    // branch has settled by now.
    placeFromFrame(*pageControl(), effectivePageControlFrame());
}

void KSRootFolderView::setStatusBarHeight(double height) {
    KSFolderView::setStatusBarHeight(height);
    // What counts is the height beyond the default, cut to whole points. If the default is 20, a
    // height of 40 gives 20, and a height of 20 or less gives 0.
    const double adjustment = std::trunc(std::max(height - TKStatusBar::kDefaultHeight, 0.0));
    for (const auto& wrapper : {_searchPulldownWrapperView, _searchableTodayWrapperView}) {
        if (wrapper) {
            wrapper->setStatusBarHeightAdjustment(adjustment);
        }
    }
}

EdgeInsets KSRootFolderView::_statusBarInsetsForDockEdgeDockOffscreenPercentage(std::uint64_t edge,
                                                                              double percentage) {
    EdgeInsets insets;
    // The part of a side dock that is still on screen is kept free of status bar items: a dock of
    // 96 that is a quarter gone leaves an inset of 72 on its side. Docks at the top or bottom give
    // no insets.
    const double onScreen = (1 - percentage) * KSDockIconListView::defaultHeight();
    if (edge == KSDockView::kEdgeLeft) {
        insets.left = onScreen;
    } else if (edge == KSDockView::kEdgeRight) {
        insets.right = onScreen;
    }
    return insets;
}

void KSRootFolderView::_updateStatusBarInsetsToPercent(double percentage) {
    const std::uint64_t edge = _dockEdge;
    // Sets the home screen's own layer, so that other layers of the shared status bar keep their
    // insets.
    KSShellServices::current().statusBar().appStatusBarManager()->setStatusBarEdgeInsetsForLayoutLayer(
        _statusBarInsetsForDockEdgeDockOffscreenPercentage(edge, percentage),
        KSAppStatusBarLayoutLayerHomeScreen);
}

void KSRootFolderView::_animateViewsForPullingToSearchWithPercent(double percent) {
    // The stepper is shared with the today slide and holds whichever progress was set last, so it
    // has to be set before its curves are read.
    _minusPageAnimationStepper->setPercentComplete(percent);
    pageControl()->setAlpha(_minusPageAnimationStepper->pageControlAlpha());
    const double iconOffset = KSSearchPullDownIconOffset();
    // Held at 1, so that pulling further moves the pages no lower. With an icon offset of 60, half
    // way gives a shift of 30 and a header offset of 30, with the wrapper extended by 60. Fully
    // pulled, the shift is 60 and both the header offset and the extension are 0.
    const double shift = std::min(percent, 1.0) * iconOffset;
    Rect frame = _baseScrollViewFrame();
    frame.origin.y += shift;
    if (scrollView()->frame() != frame) scrollView()->setFrame(frame);
    _searchPulldownWrapperView->setFrame(bounds());
    _searchPulldownWrapperView->setHeaderOffset(std::max(iconOffset - shift, 0.0));
    _searchPulldownWrapperView->setExtendedSize(percent < 1 ? Size{0, iconOffset} : Size{});
    _updateStatusBarInsetsToPercent(percent);
    _pullDownSearchViewController->view()->setAlpha(percent);
}

void KSRootFolderView::_animateViewsForScrollingToSearchableTodayViewWithPercent(double percent) {
    // Compared before the new progress is stored, since the stepper still holds the old one. A
    // layout that repeats the same progress then does not push the status bar insets again further
    // down.
    const bool unchanged = std::fabs(percent - _minusPageAnimationStepper->percentComplete()) < 1e-9;
    _minusPageAnimationStepper->setPercentComplete(percent);
    const double dockProgress = _searchableTodayViewDockOffscreenProgress();
    if (_dockView) {
        _dockView->setHidden(percent >= 1);
        const auto edge = _dockEdge;
        const auto dockList = dockListView();
        if (edge == 0 || edge == KSDockView::kEdgeBottom || edge == 15) {
            // The bottom dock's icons leave with the first page; its background fades with the blur.
            if (dockList) {
                // The icon list moves inside the dock while the dock itself stays. With pages 400
                // wide, half way puts the list 200 to the right, the way page 0 goes, or 200 to
                // the left when the layout runs right to left.
                Rect frame = dockList->frame();
                frame.origin.x = _pageWidth() * percent * (_shouldReverseLayoutDirection() ? -1 : 1);
                dockList->setFrame(frame);
            }
            _dockView->setBackgroundAlpha(1 - _minusPageAnimationStepper->backgroundBlurAlpha());
        } else {
            if (dockList && (edge == KSDockView::kEdgeLeft || edge == KSDockView::kEdgeRight)) {
                // Takes back a shift left from a time when the dock was at the bottom.
                Rect frame = dockList->frame();
                frame.origin.x = 0;
                dockList->setFrame(frame);
            }
            _dockView->setBackgroundAlpha(1);
        }
    }
    // While a reason is held, the dock's fraction is set through setDockOffscreenFraction, and a
    // layout must not overwrite it.
    if (_dockOffscreenProgressSettingReasons.empty()) {
        // A side dock slides out as the today page comes.
        _setDockOffscreenFraction(dockProgress);
        // At rest on an icon page, with neither search nor the today page up, the insets follow
        // the dock.
        if (!isPullDownSearchVisible() && !isSearchableTodayViewVisible() && currentPageIndex() >= 0) {
            _updateStatusBarInsetsToPercent(dockProgress);
        }
    }
    if (percent > 0 && !unchanged) {
        // Visible search counts as if the dock were fully off screen, which makes the insets zero.
        _updateStatusBarInsetsToPercent(KSSearchEtceteraIsSearchVisible() ? 1 : dockProgress);
    }
    pageControl()->setAlpha(_minusPageAnimationStepper->pageControlAlpha());
    placeFromFrame(*pageControl(), effectivePageControlFrame());
    // The blur follows the slide only when the host is in search mode; in other modes the today
    // page comes in without it.
    const bool searching =
        _searchableTodayViewController->currentMode() == KSSearchEtceteraViewControllerModeSearch;
    _searchBlurEffectView->setAlpha(searching ? _minusPageAnimationStepper->backgroundBlurAlpha() : 0);
}

// --- Transitions

void KSRootFolderView::_kickoffTransition(const std::shared_ptr<TKViewController>& viewController, bool presenting,
                                          bool animated) {
    // Builds a new context for one transition, with this view as its container and delegate. The
    // current-transition members are not set here but in transitionWillBegin, once the context
    // starts.
    KS_ASSERT(viewController != nullptr, "Invalid parameter not satisfying: viewController != nil");
    const auto self = sharedFromThis<KSRootFolderView>();
    auto animator = std::make_shared<KSFramewiseInteractiveTransitionAnimator>(presenting, self);
    auto context = std::make_shared<KSViewControllerTransitionContext>();
    context->setDelegate(self);
    context->setContainerView(self);
    context->setAnimator(animator);
    // The interactor is what the search gesture and the scrolling later drive. A transition
    // without animation has none, so the calls that update progress leave it alone.
    if (animated) context->setInteractor(std::make_shared<KSPercentPassthroughInteractiveTransition>());
    context->setWantsAnimation(animated);
    // The controller is filed as the "to" side when presenting and as the "from" side when
    // dismissing. The transition callbacks look it up by the same rule, so both places have to
    // change together.
    context->setViewControllerForKey(viewController, presenting ? TKTransitionContextToViewControllerKey
                                                                : TKTransitionContextFromViewControllerKey);
    context->setViewForKey(viewController->view(),
                           presenting ? TKTransitionContextToViewKey : TKTransitionContextFromViewKey);
    context->startTransition();
}

void KSRootFolderView::transitionWillBegin(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    const auto animator = std::dynamic_pointer_cast<KSFramewiseInteractiveTransitionAnimator>(context->animator());
    const auto interactor = std::dynamic_pointer_cast<KSPercentPassthroughInteractiveTransition>(context->interactor());
    // Works out which controller is moving and files context, animator and interactor under search
    // or under the today page. Later callbacks tell the two apart by comparing with these members.
    // A controller that is neither raises.
    const bool presenting = animator && animator->isPresenting();
    const auto controller = context->viewControllerForKey(presenting ? TKTransitionContextToViewControllerKey
                                                                     : TKTransitionContextFromViewControllerKey);
    NotificationCenter::defaultCenter()->post(presenting ? kQuesaWillAppearNotification
                                                         : kQuesaWillDismissNotification);
    if (controller == _pullDownSearchViewController) {
        KS_ASSERT(!_pullDownTransition, "Invalid parameter not satisfying: !_currentPullDownTransition");
        _pullDownTransition = context;
        _pullDownAnimator = animator;
        _pullDownInteractor = interactor;
        // Made at the first pull and then kept for later ones. Index 0 puts it behind the search
        // view in the wrapper.
        if (!_searchBackdropView) {
            _searchBackdropView = KSSearchBackdropView::withFrame(_searchPulldownWrapperView->bounds());
            _searchBackdropView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                     TKViewAutoresizingFlexibleHeight);
            _searchBackdropView->setAlpha(0);
            _searchPulldownWrapperView->insertSubviewAtIndex(_searchBackdropView, 0);
        }
        _searchBackdropView->prepareForTransition();
    } else if (controller == _searchableTodayViewController) {
        KS_ASSERT(!_slideOverTransition, "Invalid parameter not satisfying: !_currentSlideOverTransition");
        _slideOverTransition = context;
        _slideOverAnimator = animator;
        _slideOverInteractor = interactor;
    } else {
        RaiseInternalInconsistency("Attempting to transition to unexpected view controller");
    }
    // Passed on before the appearance transition begins below, so that the host knows where the
    // request came from when it starts to appear.
    if (presenting && _quesaTransitioningFromBreadcrumb) {
        if (const auto host = std::dynamic_pointer_cast<KSSearchEtceteraMultiplexingViewController>(controller)) {
            host->setSearchViewPresentationSourceForNextTransition(KSSearchPresentationSource::Breadcrumb);
        }
    }
    // Opens an appearance transition that transitionWillFinish must close, by ending it or by
    // cancelling it.
    controller->beginAppearanceTransitionAnimated(presenting, context->isAnimated());
    if (context->isAnimated() && controller == _searchableTodayViewController) {
        const char* test = _todayTestNameForPresenting(presenting);
        if (KSApplicationTestingManager::isCurrentTest(test)) {
            TKApplicationPerformanceTests::sharedInstance()->startedTest(test);
        }
    }
}

const char* KSRootFolderView::_todayTestNameForPresenting(bool presenting) {
    return presenting ? kSwipeLeftToTodayViewTestName : kSwipeRightFromTodayViewTestName;
}

void KSRootFolderView::transitionDidBegin(const std::shared_ptr<KSViewControllerTransitionContext>&) {
    // By now transitionWillBegin has stored the context, and the dock's place in the stack depends
    // on whether a today slide is running.
    _updateDockViewZOrdering();
}

void KSRootFolderView::transitionDidReverse(const std::shared_ptr<KSViewControllerTransitionContext>&) {
    _updateDockViewZOrdering();
}

void KSRootFolderView::transitionWillReverse(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    const auto animator = std::dynamic_pointer_cast<KSFramewiseInteractiveTransitionAnimator>(context->animator());
    // The direction is the one the transition had so far, so the notices are swapped: a
    // presentation that turns back is about to dismiss, and a dismissal that turns back is about
    // to appear.
    NotificationCenter::defaultCenter()->post(animator && animator->isPresenting() ? kQuesaWillDismissNotification
                                                                                  : kQuesaWillAppearNotification);
}

void KSRootFolderView::transitionWillFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    const auto animator = std::dynamic_pointer_cast<KSFramewiseInteractiveTransitionAnimator>(context->animator());
    const bool presenting = animator && animator->isPresenting();
    const auto controller = context->viewControllerForKey(presenting ? TKTransitionContextToViewControllerKey
                                                                     : TKTransitionContextFromViewControllerKey);
    if (!controller) return;
    // Closes what transitionWillBegin opened. Ending a cancelled transition as if it had succeeded
    // would leave the controller with the wrong appear state, which the progress getters and the
    // layout read.
    if (context->transitionWasCancelled()) {
        controller->cancelBeginAppearanceTransition();
    } else {
        controller->endAppearanceTransition();
    }
}

void KSRootFolderView::transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    const auto animator = std::dynamic_pointer_cast<KSFramewiseInteractiveTransitionAnimator>(context->animator());
    // Done while the animator is still held, because the progress may come from its percentage.
    if (context == _pullDownTransition && _searchBackdropView) {
        _searchBackdropView->setTransitionProgress(_pullDownSearchVisibilityProgress());
        _searchBackdropView->completeIncrementalTransition();
        _pullDownSearchViewController->view()->setTransform(AffineTransform{});
    }
    const bool presenting = animator && animator->isPresenting();
    if (context->isAnimated() && context == _slideOverTransition) {
        const auto tests = TKApplicationPerformanceTests::sharedInstanceIfExists();
        const char* test = _todayTestNameForPresenting(presenting);
        if (tests && tests->isRunningTest(test)) tests->finishedTest(test);
    }
    // Presenting and finished, or dismissing and cancelled, leaves the page shown. The other two
    // pairs leave it dismissed.
    const bool shown = presenting != context->transitionWasCancelled();
    NotificationCenter::defaultCenter()->post(shown ? kQuesaDidAppearNotification : kQuesaDidDismissNotification);
    // Delegates go before the members are cleared. A late progress callback would otherwise match
    // neither transition and raise in transitionContextUpdateTransitionProgress.
    for (const auto& framewise : {_pullDownAnimator, _slideOverAnimator}) {
        if (framewise) framewise->setDelegate({});
    }
    for (const auto& running : {_pullDownTransition, _slideOverTransition}) {
        if (running) running->setDelegate({});
    }
    _pullDownTransition = nullptr;
    _pullDownAnimator = nullptr;
    _pullDownInteractor = nullptr;
    _slideOverTransition = nullptr;
    _slideOverAnimator = nullptr;
    _slideOverInteractor = nullptr;
    // With the animators gone the progress is read from the appear states as 0 or 1, so this
    // layout puts the views in their final places.
    layoutSearchableViews();
    _updateDockViewZOrdering();
}

void KSRootFolderView::transitionContextUpdateTransitionProgress(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double) {
    // The progress passed in is not used. The views follow how much of the page is visible, which
    // does not depend on whether it is coming or going.
    if (context == _pullDownTransition && _pullDownAnimator) {
        const double percent = _pullDownAnimator->percentVisible();
        _animateViewsForPullingToSearchWithPercent(percent);
        if (_searchBackdropView) _searchBackdropView->setTransitionProgress(percent);
    } else if (context == _slideOverTransition && _slideOverAnimator) {
        _animateViewsForScrollingToSearchableTodayViewWithPercent(_slideOverAnimator->percentVisible());
    } else {
        RaiseInternalInconsistency("Received a delegate callback from an unknown transition");
    }
}

// --- Pull-down search, driven by the shared search gesture

void KSRootFolderView::searchGestureStartedShowing(KSSearchGesture&, bool showing) {
    // While either transition runs, a new pull starts nothing.
    if (_slideOverTransition || _pullDownTransition) return;
    _kickoffTransition(_pullDownSearchViewController, showing, true);
    // Brings the search wrapper out of hiding now that a transition is under way.
    layoutSearchableViews();
}

void KSRootFolderView::searchGestureChangedPercentComplete(KSSearchGesture&, double percentComplete) {
    if (!_pullDownTransition || !_pullDownAnimator || !_pullDownInteractor) return;
    // The gesture reports how far search is shown, while the transition counts towards its own
    // end. When search is being dismissed and is still 0.8 shown, the transition is 0.2 done.
    const double percent = _pullDownAnimator->isPresenting() ? percentComplete : 1 - percentComplete;
    _pullDownInteractor->updateTransition(std::clamp(percent, 0.0, 1.0));
}

void KSRootFolderView::searchGestureCompletedShowing(KSSearchGesture&, bool showing) {
    if (!_pullDownTransition) return;
    // The transition finishes if the gesture ended on the side it was heading for. A presentation
    // that ends with search not showing is cancelled, and so is a dismissal that ends with it
    // showing.
    const bool finish = showing == (_pullDownAnimator && _pullDownAnimator->isPresenting());
    // A copy of its own, because ending the transition leads to transitionDidFinish, which clears
    // the member.
    const auto context = _pullDownTransition;
    if (context->isInteractive()) {
        if (finish) {
            context->finishInteractiveTransition();
        } else {
            context->cancelInteractiveTransition();
        }
    } else {
        KS_ASSERT(!finish, "We should not have an active but non-interactive transition here.");
        context->cancelTransition();
    }
}

void KSRootFolderView::searchGestureResetAnimated(KSSearchGesture&, bool animated) {
    // Leaves the today page even if it is only part of the way in. Search is then dismissed
    // separately, unless a transition of its own is already dealing with it.
    if (_searchableTodayViewVisibilityProgress() > 0) setCurrentPageIndexAnimated(0, animated);
    if (isPullDownSearchVisible() && !_pullDownTransition) _kickoffTransition(_pullDownSearchViewController, false, animated);
}

// --- The today page, driven by the pages' scrolling

void KSRootFolderView::_resetSearchScrollTrackingState() {
    // Ends what _captureInitialSearchScrollTrackingState begins. With this flag off,
    // updateIconListIndexAndVisibility drives no slide and _cleanUpAfterScrolling returns at once.
    _scrollToSearchIsDraggingOrAnimating = false;
    _scrollToSearchIsBeingPresentedOrDismissedAutomatically = false;
    _contentOffsetWhenScrollToSearchBeganDragging = {kNotTracked, kNotTracked};
    _pageWidthWhenScrollToSearchBeganDragging = kNotTracked;
    _baseOffsetForDeterminingScrollToSearchThreshold = kNotTracked;
    _currentPageIndexWhenScrollToSearchBeganDragging = kNoPage;
    _dockListHeightWhenScrollToSearchBeganDragging = kNotTracked;
    _targetPageIndexForAutoScrollToSearch = kNoPage;
    _retryingAutoScrollToSearchDueToUnexpectedContentOffset = false;
    _searchWasVisibleWhenScrollToSearchBeganDragging = false;
}

void KSRootFolderView::_captureInitialSearchScrollTrackingState() {
    // The measures are fixed when the scroll starts, so that a change of page width or dock size
    // half way does not make the progress jump.
    _scrollToSearchIsDraggingOrAnimating = true;
    _contentOffsetWhenScrollToSearchBeganDragging = scrollView()->contentOffset();
    _pageWidthWhenScrollToSearchBeganDragging = _pageWidth();
    _dockListHeightWhenScrollToSearchBeganDragging = KSDockIconListView::defaultHeight();
    // The offset at which page 0 rests, from which the slide is measured. Left to right the today
    // page comes first, so page 0 rests one page width in.
    _baseOffsetForDeterminingScrollToSearchThreshold =
        _shouldReverseLayoutDirection() ? _scrollOffsetForFirstListView() : _pageWidth();
    _currentPageIndexWhenScrollToSearchBeganDragging = currentPageIndex();
    _searchWasVisibleWhenScrollToSearchBeganDragging = currentPageIndex() < 0;
}

double KSRootFolderView::_searchableTodaySlideLength() const {
    // A page, or less where the today page rests nearer page 0 (beside a
    // left dock), so that the slide is complete where the page lands.
    const double toToday =
        std::abs(_baseOffsetForDeterminingScrollToSearchThreshold - _offsetForSearchableTodayViewPage());
    // A distance of zero falls back to the page width, because updateIconListIndexAndVisibility
    // divides by the result.
    return toToday > 0 ? std::min(_pageWidthWhenScrollToSearchBeganDragging, toToday)
                       : _pageWidthWhenScrollToSearchBeganDragging;
}

void KSRootFolderView::_startSearchableTodayTransitionIfNeeded(bool animated) {
    // The direction comes from the appear state: a visible today page is dismissed, otherwise it
    // is presented. With a slide already running nothing happens, so the method can be called
    // again during a scroll.
    if (!_slideOverTransition && _searchableTodayViewController) {
        _kickoffTransition(_searchableTodayViewController, !isSearchableTodayViewVisible(), animated);
    }
}

void KSRootFolderView::scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) {
    KSFolderView::scrollViewWillBeginDragging(scrollView);
    // A drag takes over from a page change on its way.
    scrollView->setContentOffset(scrollView->contentOffset());
    // Captured after the offset has been settled, so that the tracking starts from where the drag
    // takes over. Reachability then stays disabled until _cleanUpAfterScrolling.
    _captureInitialSearchScrollTrackingState();
    _setReachabilityTemporarilyDisabled(true);
}

void KSRootFolderView::updateIconListIndexAndVisibility(bool force) {
    KSFolderView::updateIconListIndexAndVisibility(force);
    // Turns the offset into the slide's progress while a tracked scroll runs. Pages 900 wide with
    // no side dock, scrolled to 225, are 675 away from page 0, which is 0.75.
    if (!_scrollToSearchIsDraggingOrAnimating || !_searchableTodayViewController) return;
    const double x = scrollView()->contentOffset().x;
    const bool moving = scrollView()->isDragging() || scrollView()->isDecelerating() || isScrolling();
    // While the pages move, the page is judged from the offset, as the current index may not have
    // caught up yet. At rest the index is used.
    const std::int64_t page = moving ? _pageIndexForOffset(x) : currentPageIndex();
    // Both stay zero on the icon pages. If a slide is running there, the zeros are passed on and
    // wind it back.
    double progress = 0;
    double dockProgress = 0;
    if (page < 0) {
        const double distance = _shouldReverseLayoutDirection() ? x - _baseOffsetForDeterminingScrollToSearchThreshold
                                                                : _baseOffsetForDeterminingScrollToSearchThreshold - x;
        // A slide starts once the pages have gone past page 0's resting place. One that is already
        // running goes on, and is held at 0.
        if (!_slideOverTransition && distance <= 0) return;
        progress = std::clamp(distance / _searchableTodaySlideLength(), 0.0, 1.0);
        if (_dockEdge == KSDockView::kEdgeLeft || _dockEdge == KSDockView::kEdgeRight) {
            // Measured against the dock's size and not the page's, so a dock of 96 is half gone
            // after 48 and fully gone after 96.
            dockProgress = std::clamp(distance / _dockListHeightWhenScrollToSearchBeganDragging, 0.0, 1.0);
        }
        if (!_slideOverTransition) {
            const auto gesture = KSShellServices::current().search().searchGesture();
            // Disabled before the slide starts, so that search cannot be pulled down over it.
            gesture->setDisabledForReason(true, kShowingSearchableTodayViewReason);
            layoutSearchableViews();
            _startSearchableTodayTransitionIfNeeded(true);
        }
    } else if (!_slideOverTransition) {
        return;
    }
    // Stored first: the views the new progress moves read the dock's share.
    _doNotUseThisDirectlyPlease_dockOffscreenProgress = dockProgress;
    if (_slideOverInteractor && _slideOverAnimator) {
        // A dismissal counts the other way: with the today page still 0.75 in, the transition is
        // 0.25 done.
        _slideOverInteractor->updateTransition(_slideOverAnimator->isPresenting() ? progress : 1 - progress);
    }
}

void KSRootFolderView::setScrolling(bool scrolling) {
    KSFolderView::setScrolling(scrolling);
    if (!_searchableTodayViewController) return;
    // Search cannot be pulled while the pages scroll, and the shared search controller, if there
    // is one, takes no touches either.
    KSShellServices::current().search().searchGesture()->setDisabledForReason(scrolling, kIsCurrentlyScrollingReason);
    if (const auto shared = KSShellServices::current().search().searchEtceteraIsolatedViewControllerIfExists()) {
        shared->setUserInteractionDisabledForReason(scrolling, kIsCurrentlyScrollingReason);
    }
    // A scroll cut short by a move at once ends here, with no word from the
    // scroll view: the today page's transition it drove ends with it.
    if (!scrolling && !scrollView()->isTracking()) _cleanUpAfterScrolling();
}

void KSRootFolderView::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                              bool decelerate) {
    KSFolderView::scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
    // Without deceleration the pages are at rest here. Otherwise scrollViewDidEndDecelerating does
    // the cleaning up.
    if (!decelerate) _cleanUpAfterScrolling();
}

void KSRootFolderView::scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) {
    KSFolderView::scrollViewDidEndDecelerating(scrollView);
    // If a finger is down again a new drag has taken over, and the tracking it captured must not
    // be reset.
    if (!scrollView->isTracking()) _cleanUpAfterScrolling();
}

void KSRootFolderView::scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) {
    KSFolderView::scrollViewDidEndScrollingAnimation(scrollView);
    // The same test as after deceleration: a touch that caught the animation goes on with the
    // tracking.
    if (!scrollView->isTracking()) _cleanUpAfterScrolling();
}

// A drag cut off half way can leave the current page on the today page
// while the today page never came: the pages go back to the first page.
void KSRootFolderView::iconScrollViewDidCancelTouchTracking(KSIconScrollView& scrollView) {
    KSFolderView::iconScrollViewDidCancelTouchTracking(scrollView);
    // A current page of -1 without a visible today page is the mismatch; other states are left as
    // they are.
    if (currentPageIndex() >= 0 || isSearchableTodayViewVisible()) return;
    KSLogIcon().info("%{public}@ Home Screen page mismatch, forcing page zero",
                     "-[KSRootFolderView iconScrollViewDidCancelTouchTracking:]");
    setCurrentPageIndexAnimated(0, true);
}

void KSRootFolderView::_cleanUpAfterScrolling() {
    // Several scroll callbacks can lead here for one scroll. The first that finds the pages at
    // rest does the work and resets the flag, and the others then return at this line.
    if (!_scrollToSearchIsDraggingOrAnimating || isScrolling()) return;
    // Anything short of the full progress, within float precision, counts as incomplete and
    // cancels the slide below.
    const bool complete = _slideOverAnimator && SWFloatEqualToFloat(_slideOverAnimator->percentComplete(), 1);
    KSShellServices::current().search().searchGesture()->setDisabledForReason(currentPageIndex() < 0,
                                                                     kShowingSearchableTodayViewReason);
    if (_scrollToSearchIsBeingPresentedOrDismissedAutomatically &&
        !_retryingAutoScrollToSearchDueToUnexpectedContentOffset &&
        _pageIndexForOffset(scrollView()->contentOffset().x) != _targetPageIndexForAutoScrollToSearch) {
        // An automatic scroll that came to rest on another page than its target is sent there once
        // more, and this flag prevents a third try. The base class is called directly, so that the
        // override captures no new tracking state. The slide stays open until the second scroll
        // ends.
        _retryingAutoScrollToSearchDueToUnexpectedContentOffset = true;
        KSFolderView::setCurrentPageIndexAnimatedCompletion(_targetPageIndexForAutoScrollToSearch, true, nullptr);
        return;
    }
    if (const auto context = _slideOverTransition) {
        if (context->isInteractive()) {
            if (complete) {
                context->finishInteractiveTransition();
            } else {
                context->cancelInteractiveTransition();
            }
        } else {
            // A transition that nobody drives can only be given up here; one that reached its end
            // would have finished by itself.
            KS_ASSERT(!complete, "We should not have an active but non-interactive transition here.");
            context->cancelTransition();
        }
    }
    const bool today = currentPageIndex() < 0;
    const double duration = KSSearchGesture::kPictureInPictureInsetsDuration;
    // The two insets take turns. On the today page the top is kept free by the icon offset and the
    // dock's inset is 0; on an icon page the top inset is 0 and the dock's size is kept free at
    // the bottom.
    if (const auto& multitasking = KSShellServices::current().workspace().mainWorkspace()->providers().multitasking) {
        multitasking->applyPictureInPictureInsets({today ? KSSearchPullDownIconOffset() : 0, 0, 0, 0},
                                                  KSPIPInsetsSource::Search, duration);
        multitasking->applyPictureInPictureInsets({0, 0, today ? 0 : KSDockIconListView::defaultHeight(), 0},
                                                  KSPIPInsetsSource::Dock, duration);
    }
    // Comes after the steps above, which still read the target page and the flags of an automatic
    // scroll.
    _resetSearchScrollTrackingState();
    _setReachabilityTemporarilyDisabled(false);
}

bool KSRootFolderView::setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated,
                                                             Completion completion) {
    // Tracking and transition are set up before the base class starts to scroll, so that the first
    // offsets reported already find an interactor to drive. A move to the current page or to an
    // invalid index sets up nothing.
    if (animated && index != currentPageIndex() && _isValidPageIndex(index)) {
        _targetPageIndexForAutoScrollToSearch = index;
        if (!_slideOverTransition && _searchableTodayViewController) {
            _captureInitialSearchScrollTrackingState();
            _scrollToSearchIsBeingPresentedOrDismissedAutomatically = true;
            _startSearchableTodayTransitionIfNeeded(true);
        }
    } else if (!animated && _scrollToSearchIsBeingPresentedOrDismissedAutomatically) {
        // A move at once over an automatic scroll is where the pages now go.
        _targetPageIndexForAutoScrollToSearch = index;
    }
    return KSFolderView::setCurrentPageIndexAnimatedCompletion(index, animated, std::move(completion));
}

void KSRootFolderView::_currentPageIndexDidChange() {
    KSFolderView::_currentPageIndexDidChange();
    if (!_searchableTodayViewController) return;
    const auto gesture = KSShellServices::current().search().searchGesture();
    // A change of page sends search away, animated if the pages are themselves moving by
    // animation.
    if (isPullDownSearchVisibleOrTransitioning()) gesture->resetAnimated(scrollView()->isAnimatingScroll());
    layoutSearchableViews();
    gesture->setDisabledForReason(currentPageIndex() < 0, kShowingSearchableTodayViewReason);
    // During a scroll the scrolling drives the slide and the clean-up ends it. What is left is a
    // jump at rest, where the today page is shown or dismissed at once to match the index.
    if (_slideOverTransition || scrollView()->isAnimatingScroll() || isScrolling()) return;
    if ((currentPageIndex() < 0) != isSearchableTodayViewVisible()) _startSearchableTodayTransitionIfNeeded(false);
}

// --- The today host's mode changes

void KSRootFolderView::searchEtceteraViewControllerWillChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController& host, KSSearchEtceteraViewControllerModes mode, bool) {
    // Leaving search is dealt with before the change and entering it afterwards, so the blur goes
    // before other content shows and comes when search is in place.
    if (mode != KSSearchEtceteraViewControllerModeSearch) _updateSearchableTodayViewForSearching(host, false);
}

void KSRootFolderView::searchEtceteraViewControllerDidChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController& host, KSSearchEtceteraViewControllerModes mode, bool) {
    if (mode == KSSearchEtceteraViewControllerModeSearch) _updateSearchableTodayViewForSearching(host, true);
}

void KSRootFolderView::_updateSearchableTodayViewForSearching(KSSearchEtceteraMultiplexingViewController& host,
                                                              bool searching) {
    // This view is also the delegate of the pull-down controller, whose changes must not touch the
    // today page's blur. While the today page is not fully visible, the slide sets the blur.
    if (&host != _searchableTodayViewController.get() || !isSearchableTodayViewVisible()) return;
    _searchBlurEffectView->setAlpha(searching ? 1 : 0);
    TKWindow::synchronizeDrawing();
    // In search a swipe first goes back through the search stack, and the
    // pages scroll only when it fails; out of search they scroll at once.
    const auto pop = host.forwardableInteractivePopGestureRecognizer();
    if (!pop) return;
    const auto pan = scrollView()->panGestureRecognizer();
    // Added on entering search and taken off on leaving it. The two have to stay in step, or the
    // pages' pan would go on waiting for the pop gesture outside search.
    if (searching) {
        pan->requireGestureRecognizerToFail(pop);
    } else {
        pan->removeFailureRequirement(pop);
    }
}

bool KSRootFolderView::searchEtceteraViewControllerShouldPresentSearchFromSource(
    KSSearchEtceteraMultiplexingViewController&, KSSearchPresentationSource) {
    // Refused while the tracked scroll is one that began on the today page. The flag is false
    // again once the scroll has been cleaned up.
    return !_searchWasVisibleWhenScrollToSearchBeganDragging;
}

bool KSRootFolderView::searchEtceteraViewControllerShouldDelaySearchWillDismissWithReason(
    KSSearchEtceteraMultiplexingViewController&, KSSearchDismissalReason) {
    // The reverse of the answer above: the dismissal is held back during a scroll that began on
    // the today page, since that scroll may still return there.
    return _searchWasVisibleWhenScrollToSearchBeganDragging;
}
