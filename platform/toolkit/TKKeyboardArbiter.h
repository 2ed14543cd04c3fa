#pragma once

#include "foundation/Object.h"

#include <atomic>
#include <memory>
#include <string_view>

// The identifier of the scene the keyboard is drawn in.
inline constexpr std::string_view TKKeyboardArbiterSceneIdentifier = "com.orvane.keyboard";

// The system's keyboard arbiter: the service that decides which process's
// keyboard is shown. The system application starts it once, and may force
// away a keyboard another process shows (this layer keeps no keyboards of
// other processes: it counts the requests). A registry singleton, safe from
// any thread.
class TKKeyboardArbiter final : public Object {
public:
    static std::shared_ptr<TKKeyboardArbiter> sharedInstance();

    // A second start does nothing.
    void startService() { _running = true; }
    bool isServiceRunning() const { return _running; }

    // How many times a keyboard was forced away (TKForceKeyboardAway).
    unsigned keyboardsForcedAway() const { return _keyboardsForcedAway; }

private:
    friend void TKForceKeyboardAway();

    std::atomic<bool> _running = false;
    std::atomic<unsigned> _keyboardsForcedAway = 0;
};

// The keyboard shown for another process goes away at once (the toolkit's
// remote-keyboard control). Main thread.
void TKForceKeyboardAway();
