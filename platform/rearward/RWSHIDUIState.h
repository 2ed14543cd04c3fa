#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>

// What the shell tells the event server about touches on the main display:
// whether its interface counts as locked for input (the screen is off, or
// held dark by the proximity sensor), with the proximity state at that
// moment, and whether touches from a pocket are to be expected. The server
// starts locked, as the shell assumes. Main thread only.
class RWSHIDUIState final : public Object {
public:
    static std::shared_ptr<RWSHIDUIState> sharedInstance();
    static std::shared_ptr<RWSHIDUIState> sharedInstanceIfExists();

    bool isUILocked() const { return _uiLocked; }
    bool wasProximityActiveWhenLocked() const { return _proximityActive; }
    void setUILocked(bool locked, bool proximityActive) {
        _uiLocked = locked;
        _proximityActive = proximityActive;
    }

    bool arePocketTouchesExpected() const { return _pocketTouchesExpected; }
    void setPocketTouchesExpected(bool expected) { _pocketTouchesExpected = expected; }

    // {"uiLocked", "proximityActive", "pocketTouchesExpected"}
    Value valueForm() const;

private:
    bool _uiLocked = true;
    bool _proximityActive = false;
    bool _pocketTouchesExpected = false;
};
