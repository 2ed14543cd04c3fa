#pragma once

#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKAnimationFactory.h"
#include "toolkit/TKViewAnimation.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>

class TKBasicAnimation;

// Runs view changes as an animation timed by animation settings: a basic
// animation (duration, delay, curve) or, for spring settings, a spring
// (mass, stiffness, damping, initial velocity) that completes at its settling
// time; a spring damped past critical runs critically damped
// (SWSpringAnimationSettings::runningDampingForSpring). The factory is the
// toolkit animation block of its settings, so changes made in the actions
// animate as in any view animation block.
//
// A nil factory (or nil settings) means no animation: the actions change
// at once and the completion runs at once with YES.
//
// The global slow-down factor stretches every factory animation (durations
// and delays multiplied by it), for watching transitions in slow motion.
class SWUIAnimationFactory : public TKAnimationFactory {
public:
    using Completion = std::function<void(bool finished)>;

    explicit SWUIAnimationFactory(std::shared_ptr<const SWAnimationSettings> settings);

    // nullptr for nullptr settings.
    static std::shared_ptr<SWUIAnimationFactory> factoryWithSettings(std::shared_ptr<const SWAnimationSettings> settings);
    static std::shared_ptr<SWUIAnimationFactory> factoryWithDuration(TimeInterval duration);
    static std::shared_ptr<SWUIAnimationFactory>
    factoryWithDurationDelayTimingFunction(TimeInterval duration, TimeInterval delay,
                                           std::optional<SWTimingFunction> timingFunction);

    // The same, whose animations are additive: a change made while another
    // of the same property runs adds to it rather than replacing it, so a
    // turned-round animation goes on from where it is (see TKViewAnimation).
    // nullptr for nullptr settings.
    static std::shared_ptr<SWUIAnimationFactory>
    factoryWithSettingsAllowingAdditiveAnimations(std::shared_ptr<const SWAnimationSettings> settings);

    const std::shared_ptr<const SWAnimationSettings>& settings() const { return _settings; }
    // False unless made to allow them.
    bool allowsAdditiveAnimations() const { return _allowsAdditiveAnimations; }
    // The settings as they run: with the global slow-down factor applied
    // (a spring runs slower rather than longer: its speed is divided).
    std::shared_ptr<const SWAnimationSettings> effectiveSettings() const;

    // Settings exported as a toolkit animation, the prototype of each change
    // (key path and values left to fill): a spring for spring settings (with
    // the damping the settings run with), else
    // a basic animation with the duration and the curve (ease in and out when
    // the settings have none). The delay is not part of it.
    static std::shared_ptr<TKBasicAnimation> animationForSettings(const SWAnimationSettings& settings);
    // For toolkit animation blocks given this factory: the animation of the effective settings.
    // The animation of the effective settings, additive when the factory allows it.
    std::shared_ptr<TKBasicAnimation> _basicAnimationPrototype() const override;

    static void animateWithFactoryActionsCompletion(const std::shared_ptr<const SWUIAnimationFactory>& factory,
                                                    const std::function<void()>& actions, Completion completion);
    static void animateWithFactoryActions(const std::shared_ptr<const SWUIAnimationFactory>& factory,
                                          const std::function<void()>& actions);
    // The same, starting `additionalDelay` seconds after the settings' own
    // delay, with the toolkit's view-animation `options` added (allowing user
    // interaction, beginning from the current state).
    static void animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        const std::shared_ptr<const SWUIAnimationFactory>& factory, TimeInterval additionalDelay,
        TKViewAnimationOptions options, const std::function<void()>& actions, Completion completion);
    static void animateWithSettingsActionsCompletion(std::shared_ptr<const SWAnimationSettings> settings,
                                                     const std::function<void()>& actions, Completion completion);
    static void animateWithSettingsActions(std::shared_ptr<const SWAnimationSettings> settings,
                                           const std::function<void()>& actions);
    // Runs `actions` inside the animation block already open, so they animate
    // with it, and the completion when that block completes; with no block
    // open the actions change at once and the completion runs at once with YES.
    static void addAlongsideAnimationsCompletion(const std::function<void()>& actions, Completion completion);

    // 1 by default; a factor that is not positive and finite is refused with a log line.
    static void setGlobalSlowDownFactor(double factor);
    static double globalSlowDownFactor();

    std::string description() const override;

private:
    static void _runWithoutAnimation(const std::function<void()>& actions, const Completion& completion);

    std::shared_ptr<const SWAnimationSettings> _settings;
    bool _allowsAdditiveAnimations = false;
};
