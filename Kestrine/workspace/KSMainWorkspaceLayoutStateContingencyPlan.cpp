#include "workspace/KSMainWorkspaceLayoutStateContingencyPlan.h"

#include "scenes/KSDisplayLayoutContext.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSideAppState.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "welkin/WKSDisplay.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

std::shared_ptr<KSWorkspaceApplicationTransitionContext> newContext() {
    auto context = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    context->setAnimationDisabled(true);
    return context;
}

std::shared_ptr<KSWorkspaceEntity> homeScreen() {
    return KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>();
}

std::shared_ptr<KSWorkspaceEntity> deactivating() {
    return KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>();
}

bool isElementOf(const KSLayoutState& state, const KSWorkspaceEntity& entity) {
    const auto identifier = entity.layoutIdentifier();
    return identifier && state.elementWithIdentifier(*identifier);
}

// The one failed entity is the overlaid side application of the layout.
bool onlyTheOverlaidSideApplicationFailed(const KSLayoutState& state,
                                          const std::vector<std::shared_ptr<KSWorkspaceEntity>>& failed) {
    const auto* mainState = dynamic_cast<const KSMainDisplayLayoutState*>(&state);
    if (failed.size() != 1 || !failed.front()->isApplicationEntity() || !mainState || !mainState->sideAppState()) {
        return false;
    }
    const auto& side = *mainState->sideAppState();
    return side.presentationStyle() == KSSideAppPresentationStyle::Overlay && side.sideAppIdentifier() &&
           side.sideAppIdentifier() == failed.front()->layoutIdentifier();
}

} // namespace

std::shared_ptr<KSWorkspaceApplicationTransitionContext>
KSMainWorkspaceLayoutStateContingencyPlan::transitionContextForLayoutContextFailedEntities(
    KSDisplayLayoutContext& layoutContext, const std::vector<std::shared_ptr<KSWorkspaceEntity>>& failedEntities) const {
    const auto state = layoutContext.layoutState();
    if (!state || std::ranges::none_of(failedEntities, [&](const auto& entity) {
            return entity && isElementOf(*state, *entity);
        })) {
        return nullptr;
    }
    auto context = newContext();
    const auto display = layoutContext.display();
    if (!display || !display->isMainDisplay()) {
        context->setEntityForLayoutRole(homeScreen(), KSLayoutRole::Primary);
        return context;
    }
    const auto primary = state->elementWithRole(KSLayoutRole::Primary);
    if (primary && primary->identifier() == KSMainWorkspacePrimarySwitcherEntity::kIdentifier) {
        context->setEntityForLayoutRole(KSWorkspaceEntity::entity<KSMainWorkspacePrimarySwitcherEntity>(),
                                        KSLayoutRole::Primary);
        std::set<std::string, std::less<>> failedIdentifiers;
        for (const auto& entity : failedEntities) {
            if (entity && entity->identifier()) {
                failedIdentifiers.insert(*entity->identifier());
            }
        }
        for (const KSLayoutRole role : {KSLayoutRole::ExternalInactivePrimary, KSLayoutRole::ExternalInactiveSide}) {
            const auto element = state->elementWithRole(role);
            if (!element) {
                continue;
            }
            const bool failed = element->identifier() && failedIdentifiers.contains(*element->identifier());
            context->setEntityForLayoutRole(failed ? deactivating() : element->workspaceEntity(), role);
        }
    } else {
        context->setEntityForLayoutRole(homeScreen(), KSLayoutRole::Primary);
        context->setEntityForLayoutRole(deactivating(), KSLayoutRole::Side);
    }
    if (onlyTheOverlaidSideApplicationFailed(*state, failedEntities)) {
        context->setEntityForLayoutRole(nullptr, KSLayoutRole::Primary);
        context->setEntityForLayoutRole(deactivating(), KSLayoutRole::Side);
        context->setPreviousEntityForLayoutRole(failedEntities.front(), KSLayoutRole::Side);
    }
    return context;
}

std::shared_ptr<KSWorkspaceApplicationTransitionContext>
KSMainWorkspaceLayoutStateContingencyPlan::transitionContextToUndoTransitionContext(
    KSWorkspaceApplicationTransitionContext& context) const {
    auto undo = newContext();
    KSEnumerateLayoutRoles([&](KSLayoutRole role) {
        const auto previous = context.previousEntityForLayoutRole(role);
        const auto next = context.entityForLayoutRole(role);
        const bool cameFromNothing = !previous || previous->isHomeScreenEntity();
        if (next && !next->isHomeScreenEntity() && cameFromNothing) {
            undo->setEntityForLayoutRole(deactivating(), role);
        } else if (previous) {
            undo->setEntityForLayoutRole(previous->copy(), role);
        }
    });
    if (const auto previousState = context.previousLayoutState()) {
        undo->setInterfaceOrientation(previousState->interfaceOrientation());
    }
    return undo;
}
