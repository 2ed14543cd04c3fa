#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "workspace/KSWorkspaceAlert.h"

SWDescriptionBuilder KSWorkspaceAlertTransitionContext::descriptionBuilderWithMultilinePrefix(
    std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder =
        KSWorkspaceTransitionContext::descriptionBuilderWithMultilinePrefix(multilinePrefix);
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithNameSkipIfNil(_alertToActivate, "alertToActivate", true);
        builder.appendObjectWithNameSkipIfNil(_alertToDeactivate, "alertToDeactivate", true);
    });
    return builder;
}
