/*
 * Holds the picture-in-picture content view inside a root view and places it in one of three ways:
 * resting in a corner, following the fingers, or filling a given frame. Methods change the corner,
 * size, stash flag or style first, then run layout, often inside an animation block so that the
 * move is animated. Pan, pinch and rotation share one set of gesture constraints and settle
 * together on the next run-loop turn. Corner and size are exchanged with
 * KSPIPContentViewLayoutSettings, and the resulting frame is published through the display layout
 * element. Gestures and rotation rely on the content view that loadView installs.
 */
#include "multitasking/KSPIPContainerViewController.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "hoverglass/HGPictureInPictureApplication.h"
#include "hoverglass/HGPictureInPictureViewController.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKPinchGestureRecognizer.h"
#include "toolkit/TKRotationGestureRecognizer.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayLayoutElement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::string_view kDisplayLayoutElementIdentifier = "KSPIPContainerViewController";
constexpr std::int64_t kPictureInPictureLayoutRole = 5;
// These strings name the pending requests. _performOnceOnNextTurn schedules under them and the two
// deferred methods cancel under them, so both sides must use the same constant.
constexpr const char* kGestureEndMessage = "_actuallyHandlePanRotationPinchGestureEndedState";
constexpr const char* kSettingsUpdateMessage = "_actuallyUpdateContentViewLayoutSettingsAndLayoutIfNeeded";
// How far ahead a released pan is projected to choose its corner, in seconds.
const double kPanProjectionInterval = static_cast<double>(0.15f);
const Point kCentredAnchor{0.5, 0.5};

// Bit 0 of a position picks the side and bit 1 the top or bottom. The end of a pan builds
// positions the same way: 1 for right plus 2 for bottom gives 3, for which both tests hold.
bool isRightCorner(KSPIPContentViewPosition position) {
    return (static_cast<long>(position) & 1) != 0;
}
bool isBottomCorner(KSPIPContentViewPosition position) {
    return (static_cast<long>(position) & 2) != 0;
}

// Cancelled and failed gestures count as ended, so an interrupted drag still settles into a corner
// instead of staying where the fingers left it.
bool hasEnded(TKGestureRecognizerState state) {
    return state == TKGestureRecognizerState::Ended || state == TKGestureRecognizerState::Cancelled ||
           state == TKGestureRecognizerState::Failed;
}
// Began counts as ongoing, so a handler's first call both prepares the shared state and applies
// the first change.
bool isOngoing(TKGestureRecognizerState state) {
    return state == TKGestureRecognizerState::Began || state == TKGestureRecognizerState::Changed;
}

DelayedMessages& delayedMessages() {
    return RunLoop::main().delayedMessages();
}

// The rectangle spanning two corners.
Rect rectSpanning(const Point& a, const Point& b) {
    // The corners may come in either order, which matters when a conversion between window and
    // screen turns the axes: (10, 300) and (110, 200) give origin (10, 200) and size 100 by 100.
    return Rect::make(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

} // namespace

// Values inside the limits pass unchanged; beyond them the excess is damped and stays below range,
// however far x goes. With limits 0.5 and 1.5 and a range of 1, x = 2.5 gives 1.5 + (1 - 1 /
// 1.55), about 1.855. The range divides the excess, so it must not be zero when x lies outside.
double KSPIPRubberBand(double x, double minimum, double maximum, double range) {
    const double coefficient = static_cast<double>(0.55f);
    if (x > maximum)
        return maximum + (1 - 1 / ((x - maximum) / range * coefficient + 1)) * range;
    if (x < minimum)
        return minimum - (1 - 1 / ((minimum - x) / range * coefficient + 1)) * range;
    return x;
}

// Damps from the first movement on, keeps the sign of x and approaches the limit without passing
// it. With the limit pi/2 and rate 0.25 used for rotation, a turn of 1 radian gives about 0.35.
double KSPIPExponentialRubberBand(double x, double limit, double rate) {
    return std::copysign(std::fabs(limit) * (1 - std::exp(-std::fabs(rate) * std::fabs(x))), x);
}

std::shared_ptr<KSPIPContainerViewController>
KSPIPContainerViewController::withPictureInPictureViewController(
    std::shared_ptr<HGPictureInPictureViewController> viewController) {
    // Checked before construction because the constructor's initialisers already dereference the
    // pointer.
    KS_PARAMETER_ASSERT(viewController != nullptr);
    auto container = std::make_shared<KSPIPContainerViewController>(std::move(viewController));
    // Done here and not in the constructor, since a shared pointer to the container exists only
    // once make_shared has returned. Build containers through this function, or the
    // picture-in-picture controller will not know its container.
    container->_pictureInPictureViewController->setContentContainer(container);
    return container;
}

// Members are initialised in the order of their declaration, not of this list.
// _preferredContentSize must stay declared before _pictureInPictureViewController, whose
// initialiser moves the pointer out of viewController.
KSPIPContainerViewController::KSPIPContainerViewController(
    std::shared_ptr<HGPictureInPictureViewController> viewController)
    : _preferredContentSize(viewController->preferredContentSize()),
      _displayLayoutElement(std::make_shared<WKDisplayLayoutElement>(
          WKSDisplayType::Main, std::string(kDisplayLayoutElementIdentifier),
          WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>())),
      _pictureInPictureViewController(std::move(viewController)) {
    KSLogCommon().info("%@", KSFLoggingMethodProem(this));
}

KSPIPContainerViewController::~KSPIPContainerViewController() {
    // Observation starts in loadView, and delayed requests come from gestures and settings changes
    // that need it too, so without a loaded view there is nothing to undo.
    if (isViewLoaded()) {
        delayedMessages().cancelAllPerformRequests(this);
        KSPIPContentViewLayoutSettings::removeObserver(this);
    }
    // Undoes the link made in withPictureInPictureViewController, so the controller, which others
    // may still hold, is not left with a container that is gone.
    _pictureInPictureViewController->setContentContainer(nullptr);
    KSLogCommon().info("%@", KSFLoggingMethodProem(this));
}

// --- View

void KSPIPContainerViewController::loadView() {
    auto root = std::make_shared<KSFTouchPassThroughView>();
    setView(root);

    _contentView = _pictureInPictureViewController->view();
    addChildViewController(_pictureInPictureViewController);
    root->addSubview(_contentView);
    _pictureInPictureViewController->didMoveToParentViewController(sharedFromThis<TKViewController>());

    // Corner and size are read from the settings before the first layout, and the hosted window
    // gets the same size, so the content starts out matching the view that shows it.
    _contentViewPosition = KSPIPContentViewLayoutSettings::currentContentViewPosition();
    _contentViewSize =
        KSPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(_preferredContentSize);
    _updateContentViewLayoutConstraintsWithContentViewSize();
    _pictureInPictureViewController->updateHostedWindowSize(_contentViewSize);

    const auto self = sharedFromThis<KSPIPContainerViewController>();
    const std::weak_ptr<KSPIPContainerViewController> weakSelf = self;
    // The handlers capture the container weakly, so they do not keep it alive and do nothing once
    // it is gone. Each one casts the sender to the recognizer type created in the same attach
    // call; change the two together.
    const auto attach = [&](std::shared_ptr<TKGestureRecognizer> recognizer, auto handler) {
        recognizer->addTargetAction(self, [weakSelf, handler](TKGestureRecognizer& sender) {
            if (const auto container = weakSelf.lock())
                handler(*container, sender);
        });
        recognizer->setDelegate(self);
        _contentView->addGestureRecognizer(recognizer);
    };
    attach(std::make_shared<TKPanGestureRecognizer>(),
           [](KSPIPContainerViewController& container, TKGestureRecognizer& sender) {
               container._handlePanGesture(static_cast<TKPanGestureRecognizer&>(sender));
           });
    attach(std::make_shared<TKRotationGestureRecognizer>(),
           [](KSPIPContainerViewController& container, TKGestureRecognizer& sender) {
               container._handleRotationGesture(static_cast<TKRotationGestureRecognizer&>(sender));
           });
    attach(std::make_shared<TKPinchGestureRecognizer>(),
           [](KSPIPContainerViewController& container, TKGestureRecognizer& sender) {
               container._handlePinchGesture(static_cast<TKPinchGestureRecognizer&>(sender));
           });

    // Observing starts last, when the content view, its size and the recognizers are in place for
    // a change to act on.
    KSPIPContentViewLayoutSettings::addObserver(self);
}

void KSPIPContainerViewController::viewDidLayoutSubviews() {
    _layoutContentView();
}

// Turns the current style into bounds and centre. In the corner style, with bounds 400 wide, a
// right margin of 10 and content 200 wide, a right corner gives x = 400 - 10 - 200 = 190. The
// gesture style leaves the view alone until the constraints are active, and the frame style takes
// its rectangle relative to the root's bounds.
void KSPIPContainerViewController::_layoutContentView() {
    if (!_contentView)
        return;
    const Rect bounds = view()->bounds();
    Rect frame;
    switch (_layoutConstraintStyle) {
    case LayoutStyle::Corner: {
        const double x = isRightCorner(_contentViewPosition)
                             ? bounds.maxX() - _rightMargin() - _contentViewSize.width
                             : bounds.minX() + _leftMargin();
        const double y = isBottomCorner(_contentViewPosition)
                             ? bounds.maxY() - _contentViewPadding.bottom - _contentViewSize.height
                             : bounds.minY() + _contentViewPadding.top;
        frame = Rect{{x, y}, _contentViewSize};
        break;
    }
    case LayoutStyle::Gesture:
        if (!_gestureConstraints.active)
            return;
        // The gesture centre is where the layer's anchor point goes, not necessarily the middle of
        // the content, because rotation and pinch move the anchor under the fingers.
        _contentView->setBounds({{0, 0}, {_gestureConstraints.width, _gestureConstraints.height}});
        _contentView->setCenter(
            {bounds.minX() + _gestureConstraints.centerX, bounds.minY() + _gestureConstraints.centerY});
        return;
    case LayoutStyle::Frame:
        frame = Rect{{bounds.minX() + _frameConstraint.origin.x, bounds.minY() + _frameConstraint.origin.y},
                     _frameConstraint.size};
        break;
    }
    // Placed by its centre and size, as its transform may turn it about its anchor.
    const Point anchor = _contentView->layer()->anchorPoint();
    _contentView->setBounds({{0, 0}, frame.size});
    _contentView->setCenter(
        {frame.minX() + anchor.x * frame.size.width, frame.minY() + anchor.y * frame.size.height});
}

// When stashed on the left, the margin turns negative so that just kStashedVisibleWidth of the
// content stays on screen: the origin is that width minus the content's, which puts the right edge
// at kStashedVisibleWidth from the left bound.
double KSPIPContainerViewController::_leftMargin() const {
    if (_stashContentView && !isRightCorner(_contentViewPosition)) {
        return kStashedVisibleWidth - _contentViewSize.width;
    }
    return _contentViewPadding.left;
}

// Mirror of _leftMargin. The corner layout subtracts both this margin and the content's width, so
// when stashed the width cancels out and the left edge lies kStashedVisibleWidth inside the right
// bound.
double KSPIPContainerViewController::_rightMargin() const {
    if (_stashContentView && isRightCorner(_contentViewPosition)) {
        return kStashedVisibleWidth - _contentViewSize.width;
    }
    return _contentViewPadding.right;
}

void KSPIPContainerViewController::_updateContentViewLayoutConstraintsWithContentViewSize() {
    // While a gesture runs this flag is false, so a size or settings change arriving meanwhile
    // keeps the gesture style and does not pull the content into its corner under the fingers.
    if (!_addContentViewLayoutConstraints) {
        _layoutConstraintStyle = LayoutStyle::Gesture;
        return;
    }
    _layoutConstraintStyle = LayoutStyle::Corner;
    if (isViewLoaded())
        view()->setNeedsLayout();
}

// Expects a frame in the root view's coordinates, so callers convert from the reference space
// first. It just marks layout as needed; the caller decides whether that layout runs at once or
// inside an animation.
void KSPIPContainerViewController::_updateContentViewLayoutConstraintsWithFrame(const Rect& frame) {
    _frameConstraint = frame;
    _layoutConstraintStyle = LayoutStyle::Frame;
    if (isViewLoaded())
        view()->setNeedsLayout();
}

// Used while a gesture runs: changing the gesture constraints does not by itself mark the view,
// and the content has to follow within the same event.
void KSPIPContainerViewController::_layoutNow() {
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void KSPIPContainerViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    const auto application = _pictureInPictureViewController->application();
    const std::string bundleIdentifier = application ? application->bundleIdentifier() : std::string();
    // The element takes whole levels, so the cast drops any fraction: 1.5 becomes 1.
    const auto level = static_cast<std::int64_t>(_displayLayoutElementLevel);
    const Rect frame = _contentViewFrameInDisplayReferenceSpace();
    _displayLayoutElement->activateWithBuilder([&](WKSDisplayLayoutElement& element) {
        element.setBundleIdentifier(bundleIdentifier);
        element.setLayoutRole(kPictureInPictureLayoutRole);
        element.setLevel(level);
        // A null frame means the content is in no window yet; the element is then activated
        // without one, and a later update can supply it.
        if (!frame.isNull())
            element.setReferenceFrame(frame);
        element.setTKApplicationElement(true);
    });
}

void KSPIPContainerViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    // Pairs with the activation in viewDidAppear, so the element is active just while the content
    // is on show.
    _displayLayoutElement->deactivate();
}

void KSPIPContainerViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    const std::weak_ptr<KSPIPContainerViewController> weakSelf =
        sharedFromThis<KSPIPContainerViewController>();
    const auto update = [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->_updateDisplayLayoutElementReferenceFrame();
    };
    // The frame is published when the transition completes, as it is not final before. With no
    // coordinator, or one that declines the block, no completion will come, so the update runs at
    // once.
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(
                            nullptr, [update](const TKViewControllerTransitionCoordinator&) { update(); })) {
        update();
    }
}

Rect KSPIPContainerViewController::_contentViewFrameInDisplayReferenceSpace() const {
    // A null rectangle tells the callers that there is no position to publish, either because the
    // view is not loaded or because it is in no window.
    if (!_contentView)
        return Rect::null();
    const auto window = _contentView->window();
    if (!window)
        return Rect::null();
    const Rect inWindow = _contentView->convertRectToView(_contentView->bounds(), nullptr);
    // Two opposite corners are converted and spanned again, because the conversion to the screen
    // may turn the axes and leave the first corner no longer top left.
    return rectSpanning(window->convertPointToScreen(inWindow.origin),
                        window->convertPointToScreen({inWindow.maxX(), inWindow.maxY()}));
}

// The inverse path, from screen through window to the root view. Without a window no conversion is
// possible and the frame is used as it came.
Rect KSPIPContainerViewController::_convertContentViewFrameFromReferenceSpace(const Rect& frame) const {
    const auto root = viewIfLoaded();
    const auto window = root ? root->window() : nullptr;
    if (!window)
        return frame;
    const Rect inWindow = rectSpanning(window->convertPointFromScreen(frame.origin),
                                       window->convertPointFromScreen({frame.maxX(), frame.maxY()}));
    return root->convertRectFromView(inWindow, nullptr);
}

void KSPIPContainerViewController::_updateDisplayLayoutElementReferenceFrame() {
    const Rect frame = _contentViewFrameInDisplayReferenceSpace();
    const auto& current = _displayLayoutElement->element();
    // Skips null frames and frames already published, so callers can call this after any layout
    // without causing needless updates.
    if (frame.isNull() || (current && current->referenceFrame() == frame))
        return;
    _displayLayoutElement->updateWithBuilder(
        [&](WKSDisplayLayoutElement& element) { element.setReferenceFrame(frame); });
}

// --- For the picture-in-picture controller

void KSPIPContainerViewController::setContentViewPaddingAnimationDurationAnimationOptions(
    const EdgeInsets& insets, double duration, TKViewAnimationOptions options) {
    // The stored padding includes the fixed offset on all four sides, and the comparison below is
    // made on that sum, so repeating the same insets starts no animation.
    const EdgeInsets padding{insets.top + kContentViewPaddingOffset, insets.left + kContentViewPaddingOffset,
                             insets.bottom + kContentViewPaddingOffset,
                             insets.right + kContentViewPaddingOffset};
    if (padding == _contentViewPadding)
        return;
    _contentViewPadding = padding;
    // Outside the corner style the padding is just stored. A gesture or a frame animation goes on
    // undisturbed, and the next corner layout uses the new value.
    if (!isViewLoaded() || _layoutConstraintStyle != LayoutStyle::Corner)
        return;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    const std::weak_ptr<KSPIPContainerViewController> weakSelf =
        sharedFromThis<KSPIPContainerViewController>();
    // Layout was marked above, so running it inside the animations block is what makes the move
    // animated. The display layout element is told afterwards, when the content has arrived.
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, options,
        [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->view()->layoutIfNeeded();
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock())
                self->_updateDisplayLayoutElementReferenceFrame();
        });
}

void KSPIPContainerViewController::setDisplayLayoutElementLevel(double level) {
    if (level == _displayLayoutElementLevel)
        return;
    // Kept even before the view is loaded, since viewDidAppear reads it when it activates the
    // element.
    _displayLayoutElementLevel = level;
    if (!isViewLoaded())
        return;
    _displayLayoutElement->updateWithBuilder(
        [&](WKSDisplayLayoutElement& element) { element.setLevel(static_cast<std::int64_t>(level)); });
}

// --- Content container

void KSPIPContainerViewController::preferredContentSizeDidChangeForPictureInPictureViewController() {
    // Stored before the size check, because later scale and limit calculations use the new
    // preferred size even if the content view itself keeps its size.
    _preferredContentSize = _pictureInPictureViewController->preferredContentSize();
    const Size size =
        KSPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(_preferredContentSize);
    if (size == _contentViewSize)
        return;
    _contentViewSize = size;
    if (!isViewLoaded())
        return;
    // This change is not animated: layout runs at once, then the hosted window follows, and the
    // frame is published last so that it describes the finished layout.
    _updateContentViewLayoutConstraintsWithContentViewSize();
    view()->layoutIfNeeded();
    _pictureInPictureViewController->updateHostedWindowSize(size);
    _updateDisplayLayoutElementReferenceFrame();
}

void KSPIPContainerViewController::prepareStartAnimationWithInitialLayerFrameCompletionHandler(
    const Rect& frame, Handler completionHandler) {
    // Puts the content at the starting frame without animation and calls the handler before
    // returning. performStartAnimation is meant to follow and animate from here to the corner.
    const Rect converted = _convertContentViewFrameFromReferenceSpace(frame);
    _updateContentViewLayoutConstraintsWithFrame(converted);
    view()->layoutIfNeeded();
    _pictureInPictureViewController->updateHostedWindowSize(converted.size);
    if (completionHandler)
        completionHandler();
}

void KSPIPContainerViewController::performStartAnimationWithAnimationHandlerCompletionHandler(
    Handler animationHandler, Completion completionHandler) {
    // Leaves the frame style set by the preparation and marks a corner layout, which the shared
    // animation then carries out.
    _updateContentViewLayoutConstraintsWithContentViewSize();
    _animateLayoutToHostedWindowSize(_contentViewSize, std::move(animationHandler), std::move(completionHandler));
}

void KSPIPContainerViewController::performStopAnimationWithFinalLayerFrameAnimationHandlerCompletionHandler(
    const Rect& frame, Handler animationHandler, Completion completionHandler) {
    // The content stays in the frame style afterwards, so padding changes are merely stored until
    // a corner layout is asked for again.
    const Rect converted = _convertContentViewFrameFromReferenceSpace(frame);
    _updateContentViewLayoutConstraintsWithFrame(converted);
    _animateLayoutToHostedWindowSize(converted.size, std::move(animationHandler), std::move(completionHandler));
}

// Expects the caller to have chosen the style and marked layout already. The container is held
// weakly throughout, but both handlers run even if it has gone, so a caller waiting on completion
// is not left hanging.
void KSPIPContainerViewController::_animateLayoutToHostedWindowSize(Size size, Handler animationHandler,
                                                                   Completion completionHandler) {
    const std::weak_ptr<KSPIPContainerViewController> weakSelf =
        sharedFromThis<KSPIPContainerViewController>();
    HGPictureInPictureViewController::animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
        0, 0,
        [weakSelf, animationHandler, size] {
            if (const auto self = weakSelf.lock()) {
                self->view()->layoutIfNeeded();
                self->_pictureInPictureViewController->updateHostedWindowSize(size);
            }
            if (animationHandler)
                animationHandler();
        },
        [weakSelf, completionHandler](bool finished) {
            if (completionHandler)
                completionHandler(finished);
            if (const auto self = weakSelf.lock())
                self->_updateDisplayLayoutElementReferenceFrame();
        });
}

void KSPIPContainerViewController::performRotateAnimationWithRotationCompletionHandler(
    long rotation, Handler completionHandler) {
    // Rotations 0 and 1 are quarter turns, by -90 and +90 degrees; 3 turns by 180 degrees and any
    // other value by -180. Just a quarter turn swaps width and height, and so needs a special
    // anchor.
    const bool quarterTurn = rotation == 0 || rotation == 1;
    const double angle = rotation == 0   ? -std::numbers::pi / 2
                         : rotation == 1 ? std::numbers::pi / 2
                         : rotation == 3 ? std::numbers::pi
                                         : -std::numbers::pi;
    const double w = _contentViewSize.width;
    const double h = _contentViewSize.height;
    Point anchor = kCentredAnchor;
    if (quarterTurn) {
        // The turn is about the point that keeps the content in its corner.
        const Point aboutWidth{0.5, (w / 2) / h};
        const Point aboutLeft{(h / 2) / w, 0.5};
        const Point aboutRight{(w - h / 2) / w, 0.5};
        const Point aboutBottom{0.5, (h - w / 2) / h};
        // Take content 200 by 100 at the top left with rotation 0. The anchor is (0.5, 1), the
        // point (100, 100). Turning by -90 degrees about it covers x from 0 to 100 and y from 0 to
        // 200, so the turned content still sits in the top left corner.
        switch (_contentViewPosition) {
        case KSPIPContentViewPosition::TopLeft:
            anchor = rotation == 0 ? aboutWidth : aboutLeft;
            break;
        case KSPIPContentViewPosition::TopRight:
            anchor = rotation == 0 ? aboutRight : aboutWidth;
            break;
        case KSPIPContentViewPosition::BottomLeft:
            anchor = rotation == 0 ? aboutLeft : aboutBottom;
            break;
        case KSPIPContentViewPosition::BottomRight:
            anchor = rotation == 0 ? aboutBottom : aboutRight;
            break;
        }
    }
    // Changing the anchor alone would shift the view, so the centre moves by the anchor's offset
    // times the size and the content stays put until the turn begins. The old centre is kept for
    // the completion.
    const Point originalCenter = _contentView->center();
    _contentView->layer()->setAnchorPoint(anchor);
    _contentView->setCenter(
        {originalCenter.x + (anchor.x - 0.5) * w, originalCenter.y + (anchor.y - 0.5) * h});

    const std::weak_ptr<KSPIPContainerViewController> weakSelf =
        sharedFromThis<KSPIPContainerViewController>();
    HGPictureInPictureViewController::animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
        0, 0,
        [weakSelf, angle] {
            if (const auto self = weakSelf.lock())
                self->_contentView->setTransform(AffineTransform::makeRotation(angle));
        },
        [weakSelf, originalCenter, quarterTurn, completionHandler](bool) {
            const auto self = weakSelf.lock();
            if (self) {
                // Transform, anchor and centre go back together. For a quarter turn the swapped
                // sizes and a corner layout then give the same rectangle the transform showed, so
                // no jump is seen and later layouts work without a transform.
                self->_contentView->setTransform(AffineTransform::identity());
                self->_contentView->layer()->setAnchorPoint(kCentredAnchor);
                self->_contentView->setCenter(originalCenter);
                if (quarterTurn) {
                    std::swap(self->_preferredContentSize.width, self->_preferredContentSize.height);
                    std::swap(self->_contentViewSize.width, self->_contentViewSize.height);
                    self->_updateContentViewLayoutConstraintsWithContentViewSize();
                    self->view()->layoutIfNeeded();
                    self->_pictureInPictureViewController->updateHostedWindowSize(self->_contentViewSize);
                }
            }
            if (completionHandler)
                completionHandler();
            if (self)
                self->_updateDisplayLayoutElementReferenceFrame();
        });
}

bool KSPIPContainerViewController::handleTapGesture() {
    // A tap is taken just when the content is stashed and no gesture is being handled; otherwise
    // false leaves it to the caller. Gesture flags stay set until the settling animation
    // completes, so a tap during it is refused.
    if (_anyGestureHandled() || !_stashContentView)
        return false;
    _stashContentView = false;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    const std::weak_ptr<KSPIPContainerViewController> weakSelf =
        sharedFromThis<KSPIPContainerViewController>();
    HGPictureInPictureViewController::animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
        0, 0,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->view()->layoutIfNeeded();
                self->_pictureInPictureViewController->setStashStateAnimated(false, false);
            }
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock())
                self->_updateDisplayLayoutElementReferenceFrame();
        });
    return true;
}

// Returns to the default size for the current aspect. False means the content already has that
// size and the double tap changed nothing.
bool KSPIPContainerViewController::handleDoubleTapGesture() {
    const Size size =
        KSPIPContentViewLayoutSettings::defaultContentViewSizeForAspectRatio(_preferredContentSize);
    if (size == _contentViewSize)
        return false;
    _animateToContentViewSize(size);
    return true;
}

// Shared by the double tap and the accessibility scale. The new size takes effect in this object
// at once but is written to the settings in the completion, and not at all if the container has
// gone by then.
void KSPIPContainerViewController::_animateToContentViewSize(const Size& size) {
    _contentViewSize = size;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    const std::weak_ptr<KSPIPContainerViewController> weakSelf =
        sharedFromThis<KSPIPContainerViewController>();
    HGPictureInPictureViewController::animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
        0, 0,
        [weakSelf, size] {
            if (const auto self = weakSelf.lock()) {
                self->view()->layoutIfNeeded();
                self->_pictureInPictureViewController->updateHostedWindowSize(size);
            }
        },
        [weakSelf, size](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_updateDisplayLayoutElementReferenceFrame();
                self->_writeSettings([&] { KSPIPContentViewLayoutSettings::setContentViewSize(size); });
            }
        });
}

// Stops observing during the write, so the container's own change does not come back to it as
// contentViewLayoutSettingsDidChange and schedule another layout. Other observers still hear of
// it.
void KSPIPContainerViewController::_writeSettings(const std::function<void()>& write) {
    KSPIPContentViewLayoutSettings::removeObserver(this);
    write();
    KSPIPContentViewLayoutSettings::addObserver(sharedFromThis<KSPIPContainerViewController>());
}

// --- Gestures

bool KSPIPContainerViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) {
    // Letting recognizers run together allows one touch sequence to drag, turn and scale at once.
    // It is why the began and ended steps below are shared and must cope with being called more
    // than once.
    return true;
}

// The limit depends on the present state, so the stash flag does not flicker near an edge.
// Unstashed content must take its centre kStashHysteresis beyond the bounds to be stashed; stashed
// content must bring it that far inside to come out.
bool KSPIPContainerViewController::_stashContentViewWithContentViewCenter(const Point& center) const {
    const Rect bounds = viewIfLoaded()->bounds();
    if (_stashContentView) {
        return center.x < bounds.minX() + kStashHysteresis || center.x > bounds.maxX() - kStashHysteresis;
    }
    return center.x < bounds.minX() - kStashHysteresis || center.x > bounds.maxX() + kStashHysteresis;
}

// The view's centre marks its anchor point, so a moved anchor has to be allowed for. With the
// anchor at (0.25, 0.5), a width of 200 and centre x of 150, the middle lies at 150 + 0.25 * 200 =
// 200.
Point KSPIPContainerViewController::_contentViewCenter() const {
    const Point center = _contentView->center();
    const Point anchor = _contentView->layer()->anchorPoint();
    if (anchor == kCentredAnchor)
        return center;
    return {center.x + (0.5 - anchor.x) * _gestureConstraints.width,
            center.y + (0.5 - anchor.y) * _gestureConstraints.height};
}

// The first recognizer to begin takes the snapshot. Others that join find the flag already cleared
// and return, so they do not reset the constraints the first has been changing.
void KSPIPContainerViewController::_handlePanRotationPinchGestureBeganState() {
    if (!_addContentViewLayoutConstraints)
        return;
    _addContentViewLayoutConstraints = false;
    // The flag was cleared just above, so this call selects the gesture style. The constraints are
    // filled from the present centre and size before any layout in that style, so the content does
    // not move.
    _updateContentViewLayoutConstraintsWithContentViewSize();
    const Point center = _contentView->center();
    const Rect bounds = view()->bounds();
    _gestureConstraints = {center.x - bounds.minX(), center.y - bounds.minY(), _contentViewSize.width,
                           _contentViewSize.height, true};
    // The ratio of shown width to preferred width, to which the pinch factor is applied. Content
    // 300 wide with a preferred width of 600 starts at 0.5, and a factor of 2 brings it to 1. A
    // zero width falls back to 1 to avoid the division.
    _initialGestureScale =
        _preferredContentSize.width > 0 ? _contentView->bounds().size.width / _preferredContentSize.width : 1;
}

// Moves the anchor under the fingers, so turning and scaling happen about them, and shifts the
// gesture centre to match. With width 200, a touch at x = 50 and the old anchor at 0.5, the new
// anchor is 0.25 and centerX drops by 50, leaving the content in place.
void KSPIPContainerViewController::_adjustContentViewAnchorPointForGestureRecognizer(
    TKGestureRecognizer& recognizer) {
    const double w = _gestureConstraints.width;
    const double h = _gestureConstraints.height;
    if (w <= 0 || h <= 0)
        return;
    const Point location = recognizer.locationInView(_contentView);
    const Point old = _contentView->layer()->anchorPoint();
    const Point anchor{location.x / w, location.y / h};
    _contentView->layer()->setAnchorPoint(anchor);
    _gestureConstraints.centerX += w * (anchor.x - old.x);
    _gestureConstraints.centerY += h * (anchor.y - old.y);
    _layoutNow();
}

void KSPIPContainerViewController::_handlePanGesture(TKPanGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    if (state == TKGestureRecognizerState::Began) {
        _panGestureHandled = true;
        _handlePanRotationPinchGestureBeganState();
    }
    if (isOngoing(state)) {
        const Point translation = recognizer.translationInView(view());
        _gestureConstraints.centerX += translation.x;
        _gestureConstraints.centerY += translation.y;
        // The translation is added step by step and then reset, because a pinch or rotation may
        // also move the gesture centre in between. Without the reset, earlier movement would be
        // added again.
        recognizer.setTranslationInView({0, 0}, view());
        _layoutNow();
        // Evaluated after layout, as it reads the view's new centre. The flag and the stash
        // appearance follow the drag, while the final choice is made from the projected centre
        // when the gesture ends.
        _stashContentView = _stashContentViewWithContentViewCenter(_contentViewCenter());
        _pictureInPictureViewController->setStashStateAnimated(_stashContentView, true);
    } else if (hasEnded(state)) {
        // Saved now because settling runs on a later turn, where it gives both the projected
        // corner and the spring's starting speed.
        _panGestureVelocity = recognizer.velocityInView(view());
        _handlePanRotationPinchGestureEndedState();
    }
}

void KSPIPContainerViewController::_handleRotationGesture(TKRotationGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    if (state == TKGestureRecognizerState::Began) {
        _rotationGestureHandled = true;
        _handlePanRotationPinchGestureBeganState();
        // Comes after the began step, which fills the width and height that the anchor calculation
        // divides by.
        _adjustContentViewAnchorPointForGestureRecognizer(recognizer);
    }
    if (isOngoing(state)) {
        // The damped angle approaches a quarter turn at most. The transform is only a visual
        // effect: settling returns it to identity and no rotation is stored.
        _contentView->setTransform(AffineTransform::makeRotation(
            KSPIPExponentialRubberBand(recognizer.rotation(), std::numbers::pi / 2, 0.25)));
    } else if (hasEnded(state)) {
        _handlePanRotationPinchGestureEndedState();
    }
}

double KSPIPContainerViewController::_minimumScale() const {
    // Divides by the preferred width, so callers must first check _hasPreferredAspect; the same
    // holds for _maximumScale.
    return KSPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(_preferredContentSize).width /
           _preferredContentSize.width;
}

double KSPIPContainerViewController::_maximumScale() const {
    return KSPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(_preferredContentSize).width /
           _preferredContentSize.width;
}

bool KSPIPContainerViewController::_hasPreferredAspect() const {
    return _preferredContentSize.width > 0 && _preferredContentSize.height > 0;
}

void KSPIPContainerViewController::_handlePinchGesture(TKPinchGestureRecognizer& recognizer) {
    // Content without an aspect (a square stand-in) has no scale to pinch.
    if (!_hasPreferredAspect())
        return;
    const auto state = recognizer.state();
    if (state == TKGestureRecognizerState::Began) {
        _pinchGestureHandled = true;
        // Announced before any size change and answered by hostedWindowSizeChangeEnded once the
        // settling animation completes.
        _pictureInPictureViewController->hostedWindowSizeChangeBegan();
        _handlePanRotationPinchGestureBeganState();
        _adjustContentViewAnchorPointForGestureRecognizer(recognizer);
        _pinchGestureScaleFactor = 1;
    }
    if (isOngoing(state)) {
        // Smooths the pinch by mixing in a quarter of the previous factor. If the recognizer jumps
        // from 1 to 2, the factor goes to 1.75 and then to 1.9375 on the next call.
        _pinchGestureScaleFactor = 0.75 * recognizer.scale() + 0.25 * _pinchGestureScaleFactor;
        const double minimum = _minimumScale();
        const double maximum = _maximumScale();
        // During the pinch the scale may stretch past its limits with growing resistance. The
        // unstretched factor is kept separately, and settling applies the strict limits to that.
        const double scale = KSPIPRubberBand(_initialGestureScale * _pinchGestureScaleFactor, minimum,
                                             maximum, maximum - minimum);
        _gestureConstraints.width = scale * _preferredContentSize.width;
        _gestureConstraints.height = scale * _preferredContentSize.height;
        _layoutNow();
        // The hosted window keeps its size during the pinch; its layer is scaled instead.
        const double layerScale = scale / _initialGestureScale;
        // Scaling is followed by a shift of half the growth on both axes: a view going from 200 to
        // 300 wide shifts the layer by 50.
        _pictureInPictureViewController->updateLayerHostTransform(
            AffineTransform::makeScale(layerScale, layerScale)
                .concat(AffineTransform::makeTranslation(
                    (_gestureConstraints.width - _contentViewSize.width) / 2,
                    (_gestureConstraints.height - _contentViewSize.height) / 2)));
    } else if (hasEnded(state)) {
        // The temporary layer scale is removed and the hosted window given the real size together;
        // with one and not the other the content would appear at the wrong scale.
        _pictureInPictureViewController->updateLayerHostTransform(AffineTransform::identity());
        _pictureInPictureViewController->updateHostedWindowSize(
            {_gestureConstraints.width, _gestureConstraints.height});
        _handlePanRotationPinchGestureEndedState();
    }
}

void KSPIPContainerViewController::_performOnceOnNextTurn(bool& scheduled, const char* message,
                                                         void (KSPIPContainerViewController::*action)()) {
    // Several calls before the action runs lead to one request. The flag is not cleared here, so
    // the action must clear it itself, as both deferred methods do; otherwise no later request
    // would be accepted.
    if (scheduled)
        return;
    scheduled = true;
    const std::weak_ptr<KSPIPContainerViewController> weakSelf =
        sharedFromThis<KSPIPContainerViewController>();
    delayedMessages().performAfterDelay(this, message, Value(), 0, [weakSelf, action] {
        if (const auto self = weakSelf.lock())
            ((*self).*action)();
    });
}

// Recognizers that end in the same turn share a single settling pass, which sees the results of
// them all.
void KSPIPContainerViewController::_handlePanRotationPinchGestureEndedState() {
    _performOnceOnNextTurn(_handlePanRotationPinchGestureEndedStateScheduled, kGestureEndMessage,
                           &KSPIPContainerViewController::_actuallyHandlePanRotationPinchGestureEndedState);
}

// If either side is out of range the whole limit size is returned, not a clamped side, so the
// result keeps the limit's aspect. With a minimum of 100 by 50, a size of 90 by 60 becomes 100 by
// 50.
Size KSPIPContainerViewController::_constrainContentViewSize(const Size& size) const {
    const Size minimum =
        KSPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(_preferredContentSize);
    const Size maximum =
        KSPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(_preferredContentSize);
    if (size.width < minimum.width || size.height < minimum.height)
        return minimum;
    if (size.width > maximum.width || size.height > maximum.height)
        return maximum;
    return size;
}

void KSPIPContainerViewController::_actuallyHandlePanRotationPinchGestureEndedState() {
    // Clearing the flag and cancelling the request first allows a new pass to be scheduled from
    // here on, and makes a second call for the same gesture return early.
    if (!_handlePanRotationPinchGestureEndedStateScheduled)
        return;
    _handlePanRotationPinchGestureEndedStateScheduled = false;
    delayedMessages().cancelPreviousPerformRequests(this, kGestureEndMessage, Value());

    const Rect bounds = view()->bounds();
    const Rect inset = _contentViewPadding.insetRect(bounds);
    const Point center = _contentViewCenter();
    const bool panHandled = _panGestureHandled;
    const bool rotationHandled = _rotationGestureHandled;
    const bool pinchHandled = _pinchGestureHandled;

    // Projects the centre ahead by the release velocity and picks the quarter it lands in. At x =
    // 150 moving 1000 per second, the projected x is 300, so with a middle of 200 the content goes
    // to the right although it was released on the left.
    if (panHandled) {
        const Point projected{center.x + _panGestureVelocity.x * kPanProjectionInterval,
                              center.y + _panGestureVelocity.y * kPanProjectionInterval};
        const auto position = static_cast<KSPIPContentViewPosition>((projected.x >= inset.midX() ? 1 : 0) |
                                                                    (projected.y >= inset.midY() ? 2 : 0));
        if (position != _contentViewPosition) {
            _contentViewPosition = position;
            _writeSettings([&] { KSPIPContentViewLayoutSettings::setContentViewPosition(position); });
        }
        // Uses the projected centre too, so a quick flick past an edge can stash content that was
        // still on screen when released. The corner above came from the same point, so both agree
        // on the side.
        _stashContentView = _stashContentViewWithContentViewCenter(projected);
    }
    if (pinchHandled) {
        // Takes the smoothed pinch factor without the rubber band and clamps it, so content
        // stretched beyond its limit springs back to the limit.
        const double scale = _initialGestureScale * _pinchGestureScaleFactor;
        const Size size = _constrainContentViewSize(
            {scale * _preferredContentSize.width, scale * _preferredContentSize.height});
        if (size != _contentViewSize) {
            _contentViewSize = size;
            _writeSettings([&] { KSPIPContentViewLayoutSettings::setContentViewSize(size); });
        }
    }

    // Ends the gesture style: with the flag set again the update selects the corner style. It
    // marks layout but does not run it, leaving that to the animation block below.
    _gestureConstraints.active = false;
    _addContentViewLayoutConstraints = true;
    _updateContentViewLayoutConstraintsWithContentViewSize();

    double velocity = 0;
    if (panHandled) {
        const double w = _contentViewSize.width;
        const double h = _contentViewSize.height;
        // The margins are read after the corner and stash flag are settled, since both change
        // them. A stashed target therefore lies partly outside the bounds.
        const Point target{isRightCorner(_contentViewPosition) ? bounds.maxX() - _rightMargin() - w / 2
                                                               : bounds.minX() + _leftMargin() + w / 2,
                           isBottomCorner(_contentViewPosition) ? inset.maxY() - h / 2
                                                                : inset.minY() + h / 2};
        const double distance = std::hypot(center.x - target.x, center.y - target.y);
        // Converts the release speed to distances per second for the spring. With offsets 30 and
        // 40 the distance is 50, and a velocity of (600, 800) gives (0.6 * 600 + 0.8 * 800) / 50 =
        // 20. Content already at its target keeps zero, which avoids dividing by zero.
        if (distance > 0) {
            velocity = (std::fabs(center.x - target.x) / distance * std::fabs(_panGestureVelocity.x) +
                        std::fabs(center.y - target.y) / distance * std::fabs(_panGestureVelocity.y)) /
                       distance;
        }
    }

    const std::weak_ptr<KSPIPContainerViewController> weakSelf =
        sharedFromThis<KSPIPContainerViewController>();
    const bool stashed = _stashContentView;
    HGPictureInPictureViewController::animateViewWithAnimationTypeInitialSpringVelocityAnimationsCompletion(
        1, velocity,
        [weakSelf, panHandled, rotationHandled, pinchHandled, stashed] {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            // The anchor goes back to the middle before layout, because the corner layout computes
            // the centre from the anchor. A pan alone does not move the anchor, so it needs no
            // reset.
            if (rotationHandled || pinchHandled)
                self->_contentView->layer()->setAnchorPoint(kCentredAnchor);
            if (rotationHandled)
                self->_contentView->setTransform(AffineTransform::identity());
            self->view()->layoutIfNeeded();
            if (panHandled)
                self->_pictureInPictureViewController->setStashStateAnimated(stashed, false);
            if (pinchHandled)
                self->_pictureInPictureViewController->updateHostedWindowSize(self->_contentViewSize);
        },
        [weakSelf, pinchHandled](bool) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            if (pinchHandled)
                self->_pictureInPictureViewController->hostedWindowSizeChangeEnded();
            self->_updateDisplayLayoutElementReferenceFrame();
            // Cleared on completion and not at release, so taps stay refused while the content is
            // still settling.
            self->_panGestureHandled = false;
            self->_rotationGestureHandled = false;
            self->_pinchGestureHandled = false;
        });
}

// --- Settings

void KSPIPContainerViewController::contentViewLayoutSettingsDidChange() {
    _updateContentViewLayoutSettingsAndLayoutIfNeeded();
}

// Settings changes are gathered until the next turn, so a new corner and a new size written
// together cause one layout.
void KSPIPContainerViewController::_updateContentViewLayoutSettingsAndLayoutIfNeeded() {
    _performOnceOnNextTurn(_updateContentViewLayoutSettingsAndLayoutIfNeededScheduled, kSettingsUpdateMessage,
                           &KSPIPContainerViewController::_actuallyUpdateContentViewLayoutSettingsAndLayoutIfNeeded);
}

void KSPIPContainerViewController::_actuallyUpdateContentViewLayoutSettingsAndLayoutIfNeeded() {
    // As with settling, the flag is cleared before the work, so a change made from here on can
    // schedule another pass.
    if (!_updateContentViewLayoutSettingsAndLayoutIfNeededScheduled)
        return;
    _updateContentViewLayoutSettingsAndLayoutIfNeededScheduled = false;
    delayedMessages().cancelPreviousPerformRequests(this, kSettingsUpdateMessage, Value());
    const auto position = KSPIPContentViewLayoutSettings::currentContentViewPosition();
    const Size size =
        KSPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(_preferredContentSize);
    // The values are read now, not when the change was announced, so just the latest state counts,
    // and a change already undone needs no layout.
    if (position == _contentViewPosition && size == _contentViewSize)
        return;
    // Recorded before _contentViewSize is overwritten, since the hosted window needs an update for
    // a new size but not for a mere change of corner.
    const bool sizeChanged = size != _contentViewSize;
    _contentViewPosition = position;
    _contentViewSize = size;
    _updateContentViewLayoutConstraintsWithContentViewSize();
    view()->layoutIfNeeded();
    if (sizeChanged)
        _pictureInPictureViewController->updateHostedWindowSize(size);
    _updateDisplayLayoutElementReferenceFrame();
}

// --- Accessibility

double KSPIPContainerViewController::KS_accessibilityContentViewScale() const {
    // Without an aspect the scale would divide by zero, so such content reports 0. An empty range
    // between the limits does the same below.
    if (!_hasPreferredAspect())
        return 0;
    const double minimum = _minimumScale();
    const double maximum = _maximumScale();
    if (maximum <= minimum)
        return 0;
    // Maps the present scale to a fraction of the permitted range: with limits 0.5 and 1.5,
    // content at its preferred width has scale 1 and reports 0.5.
    return (_contentViewSize.width / _preferredContentSize.width - minimum) / (maximum - minimum);
}

void KSPIPContainerViewController::KS_accessibilitySetContentViewScale(double scale) {
    // The argument is a fraction of the range, not a scale of the content, and must lie between 0
    // and 1.
    KS_ASSERT(scale >= 0 && scale <= 1, KSFLoggingMethodProem(this) + " expects scale in range [0..1]!");
    if (!_hasPreferredAspect())
        return;
    const double minimum = _minimumScale();
    // The inverse of the getter: with limits 0.5 and 1.5, a fraction of 0.5 gives a content scale
    // of 1, the preferred size. Equal sizes return below without an animation or a settings write.
    const double contentScale = minimum + (_maximumScale() - minimum) * scale;
    const Size size{contentScale * _preferredContentSize.width, contentScale * _preferredContentSize.height};
    if (size == _contentViewSize)
        return;
    _animateToContentViewSize(size);
}
