#pragma once

#include <functional>
#include <memory>

// Something that floats over the screen and goes before an application comes
// on it: the notification centre, the control centre, the voice assistant, the
// command-tab switcher. Each area that shows one implements this beside its
// controller; the shell hands them to the workspace as it starts it
// (`KSAnimationProviders`). Main queue only.
class KSDismissableOverlay {
public:
    virtual ~KSDismissableOverlay() = default;

    virtual bool isShowing() const = 0;
    // How long its animated dismissal takes.
    virtual double dismissalDuration() const = 0;
    // Dismisses it, animated; `completion` runs once it is gone.
    virtual void dismissAnimatedWithCompletion(std::function<void()> completion) = 0;
    // Takes it away at once, with no animation.
    virtual void dismissWithoutAnimation() = 0;
};
