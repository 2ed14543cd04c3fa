#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>

class TKGestureRecognizer;

// Turns the system gestures that show or hide the app switcher into the
// switcher's non-interactive activation and dismissal. The multi-finger slide
// up shows the switcher when the fingers have gone the whole way up, or when
// they are let go moving up fast enough; down hides it the same way. The
// interface orientation is held from the gesture's start to its end. Main
// thread only.
class KSMainSwitcherGestureCoordinator final : public Object {
public:
    static constexpr std::string_view kOrientationLockReason = "KSOrientationLockForSwitcherGesture";
    // The release of a slide up is judged by where the fingers would be this much later.
    static constexpr double kSlideUpProjectionInterval = 1.0;

    static std::shared_ptr<KSMainSwitcherGestureCoordinator> sharedInstance();

    // The action of the slide-up recognizer (a touch-template recognizer).
    void handleSwitcherSlideUpGesture(TKGestureRecognizer& recognizer);

    bool slideUpGestureRevealedOrDismissedSwitcher() const {
        return _slideUpGestureRevealedOrDismissedSwitcher;
    }
    bool switcherAnimationRevealing() const { return _switcherAnimationRevealing; }

private:
    void _handleSwitcherSlideUpGesture(TKGestureRecognizer& recognizer);
    void _slideUpGestureEnded(std::int64_t completionType, double percentage);
    static void _setOrientationLocked(bool locked);

    bool _slideUpGestureRevealedOrDismissedSwitcher = false;
    bool _switcherAnimationRevealing = false;
};
