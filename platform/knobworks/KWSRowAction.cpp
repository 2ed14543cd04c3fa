/*
 * Wraps a callable that a button row runs, and checks at construction that it is set.
 */
#include "knobworks/KWSRowAction.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

std::shared_ptr<KWSRowAction> KWSRowAction::actionWithHandler(Handler handler) {
    return std::make_shared<KWSRowAction>(std::move(handler));
}

KWSRowAction::KWSRowAction(Handler handler) : _handler(std::move(handler)) {
    KS_PARAMETER_ASSERT(_handler != nullptr);
}

// Calling an empty std::function throws std::bad_function_call, so a subclass made without a
// handler must override this.
bool KWSRowAction::performActionForSettings(const std::shared_ptr<TKSettings>& settings) const {
    return _handler(settings);
}
