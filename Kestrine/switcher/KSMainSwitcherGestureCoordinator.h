#pragma once

#include "base/KSShellServices.h"
#include "foundation/Object.h"
#include "sillwork/SWTransactionObserver.h"

#include <memory>
#include <string_view>

class KSSwitcherForcePressSystemGestureTransaction;
class TKGestureRecognizer;

// Turns the system gestures that show or hide the app switcher into workspace
// requests. The firm press on the leading edge asks for one force-press
// transaction when it begins ("ActivateSwitcherForcePress", refused by the
// switcher's own checks or when the press is already over by the time the
// request runs) and hands it every later state of the press. The multi-finger slide
// up shows the switcher when the fingers have gone the whole way up, or when
// they are let go moving up fast enough; down hides it the same way. The
// interface orientation is held from the gesture's start to its end. Main
// thread only.
class KSMainSwitcherGestureCoordinator final : public Object, public SWTransactionObserver {
public:
    static constexpr std::string_view kForcePressEventLabel = "ActivateSwitcherForcePress";

    static constexpr std::string_view kOrientationLockReason = "KSOrientationLockForSwitcherGesture";
    // The release of a slide up is judged by where the fingers would be this much later.
    static constexpr double kSlideUpProjectionInterval = 1.0;

    // The action of the edge force-press recognizer.
    void handleSwitcherForcePressGesture(TKGestureRecognizer& recognizer);
    const std::shared_ptr<KSSwitcherForcePressSystemGestureTransaction>& switcherForcePressTransaction() const {
        return _switcherForcePressTransaction;
    }
    bool isWaitingForTransactionCreation() const { return _waitingForTransactionCreation; }
    static bool isAppSwitcherShowing();
    // The force-press transaction is forgotten once it completes.
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override;

    // The action of the slide-up recognizer (a touch-template recognizer).
    void handleSwitcherSlideUpGesture(TKGestureRecognizer& recognizer);

    bool slideUpGestureRevealedOrDismissedSwitcher() const {
        return _slideUpGestureRevealedOrDismissedSwitcher;
    }
    bool switcherAnimationRevealing() const { return _switcherAnimationRevealing; }

private:
    void _handleSwitcherForcePressGesture(TKGestureRecognizer& recognizer);
    void _forcePressGestureBeganWithGesture(TKGestureRecognizer& recognizer);
    void _handleSwitcherSlideUpGesture(TKGestureRecognizer& recognizer);
    void _slideUpGestureEnded(std::int64_t completionType, double percentage);
    static void _setOrientationLocked(bool locked);

    std::shared_ptr<KSSwitcherForcePressSystemGestureTransaction> _switcherForcePressTransaction;
    bool _waitingForTransactionCreation = false;
    bool _slideUpGestureRevealedOrDismissedSwitcher = false;
    bool _switcherAnimationRevealing = false;
};
