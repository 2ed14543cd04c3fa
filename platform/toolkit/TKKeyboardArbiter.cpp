#include "toolkit/TKKeyboardArbiter.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

namespace {

Logger& keyboardLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Keyboard");
    return logger;
}

} // namespace

std::shared_ptr<TKKeyboardArbiter> TKKeyboardArbiter::sharedInstance() {
    return SharedInstance<TKKeyboardArbiter>::get([] { return std::make_shared<TKKeyboardArbiter>(); });
}

void TKForceKeyboardAway() {
    ++TKKeyboardArbiter::sharedInstance()->_keyboardsForcedAway;
    keyboardLog().info("Forcing the keyboard away");
}
