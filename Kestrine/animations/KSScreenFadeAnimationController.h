#pragma once

#include "backlight/KSBacklightChangeSource.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>

// The screen fade to and from black around the backlight. So far it answers
// the tunable backlight fade durations and runs a fade-out for its duration
// (the dimming itself is not drawn yet); fade-ins are not run yet, so none is
// ever in progress. A registry singleton; main thread only.
class KSScreenFadeAnimationController final : public Object {
public:
    static std::shared_ptr<KSScreenFadeAnimationController> sharedInstance();

    // The fade animation settings' backlight fade duration divided by the
    // speed for the source and direction: lift to wake (source 20) runs at
    // its multiplier, and a fade-in also at the fade-in multiplier.
    static double backlightFadeDurationForSourceIsFadeIn(KSBacklightChangeSource source, bool isFadeIn);

    bool isFadeOutAnimationInProgress() const { return _fadeOutsInProgress > 0; }
    bool isFadeInAnimationInProgress() const { return false; }
    bool isFadeInAnimationInProgressForSource(KSBacklightChangeSource) const { return false; }

    // Fades the screen to black for the source; the completion runs on the
    // main queue when the fade ends.
    void fadeOutForSourceCompletion(KSBacklightChangeSource source, std::function<void()> completion);

private:
    int _fadeOutsInProgress = 0;
};
