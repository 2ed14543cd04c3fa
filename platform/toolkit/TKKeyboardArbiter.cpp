#include "toolkit/TKKeyboardArbiter.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKKeyboardArbiter> TKKeyboardArbiter::sharedInstance() {
    return SharedInstance<TKKeyboardArbiter>::get([] { return std::make_shared<TKKeyboardArbiter>(); });
}
