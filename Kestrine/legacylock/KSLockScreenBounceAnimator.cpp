/*
 * Turns a finished tap into a run of a small physics simulation and reports its outcome through
 * the blocks. The tap handler checks the excluded views and zones, prepares the run once, then
 * kicks the behaviour; the animator's pause callback later decides between the cancelled and the
 * completed block. The system, item, behaviour and animator are built together and replaced
 * together, while the settings, the blocks and the tap recognizer outlive such a rebuild. The
 * object must be owned by a shared pointer before the simulation or the recognizer is set up,
 * because both are handed a shared pointer to it as their delegate.
 */
#include "legacylock/KSLockScreenBounceAnimator.h"

#include "base/KSBounceBehavior.h"
#include "base/KSBouncingSystem.h"
#include "base/KSDeviceClass.h"
#include "legacylock/KSBouncingItem.h"
#include "legacylock/KSPresentingDelegate.h"
#include "settings/KSBounceSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <string>

std::shared_ptr<KSLockScreenBounceAnimator>
KSLockScreenBounceAnimator::withView(const std::shared_ptr<TKView>& view) {
    // Set-up happens here and not in the constructor, since sharedFromThis works only once a
    // shared pointer owns the object. Bouncing starts out disabled, so enabling it below is what
    // installs the tap recognizer.
    auto animator = std::make_shared<KSLockScreenBounceAnimator>(view);
    animator->_createAnimator();
    animator->setBounceEnabled(true);
    return animator;
}

KSLockScreenBounceAnimator::KSLockScreenBounceAnimator(std::shared_ptr<TKView> view)
    : _view(std::move(view)) {}

KSLockScreenBounceAnimator::~KSLockScreenBounceAnimator() {
    if (_animator) {
        _animator->setDelegate({});
        _animator->removeAllBehaviors();
    }
    if (_tapRecognizer && _view) {
        _view->removeGestureRecognizer(_tapRecognizer);
    }
}

void KSLockScreenBounceAnimator::_createAnimator() {
    const auto screen = TKScreen::mainScreen();
    const Rect bounds = screen ? screen->bounds() : Rect{};
    // The item and the behaviour's area are both sized to the screen, so an empty size, or no
    // screen at all, is raised as an error before anything is built.
    if (bounds.size.width <= 0 || bounds.size.height <= 0) {
        RaiseInternalInconsistency("The main screen has no size: " +
                                   std::string(screen ? screen->description() : "no main screen"));
    }
    _system = std::make_shared<KSBouncingSystem>();
    _system->setBounds(bounds);
    _item = std::make_shared<KSBouncingItem>();
    _item->setBounds(bounds);
    _behavior = std::make_shared<KSBounceBehavior>(_item, bounds);
    _animator = std::make_shared<TKDynamicAnimator>(_system);
    _animator->setDelegate(
        std::static_pointer_cast<TKDynamicAnimatorDelegate>(sharedFromThis<KSLockScreenBounceAnimator>()));
    _animator->addBehavior(_behavior);
    // A new behaviour and item know nothing of the current settings, so each rebuild has to apply
    // them again.
    _updateSettings();
}

// Drops the running simulation without calling the cancelled or the completed block. The old
// animator loses its delegate before its behaviours, so that taking them away cannot report a
// pause to this object. The new item has no translate block until the next tap gives it one.
void KSLockScreenBounceAnimator::_resetAnimator() {
    _isAnimating = false;
    if (_animator) {
        _animator->setDelegate({});
        _animator->removeAllBehaviors();
    }
    _createAnimator();
}

void KSLockScreenBounceAnimator::cancelAnimation() {
    _resetAnimator();
}

void KSLockScreenBounceAnimator::_updateSettings() {
    if (!_behavior) {
        return;
    }
    // Missing settings put zero everywhere, which also clears the values of settings that were
    // taken away.
    const auto& s = _settings;
    _behavior->setFriction(s ? s->friction() : 0);
    _behavior->setGravity(s ? s->gravity() : 0);
    _behavior->setVelocity(s ? s->velocity() : 0);
    _behavior->setElasticity(s ? s->elasticity() : 0);
    _item->setMultiplier(s ? s->multiplier() : 0);
    // A tablet's larger screen takes a wider window of assisted speeds.
    const double factor = KSDeviceIsTablet() ? 1.5 : 1.0;
    // Dividing the minimum and multiplying the maximum widens the window at both ends: on a
    // tablet, 300 to 900 becomes 200 to 1350. The greatest assistance grows by the same factor.
    _behavior->setMinVelocityToAssist(s ? s->minVelocityToAssist() / factor : 0);
    _behavior->setMaxVelocityToAssist(s ? s->maxVelocityToAssist() * factor : 0);
    _behavior->setMaxVelocityAssistance(s ? s->maxVelocityAssistance() * factor : 0);
}

void KSLockScreenBounceAnimator::setSettings(std::shared_ptr<KSBounceSettings> settings) {
    // Setting the same object again stops here, so this object is not registered as its observer a
    // second time.
    if (settings == _settings) {
        return;
    }
    _settings = std::move(settings);
    if (_settings) {
        _settings->addKeyObserverIfPrototyping(
            std::static_pointer_cast<TKSettingsKeyObserver>(sharedFromThis<KSLockScreenBounceAnimator>()));
    }
    _updateSettings();
}

// Any changed key reapplies all the values; which one changed does not matter.
void KSLockScreenBounceAnimator::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                            const std::string&) {
    _updateSettings();
}

// MARK: - The tap

void KSLockScreenBounceAnimator::setBounceEnabled(bool enabled) {
    // Without this check, enabling twice would put a second recognizer on the view and lose track
    // of the first.
    if (enabled == _bounceEnabled) {
        return;
    }
    _bounceEnabled = enabled;
    if (enabled) {
        _installTapRecognizer();
    } else {
        _removeTapRecognizer();
    }
}

void KSLockScreenBounceAnimator::_installTapRecognizer() {
    // This object owns the recognizer, and the recognizer owns the action, so a strong capture in
    // the action would keep both alive in a cycle.
    const std::weak_ptr<KSLockScreenBounceAnimator> weakSelf = sharedFromThis<KSLockScreenBounceAnimator>();
    _tapRecognizer = std::make_shared<TKTapGestureRecognizer>();
    _tapRecognizer->addTargetAction(shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) {
            self->handleTapGesture(recognizer.sharedFromThis<TKGestureRecognizer>());
        }
    });
    _tapRecognizer->setAllowedTouchTypes({TKTouchType::Direct, TKTouchType::Indirect});
    _tapRecognizer->setDelegate(
        std::static_pointer_cast<TKGestureRecognizerDelegate>(sharedFromThis<KSLockScreenBounceAnimator>()));
    if (_view) {
        _view->addGestureRecognizer(_tapRecognizer);
    }
}

void KSLockScreenBounceAnimator::_removeTapRecognizer() {
    if (!_tapRecognizer) {
        return;
    }
    if (_view) {
        _view->removeGestureRecognizer(_tapRecognizer);
    }
    _tapRecognizer->setDelegate(nullptr);
    _tapRecognizer.reset();
}

std::vector<std::shared_ptr<TKGestureRecognizer>> KSLockScreenBounceAnimator::gestures() const {
    if (!_tapRecognizer) {
        return {};
    }
    return {_tapRecognizer};
}

bool KSLockScreenBounceAnimator::_isOwnGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) const {
    // The null check matters while bouncing is off: a null argument would otherwise equal the
    // missing tap recognizer.
    return recognizer && recognizer == _tapRecognizer;
}

void KSLockScreenBounceAnimator::cancelGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_isOwnGesture(recognizer)) {
        // Disabled until reenableGestureRecognizer is called; recognizers other than the tap's are
        // left alone by both methods.
        recognizer->setEnabled(false);
    }
}

void KSLockScreenBounceAnimator::reenableGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (_isOwnGesture(recognizer)) {
        recognizer->setEnabled(true);
    }
}

void KSLockScreenBounceAnimator::addTapExcludedView(const std::shared_ptr<TKView>& view) {
    // Null and repeated views are dropped. The list holds strong references, so an excluded view
    // lives on until it is removed from the list or this object goes.
    if (view &&
        std::find(_tapExcludedViews.begin(), _tapExcludedViews.end(), view) == _tapExcludedViews.end()) {
        _tapExcludedViews.push_back(view);
    }
}

void KSLockScreenBounceAnimator::removeTapExcludedView(const std::shared_ptr<TKView>& view) {
    std::erase(_tapExcludedViews, view);
}

void KSLockScreenBounceAnimator::addTapExcludedZone(const Rect& zone) {
    // Layouts hand the same zone again and again.
    if (std::find(_tapExcludedZones.begin(), _tapExcludedZones.end(), zone) == _tapExcludedZones.end()) {
        _tapExcludedZones.push_back(zone);
    }
}

bool KSLockScreenBounceAnimator::allowTapForGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) const {
    // Each excluded view is hit-tested in its own coordinates, whereas the zones below are
    // compared with the tap's place in the recognizer's view.
    for (const auto& excluded : _tapExcludedViews) {
        if (excluded->hitTestWithEvent(recognizer->locationInView(excluded), nullptr)) {
            return false;
        }
    }
    const Point location = recognizer->locationInView(recognizer->view());
    return std::none_of(_tapExcludedZones.begin(), _tapExcludedZones.end(),
                        [&location](const Rect& zone) { return zone.containsPoint(location); });
}

void KSLockScreenBounceAnimator::handleTapGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const auto delegate = presentingDelegate();
    if (delegate) {
        // The delegate hears of the gesture in whatever state it arrives, before the checks below
        // decide whether a bounce follows.
        delegate->presentingControllerWillHandleGesture(nullptr, recognizer);
    }
    if (!_translateBlock || recognizer->state() != TKGestureRecognizerState::Ended) {
        return;
    }
    if (!allowTapForGestureRecognizer(recognizer)) {
        if (delegate) {
            // The delegate was told above that the gesture would be handled, so a refused tap has
            // to be closed off here; no block is called for it.
            delegate->presentingControllerDidFinishPresentation(nullptr);
        }
        return;
    }
    // Comes before the kick, so that the prepare block has run and the item has its translate
    // block before it moves.
    _beginAnimatingForRecognizer(recognizer);
    _behavior->bounce();
    // An animator that came to rest wakes only for a behaviour added to it:
    // without this the kick would wait, and the bounce never end.
    _animator->removeBehavior(_behavior);
    _animator->addBehavior(_behavior);
}

void KSLockScreenBounceAnimator::_beginAnimatingForRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // A tap during a bounce kicks the item again but does not prepare again, so one prepare call
    // can cover several kicks.
    if (_isAnimating) {
        return;
    }
    _isAnimating = true;
    if (_prepareBlock) {
        _prepareBlock(recognizer);
    }
    _item->setTranslateBlock(_translateBlock);
}

void KSLockScreenBounceAnimator::dynamicAnimatorDidPause(TKDynamicAnimator&) {
    // A pause counts as the end only if a tap started the run and the behaviour has finished; a
    // rebuilt simulation coming to rest is ignored.
    if (!_isAnimating || _behavior->isActive()) {
        return;
    }
    // Cleared before the blocks run, so they already see isAnimating as false.
    _isAnimating = false;
    // A centre still below the screen's top edge means the item came back; at 0 or above it has
    // left through the top.
    if (_item->center().y > 0) {
        // It fell back.
        if (_canceledBlock) {
            _canceledBlock();
        }
        return;
    }
    if (_completedBlock) {
        _completedBlock();
    }
    // The item is now off the screen and must be rebuilt before the next tap. An item that fell
    // back is at rest and is used again as it is.
    _resetAnimator();
}

// MARK: - Gesture coordination

bool KSLockScreenBounceAnimator::gestureRecognizerShouldBegin(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // Without a block, and for recognizers other than the tap's, the gesture may begin.
    if (!_isOwnGesture(recognizer) || !_shouldBeginBlock) {
        return true;
    }
    return _shouldBeginBlock(recognizer);
}

bool KSLockScreenBounceAnimator::gestureRecognizerShouldReceiveTouch(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKTouch>& touch) {
    const auto delegate = presentingDelegate();
    if (!_isOwnGesture(recognizer) || !delegate) {
        return true;
    }
    return delegate->presentingControllerGestureRecognizerShouldReceiveTouch(nullptr, recognizer, touch);
}
