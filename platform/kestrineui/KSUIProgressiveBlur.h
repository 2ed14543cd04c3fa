#pragma once

// A view that goes from clear to blurred and back, step by step following a
// transition's progress, or at once.
class KSUIProgressiveBlur {
public:
    virtual ~KSUIProgressiveBlur() = default;

    // Readies the view for a transition; call before the other operations.
    virtual void prepareForTransition() = 0;
    virtual void completeTransitionToBlurred(bool blurred) = 0;
    // 0 clear, 1 blurred.
    virtual void setTransitionProgress(double progress) = 0;
    virtual void completeIncrementalTransition() = 0;
};
