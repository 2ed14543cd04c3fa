/*
 * Provides the shared input-state object and its dictionary form.
 */
#include "rearward/RWSHIDUIState.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<RWSHIDUIState> RWSHIDUIState::sharedInstance() {
    return SharedInstance<RWSHIDUIState>::get([] { return std::make_shared<RWSHIDUIState>(); });
}

// For readers that must not create the state as a side effect; null when nothing has asked for the
// shared instance yet.
std::shared_ptr<RWSHIDUIState> RWSHIDUIState::sharedInstanceIfExists() {
    return SharedInstance<RWSHIDUIState>::ifExists();
}

Value RWSHIDUIState::valueForm() const {
    return Value{{"uiLocked", _uiLocked},
                 {"proximityActive", _proximityActive},
                 {"pocketTouchesExpected", _pocketTouchesExpected}};
}
