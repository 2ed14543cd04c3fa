#pragma once

// An animation whose progress can be set from outside, then run on to its
// end or back to its start.
class KSUIAnimationStepping {
public:
    virtual ~KSUIAnimationStepping() = default;

    virtual void finishSteppingForwardToEnd() = 0;
    virtual void finishSteppingBackwardToStart() = 0;
    virtual bool isStepped() const = 0;
    virtual double stepPercentage() const = 0;
    // 0 to 1.
    virtual void setStepPercentage(double percentage) = 0;
};
