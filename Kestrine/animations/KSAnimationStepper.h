#pragma once

#include "animations/KSUIAnimationStepping.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "toolkit/TKAnimation.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class SWAnimationSettings;
class TKDisplayLink;
class TKView;

// The key of the marker animation each stepped view's layer carries.
inline constexpr const char* kKSAnimationStepperAnimationKey = "KSAnimationStepper";

// Makes ordinary layer animations steppable without changing them: the
// stepped views' layers stand still (speed 0) at a time offset of duration x
// percentage, so every animation under them shows the state it has at that
// moment, whoever added it and with whatever curve. Finishing forward lets
// the layers run on at normal speed; finishing backward drives the offset
// back to 0 on a display link. A step is one speed and one offset per view,
// whatever the number of animations below.
//
// The owner invalidates the stepper when done with it. Main thread only.
class KSAnimationStepper : public Object, public KSUIAnimationStepping, public TKAnimationDelegate {
public:
    using Completion = std::function<void(bool finished)>;

    explicit KSAnimationStepper(std::shared_ptr<const SWAnimationSettings> animationSettings = nullptr);
    ~KSAnimationStepper() override;

    const std::shared_ptr<const SWAnimationSettings>& animationSettings() const { return _animationSettings; }
    // The settings' effective duration, raised to the longest animation
    // found under the stepped views.
    TimeInterval duration() const { return _duration; }
    std::vector<std::shared_ptr<TKView>> views() const { return _views; }

    // A nil view or one already stepped is ignored.
    void startSteppingAnimationsInView(const std::shared_ptr<TKView>& view);

    bool isStepped() const override { return true; }
    double stepPercentage() const override { return _percentage; }
    // Clamped to 0...1; ignored once invalidated or completed.
    void setStepPercentage(double percentage) override;
    void finishSteppingForwardToEnd() override { finishSteppingForwardToEndWithCompletion(nullptr); }
    void finishSteppingBackwardToStart() override { finishSteppingBackwardToStartWithCompletion(nullptr); }
    // One finish per stepper; the completion gets true when every view got there.
    void finishSteppingForwardToEndWithCompletion(Completion completion);
    void finishSteppingBackwardToStartWithCompletion(Completion completion);

    // Lets every layer run again at normal speed, removes the markers and
    // drops a pending completion uncalled. Once.
    void invalidate();

    void animationDidStopFinished(const std::shared_ptr<TKAnimation>& animation, bool finished) override;

    std::string description() const override;

private:
    void _assertMayFinish() const;
    void _stepBackward();
    void _markViewFinished(const std::shared_ptr<TKView>& view);
    void _checkForCompletion();
    void _stopDisplayLink();

    std::shared_ptr<const SWAnimationSettings> _animationSettings;
    TimeInterval _duration = 0;
    std::vector<std::shared_ptr<TKView>> _views;
    std::vector<std::shared_ptr<TKView>> _finishedAnimatingViews;
    // The layers' copies of the marker animations, with their views.
    std::map<const TKAnimation*, std::weak_ptr<TKView>> _markerViews;
    std::shared_ptr<TKDisplayLink> _displayLink;
    Completion _completion;
    double _percentage = 0;
    bool _invalidated = false;
    bool _completed = false;
    bool _finishingForward = false;
    bool _finishingBackward = false;
    TimeInterval _beganFinishingTimestamp = 0;
    TimeInterval _finishBackwardTimestamp = 0;
    TimeInterval _finishBackwardDuration = 0;
    double _finishBackwardPercentage = 0;
};
