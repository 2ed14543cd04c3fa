/*
 * Runs one notification banner from loading its plate to its removal: a transition object slides
 * it in and out, the touch handlers sort a gesture into tap, flick, pull or firm press, and the
 * delegate hears of the stages and decides what a gesture leads to. The usual path is
 * prepareToBePresented, viewWillAppear, viewDidAppear, then either dismissShortLookAnimated, or
 * presentLongLookAnimated followed by dismissLongLookAnimated. Both dismissals share
 * _beingDismissed, which is never reset, so an instance serves for one showing. Callbacks that may
 * come later hold the banner weakly and do nothing once it is destroyed.
 */
#include "usernotifications/NCNotificationShortLookViewController.h"

#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationPlateView.h"

#include "toolkit/TKEventDispatcher.h"

#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <cmath>

namespace {

// How far up a drag must go to flick the banner away.
constexpr double kFlickDistance = NCNotificationShortLookViewController::kBannerHeight / 3;

// The banner's place at the top of its container, and the same place just above it.
Rect restingFrame(const std::shared_ptr<TKView>& container) {
    // With no container yet, as in loadView, the main screen's width stands in. A width of 400
    // gives a banner at (8, 8), 384 wide and 76 high.
    const double width = container ? container->bounds().size.width : TKScreen::mainScreen()->bounds().size.width;
    const double margin = NCNotificationShortLookViewController::kBannerMargin;
    return Rect{{margin, margin}, {width - 2 * margin, NCNotificationShortLookViewController::kBannerHeight}};
}

// Puts the bottom edge exactly on the container's top edge: a height of 76 gives y = -76, so the
// frame ends at 0. Only y differs from the resting frame, which makes the slide purely vertical.
Rect hiddenFrame(const Rect& resting) {
    return Rect{{resting.origin.x, -resting.size.height}, resting.size};
}

} // namespace

// Slides the banner down from the top edge to its place, and back up.
class NCNotificationShortLookViewController::Transition final : public Object,
                                                                public TKViewControllerTransitioningDelegate,
                                                                public TKViewControllerAnimatedTransitioning {
public:
    std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<TKViewController>&, const std::shared_ptr<TKViewController>&,
        const std::shared_ptr<TKViewController>&) override {
        // The same object animates both directions; animateTransition works out which one is
        // running.
        return _self.lock();
    }
    std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(const std::shared_ptr<TKViewController>&) override {
        return _self.lock();
    }

    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return kTransitionDuration;
    }

    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override {
        const auto to = context->viewControllerForKey(TKTransitionContextToViewControllerKey);
        const auto from = context->viewControllerForKey(TKTransitionContextFromViewControllerKey);
        const auto container = context->containerView();
        // The banner comes up when the controller being shown was presented by the one being left.
        // On the way out the "to" side is the presenter, so the test fails and the banner is
        // looked up under the "from" key.
        const bool presenting = to && to->presentingViewController() == from;
        const auto banner = context->viewForKey(presenting ? TKTransitionContextToViewKey : TKTransitionContextFromViewKey);
        const Rect resting = restingFrame(container);
        if (presenting && container && banner) {
            // The banner must start from the hidden frame, or there would be no distance to slide
            // over.
            banner->setFrame(hiddenFrame(resting));
            container->addSubview(banner);
        }
        const Rect target = presenting ? resting : hiddenFrame(resting);
        // Both paths below end here, since the transition stays open until the context is told.
        // The outcome comes from the context's cancelled state, not from the animation's own flag.
        const auto complete = [context](bool) { context->completeTransition(!context->transitionWasCancelled()); };
        if (!banner || !context->isAnimated()) {
            if (banner) {
                banner->setFrame(target);
            }
            complete(true);
            return;
        }
        TKView::animateWithDurationAnimationsCompletion(kTransitionDuration, [banner, target] { banner->setFrame(target); },
                                                        complete);
    }

    // Weak, because an owning pointer to itself would keep the object alive for good.
    std::weak_ptr<Transition> _self;
};

// Banners need a shared owner, as the long look and the dismissals call sharedFromThis; one built
// on the stack would not do.
std::shared_ptr<NCNotificationShortLookViewController>
NCNotificationShortLookViewController::withNotificationRequest(NCNotificationRequestRef request) {
    return std::make_shared<NCNotificationShortLookViewController>(std::move(request));
}

NCNotificationShortLookViewController::NCNotificationShortLookViewController(NCNotificationRequestRef request)
    : _notificationRequest(std::move(request)), _transition(std::make_shared<Transition>()) {
    // Must be set before the transition is handed out, or the delegate methods would return null
    // animators.
    _transition->_self = _transition;
    setModalPresentationStyle(TKModalPresentationStyle::Custom);
    setTransitioningDelegate(_transition);
}

NCNotificationShortLookViewController::~NCNotificationShortLookViewController() = default;

std::shared_ptr<Object> NCNotificationShortLookViewController::presentationAnimator() const { return _transition; }

// The material settings are asked for only here, so the delegate has to be set before the view
// loads. updateContent comes last because it returns early while there is no plate.
void NCNotificationShortLookViewController::loadView() {
    _plate = NCNotificationPlateView::withFrame(restingFrame(nullptr), NCNotificationPlateMaterial::Opaque);
    _plate->setUserInteractionEnabled(_interactionEnabled);
    if (const auto delegate = this->delegate()) {
        _materialSettings = delegate->materialSettingsForNotificationViewController(*this);
    }
    setView(_plate);
    updateContent();
}

// The latest received request wins over the banner's own, so setNotificationRequest changes
// nothing on the plate once one has been received. The delegate's content, if it gives some,
// replaces the request's as a whole.
void NCNotificationShortLookViewController::updateContent() {
    if (!_plate || !_notificationRequest) {
        return;
    }
    const auto& shown = _lastReceivedNotificationRequest ? _lastReceivedNotificationRequest : _notificationRequest;
    _displayedContent = shown->content();
    if (const auto delegate = this->delegate()) {
        if (auto replacement = delegate->notificationViewControllerStaticContentForNotificationRequest(*this, shown)) {
            _displayedContent = std::move(*replacement);
        }
    }
    _plate->setContent(_displayedContent);
}

void NCNotificationShortLookViewController::didReceiveNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    _lastReceivedNotificationRequest = request;
    updateContent();
}

void NCNotificationShortLookViewController::prepareToBePresented() {
    // Called for its effect: it loads the view, and with it the content, before the delegate is
    // told that the banner is ready.
    view();
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerIsReadyToBePresented(*this);
    }
}

// The value is remembered for loadView, so that a call made early does not load the view.
// Switching off in the middle of a touch ends that touch, so the delegate gets the end that
// matches the beginning it heard.
void NCNotificationShortLookViewController::setInteractionEnabled(bool enabled) {
    _interactionEnabled = enabled;
    if (isViewLoaded()) {
        view()->setUserInteractionEnabled(enabled);
    }
    if (!enabled && _touching) {
        _endTouch();
    }
}

void NCNotificationShortLookViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    // Only the first appearance counts as the presentation; a later one neither tells the delegate
    // again nor sets _presenting.
    if (_committedToPresentation) {
        return;
    }
    _committedToPresentation = true;
    _presenting = true;
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerDidCommitToShortLookPresentation(*this, true,
                                                                            animated ? kTransitionDuration : 0);
    }
}

void NCNotificationShortLookViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    _presenting = false;
    // Tests whether a dismissal is waiting, not its value: a stored false still dismisses, just
    // without animation. It goes straight to _dismissAnimated because dismissShortLookAnimated
    // would return at once, _beingDismissed being set already.
    if (const auto pending = _pendingDismissalAnimated) {
        _pendingDismissalAnimated.reset();
        _dismissAnimated(*pending);
    }
}

void NCNotificationShortLookViewController::dismissShortLookAnimated(bool animated) {
    if (_beingDismissed) {
        return;
    }
    // Set even when the dismissal has to wait for viewDidAppear, so new touches and the long look
    // are refused meanwhile. A second call is ignored, along with its animated value.
    _beingDismissed = true;
    if (_touching) {
        _endTouch();
    }
    if (_presenting) {
        _pendingDismissalAnimated = animated;
        return;
    }
    _dismissAnimated(animated);
}

// Expands in two steps: the delegate is asked whether the long look may finish, and its answer,
// which may come at once or later, starts the growth or reports false. A banner that is not
// presented, is going away, or is already expanded or waiting for an answer is refused straight
// away.
void NCNotificationShortLookViewController::presentLongLookAnimated(bool animated,
                                                                   std::function<void(bool finished)> completion) {
    const auto delegate = this->delegate();
    if (!delegate || _longLook || _longLookPending || _beingDismissed || !presentingViewController()) {
        if (completion) {
            completion(false);
        }
        return;
    }
    // Set before any delegate call, since the default delegate answers inside the call below and
    // the answer clears the flag.
    _longLookPending = true;
    if (_touching) {
        // Ending the touch here makes the rest of the gesture count for nothing: after a firm
        // press, lifting the finger is not also taken as a tap.
        _endTouch();
    }
    delegate->longLookWillPresentForNotificationViewController(*this);
    const std::weak_ptr<NCNotificationShortLookViewController> weakSelf =
        sharedFromThis<NCNotificationShortLookViewController>();
    delegate->notificationViewControllerShouldFinishLongLookTransition(
        *this, [weakSelf, animated, completion](bool allowed) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->_longLookPending = false;
            const auto delegate = self->delegate();
            // A dismissal may have begun while the answer was awaited; it wins even over a yes.
            if (!allowed || self->_beingDismissed) {
                // expandAndPlayAudioMessage sets this ahead of the answer, so a refusal has to
                // take it back.
                self->_playingAudioMessage = false;
                if (delegate) {
                    delegate->notificationViewControllerDidPresentLongLook(*self, false);
                }
                if (completion) {
                    completion(false);
                }
                return;
            }
            // Set before the delegate calls that follow, so dismissLongLookAnimated already works
            // from within them.
            self->_longLook = true;
            self->_audioAccessoryView =
                delegate && delegate->shouldLoadAudioAccessoryViewForNotificationViewController(*self);
            const TimeInterval duration = animated ? kTransitionDuration : 0;
            if (delegate) {
                delegate->notificationViewControllerDidCommitToLongLookPresentation(*self, true, duration);
            }
            Rect expanded = self->view()->frame();
            // Only the height changes, from 76 to 240, so the plate grows downwards from where it
            // rests.
            expanded.size.height = kExpandedHeight;
            const auto view = self->view();
            TKView::animateWithDurationAnimationsCompletion(
                duration, [view, expanded] { view->setFrame(expanded); }, [weakSelf, completion](bool) {
                    const auto self = weakSelf.lock();
                    if (!self) {
                        return;
                    }
                    if (const auto delegate = self->delegate()) {
                        delegate->notificationViewControllerDidPresentLongLook(*self, true);
                    }
                    if (completion) {
                        completion(true);
                    }
                });
        });
}

void NCNotificationShortLookViewController::expandAndPlayAudioMessage() {
    _playingAudioMessage = true;
    presentLongLookAnimated(true);
}

// Works only once the long look has been allowed. One dismissal removes the expanded plate and the
// banner together, and _longLook stays true until that has ended.
void NCNotificationShortLookViewController::dismissLongLookAnimated(bool animated) {
    if (!_longLook || _beingDismissed) {
        return;
    }
    _beingDismissed = true;
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerDidCommitToLongLookPresentation(*this, false,
                                                                           animated ? kTransitionDuration : 0);
    }
    const std::weak_ptr<NCNotificationShortLookViewController> weakSelf =
        sharedFromThis<NCNotificationShortLookViewController>();
    dismissViewControllerAnimatedCompletion(animated, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_longLook = false;
        self->_playingAudioMessage = false;
        if (const auto delegate = self->delegate()) {
            delegate->notificationViewControllerDidDismissLongLook(*self, true);
        }
    });
}

void NCNotificationShortLookViewController::_dismissAnimated(bool animated) {
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerDidCommitToShortLookPresentation(*this, false,
                                                                            animated ? kTransitionDuration : 0);
    }
    const std::weak_ptr<NCNotificationShortLookViewController> weakSelf =
        sharedFromThis<NCNotificationShortLookViewController>();
    const auto finished = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (const auto delegate = self->delegate()) {
            delegate->notificationViewControllerDidDismissShortLook(*self, true);
        }
    };
    // The delegate still hears both the commit and the end in this case, the latter before this
    // method returns.
    if (!presentingViewController()) {
        // Never presented (or already gone): nothing to take off screen.
        finished();
        return;
    }
    dismissViewControllerAnimatedCompletion(animated, finished);
}

// --- Touches

double NCNotificationShortLookViewController::_touchOffset(const TKTouchSet& touches) const {
    // Negative is up, positive is down, and an empty set counts as no movement. Screen coordinates
    // keep the measure steady while the banner itself moves.
    return touches.empty() ? 0 : touches.front()->_screenLocation().y - _touchStartY;
}

void NCNotificationShortLookViewController::touchesBeganWithEvent(const TKTouchSet& touches,
                                                                  const std::shared_ptr<TKEvent>&) {
    // One touch is followed at a time: a second finger is ignored until the first interaction has
    // ended.
    if (_touching || touches.empty() || !_interactionEnabled || _beingDismissed) {
        return;
    }
    _touching = true;
    _dragging = false;
    _touchStartY = touches.front()->_screenLocation().y;
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerWillBeginUserInteraction(*this);
    }
}

void NCNotificationShortLookViewController::touchesMovedWithEvent(const TKTouchSet& touches,
                                                                  const std::shared_ptr<TKEvent>&) {
    if (_touching && std::abs(_touchOffset(touches)) >= TKTouchMultipleTapDistance / 4) {
        // Stays set until the touch ends, so a finger that wanders off and comes back is no tap,
        // and pressing hard after that does not expand the banner.
        _dragging = true;
    }
    // A firm press expands the banner as a pull down does; it is no tap.
    if (_touching && !_dragging && !touches.empty() &&
        TKEventDispatcher::sharedInstance()->forceOfTouch(touches.front()) >= kFirmPressForce) {
        NCLogDispatch().log("A firm press expands the banner of notification %{public}@",
                            _notificationRequest ? _notificationRequest->notificationIdentifier() : std::string());
        presentLongLookAnimated(true);
    }
}

void NCNotificationShortLookViewController::touchesEndedWithEvent(const TKTouchSet& touches,
                                                                  const std::shared_ptr<TKEvent>&) {
    if (!_touching) {
        return;
    }
    // The threshold is 76 / 3, about 25.3. A touch that starts at y = 60 flicks when lifted at 30
    // (offset -30) and expands when lifted at 90 (offset 30). A shorter drag does neither and is
    // no tap. All three results are taken before _endTouch, which clears _dragging.
    const bool flicked = _touchOffset(touches) <= -kFlickDistance;
    const bool expanded = _touchOffset(touches) >= kFlickDistance;
    const bool tapped = !_dragging && !flicked && !expanded;
    _endTouch();
    if (expanded) {
        presentLongLookAnimated(true);
        return;
    }
    const auto delegate = this->delegate();
    if (!delegate) {
        return;
    }
    if (flicked) {
        // The banner does not dismiss itself here; taking it away is left to the delegate.
        delegate->notificationViewControllerSuggestsDismissingShortLook(*this);
    } else if (tapped && _notificationRequest && _notificationRequest->defaultAction() &&
               delegate->notificationViewControllerShouldInterpretTapAsDefaultAction(*this)) {
        // The action is that of the banner's own request, even when the plate shows a later one.
        delegate->notificationViewControllerExecuteAction(*this, _notificationRequest->defaultAction(), Value(),
                                                          nullptr);
    }
}

void NCNotificationShortLookViewController::touchesCancelledWithEvent(const TKTouchSet&,
                                                                      const std::shared_ptr<TKEvent>&) {
    if (_touching) {
        _endTouch();
    }
}

// Callers check _touching first, so each beginning gets one end. The flags are cleared before the
// delegate is told, so a dismissal it starts from that call does not end the touch twice.
void NCNotificationShortLookViewController::_endTouch() {
    _touching = false;
    _dragging = false;
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerDidEndUserInteraction(*this);
    }
}
