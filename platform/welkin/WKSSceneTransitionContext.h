#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

class SWAnimationSettings;
class TKDrawingFence;
class WKSAction;

// What travels with one change of a scene: how to animate it, the actions
// for the other side to perform, the launch options (payload) when the
// change launches the application, the fence that keeps the drawing of both
// sides in step, and how the watchdog treats the change. Contexts are filled
// in by whoever asks for the change and may gain actions on the way (the
// shell attaches snapshot requests); copy one to keep it apart. Main thread
// only.
class WKSSceneTransitionContext : public Object, public SWDescriptionProviding {
public:
    // How the watchdog treats a change.
    enum class WatchdogPolicy : std::int64_t {
        Default = 0,
        // The watchdog runs even where the change would not start it.
        AlwaysRun = 1,
    };

    WKSSceneTransitionContext() = default;

    // A context with the same values, holding the same actions and fence.
    std::shared_ptr<WKSSceneTransitionContext> copy() const;

    // nullptr: not animated. Kept as an immutable copy.
    const std::shared_ptr<const SWAnimationSettings>& animationSettings() const { return _animationSettings; }
    void setAnimationSettings(const std::shared_ptr<const SWAnimationSettings>& settings);

    // In the order added, each action once.
    const std::vector<std::shared_ptr<WKSAction>>& actions() const { return _actions; }
    // Null actions and repeats of one action are left out.
    void setActions(const std::vector<std::shared_ptr<WKSAction>>& actions);

    // The toolkit's drawing fence for this change; the context only carries it.
    const std::shared_ptr<TKDrawingFence>& animationFence() const { return _animationFence; }
    void setAnimationFence(std::shared_ptr<TKDrawingFence> fence) { _animationFence = std::move(fence); }

    WatchdogPolicy watchdogPolicy() const { return _watchdogPolicy; }
    void setWatchdogPolicy(WatchdogPolicy policy) { _watchdogPolicy = policy; }
    // Multiplies the watchdog's time-outs for this change; 1 by default.
    double watchdogScaleFactor() const { return _watchdogScaleFactor; }
    // A factor that is not a positive finite number is taken as 1.
    void setWatchdogScaleFactor(double factor);

    // The launch options (a dictionary; empty: none).
    const Value& payload() const { return _payload; }
    // Anything but a dictionary is taken as an empty payload.
    void setPayload(Value payload);

    // The scene takes the keyboard focus with this change.
    bool takeKeyboardFocus() const { return _takeKeyboardFocus; }
    void setTakeKeyboardFocus(bool take) { _takeKeyboardFocus = take; }
    // When the user's launch event happened, in seconds since the reference date; 0: none.
    TimeInterval userLaunchEventTime() const { return _userLaunchEventTime; }
    void setUserLaunchEventTime(TimeInterval time) { _userLaunchEventTime = time; }
    // The change belongs to a performance test.
    bool isForTesting() const { return _forTesting; }
    void setForTesting(bool forTesting) { _forTesting = forTesting; }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    std::shared_ptr<const SWAnimationSettings> _animationSettings;
    std::vector<std::shared_ptr<WKSAction>> _actions;
    std::shared_ptr<TKDrawingFence> _animationFence;
    WatchdogPolicy _watchdogPolicy = WatchdogPolicy::Default;
    double _watchdogScaleFactor = 1.0;
    Value _payload = Value::Dictionary();
    bool _takeKeyboardFocus = false;
    TimeInterval _userLaunchEventTime = 0;
    bool _forTesting = false;
};
