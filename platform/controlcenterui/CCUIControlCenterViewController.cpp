/*
 * Runs a bottom sheet whose platter position is worked out from the reveal percentage and the root
 * view's bounds. The view hierarchy is built in loadView, and methods that need it call view()
 * first so that its members exist. Pans, taps and backdrop changes go out to the delegate, which
 * also supplies the system agent for the modules. Page scrolls are tracked by a target index and a
 * stored completion; an animated one ends from a timer on the main queue, or sooner through
 * abortAnimatedTransition.
 */
#include "controlcenterui/CCUIControlCenterViewController.h"

#include "controlcenterui/CCUIControlCenterModule.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKTouch.h"

#include <algorithm>

namespace {

// The blur of the backdrop once the panel is fully revealed.
constexpr double kBackdropBlurRadius = 30;
// How long the main queue waits before an animated page scroll counts as finished and its
// completion runs.
constexpr double kPageScrollDuration = 0.3;

} // namespace

// The panel's own view: it places the platter whenever it is laid out.
class CCUIControlCenterRootView final : public TKView {
public:
    explicit CCUIControlCenterRootView(std::weak_ptr<CCUIControlCenterViewController> controller)
        : _controller(std::move(controller)) {}

    // A change of bounds, such as a rotation, is laid out again from the stored reveal percentage,
    // so the host need not send it anew.
    void layoutSubviews() override {
        if (const auto controller = _controller.lock()) {
            controller->_layoutPlatter();
        }
    }

private:
    // Weak because the controller owns this view; a strong pointer back would keep both alive for
    // ever.
    std::weak_ptr<CCUIControlCenterViewController> _controller;
};

CCUIControlCenterViewController::CCUIControlCenterViewController() = default;

CCUIControlCenterViewController::~CCUIControlCenterViewController() = default;

// The backdrop is added before the pages, so it lies behind them inside the container. The
// container and the recognizers belong to the root, which is why touches above the platter can
// still reach the tap recognizer.
void CCUIControlCenterViewController::loadView() {
    const auto self = sharedFromThis<CCUIControlCenterViewController>();
    const auto root = std::make_shared<CCUIControlCenterRootView>(self);
    root->setBackgroundColor(TKColor::clearColor());

    _containerView = std::make_shared<CCUIControlCenterContainerView>();
    _backdropView = std::make_shared<TKBackdropView>();
    _backdropView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _containerView->addSubview(_backdropView);
    _pagesView = std::make_shared<TKView>();
    _pagesView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    _pagesView->setBackgroundColor(TKColor::withWhiteAlpha(0.92, 1));
    _containerView->addSubview(_pagesView);
    _moduleGridView = std::make_shared<CCUIControlCenterModuleGridView>();
    _moduleGridView->setModules(CCUIMakeStandardModules());
    _pagesView->addSubview(_moduleGridView);
    root->addSubview(_containerView);

    // The controller keeps the recognizers, and they keep these closures, so capturing a strong
    // pointer would form a cycle. The delegate is looked up at each event, so replacing it takes
    // effect at once.
    const std::weak_ptr<CCUIControlCenterViewController> weakSelf = self;
    _panRecognizer = std::make_shared<TKPanGestureRecognizer>(self, [weakSelf](TKGestureRecognizer& recognizer) {
        const auto controller = weakSelf.lock();
        const auto delegate = controller ? controller->delegate() : nullptr;
        if (delegate) {
            delegate->controlCenterViewControllerHandlePan(*controller, recognizer);
        }
    });
    _panRecognizer->setDelegate(std::static_pointer_cast<TKGestureRecognizerDelegate>(self));
    root->addGestureRecognizer(_panRecognizer);
    _tapRecognizer = std::make_shared<TKTapGestureRecognizer>(self, [weakSelf](TKGestureRecognizer& recognizer) {
        const auto controller = weakSelf.lock();
        const auto delegate = controller ? controller->delegate() : nullptr;
        // A tap is passed on in its Ended state only, whereas the pan above forwards whatever
        // state it reports.
        if (delegate && recognizer.state() == TKGestureRecognizerState::Ended) {
            delegate->controlCenterViewControllerHandleTap(*controller, recognizer);
        }
    });
    _tapRecognizer->setDelegate(std::static_pointer_cast<TKGestureRecognizerDelegate>(self));
    root->addGestureRecognizer(_tapRecognizer);
    setView(root);
}

// Answers for the orientation asked about, which may differ from the present one; _contentHeight
// goes by the current bounds instead.
double CCUIControlCenterViewController::contentHeightForOrientation(TKInterfaceOrientation orientation) const {
    return TKInterfaceOrientationIsLandscape(orientation) ? kLandscapeContentHeight : kPortraitContentHeight;
}

// Uses viewIfLoaded so that asking does not load the view. Without a view, or with a square one,
// the answer is portrait.
bool CCUIControlCenterViewController::_isLandscape() const {
    const auto root = viewIfLoaded();
    return root && root->bounds().size.width > root->bounds().size.height;
}

double CCUIControlCenterViewController::_contentHeight() const {
    return _isLandscape() ? kLandscapeContentHeight : kPortraitContentHeight;
}

// The view is loaded first because the backdrop is used below without a check. Layout and blur are
// applied even for an unchanged percentage, but the delegate hears only of a change. The blur
// stops growing at fully open: 0.5 gives a radius of 15, while 1 and 1.3 both give 30.
void CCUIControlCenterViewController::setRevealPercentage(double percentage) {
    view();
    const bool changed = percentage != _revealPercentage;
    _revealPercentage = percentage;
    _layoutPlatter();
    _backdropView->setBlurRadius(kBackdropBlurRadius * std::clamp(percentage, 0.0, 1.0));
    const auto delegate = this->delegate();
    if (changed && delegate) {
        delegate->controlCenterViewControllerBackdropViewDidUpdate(*this, *_backdropView);
    }
}

void CCUIControlCenterViewController::_layoutPlatter() {
    const auto root = viewIfLoaded();
    if (!root) {
        return;
    }
    const Rect bounds = root->bounds();
    const double height = _contentHeight();
    // Tall enough to cover the screen's bottom when pulled beyond its height.
    // While the host's physics moves the platter, it keeps its place.
    if (!_animatingDynamically) {
        // With a root 800 high in portrait, a reveal of 0.5 puts the top at 800 - 0.5 * 420 = 590.
        // At 1.5 the top is 170 and the height 630, so the platter still just reaches the bottom
        // edge at 800.
        _containerView->setFrame({{0, bounds.size.height - _revealPercentage * height},
                                  {bounds.size.width, height * 1.5}});
    }
    // The pages take the content height only, not the container's extra half, and are sized even
    // while physics moves the container.
    _pagesView->setFrame({{0, 0}, {bounds.size.width, height}});
    _moduleGridView->setLandscape(_isLandscape());
    _moduleGridView->setFrame({{0, 0}, {bounds.size.width, height}});
    // A modal covers the whole root rather than the platter, so it has to follow the root's bounds
    // here.
    if (_modal && _modal->isViewLoaded()) {
        _modal->view()->setFrame(bounds);
    }
}

const std::shared_ptr<CCUIControlCenterContainerView>& CCUIControlCenterViewController::dynamicsContainerView() {
    view();
    return _containerView;
}

// Converted from the pages' own bounds, so the result follows the container wherever the reveal
// percentage or the host's physics has put it.
Rect CCUIControlCenterViewController::platterContainerFrame() {
    view();
    return _pagesView->convertRectToView(_pagesView->bounds(), viewIfLoaded());
}

const std::shared_ptr<TKBackdropView>& CCUIControlCenterViewController::backdropView() {
    view();
    return _backdropView;
}

// A null modal, or a second one while another is shown, is ignored. The child is added before its
// view enters the hierarchy, and told of its new parent only afterwards; dismissal goes through
// the reverse order.
void CCUIControlCenterViewController::presentModalFullScreen(std::shared_ptr<TKViewController> modal) {
    if (!modal || _modal) {
        return;
    }
    const auto root = view();
    _modal = std::move(modal);
    addChildViewController(_modal);
    _modal->view()->setFrame(root->bounds());
    root->addSubview(_modal->view());
    _modal->didMoveToParentViewController(sharedFromThis<CCUIControlCenterViewController>());
}

bool CCUIControlCenterViewController::dismissModalFullScreenIfNeeded() {
    if (!_modal) {
        return false;
    }
    // The local pointer keeps the modal alive through its removal, while the cleared member
    // already makes hasModalFullScreen answer false to code called on the way.
    const auto modal = std::move(_modal);
    _modal = nullptr;
    modal->willMoveToParentViewController(nullptr);
    modal->view()->removeFromSuperview();
    modal->removeFromParentViewController();
    return true;
}

// Valid pages are 0 and 1; for others the completion is dropped without being called. Without
// animation the completion runs before this method returns.
void CCUIControlCenterViewController::scrollToPageAnimatedWithCompletion(long page, bool animated,
                                                                         std::function<void()> completion) {
    if (page < 0 || page >= kNumberOfPages) {
        return;
    }
    // A scroll still under way is finished first, so its page becomes current and its completion
    // runs before the new target and completion replace the old.
    abortAnimatedTransition();
    _scrollTarget = page;
    _scrollCompletion = std::move(completion);
    if (!animated) {
        _finishPageScroll();
        return;
    }
    DispatchQueue::main()->after(kPageScrollDuration,
                                 [weakSelf = std::weak_ptr(sharedFromThis<CCUIControlCenterViewController>()),
                                  page] {
                                     const auto self = weakSelf.lock();
                                     // If a scroll to page 1 is followed by one to page 0 before
                                     // its timer fires, that timer finds target 0 and does
                                     // nothing. After an abort it finds -1.
                                     if (self && self->_scrollTarget == page) {
                                         self->_finishPageScroll();
                                     }
                                 });
}

void CCUIControlCenterViewController::abortAnimatedTransition() {
    if (_scrollTarget >= 0) {
        _finishPageScroll();
    }
}

// Expects a target to be set. A target of -1 means that no scroll is under way, and it is restored
// before the completion runs.
void CCUIControlCenterViewController::_finishPageScroll() {
    _currentPage = _scrollTarget;
    _scrollTarget = -1;
    // The completion is taken out and the member cleared before the call, so a completion that
    // starts another scroll can store its own without losing it.
    if (const auto completion = std::move(_scrollCompletion)) {
        _scrollCompletion = nullptr;
        completion();
    }
}

const std::shared_ptr<CCUIControlCenterModuleGridView>& CCUIControlCenterViewController::moduleGridView() {
    view();
    return _moduleGridView;
}

// Loading the view creates the grid whose modules are visited here. Without a delegate they are
// given a null agent, which also replaces one from an earlier presentation.
void CCUIControlCenterViewController::controlCenterWillPresent() {
    _presented = true;
    view();
    const auto delegate = this->delegate();
    const auto agent = delegate ? delegate->controlCenterSystemAgentForControlCenterViewController(*this) : nullptr;
    for (const auto& module : _moduleGridView->modules()) {
        module->setSystemAgent(agent);
    }
}

void CCUIControlCenterViewController::controlCenterDidDismiss() {
    _presented = false;
    // Ends a pending scroll now, so that its completion does not wait for the timer after the
    // panel has gone.
    abortAnimatedTransition();
}

// The touched view may be a part deep inside a slider, so its ancestors are searched too. Only the
// pan is held back; the tap recognizer receives its touches regardless.
bool CCUIControlCenterViewController::gestureRecognizerShouldReceiveTouch(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKTouch>& touch) {
    if (recognizer != _panRecognizer || !touch) {
        return true;
    }
    for (auto view = touch->view(); view; view = view->superview()) {
        if (std::dynamic_pointer_cast<CCUISliderModule>(view)) {
            return false;
        }
    }
    return true;
}

// Without a delegate, neither gesture begins, as there would be nobody to handle it.
bool CCUIControlCenterViewController::gestureRecognizerShouldBegin(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const auto delegate = this->delegate();
    if (!delegate || !delegate->controlCenterViewControllerCanHandleGestureRecognizer(*this, *recognizer)) {
        return false;
    }
    if (recognizer == _tapRecognizer) {
        // Only taps above the platter close the panel.
        const Point location = recognizer->locationInView(viewIfLoaded());
        // Both values are in the root's coordinates. With the platter's top at 380, a tap at 200
        // begins and one at 500 does not.
        return location.y < _containerView->frame().minY();
    }
    return true;
}
