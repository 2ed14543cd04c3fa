/*
 * Turns animation settings into toolkit animations and runs view changes under them. The animate
 * calls funnel into one function, which takes the factory's settings, stretches them by a
 * process-wide slow-down factor, builds a basic or spring prototype and passes it to the toolkit
 * with the delay beside it. A null factory or null settings means the changes are made without
 * animation, and the completion still runs. A factory keeps its settings unstretched, so the
 * factor in force when an animation starts is the one that counts.
 */
#include "sillwork/SWUIAnimationFactory.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWMutableSpringAnimationSettings.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKSpringAnimation.h"

#include <cmath>
#include <fmt/format.h>

namespace {

Logger& logger() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "AnimationFactory");
    return logger;
}

// The process-wide factor, reset with the other shared state between tests.
struct SlowDownFactor {
    double value = 1;
};

std::shared_ptr<SlowDownFactor> slowDownFactor() {
    return SharedInstance<SlowDownFactor>::get([] { return std::make_shared<SlowDownFactor>(); });
}

// Without a function this gives ease-in-ease-out, so a basic animation always gets an explicit
// curve.
std::shared_ptr<const TKMediaTimingFunction> timingFunctionFor(const std::optional<SWTimingFunction>& function) {
    if (!function) {
        return TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseInEaseOut);
    }
    return TKMediaTimingFunction::functionWithControlPoints(function->controlPoint1.x, function->controlPoint1.y,
                                                            function->controlPoint2.x, function->controlPoint2.y);
}

} // namespace

// Null settings are replaced by default ones, so _settings is never null and the other methods use
// it unchecked.
SWUIAnimationFactory::SWUIAnimationFactory(std::shared_ptr<const SWAnimationSettings> settings)
    : _settings(settings ? std::move(settings) : std::make_shared<SWAnimationSettings>()) {}

std::shared_ptr<SWUIAnimationFactory>
SWUIAnimationFactory::factoryWithSettings(std::shared_ptr<const SWAnimationSettings> settings) {
    // Null settings give no factory, unlike the constructor, which falls back to defaults. The
    // animate calls read a null factory as a request for no animation.
    if (!settings) {
        return nullptr;
    }
    // The factory takes its own copy, so it does not depend on what the caller later does with the
    // object passed in.
    return std::make_shared<SWUIAnimationFactory>(settings->copy());
}

std::shared_ptr<SWUIAnimationFactory>
SWUIAnimationFactory::factoryWithSettingsAllowingAdditiveAnimations(std::shared_ptr<const SWAnimationSettings> settings) {
    auto factory = factoryWithSettings(std::move(settings));
    if (factory) {
        factory->_allowsAdditiveAnimations = true;
    }
    return factory;
}

std::shared_ptr<SWUIAnimationFactory> SWUIAnimationFactory::factoryWithDuration(TimeInterval duration) {
    return factoryWithSettings(SWAnimationSettings::settingsWithDuration(duration));
}

std::shared_ptr<SWUIAnimationFactory>
SWUIAnimationFactory::factoryWithDurationDelayTimingFunction(TimeInterval duration, TimeInterval delay,
                                                             std::optional<SWTimingFunction> timingFunction) {
    return factoryWithSettings(
        SWAnimationSettings::settingsWithDurationDelayTimingFunction(duration, delay, std::move(timingFunction)));
}

// Stretches from the stored settings on each call, so repeated calls do not compound the factor.
// With a factor of 1 the stored object itself is returned, without a copy.
std::shared_ptr<const SWAnimationSettings> SWUIAnimationFactory::effectiveSettings() const {
    const double factor = globalSlowDownFactor();
    if (factor == 1) {
        return _settings;
    }
    std::shared_ptr<SWMutableAnimationSettings> stretched = _settings->mutableCopy();
    stretched->setDelay(_settings->delay() * factor);
    // A spring is slowed through its speed and other settings through their duration. With a
    // factor of 4, a spring speed of 1 becomes 0.25, while a plain duration of 0.5 becomes 2. The
    // delay is multiplied in both cases.
    if (auto spring = std::dynamic_pointer_cast<SWMutableSpringAnimationSettings>(stretched)) {
        spring->setSpeed(static_cast<float>(spring->speed() / factor));
    } else {
        stretched->setDuration(_settings->duration() * factor);
    }
    return stretched->copy();
}

std::shared_ptr<TKBasicAnimation> SWUIAnimationFactory::animationForSettings(const SWAnimationSettings& settings) {
    const auto* springSettings = dynamic_cast<const SWSpringAnimationSettings*>(&settings);
    // Spring settings whose duration is zero, negative or not a number also take the basic path;
    // the negated comparison is what catches the last case.
    if (!springSettings || !(settings.duration() > 0)) {
        auto basic = std::make_shared<TKBasicAnimation>();
        basic->setDuration(settings.duration());
        basic->setTimingFunction(timingFunctionFor(settings.timingFunction()));
        return basic;
    }
    auto spring = std::make_shared<TKSpringAnimation>();
    spring->setMass(springSettings->mass());
    spring->setStiffness(springSettings->stiffness());
    spring->setDamping(SWSpringAnimationSettings::runningDampingForSpring(
        springSettings->mass(), springSettings->stiffness(), springSettings->damping()));
    spring->setInitialVelocity(springSettings->initialVelocity());
    // Settled by the settings' own epsilon, on the settings' time.
    spring->setDuration(springSettings->settlingDuration());
    spring->setSpeed(springSettings->speed());
    // A spring without a timing function keeps the animation's own default. Calling
    // timingFunctionFor regardless would impose ease-in-ease-out on it.
    if (settings.timingFunction()) {
        spring->setTimingFunction(timingFunctionFor(settings.timingFunction()));
    }
    return spring;
}

// The delay is not set on the prototype; the animate call passes it to the toolkit separately, so
// a new caller of this method must do the same.
std::shared_ptr<TKBasicAnimation> SWUIAnimationFactory::_basicAnimationPrototype() const {
    auto prototype = animationForSettings(*effectiveSettings());
    prototype->setAdditive(_allowsAdditiveAnimations);
    return prototype;
}

// The completion runs before this returns and always receives true, so callers must be ready for
// it to arrive synchronously.
void SWUIAnimationFactory::_runWithoutAnimation(const std::function<void()>& actions, const Completion& completion) {
    TKViewAnimation::performWithoutAnimation(actions);
    if (completion) {
        completion(true);
    }
}

void SWUIAnimationFactory::animateWithFactoryActionsCompletion(const std::shared_ptr<const SWUIAnimationFactory>& factory,
                                                               const std::function<void()>& actions,
                                                               Completion completion) {
    animateWithFactoryAdditionalDelayOptionsActionsCompletion(factory, 0, 0, actions, std::move(completion));
}

void SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
    const std::shared_ptr<const SWUIAnimationFactory>& factory, TimeInterval additionalDelay,
    TKViewAnimationOptions options, const std::function<void()>& actions, Completion completion) {
    if (!factory) {
        _runWithoutAnimation(actions, completion);
        return;
    }
    // The settings are fetched here for their delay alone; the prototype works out its own
    // stretched copy from the same stored settings.
    const std::shared_ptr<const SWAnimationSettings> settings = factory->effectiveSettings();
    // The settings' delay is already stretched but the additional one is not, so only the latter
    // is multiplied here. With a factor of 2, a delay of 0.5 and an additional 0.25 give 1 + 0.5 =
    // 1.5. The two override options are added to whatever the caller passed.
    TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(
        factory->_basicAnimationPrototype(), settings->delay() + additionalDelay * globalSlowDownFactor(),
        options | TKViewAnimationOptionOverrideInheritedDuration | TKViewAnimationOptionOverrideInheritedCurve,
        actions, std::move(completion));
}

void SWUIAnimationFactory::animateWithFactoryActions(const std::shared_ptr<const SWUIAnimationFactory>& factory,
                                                     const std::function<void()>& actions) {
    animateWithFactoryActionsCompletion(factory, actions, {});
}

void SWUIAnimationFactory::animateWithSettingsActionsCompletion(std::shared_ptr<const SWAnimationSettings> settings,
                                                                const std::function<void()>& actions,
                                                                Completion completion) {
    // Null settings become a null factory here, which leads to the unanimated path.
    animateWithFactoryActionsCompletion(factoryWithSettings(std::move(settings)), actions, std::move(completion));
}

void SWUIAnimationFactory::animateWithSettingsActions(std::shared_ptr<const SWAnimationSettings> settings,
                                                      const std::function<void()>& actions) {
    animateWithSettingsActionsCompletion(std::move(settings), actions, {});
}

// Inside an animation block the actions run directly, so their changes join the animation being
// set up, and the completion is attached to that animation. Outside one, there is nothing to join
// and both run at once, unanimated.
void SWUIAnimationFactory::addAlongsideAnimationsCompletion(const std::function<void()>& actions,
                                                            Completion completion) {
    if (!TKViewAnimation::isInAnimationBlock()) {
        _runWithoutAnimation(actions, completion);
        return;
    }
    // Empty actions are allowed here, which lets a caller attach just a completion to the current
    // animation.
    if (actions) {
        actions();
    }
    TKViewAnimation::addCompletionToCurrentAnimation(std::move(completion));
}

void SWUIAnimationFactory::setGlobalSlowDownFactor(double factor) {
    // The factor multiplies delays and durations and divides spring speeds, so zero, negative and
    // infinite values are refused, as is not-a-number, which fails the first comparison. A refused
    // call leaves the previous factor in force.
    if (!(factor > 0) || !std::isfinite(factor)) {
        logger().error("Refusing the slow-down factor %f", factor);
        return;
    }
    // Factories that already exist pick up the new value at their next animation, since they read
    // it each time.
    slowDownFactor()->value = factor;
}

double SWUIAnimationFactory::globalSlowDownFactor() {
    return slowDownFactor()->value;
}

// Shows the stored settings, so the durations and delays printed here do not include the slow-down
// factor.
std::string SWUIAnimationFactory::description() const {
    return fmt::format("<{}: {}; settings = {}>", className(), static_cast<const void*>(this),
                       _settings->description());
}
