/*
 * Builds the car display's layout states, holding a state made directly and one derived from
 * another to the same orientation check.
 */
#include "car/KSCorvidLayoutState.h"

#include "foundation/InternalInconsistencyException.h"

namespace {

// Hands its argument back so that the check can run in the initializer list, before the base class
// is built.
TKInterfaceOrientation checkedPortrait(TKInterfaceOrientation orientation) {
    // Unknown has to pass because the initial state is made with it.
    KS_ASSERT(orientation == TKInterfaceOrientation::Unknown || orientation == TKInterfaceOrientation::Portrait,
              "corvid only supports portrait");
    return orientation;
}

} // namespace

KSCorvidLayoutState::KSCorvidLayoutState(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                                         TKInterfaceOrientation orientation)
    : KSLayoutState(std::move(elements), checkedPortrait(orientation)) {}

std::shared_ptr<KSLayoutState>
KSCorvidLayoutState::_stateWithElementsInterfaceOrientation(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                                                            TKInterfaceOrientation orientation) const {
    return std::make_shared<KSCorvidLayoutState>(std::move(elements), orientation);
}
