#include "scenes/KSLayoutState.h"

#include "scenes/KSLayoutElement.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <typeinfo>

namespace {

bool containsEqualElement(const std::vector<std::shared_ptr<KSLayoutElement>>& elements,
                          const KSLayoutElement& element) {
    return std::ranges::any_of(elements, [&](const std::shared_ptr<KSLayoutElement>& candidate) {
        return candidate->isEqual(element);
    });
}

bool sameElements(const std::vector<std::shared_ptr<KSLayoutElement>>& a,
                  const std::vector<std::shared_ptr<KSLayoutElement>>& b) {
    const auto allIn = [](const auto& from, const auto& in) {
        return std::ranges::all_of(from, [&](const std::shared_ptr<KSLayoutElement>& element) {
            return containsEqualElement(in, *element);
        });
    };
    return a.size() == b.size() && allIn(a, b) && allIn(b, a);
}

bool sameIdentity(const std::shared_ptr<KSWorkspaceEntity>& entity, const KSLayoutElementIdentity& element) {
    return entity && entity->hasSameIdentityAsElement(element);
}

} // namespace

KSLayoutState::KSLayoutState(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                             TKInterfaceOrientation orientation)
    : _elements(std::move(elements)), _interfaceOrientation(orientation) {}

TKInterfaceOrientation KSLayoutState::interfaceOrientation() const {
    return _interfaceOrientation != TKInterfaceOrientation::Unknown ? _interfaceOrientation
                                                                    : _defaultOrientation();
}

std::shared_ptr<KSLayoutElement> KSLayoutState::elementWithRole(KSLayoutRole role) const {
    for (const std::shared_ptr<KSLayoutElement>& element : _elements) {
        if (element->layoutRole() == role) {
            return element;
        }
    }
    return nullptr;
}

std::shared_ptr<KSLayoutElement> KSLayoutState::elementWithIdentifier(std::string_view identifier) const {
    for (const std::shared_ptr<KSLayoutElement>& element : _elements) {
        if (element->identifier() == identifier) {
            return element;
        }
    }
    return nullptr;
}

bool KSLayoutState::isEqual(const Object& other) const {
    const auto* state = dynamic_cast<const KSLayoutState*>(&other);
    return state && isEqualToLayoutState(*state);
}

bool KSLayoutState::isEqualToLayoutState(const KSLayoutState& state) const {
    if (&state == this) {
        return true;
    }
    return typeid(state) == typeid(*this) && state.interfaceOrientation() == interfaceOrientation() &&
           sameElements(_elements, state._elements);
}

std::shared_ptr<KSLayoutState>
KSLayoutState::layoutStateForTransitionContext(KSWorkspaceTransitionContext& context) const {
    auto* applicationContext = dynamic_cast<KSWorkspaceApplicationTransitionContext*>(&context);
    if (!applicationContext) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: [context "
                                   "isKindOfClass:[KSWorkspaceApplicationTransitionContext class]]");
    }
    std::shared_ptr<KSLayoutState> state = _layoutStateForTransitionContext(*applicationContext);
    _recordPreviousEntities(*applicationContext);
    return state;
}

void KSLayoutState::_recordPreviousEntities(KSWorkspaceApplicationTransitionContext& context) const {
    KSEnumerateLayoutRoles([&](KSLayoutRole role) {
        const std::shared_ptr<KSLayoutElement> element = elementWithRole(role);
        if (!element) {
            if (role == KSLayoutRole::Primary) {
                context.setPreviousEntityForLayoutRole(
                    KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(), role);
            }
            return;
        }
        if (sameIdentity(context.previousEntityForLayoutRole(role), *element)) {
            return;
        }
        const std::shared_ptr<KSWorkspaceEntity> current = context.entityForLayoutRole(role);
        if (sameIdentity(current, *element)) {
            context.setPreviousEntityForLayoutRole(current, role);
            return;
        }
        std::shared_ptr<KSWorkspaceEntity> previous;
        if (const auto named = context.entityForIdentifier(*element->identifier())) {
            previous = named->copy();
        } else {
            previous = element->workspaceEntity();
        }
        if (previous && current && current->isDeactivatingEntity()) {
            previous->applyDeactivationSettings(current->deactivationSettings());
        }
        context.setPreviousEntityForLayoutRole(previous, role);
    });
}

std::shared_ptr<KSLayoutState>
KSLayoutState::_layoutStateForTransitionContext(KSWorkspaceApplicationTransitionContext& context) const {
    std::vector<std::shared_ptr<KSLayoutElement>> elements;
    KSEnumerateLocalLayoutRoles([&](KSLayoutRole role) {
        const std::shared_ptr<KSLayoutElement> current = elementWithRole(role);
        const std::shared_ptr<KSWorkspaceEntity> named = context.entityForLayoutRole(role);
        if (!current && !named) {
            return;
        }
        const bool keepsCurrent = !named || named->isPlaceholderEntity();
        std::shared_ptr<KSLayoutElement> candidate =
            keepsCurrent ? current : named->layoutElementForRole(role);
        std::shared_ptr<KSWorkspaceEntity> chosen = keepsCurrent ? nullptr : named;
        if (candidate && chosen) {
            elements.push_back(std::move(candidate));
            return;
        }
        if (candidate) {
            chosen = sameIdentity(named, *candidate) ? named : candidate->workspaceEntity();
        } else {
            chosen = named;
            if (current && named) {
                // The named entity cannot take the role: the role is emptied.
                if (role == KSLayoutRole::Primary && !named->isHomeScreenEntity()) {
                    chosen = KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>();
                } else {
                    chosen = KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>();
                }
            }
        }
        if (named && named->isPlaceholderEntity() && chosen) {
            chosen->applyActivationSettings(named->activationSettings());
        }
        if (!chosen || chosen != named) {
            candidate = chosen ? chosen->layoutElementForRole(role) : nullptr;
        }
        context.setEntityForLayoutRole(chosen, role);
        if (candidate) {
            elements.push_back(std::move(candidate));
        }
    });
    const TKInterfaceOrientation requested = context.interfaceOrientation();
    return _stateWithElementsInterfaceOrientation(
        std::move(elements),
        requested != TKInterfaceOrientation::Unknown ? requested : interfaceOrientation());
}

std::shared_ptr<KSLayoutState>
KSLayoutState::_stateWithElementsInterfaceOrientation(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                                                      TKInterfaceOrientation orientation) const {
    return std::make_shared<KSLayoutState>(std::move(elements), orientation);
}

SWDescriptionBuilder KSLayoutState::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendUnsignedIntegerWithName(_elements.size(), "elements");
    return builder;
}

SWDescriptionBuilder
KSLayoutState::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        if (TKInterfaceOrientationIsValid(interfaceOrientation())) {
            builder.appendStringWithName(TKInterfaceOrientationName(interfaceOrientation()), "orientation");
        }
        _appendDescriptionOfStateTo(builder);
        builder.appendArraySectionWithNameSkipIfEmpty(_elements, "elements", true);
    });
    return builder;
}
