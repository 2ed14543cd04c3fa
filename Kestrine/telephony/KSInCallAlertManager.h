#pragma once

#include "foundation/Object.h"

#include <memory>

class KSAlert;

// Keeps the full-screen alert of the current call. The device has no call
// screen yet; its state is set by whoever simulates one. A registry
// singleton; main thread only.
class KSInCallAlertManager final : public Object {
public:
    static std::shared_ptr<KSInCallAlertManager> sharedInstance();

    KSInCallAlertManager() = default;

    // The call is being ended because the lock button was pressed.
    bool isEndingCallForLockButtonPress() const { return _endingCallForLockButtonPress; }
    void setEndingCallForLockButtonPress(bool ending) { _endingCallForLockButtonPress = ending; }
    // The in-call alert shown now, or nullptr.
    const std::shared_ptr<KSAlert>& currentActiveInCallAlert() const { return _currentActiveInCallAlert; }
    void setCurrentActiveInCallAlert(std::shared_ptr<KSAlert> alert) {
        _currentActiveInCallAlert = std::move(alert);
    }

private:
    bool _endingCallForLockButtonPress = false;
    std::shared_ptr<KSAlert> _currentActiveInCallAlert;
};
