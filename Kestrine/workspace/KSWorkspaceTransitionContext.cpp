#include "workspace/KSWorkspaceTransitionContext.h"

#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceTransitionLayoutDelegate.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"

namespace {

std::shared_ptr<KSWorkspaceEntity> entityWithIdentifier(const KSWorkspaceTransitionContext::EntityMap& entities,
                                                        std::string_view identifier) {
    for (const auto& [key, entity] : entities) {
        if (entity->identifier() == identifier) {
            return entity;
        }
    }
    return nullptr;
}

std::shared_ptr<KSWorkspaceEntity> entityUnderKey(const KSWorkspaceTransitionContext::EntityMap& entities,
                                                  std::string_view key) {
    const auto found = entities.find(key);
    return found == entities.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<KSWorkspaceEntity>> valuesOf(const KSWorkspaceTransitionContext::EntityMap& entities) {
    std::vector<std::shared_ptr<KSWorkspaceEntity>> values;
    for (const auto& [key, entity] : entities) {
        values.push_back(entity);
    }
    return values;
}

Value::Dictionary dictionaryOf(const KSWorkspaceTransitionContext::EntityMap& entities, bool succinct) {
    Value::Dictionary dictionary;
    for (const auto& [key, entity] : entities) {
        dictionary[key] = succinct ? Value(entity->succinctDescription()) : Value(std::static_pointer_cast<Object>(entity));
    }
    return dictionary;
}

void storeUnderKey(KSWorkspaceTransitionContext::EntityMap& entities, std::shared_ptr<KSWorkspaceEntity> entity,
                   std::string_view key) {
    KS_PARAMETER_ASSERT(!key.empty());
    if (entity) {
        entities.insert_or_assign(std::string(key), std::move(entity));
    } else if (const auto found = entities.find(key); found != entities.end()) {
        entities.erase(found);
    }
}

} // namespace

void KSWorkspaceTransitionContext::setEntityForKey(std::shared_ptr<KSWorkspaceEntity> entity, std::string_view key) {
    storeUnderKey(_entities, std::move(entity), key);
}

std::shared_ptr<KSWorkspaceEntity> KSWorkspaceTransitionContext::entityForKey(std::string_view key) const {
    return entityUnderKey(_entities, key);
}

std::shared_ptr<KSWorkspaceEntity> KSWorkspaceTransitionContext::entityForIdentifier(std::string_view identifier) const {
    return entityWithIdentifier(_entities, identifier);
}

void KSWorkspaceTransitionContext::setPreviousEntityForKey(const std::shared_ptr<KSWorkspaceEntity>& entity,
                                                           std::string_view key) {
    std::shared_ptr<KSWorkspaceEntity> copy;
    if (entity) {
        copy = entity->copy();
        copy->clearActivationSettings();
    }
    storeUnderKey(_previousEntities, std::move(copy), key);
}

std::shared_ptr<KSWorkspaceEntity> KSWorkspaceTransitionContext::previousEntityForKey(std::string_view key) const {
    return entityUnderKey(_previousEntities, key);
}

std::shared_ptr<KSWorkspaceEntity>
KSWorkspaceTransitionContext::previousEntityForIdentifier(std::string_view identifier) const {
    return entityWithIdentifier(_previousEntities, identifier);
}

std::vector<std::shared_ptr<KSWorkspaceEntity>> KSWorkspaceTransitionContext::entities() const {
    return valuesOf(_entities);
}

std::vector<std::shared_ptr<KSWorkspaceEntity>> KSWorkspaceTransitionContext::previousEntities() const {
    return valuesOf(_previousEntities);
}

std::shared_ptr<KSLayoutState> KSWorkspaceTransitionContext::layoutState() {
    if (!_layoutState) {
        if (std::shared_ptr<KSWorkspaceTransitionLayoutDelegate> delegate = layoutDelegate()) {
            _layoutState = delegate->layoutStateForTransitionContext(*this);
        }
    }
    return _layoutState;
}

std::shared_ptr<KSLayoutState> KSWorkspaceTransitionContext::previousLayoutState() {
    if (!_previousLayoutState) {
        if (std::shared_ptr<KSWorkspaceTransitionLayoutDelegate> delegate = layoutDelegate()) {
            _previousLayoutState = delegate->originalLayoutStateForTransitionContext(*this);
        }
    }
    return _previousLayoutState;
}

std::shared_ptr<WKSDisplay> KSWorkspaceTransitionContext::display() const {
    const std::shared_ptr<KSWorkspaceTransitionRequest> request = _request.lock();
    return request ? request->display() : nullptr;
}

std::shared_ptr<KSWorkspaceTransitionLayoutDelegate> KSWorkspaceTransitionContext::layoutDelegate() const {
    if (std::shared_ptr<KSWorkspaceTransitionLayoutDelegate> delegate = _layoutDelegate.lock()) {
        return delegate;
    }
    return _request.lock();
}

void KSWorkspaceTransitionContext::finalize() {
    KS_ASSERT(layoutDelegate(), "we have no layout delegate");
    if (_finalized) {
        return;
    }
    _finalized = true;
    _previousLayoutState.reset();
    _layoutState.reset();
    previousLayoutState();
    layoutState();
}

SWDescriptionBuilder KSWorkspaceTransitionContext::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(_animationDisabled, "animationDisabled");
    return builder;
}

SWDescriptionBuilder
KSWorkspaceTransitionContext::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithNameSkipIfNil(_animationSettings, "animationSettings", true);
        builder.appendObjectWithName(_layoutState, "layoutState");
        builder.appendObjectWithName(_previousLayoutState, "previousLayoutState");
        if (std::shared_ptr<KSWorkspaceTransitionLayoutDelegate> delegate = layoutDelegate()) {
            builder.appendObjectWithName(std::dynamic_pointer_cast<Object>(delegate), "layoutDelegate");
        }
        builder.appendDictionarySectionWithNameSkipIfEmpty(dictionaryOf(_entities, false), "entities", true);
        builder.appendDictionarySectionWithNameSkipIfEmpty(dictionaryOf(_previousEntities, false), "previousEntities",
                                                           true);
    });
    return builder;
}

SWDescriptionBuilder
KSWorkspaceTransitionContext::compactDescriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendDictionarySectionWithNameSkipIfEmpty(dictionaryOf(_entities, true), "entities", true);
    });
    return builder;
}
