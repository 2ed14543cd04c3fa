/*
 * Offers a suggested application as a banner at the foot of the switcher and slides its page up on
 * a tap or drag. New suggestions pass through a queue on the main thread, which is held while the
 * page moves, so banner and page keep showing the same application. During that movement a single
 * progress value, 0 at rest and 1 when presented, drives both frames through
 * viewWillLayoutSubviews. The end of the movement either tells the delegate and keeps the page or
 * removes it, and then releases the queue.
 */
#include "switcher/KSSwitcherAppSuggestionViewController.h"

#include "applications/KSBestAppSuggestion.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "switcher/KSDeckSwitcherPageView.h"
#include "switcher/KSSwitcherAppSuggestionSlideUpView.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWGeometry.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

using Banner = KSSwitcherAppSuggestionBottomBannerView;

constexpr double kBannerInset = 7;
// The physics of the page let go half way.
constexpr double kBoundaryPull = 0.3;
constexpr double kFriction = 0;
constexpr double kDecelerationFactor = 0.97;

} // namespace

// --- The content view

bool KSSwitcherAppSuggestionContentView::pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>&) {
    // Only the area of a subview counts as inside, so touches beside the banner are not claimed by
    // this view. With no subviews, no point is inside.
    return std::ranges::any_of(subviews(), [&](const auto& subview) { return subview->frame().containsPoint(point); });
}

// --- The controller

KSSwitcherAppSuggestionViewController::KSSwitcherAppSuggestionViewController() = default;

// A page still up is taken out of the view tree and invalidated here, because no later dismissal
// will run to do it.
KSSwitcherAppSuggestionViewController::~KSSwitcherAppSuggestionViewController() {
    if (_slideUpPageView) {
        _slideUpPageView->removeFromSuperview();
        _slideUpPageView->invalidate();
    }
}

void KSSwitcherAppSuggestionViewController::loadView() {
    setView(std::make_shared<KSSwitcherAppSuggestionContentView>(Rect{}));
}

void KSSwitcherAppSuggestionViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    // sharedFromThis needs the controller to be owned by a shared_ptr already. The handlers hold
    // it weakly because it owns the recognizers, and a strong capture would form a cycle.
    const std::weak_ptr<KSSwitcherAppSuggestionViewController> weakSelf =
        sharedFromThis<KSSwitcherAppSuggestionViewController>();
    _tapRecognizer = std::make_shared<TKTapGestureRecognizer>(shared_from_this(), [weakSelf](TKGestureRecognizer&) {
        if (const auto self = weakSelf.lock()) self->_handleBannerTap();
    });
    _panRecognizer = std::make_shared<TKPanGestureRecognizer>(shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
        const auto self = weakSelf.lock();
        if (!self) return;
        const auto& pan = static_cast<TKPanGestureRecognizer&>(recognizer);
        // The banner moves with the finger, so travel and speed are measured in the controller's
        // view, which the drag leaves in place.
        self->_handleBannerPan(pan.state(), pan.translationInView(self->view()).y, pan.velocityInView(self->view()).y);
    });
}

// --- Suggestions

void KSSwitcherAppSuggestionViewController::setBestAppSuggestion(std::shared_ptr<const KSBestAppSuggestion> suggestion) {
    // This compares pointers only. A different object with equal content is still queued, and
    // _updateBottomBanner then keeps the banner as it is. Null is accepted and withdraws the
    // banner.
    if (suggestion == _bestAppSuggestion) return;
    _pendingSuggestions.push_back(std::move(suggestion));
    // While the queue is held nothing is scheduled; _endInteractivePresentation drains what has
    // gathered.
    if (_suggestionQueueSuspended) return;
    const std::weak_ptr<KSSwitcherAppSuggestionViewController> weakSelf =
        sharedFromThis<KSSwitcherAppSuggestionViewController>();
    // One block drains the whole queue, so after three calls in a row the first block applies all
    // three and the other two find it empty.
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) self->_applySuggestionChanges();
    });
}

void KSSwitcherAppSuggestionViewController::_applySuggestionChanges() {
    // A block scheduled before a drag began may run during it. The check leaves its suggestions in
    // the queue until the drag has settled.
    while (!_suggestionQueueSuspended && !_pendingSuggestions.empty()) {
        auto suggestion = std::move(_pendingSuggestions.front());
        _pendingSuggestions.pop_front();
        // Once the page is up, the suggestion it shows stays.
        if (_fullyPresented) continue;
        _bestAppSuggestion = std::move(suggestion);
        _updateBottomBanner();
    }
}

// Unlike a new suggestion, this takes effect at once and does not wait for the queue.
void KSSwitcherAppSuggestionViewController::setShowSuggestions(bool show) {
    if (show == _showSuggestions) return;
    _showSuggestions = show;
    _updateBottomBanner();
}

std::shared_ptr<KSDeckSwitcherPageView> KSSwitcherAppSuggestionViewController::dismissingSuggestionPageView() const {
    // The page is handed out only once fully presented; during a drag or the slide-up animation
    // the caller gets null.
    return _fullyPresented ? _slideUpPageView : nullptr;
}

// --- The banner

TKInterfaceOrientation KSSwitcherAppSuggestionViewController::_layoutOrientation() const {
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto state = layout ? layout->layoutState() : nullptr;
    return state ? state->interfaceOrientation() : TKInterfaceOrientation::Portrait;
}

// Phones in landscape get the single line, 32 high; phones in portrait and tablets in either
// orientation get two lines, 43 high.
KSSwitcherAppSuggestionBottomBannerView::Style KSSwitcherAppSuggestionViewController::currentBannerStyle() const {
    if (KSDeckSwitcherLayout::isTabletDevice()) return Banner::TwoLines;
    return TKInterfaceOrientationIsLandscape(_layoutOrientation()) ? Banner::SingleLine : Banner::TwoLines;
}

Rect KSSwitcherAppSuggestionViewController::_idleBannerRect() {
    const Rect bounds = view()->bounds();
    // A banner keeps the style it was made with, so its own style decides the height. Turning a
    // phone to landscape leaves an existing two-line banner at 43 until it is replaced.
    const double height = Banner::heightForStyle(_currentBottomBanner ? _currentBottomBanner->style() : currentBannerStyle());
    // In bounds of 400 by 800 a two-line banner lies at x 7, y 757, and is 386 wide and 54.5 high.
    // Its last 11.5 points fall below the edge.
    return Rect::make(kBannerInset, bounds.maxY() - height, bounds.width() - 2 * kBannerInset,
                      height + Banner::kExtraBottomLayoutMargin);
}

Rect KSSwitcherAppSuggestionViewController::_offscreenBannerRect() {
    Rect rect = _idleBannerRect();
    // The top edge sits exactly on the bottom of the view, so no part of the banner is in sight.
    rect.origin.y = view()->bounds().maxY();
    return rect;
}

Rect KSSwitcherAppSuggestionViewController::_presentedBannerRect() {
    const Rect bounds = view()->bounds();
    const double height = Banner::heightForStyle(_currentBottomBanner ? _currentBottomBanner->style() : currentBannerStyle());
    // The banner ends one visible height above the top, at y -43 for two lines. From rest it
    // travels the full height of the view, just as the page does, so its visible part stays right
    // on top of the page at each progress value.
    return Rect::make(bounds.minX(), bounds.minY() - height, bounds.width(), height + Banner::kExtraBottomLayoutMargin);
}

Rect KSSwitcherAppSuggestionViewController::_presentedContentRect() { return view()->bounds(); }

Rect KSSwitcherAppSuggestionViewController::_offscreenContentRect() {
    Rect rect = view()->bounds();
    rect.origin.y = rect.maxY();
    return rect;
}

void KSSwitcherAppSuggestionViewController::_updateBottomBanner() {
    // Asking for the view loads it, which must come first: inserting a banner uses both the view
    // and the recognizers made in viewDidLoad.
    if (!isViewLoaded()) view();
    if (_showSuggestions && !_currentBottomBanner) {
        if (_bestAppSuggestion) _insertAndAnimateInBottomBannerForSuggestion(_bestAppSuggestion);
        return;
    }
    if (_showSuggestions) {
        const auto& shown = _currentBottomBanner->representedAppSuggestion();
        // An equal suggestion in a new object leaves the banner alone, which avoids animating it
        // out and an identical one in.
        if (shown && _bestAppSuggestion && shown->isEqual(*_bestAppSuggestion)) return;
        // The old banner must go first. This call clears _currentBottomBanner, which the insertion
        // asserts to be null, and frees the two recognizers that the banners share.
        _animateOutAndRemoveCurrentBottomBanner();
        if (_bestAppSuggestion) _insertAndAnimateInBottomBannerForSuggestion(_bestAppSuggestion);
        return;
    }
    if (_currentBottomBanner) _animateOutAndRemoveCurrentBottomBanner();
}

void KSSwitcherAppSuggestionViewController::_insertAndAnimateInBottomBannerForSuggestion(
    const std::shared_ptr<const KSBestAppSuggestion>& suggestion) {
    KS_ASSERT(!_currentBottomBanner, "Can't insert app suggestion banner if we already have one");
    // This is a count and not a flag because a swap runs two animations at once: it goes to 2 and
    // only returns to 0 when both have completed. Until then layout leaves the banner's frame
    // alone.
    ++_bannerAnimations;
    const auto banner = Banner::withFrame(Rect{}, suggestion, currentBannerStyle());
    _currentBottomBanner = banner;
    // _currentBottomBanner is set before this line because the rect is worked out from the current
    // banner's style.
    banner->setFrame(_offscreenBannerRect());
    banner->setDelegate(
        std::static_pointer_cast<KSSwitcherAppSuggestionBottomBannerViewDelegate>(
            sharedFromThis<KSSwitcherAppSuggestionViewController>()));
    view()->addSubview(banner);
    banner->addGestureRecognizer(_tapRecognizer);
    banner->addGestureRecognizer(_panRecognizer);
    // The banner's contents are laid out at the starting frame now, so that their first layout is
    // not caught up in the animation.
    banner->layoutIfNeeded();
    const Rect idle = _idleBannerRect();
    const std::weak_ptr<KSSwitcherAppSuggestionViewController> weakSelf =
        sharedFromThis<KSSwitcherAppSuggestionViewController>();
    TKView::animateWithDurationAnimationsCompletion(
        TKAnimation::kDefaultDuration, [banner, idle] { banner->setFrame(idle); },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) --self->_bannerAnimations;
        });
}

void KSSwitcherAppSuggestionViewController::_animateOutAndRemoveCurrentBottomBanner() {
    // The member is cleared at once, so a new banner can be inserted while this one is still
    // sliding out.
    const auto banner = std::exchange(_currentBottomBanner, nullptr);
    if (!banner) return;
    banner->removeGestureRecognizer(_tapRecognizer);
    banner->removeGestureRecognizer(_panRecognizer);
    ++_bannerAnimations;
    // The banner's own frame is the base here, since _offscreenBannerRect would no longer find
    // this banner and could use another style's height.
    Rect offscreen = banner->frame();
    offscreen.origin.y = view()->bounds().maxY();
    const std::weak_ptr<KSSwitcherAppSuggestionViewController> weakSelf =
        sharedFromThis<KSSwitcherAppSuggestionViewController>();
    // Beginning from the current state lets a banner that is still sliding in turn back from where
    // it is, without a jump.
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        TKAnimation::kDefaultDuration, 0, TKViewAnimationOptionBeginFromCurrentState,
        [banner, offscreen] { banner->setFrame(offscreen); },
        [weakSelf, banner](bool) {
            // The closure owns the banner, so it lives until it has left the view tree, even if
            // the controller has gone by then.
            banner->removeFromSuperview();
            if (const auto self = weakSelf.lock()) --self->_bannerAnimations;
        });
}

void KSSwitcherAppSuggestionViewController::viewWillLayoutSubviews() {
    TKViewController::viewWillLayoutSubviews();
    // The interactive case comes before the count of banner animations, so a drag that starts
    // while the banner is still arriving takes over its frame.
    if (_inInteractivePresentationOrAnimation) {
        const double p = _progressPresented;
        const Rect banner = SWRectByLinearlyInterpolatingRects(_idleBannerRect(), _presentedBannerRect(), p);
        // The width opens up over the first tenth of the way. In a view 400 wide, progress 0.05
        // gives x 3.5 and width 393, and from 0.1 on it is the full 400. The clamp also holds the
        // width at rest when the drag goes below the start.
        const Rect widened =
            SWRectByLinearlyInterpolatingRects(_idleBannerRect(), _presentedBannerRect(), std::clamp(p / 0.1, 0.0, 1.0));
        const Rect page = SWRectByLinearlyInterpolatingRects(_offscreenContentRect(), _presentedContentRect(), p);
        if (_currentBottomBanner) {
            _currentBottomBanner->setFrame(Rect::make(widened.minX(), banner.minY(), widened.width(), banner.height()));
        }
        if (_slideUpPageView) {
            _slideUpPageView->setFrame(Rect::make(widened.minX(), page.minY(), widened.width(), page.height()));
        }
        return;
    }
    // Setting a frame now would cut short a banner sliding in or out.
    if (_bannerAnimations > 0) return;
    if (_fullyPresented) {
        if (_currentBottomBanner) _currentBottomBanner->setFrame(_presentedBannerRect());
        if (_slideUpPageView) _slideUpPageView->setFrame(_presentedContentRect());
        return;
    }
    if (_currentBottomBanner) {
        _currentBottomBanner->setFrame(_showSuggestions && _bestAppSuggestion ? _idleBannerRect()
                                                                              : _offscreenBannerRect());
    }
}

void KSSwitcherAppSuggestionViewController::touchesBeganInBottomBannerView(KSSwitcherAppSuggestionBottomBannerView& banner) {
    // The touch comes before a tap or drag is recognised, so the live blur is already in place
    // when the banner starts to move.
    banner.setUsesFakeBlur(false);
}

// --- The page sliding up

void KSSwitcherAppSuggestionViewController::_beginInteractivePresentation() {
    // Holding the queue keeps _bestAppSuggestion unchanged until the movement ends; the page must
    // be inserted after this. Each call needs a matching _endInteractivePresentation.
    _suggestionQueueSuspended = true;
    _inInteractivePresentationOrAnimation = true;
}

// Callers settle _fullyPresented before this call, because draining the queue depends on it: with
// the page up the waiting suggestions are dropped, otherwise the last of them ends up in the
// banner.
void KSSwitcherAppSuggestionViewController::_endInteractivePresentation() {
    _inInteractivePresentationOrAnimation = false;
    _suggestionQueueSuspended = false;
    _applySuggestionChanges();
}

void KSSwitcherAppSuggestionViewController::_insertContainerForSlideUp() {
    // An existing page is reused, so a repeated call neither stacks a second page nor rebuilds the
    // content.
    if (_slideUpPageView) return;
    const Rect offscreen = _offscreenContentRect();
    _slideUpPageView = KSDeckSwitcherPageView::withFrame(offscreen);
    _slideUpPageView->setDelegate(std::static_pointer_cast<KSAppSwitcherPageViewDelegate>(
        sharedFromThis<KSSwitcherAppSuggestionViewController>()));
    _slideUpPageView->setShadowStyle(0);
    _slideUpPageView->setView(KSSwitcherAppSuggestionSlideUpView::withFrameAppSuggestion(offscreen, _bestAppSuggestion));
    _slideUpPageView->setOrientation(_layoutOrientation());
    _slideUpPageView->prepareToBecomeVisibleIfNecessary();
    view()->addSubview(_slideUpPageView);
    if (_currentBottomBanner) _currentBottomBanner->setUsesFakeBlur(false);
}

void KSSwitcherAppSuggestionViewController::_removeContainerForSlideUp() {
    if (_currentBottomBanner) _currentBottomBanner->setUsesFakeBlur(true);
    // Clearing the member first means the next slide-up builds a new page from the suggestion
    // current at that time.
    const auto page = std::exchange(_slideUpPageView, nullptr);
    if (!page) return;
    page->respondToBecomingInvisibleIfNecessary();
    page->removeFromSuperview();
    page->invalidate();
}

void KSSwitcherAppSuggestionViewController::_handleBannerTap() {
    _beginInteractivePresentation();
    // Kept for the completion, so that the delegate is told of the suggestion that was tapped.
    const auto suggestion = _bestAppSuggestion;
    _insertContainerForSlideUp();
    view()->setNeedsLayout();
    // This layout places the new page at its starting frame before the animation block runs, which
    // gives the animation a position to move from.
    view()->layoutIfNeeded();
    const std::weak_ptr<KSSwitcherAppSuggestionViewController> weakSelf =
        sharedFromThis<KSSwitcherAppSuggestionViewController>();
    TKView::animateWithDurationAnimationsCompletion(
        TKAnimation::kDefaultDuration,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_progressPresented = 1;
                self->view()->setNeedsLayout();
                // Layout has to run inside the block. Left to a later pass, the frame changes
                // would fall outside the animation and appear at once.
                self->view()->layoutIfNeeded();
            }
        },
        [weakSelf, suggestion](bool) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (const auto delegate = self->_delegate.lock()) {
                delegate->suggestionViewControllerActivatedSuggestion(*self, suggestion);
            }
            self->_fullyPresented = true;
            self->_endInteractivePresentation();
            self->view()->setNeedsLayout();
        });
}

void KSSwitcherAppSuggestionViewController::_handleBannerPan(TKGestureRecognizerState state, double translationY,
                                                             double velocityY) {
    const double height = view()->bounds().height();
    // Upward travel is negative in y, so the sign is turned: -200 in a view 800 high is progress
    // 0.25. Dragging down from the start gives a value below 0, and a view without height gives 0.
    const double progress = height > 0 ? -translationY / height : 0;
    switch (state) {
    case TKGestureRecognizerState::Began:
        _beginInteractivePresentation();
        _insertContainerForSlideUp();
        break;
    case TKGestureRecognizerState::Changed:
        _progressPresented = progress;
        // Frames are not set here; the layout pass reads the stored progress and moves banner and
        // page together.
        view()->setNeedsLayout();
        break;
    case TKGestureRecognizerState::Ended:
        _finishPresentationOrDismissalForProgressVelocity(progress, -velocityY);
        break;
    case TKGestureRecognizerState::Cancelled:
        // A cancelled drag counts as a downward movement of 100, so it goes back unless progress
        // has reached 0.75: at 0.5 the page is dismissed, at 0.8 it is presented.
        _finishPresentationOrDismissalForProgressVelocity(progress, -100);
        break;
    default:
        break;
    }
}

void KSSwitcherAppSuggestionViewController::_finishPresentationOrDismissalForProgressVelocity(double progress,
                                                                                              double velocity) {
    // Positive velocity is upward. Progress 0.5 let go at rest presents, while 0.5 moving at -10
    // goes back. At 0.05 a speed of 30 is too little and goes back, but 200 presents. From 0.75 on
    // the page is presented even when moving down.
    const bool present = (progress >= 0.75 || velocity >= 0) && (std::abs(velocity) > 50 || progress >= 0.1);
    const double target = present ? 1 : 0;
    const double height = view()->bounds().height();
    const auto suggestion = _bestAppSuggestion;
    // The animation runs in units of progress, so velocity is divided by the height: 1600 in a
    // view 800 high becomes 2. The movement starts at the speed the finger had.
    const auto animation = std::make_shared<TKDynamicValueAnimation>(
        progress, target, height > 0 ? velocity / height : 0, kBoundaryPull, kFriction, kDecelerationFactor);
    const std::weak_ptr<KSSwitcherAppSuggestionViewController> weakSelf =
        sharedFromThis<KSSwitcherAppSuggestionViewController>();
    animation->runWithValueApplierCompletion(
        [weakSelf](double value) {
            if (const auto self = weakSelf.lock()) {
                self->_progressPresented = value;
                self->view()->setNeedsLayout();
            }
        },
        [weakSelf, present, suggestion](bool) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (present) {
                self->_fullyPresented = true;
                if (const auto delegate = self->_delegate.lock()) {
                    delegate->suggestionViewControllerActivatedSuggestion(*self, suggestion);
                }
            } else {
                // Going back discards the page and returns the banner to its cheap wallpaper copy;
                // the delegate hears nothing.
                self->_removeContainerForSlideUp();
            }
            self->_endInteractivePresentation();
            // With the interactive flag cleared, this layout puts the banner and any page at their
            // exact resting frames instead of the last animated value.
            self->view()->setNeedsLayout();
        });
}
