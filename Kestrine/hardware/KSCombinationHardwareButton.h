#pragma once

#include "foundation/Object.h"
#include "toolkit/TKGestureRecognizerDelegate.h"

#include <memory>

class KSCombinationHardwareButtonActions;
class KSHomeHardwareButton;
class KSLockHardwareButton;
class KSScreenshotGestureRecognizer;
class TKGestureRecognizer;

// The home and lock buttons pressed together: owns the screenshot chord's
// recognizer (the second button may follow the first within 2.5 s),
// registers it with the main display's system gesture manager and takes a
// screenshot when it is recognized. The two buttons wait for the chord and
// end their own press when it is recognized. One per process, made at
// start-up after both buttons; main thread only.
class KSCombinationHardwareButton final : public Object, public TKGestureRecognizerDelegate {
public:
    static constexpr double kMaximumIntervalBetweenPresses = 2.5;

    static std::shared_ptr<KSCombinationHardwareButton>
    combinationHardwareButton(std::shared_ptr<KSScreenshotGestureRecognizer> screenshotGestureRecognizer,
                              const std::shared_ptr<KSHomeHardwareButton>& homeHardwareButton,
                              const std::shared_ptr<KSLockHardwareButton>& lockHardwareButton);

    const std::shared_ptr<KSCombinationHardwareButtonActions>& buttonActions() const {
        return _buttonActions;
    }
    const std::shared_ptr<KSScreenshotGestureRecognizer>& screenshotGestureRecognizer() const {
        return _screenshotGestureRecognizer;
    }
    std::shared_ptr<KSHomeHardwareButton> homeHardwareButton() const { return _homeHardwareButton.lock(); }
    std::shared_ptr<KSLockHardwareButton> lockHardwareButton() const { return _lockHardwareButton.lock(); }

    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

    // Use combinationHardwareButton.
    KSCombinationHardwareButton(std::shared_ptr<KSScreenshotGestureRecognizer> screenshotGestureRecognizer,
                                const std::shared_ptr<KSHomeHardwareButton>& homeHardwareButton,
                                const std::shared_ptr<KSLockHardwareButton>& lockHardwareButton);

private:
    void _configureGestureRecognizers();
    void _screenshotGesture(TKGestureRecognizer& recognizer);

    std::shared_ptr<KSCombinationHardwareButtonActions> _buttonActions;
    std::shared_ptr<KSScreenshotGestureRecognizer> _screenshotGestureRecognizer;
    std::weak_ptr<KSHomeHardwareButton> _homeHardwareButton;
    std::weak_ptr<KSLockHardwareButton> _lockHardwareButton;
};
