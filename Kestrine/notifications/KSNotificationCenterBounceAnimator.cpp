/*
 * Runs a panel's landing as a physics simulation on an item that stands for the panel. Each bounce
 * makes a fresh item and behaviour, applies the settings and then releases the item with the
 * caller's velocity; every move of the item's centre reaches the stepper as a frame. When the
 * dynamic animator pauses, the behaviour and the item are dropped and the completion runs.
 */
#include "notifications/KSNotificationCenterBounceAnimator.h"

#include "base/KSBounceBehavior.h"
#include "base/KSBouncingSystem.h"
#include "settings/KSBounceSettings.h"

KSNotificationCenterBouncingItem::KSNotificationCenterBouncingItem(const Rect& frame, Stepper stepper)
    : _center{frame.midX(), frame.midY()}, _bounds{{0, 0}, frame.size}, _stepper(std::move(stepper)) {}

// The simulation moves the item by its centre, so this is where the stepper is told. A centre of
// (200, 100) with a size of 400 by 800 is reported as a frame at (0, -300).
void KSNotificationCenterBouncingItem::setCenter(const Point& center) {
    _center = center;
    if (_stepper) {
        _stepper(frame());
    }
}

Rect KSNotificationCenterBouncingItem::frame() const {
    return {{_center.x - _bounds.size.width / 2, _center.y - _bounds.size.height / 2}, _bounds.size};
}

void KSNotificationCenterBouncingItem::setFrame(const Rect& frame) {
    setCenter({frame.midX(), frame.midY()});
    setBounds({{0, 0}, frame.size});
}

KSNotificationCenterBounceAnimator::KSNotificationCenterBounceAnimator(
    const Rect& referenceBounds, std::shared_ptr<const KSBounceSettings> settings,
    std::weak_ptr<TKEdgeFeedbackBehavior> feedbackBehavior)
    : _system(std::make_shared<KSBouncingSystem>()), _settings(std::move(settings)),
      _feedbackBehavior(std::move(feedbackBehavior)) {
    _system->setBounds(referenceBounds);
    _dynamicAnimator = std::make_shared<TKDynamicAnimator>(_system);
}

KSNotificationCenterBounceAnimator::~KSNotificationCenterBounceAnimator() {
    // The dynamic animator is a shared object, so it is told to forget this delegate before the
    // delegate goes.
    _dynamicAnimator->setDelegate({});
}

void KSNotificationCenterBounceAnimator::
    beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
        const Rect& initialFrame, const Rect& targetFrame, const Point& velocity,
        bool removingGravityAtMidway, Stepper stepper, Completion completion) {
    // Set at the start of a bounce, since no shared pointer to this object exists yet inside its
    // constructor.
    _dynamicAnimator->setDelegate(std::weak_ptr(sharedFromThis<KSNotificationCenterBounceAnimator>()));
    _targetFrame = targetFrame;
    if (_bounceBehavior) {
        _dynamicAnimator->removeBehavior(_bounceBehavior);
    }
    _item = std::make_shared<KSNotificationCenterBouncingItem>(initialFrame, std::move(stepper));
    _bounceBehavior = std::make_shared<KSBounceBehavior>(_item, targetFrame, _feedbackBehavior);
    _completion = std::move(completion);
    _dynamicAnimator->addBehavior(_bounceBehavior);
    // The settings and the boundaries must be on the behaviour before the next line sets the item
    // moving.
    _updateSettings();
    _bounceBehavior->finishInteractionWithVelocityRemovingGravityAtMidway(velocity, removingGravityAtMidway);
}

void KSNotificationCenterBounceAnimator::_updateSettings() {
    if (_settings) {
        _bounceBehavior->setFriction(_settings->friction());
        _bounceBehavior->setGravity(_settings->gravity());
        _bounceBehavior->setVelocity(_settings->velocity());
        _bounceBehavior->setElasticity(_settings->elasticity());
        _bounceBehavior->setResistance(_settings->resistance());
        _bounceBehavior->setMinVelocityToAssist(_settings->minVelocityToAssist());
        _bounceBehavior->setMaxVelocityToAssist(_settings->maxVelocityToAssist());
        _bounceBehavior->setMaxVelocityAssistance(_settings->maxVelocityAssistance());
    }
    // The floor lies 1 point below the target's bottom edge; the ceiling a panel's height above its top.
    _bounceBehavior->setBoundaryInsets({-_targetFrame.size.height, 0, -1, 0});
}

void KSNotificationCenterBounceAnimator::stop() {
    _dynamicAnimator->removeAllBehaviors();
}

void KSNotificationCenterBounceAnimator::dynamicAnimatorDidPause(TKDynamicAnimator&) {
    // The completion may let go of the last outside owner, so this reference keeps the object
    // alive until the method returns.
    const auto keepAlive = sharedFromThis<KSNotificationCenterBounceAnimator>();
    if (_bounceBehavior) {
        _dynamicAnimator->removeBehavior(_bounceBehavior);
        _bounceBehavior = nullptr;
    }
    _item = nullptr;
    // The completion leaves its member before it runs, so it can begin another bounce without
    // having the new completion cleared behind it.
    if (auto completion = std::move(_completion)) {
        _completion = nullptr;
        completion(true);
    }
}
