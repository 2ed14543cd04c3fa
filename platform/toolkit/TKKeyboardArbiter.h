#pragma once

#include "foundation/Object.h"

#include <atomic>
#include <memory>
#include <string_view>

// The identifier of the scene the keyboard is drawn in.
inline constexpr std::string_view TKKeyboardArbiterSceneIdentifier = "com.orvane.keyboard";

// The system's keyboard arbiter: the service that decides which process's
// keyboard is shown. The system application starts it once; nothing else of
// it is used here yet, so this layer only knows whether it runs. A registry
// singleton, safe from any thread.
class TKKeyboardArbiter final : public Object {
public:
    static std::shared_ptr<TKKeyboardArbiter> sharedInstance();

    // A second start does nothing.
    void startService() { _running = true; }
    bool isServiceRunning() const { return _running; }

private:
    std::atomic<bool> _running = false;
};
