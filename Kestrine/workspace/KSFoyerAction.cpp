#include "workspace/KSFoyerAction.h"

#include "workspace/KSFoyerValueNames.h"

#include "workspace/KSLockScreenActionContext.h"

#include "foundation/InternalInconsistencyException.h"

#include <array>

std::string_view KSFoyerActionTypeDescription(KSFoyerActionType type) {
    static constexpr std::array<std::string_view, 5> names{"None", "Dismiss", "EmergencyDialer",
                                                           "ResetIdleTimer", "SignificantUserInteraction"};
    return KSFoyerNameOfValue(type, names, "(unknown)");
}

std::shared_ptr<KSFoyerAction> KSFoyerAction::actionWithType(KSFoyerActionType type) {
    auto action = std::make_shared<KSFoyerAction>();
    action->setType(type);
    return action;
}

std::shared_ptr<KSFoyerAction>
KSFoyerAction::actionWithContext(std::shared_ptr<KSLockScreenActionContext> context) {
    KS_CONDITION_ASSERT(context != nullptr);
    auto action = actionWithType(KSFoyerActionType::None);
    action->setContext(std::move(context));
    return action;
}

SWDescriptionBuilder KSFoyerAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(KSFoyerActionTypeDescription(_type), "type");
    builder.appendObjectWithNameSkipIfNil(_context, "context", true);
    return builder;
}
