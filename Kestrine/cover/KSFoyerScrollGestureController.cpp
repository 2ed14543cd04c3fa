/*
 * Decides which gestures may page the cover by moving recognizers in and out of the system gesture
 * manager. Each scrolling strategy maps to a set of gesture bits, and a change of strategy
 * registers or unregisters only the difference between the old and new set. The controller is also
 * the delegate of its three own recognizers, and its answers put them in order: edge first, then
 * swallow, then the scroll view's pan and the horizontal failure recognizer. Callers must
 * invalidate it before letting it go; that drops the delegate and goes back to the default
 * strategy.
 */
#include "cover/KSFoyerScrollGestureController.h"

#include "base/KSDeviceClass.h"
#include "base/KSPagedScrollView.h"
#include "cover/KSFoyerView.h"
#include "cover/KSHorizontalScrollFailureRecognizer.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSwallowingGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"

#include "sillwork/SWDescriptionBuilder.h"

namespace {

// The toolkit's kind of edge pan for paging the cover.
constexpr TKScreenEdgePanType kFoyerEdgePanType = 3;

std::string recognizerName(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    return SWDescriptionBuilder(recognizer.get()).build();
}

std::string strategyName(KSFoyerScrollingStrategy strategy) {
    return std::string(KSFoyerScrollingStrategyDescription(strategy));
}

} // namespace

std::shared_ptr<KSFoyerScrollGestureController>
KSFoyerScrollGestureController::withFoyerViewSystemGestureManager(const std::shared_ptr<KSFoyerView>& foyerView,
                                                                  std::shared_ptr<KSSystemGestureManager> systemGestureManager) {
    // Made in two steps because sharedFromThis works only once a shared_ptr owns the object, so
    // the constructor cannot yet set it as a delegate.
    std::shared_ptr<KSFoyerScrollGestureController> controller(
        new KSFoyerScrollGestureController(foyerView, std::move(systemGestureManager)));
    controller->_finishConstruction();
    return controller;
}

KSFoyerScrollGestureController::KSFoyerScrollGestureController(const std::shared_ptr<KSFoyerView>& foyerView,
                                                               std::shared_ptr<KSSystemGestureManager> systemGestureManager)
    : _systemGestureManager(std::move(systemGestureManager)), _scrollView(foyerView->scrollView()),
      _foyerView(foyerView) {
    // This is the scroll view's own recognizer, not a new one, so it has to go back to the scroll
    // view whenever it leaves the gesture manager.
    _scrollViewGestureRecognizer = _scrollView->panGestureRecognizer();
    KSSetStylusTouchesAllowed(*_scrollViewGestureRecognizer, true);
}

void KSFoyerScrollGestureController::_finishConstruction() {
    const auto self = sharedFromThis<KSFoyerScrollGestureController>();
    // It acts only by the gestures it keeps from recognizing.
    _screenEdgeGestureRecognizer =
        std::make_shared<KSScreenEdgePanGestureRecognizer>(nullptr, [](TKGestureRecognizer&) {}, kFoyerEdgePanType);
    // Both sides, so that a drag from either edge of the screen counts.
    _screenEdgeGestureRecognizer->setEdges(TKRectEdgeLeft | TKRectEdgeRight);
    _screenEdgeGestureRecognizer->setDelegate(self);
    KSSetStylusTouchesAllowed(*_screenEdgeGestureRecognizer, true);

    _swallowGestureRecognizer = std::make_shared<KSSwallowingGestureRecognizer>();
    _swallowGestureRecognizer->setDelegate(self);
    KSSetStylusTouchesAllowed(*_swallowGestureRecognizer, true);

    // The controller owns the recognizer and the recognizer keeps the action, so a strong capture
    // would form a cycle and neither would be freed.
    const std::weak_ptr<KSFoyerScrollGestureController> weakSelf = self;
    _horizontalFailureGestureRecognizer =
        KSHorizontalScrollFailureRecognizer::withTargetAction(self, [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto strong = weakSelf.lock()) {
                strong->_horizontalScrollFailureGestureRecognizerChanged(recognizer);
            }
        });
    _horizontalFailureGestureRecognizer->setAllowMultiTouch(false);
    _horizontalFailureGestureRecognizer->setDelegate(self);
    KSSetStylusTouchesAllowed(*_horizontalFailureGestureRecognizer, true);
    // Starts out in the scroll view, as the pan recognizer does, because _registerGestures takes
    // both from there. The edge and swallow recognizers are attached to nothing until they are
    // registered.
    _scrollView->addGestureRecognizer(_horizontalFailureGestureRecognizer);
}

KSFoyerScrollGestureController::~KSFoyerScrollGestureController() {
    // invalidate clears the delegate, so one that is still alive here shows that the call was left
    // out. A delegate that has already been destroyed does not trigger the message.
    if (!_delegate.expired()) {
        KSLogFoyerScrollGestures().fault("ScrollGestureController must be invalidated before it hits dealloc.");
    }
    // Returns whatever the current strategy still has registered, so the manager is not left with
    // recognizers whose delegate is going away. For an empty set this changes nothing.
    _unregisterGestures(gestureSetForStrategy(_scrollingStrategy));
}

// The single source for what is registered: registering, unregistering and the description all
// derive from it. On a tablet RegionDefined leaves out the edge gesture; the rest is the same. A
// strategy without a case here, such as Disabled, has no system gestures.
std::uint64_t KSFoyerScrollGestureController::gestureSetForStrategy(KSFoyerScrollingStrategy strategy) {
    switch (strategy) {
    case KSFoyerScrollingStrategy::RegionDefined:
        return KSDeviceIsTablet()
                   ? KSFoyerScrollGesturePan | KSFoyerScrollGestureSwallow | KSFoyerScrollGestureFailure
                   : KSFoyerScrollGesturePan | KSFoyerScrollGestureEdge | KSFoyerScrollGestureSwallow |
                         KSFoyerScrollGestureFailure;
    case KSFoyerScrollingStrategy::Always: return KSFoyerScrollGesturePan | KSFoyerScrollGestureFailure;
    default: return 0;
    }
}

void KSFoyerScrollGestureController::setScrollingStrategy(KSFoyerScrollingStrategy strategy) {
    // A repeated strategy must not detach and reattach recognizers.
    if (strategy == _scrollingStrategy) {
        return;
    }
    KSLogFoyerScrollGestures().info("%{public}@: scrolling strategy changed from %@ to %@", className(),
                                    strategyName(_scrollingStrategy), strategyName(strategy));
    // On a phone, going from Always (pan, failure) to RegionDefined (pan, edge, swallow, failure)
    // registers edge and swallow and unregisters nothing; the way back does the reverse. Gestures
    // in both sets are not touched.
    const std::uint64_t before = gestureSetForStrategy(_scrollingStrategy);
    const std::uint64_t after = gestureSetForStrategy(strategy);
    _registerGestures(after & ~before);
    _unregisterGestures(before & ~after);
    // The scroll view's switch is changed only on entering or leaving Disabled; moves between
    // other strategies leave it as it is.
    if (strategy == KSFoyerScrollingStrategy::Disabled) {
        _scrollView->setScrollEnabled(false);
    } else if (_scrollingStrategy == KSFoyerScrollingStrategy::Disabled) {
        _scrollView->setScrollEnabled(true);
    }
    // Stored last, since the set difference and the test for leaving Disabled both need the old
    // value.
    _scrollingStrategy = strategy;
}

void KSFoyerScrollGestureController::invalidate() {
    // Dropped before the strategy changes, so nothing set off by the change can reach the
    // delegate, and the destructor finds it gone.
    _delegate.reset();
    setScrollingStrategy(KSFoyerScrollingStrategy::Default);
}

// Expects only gestures that are not registered yet; setScrollingStrategy ensures this by masking
// out the old set.
void KSFoyerScrollGestureController::_registerGestures(std::uint64_t gestures) {
    const std::string manager = _systemGestureManager->description();
    if (gestures & KSFoyerScrollGesturePan) {
        KSLogFoyerScrollGestures().debug("%{public}@: placing the scroll view's pan recognizer (%@) into %{public}@",
                                         className(), recognizerName(_scrollViewGestureRecognizer), manager);
        // Taken off the scroll view before the manager gets it, so it is not attached in both
        // places. Unregistering mirrors this: out of the manager first, then back to the scroll
        // view.
        _scrollView->removeGestureRecognizer(_scrollViewGestureRecognizer);
        _systemGestureManager->addGestureRecognizerWithType(_scrollViewGestureRecognizer,
                                                            KSSystemGestureTypeScrollFoyer);
    }
    if (gestures & KSFoyerScrollGestureEdge) {
        KSLogFoyerScrollGestures().debug("%{public}@: adding edge recognizer (%@) to %{public}@", className(),
                                         recognizerName(_screenEdgeGestureRecognizer), manager);
        _systemGestureManager->addGestureRecognizerWithType(_screenEdgeGestureRecognizer,
                                                            KSSystemGestureTypeEdgeScrollFoyer);
    }
    if (gestures & KSFoyerScrollGestureSwallow) {
        KSLogFoyerScrollGestures().debug("%{public}@: adding swallow recognizer (%@) to %{public}@", className(),
                                         recognizerName(_swallowGestureRecognizer), manager);
        _systemGestureManager->addGestureRecognizerWithType(_swallowGestureRecognizer,
                                                            KSSystemGestureTypeContentCancelScrollFoyer);
    }
    if (gestures & KSFoyerScrollGestureFailure) {
        KSLogFoyerScrollGestures().debug("%{public}@: adding horizontal cancel recognizer (%@) to %{public}@",
                                         className(), recognizerName(_horizontalFailureGestureRecognizer), manager);
        _scrollView->removeGestureRecognizer(_horizontalFailureGestureRecognizer);
        _systemGestureManager->addGestureRecognizerWithType(_horizontalFailureGestureRecognizer,
                                                            KSSystemGestureTypeHorizontalCancelScrollFoyer);
        // Set once the recognizer is with the manager and cleared before it leaves, so the flag is
        // on only while the manager has it.
        _horizontalFailureGestureRecognizer->setRunningAsSystemGesture(true);
    }
}

// Expects only gestures that are registered now. Pan and failure go home to the scroll view; edge
// and swallow are just removed, though this controller keeps them for the next registration.
void KSFoyerScrollGestureController::_unregisterGestures(std::uint64_t gestures) {
    const std::string manager = _systemGestureManager->description();
    if (gestures & KSFoyerScrollGesturePan) {
        KSLogFoyerScrollGestures().debug("%{public}@: returning the scroll view's pan recognizer (%@) from %{public}@",
                                         className(), recognizerName(_scrollViewGestureRecognizer), manager);
        _systemGestureManager->removeGestureRecognizer(_scrollViewGestureRecognizer);
        // Back on its own view, the recognizer can drive ordinary scrolling again.
        _scrollView->addGestureRecognizer(_scrollViewGestureRecognizer);
    }
    if (gestures & KSFoyerScrollGestureEdge) {
        KSLogFoyerScrollGestures().debug("%{public}@: removing edge recognizer (%@) from %{public}@", className(),
                                         recognizerName(_screenEdgeGestureRecognizer), manager);
        _systemGestureManager->removeGestureRecognizer(_screenEdgeGestureRecognizer);
    }
    if (gestures & KSFoyerScrollGestureSwallow) {
        KSLogFoyerScrollGestures().debug("%{public}@: removing swallow recognizer (%@) from %{public}@", className(),
                                         recognizerName(_swallowGestureRecognizer), manager);
        _systemGestureManager->removeGestureRecognizer(_swallowGestureRecognizer);
    }
    if (gestures & KSFoyerScrollGestureFailure) {
        KSLogFoyerScrollGestures().debug("%{public}@: removing horizontal cancel recognizer (%@) from %{public}@",
                                         className(), recognizerName(_horizontalFailureGestureRecognizer), manager);
        // Comes before the removal, in the reverse order of _registerGestures.
        _horizontalFailureGestureRecognizer->setRunningAsSystemGesture(false);
        _systemGestureManager->removeGestureRecognizer(_horizontalFailureGestureRecognizer);
        _scrollView->addGestureRecognizer(_horizontalFailureGestureRecognizer);
    }
}

void KSFoyerScrollGestureController::_horizontalScrollFailureGestureRecognizerChanged(TKGestureRecognizer& recognizer) {
    // Reacts to Began alone, so one recognized gesture cancels scrolling once, however many later
    // changes it reports.
    if (&recognizer != _horizontalFailureGestureRecognizer.get() ||
        recognizer.state() != TKGestureRecognizerState::Began) {
        return;
    }
    // Keeps the controller alive to the end of the method, even if a delegate call releases the
    // last outside reference.
    const auto self = sharedFromThis<KSFoyerScrollGestureController>();
    if (const auto delegate = this->delegate()) {
        delegate->controllerWillCancelHorizontalScrolling(*this);
    }
    // Ends the pan between the two delegate calls, so the delegate can prepare for the stop and
    // then act on it.
    _scrollView->endPanGestureImmediately();
    // Fetched again and not reused: the first call or the end of the pan may have invalidated the
    // controller or released the delegate.
    if (const auto delegate = this->delegate()) {
        delegate->controllerDidCancelHorizontalScrolling(*this);
    }
}

bool KSFoyerScrollGestureController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // Any other event, or none, is answered with false and leaves the strategy alone.
    if (!event || event->type() != KSFoyerEventType::DidResignActive) {
        return false;
    }
    // The strategy in force ends when the cover resigns active; whoever wants another one must set
    // it again.
    setScrollingStrategy(KSFoyerScrollingStrategy::Default);
    return !event->isConsumable();
}

std::shared_ptr<TKView>
KSFoyerScrollGestureController::viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // Only the horizontal failure recognizer is given a view, the cover's, which is null once that
    // view is gone.
    if (_is(recognizer, _horizontalFailureGestureRecognizer.get())) {
        return _foyerView.lock();
    }
    return nullptr;
}

bool KSFoyerScrollGestureController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // The swallow gesture exists to stop paging, so it begins only when the delegate refuses the
    // pan. Without a delegate it does not begin, and scrolling goes ahead. Other recognizers are
    // not held back here.
    if (!_is(recognizer, _swallowGestureRecognizer.get())) {
        return true;
    }
    const auto delegate = this->delegate();
    return delegate && !delegate->controllerShouldAllowPanScrollingWithSystemGestureRecognizer(*this, recognizer);
}

bool KSFoyerScrollGestureController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKGestureRecognizer>& other) {
    // Swallow excludes edge and failure, while edge and failure may run together. Both sides of
    // each pair give the same answer, so it does not matter which recognizer is asked about; a
    // change to one branch needs the matching change in the other.
    const TKGestureRecognizer* edge = _screenEdgeGestureRecognizer.get();
    const TKGestureRecognizer* swallow = _swallowGestureRecognizer.get();
    const TKGestureRecognizer* failure = _horizontalFailureGestureRecognizer.get();
    if (_is(recognizer, edge)) {
        return !_is(other, swallow);
    }
    if (_is(recognizer, swallow)) {
        return !_is(other, edge) && !_is(other, failure);
    }
    if (_is(recognizer, failure)) {
        return !_is(other, swallow);
    }
    // Reached for a recognizer that is none of the three, the scroll view's pan included.
    return false;
}

bool KSFoyerScrollGestureController::gestureRecognizerShouldRequireFailureOfGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKGestureRecognizer>& other) {
    // Swallow waits for edge, and failure waits for swallow. A drag from the edge is thus
    // recognized before swallow can stop it; elsewhere edge fails, and swallow then blocks the
    // rest or, if the delegate allows scrolling, steps aside.
    return (_is(recognizer, _swallowGestureRecognizer.get()) && _is(other, _screenEdgeGestureRecognizer.get())) ||
           (_is(recognizer, _horizontalFailureGestureRecognizer.get()) && _is(other, _swallowGestureRecognizer.get()));
}

bool KSFoyerScrollGestureController::gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKGestureRecognizer>& other) {
    // The same order seen from the other side, and it must agree with the method above.
    if (_is(recognizer, _screenEdgeGestureRecognizer.get())) {
        return _is(other, _swallowGestureRecognizer.get());
    }
    if (_is(recognizer, _swallowGestureRecognizer.get())) {
        // The pan's wait for swallow is stated only here, because this controller does not make
        // itself the delegate of the scroll view's recognizer.
        return _is(other, _scrollViewGestureRecognizer.get()) || _is(other, _horizontalFailureGestureRecognizer.get());
    }
    return false;
}

// Also the start of the full description, so what is added here shows up in both.
SWDescriptionBuilder KSFoyerScrollGestureController::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(strategyName(_scrollingStrategy), "scrollingStrategy");
    return builder;
}

SWDescriptionBuilder
KSFoyerScrollGestureController::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    // Lists the recognizers by the current strategy, so a missing one means it is not in use.
    const std::uint64_t gestures = gestureSetForStrategy(_scrollingStrategy);
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        // Listed under every strategy, even while the recognizer sits in the scroll view and not
        // in the manager.
        builder.appendObjectWithName(_scrollViewGestureRecognizer, "scrollGesture");
        if (gestures & KSFoyerScrollGestureSwallow) {
            builder.appendObjectWithName(_swallowGestureRecognizer, "swallowGesture");
        }
        if (gestures & KSFoyerScrollGestureEdge) {
            builder.appendObjectWithName(_screenEdgeGestureRecognizer, "edgeGesture");
        }
        if (gestures & KSFoyerScrollGestureFailure) {
            builder.appendObjectWithName(_horizontalFailureGestureRecognizer, "horizontalCancelGesture");
        }
    });
    return builder;
}
