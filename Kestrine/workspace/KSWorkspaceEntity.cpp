#include "workspace/KSWorkspaceEntity.h"

#include "applications/KSDisplaySettingsProtocol.h"

#include "scenes/KSLayoutElement.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "welkin/WKSDisplay.h"

#include <typeinfo>

KSWorkspaceEntity::KSWorkspaceEntity(const KSDisplaySettingsProtocol* settings)
    : KSActivationSettingsForwarding(settings ? settings->copyActivationSettings() : nullptr),
      KSDeactivationSettingsForwarding(settings ? settings->copyDeactivationSettings() : nullptr) {}

std::shared_ptr<KSWorkspaceEntity> KSWorkspaceEntity::copy() const {
    std::shared_ptr<KSWorkspaceEntity> copy = _newEntityOfSameClass();
    KS_CONDITION_ASSERT(typeid(*copy) == typeid(*this));
    _copyInto(*copy);
    return copy;
}

void KSWorkspaceEntity::_copyInto(KSWorkspaceEntity& copy) const {
    copy.applyActivationSettings(_activation.record());
    copy.applyDeactivationSettings(_deactivation.record());
    copy._identifier = _identifier;
    copy._layoutRole = _layoutRole;
}

bool KSWorkspaceEntity::isAnalagousToEntity(const KSWorkspaceEntity& entity) const {
    if (&entity == this) {
        return true;
    }
    return typeid(entity) == typeid(*this) && hasSameIdentityAsElement(entity);
}

KSLayoutRoleMask KSWorkspaceEntity::supportedLayoutRoles() const {
    KSLayoutRoleMask mask = 0;
    KSEnumerateLocalLayoutRoles([&](KSLayoutRole role) {
        if (_supportsLayoutRole(role)) {
            mask |= KSLayoutRoleMaskForRole(role);
        }
    });
    return mask;
}

KSLayoutAttributes KSWorkspaceEntity::layoutAttributes() const {
    KSLayoutAttributes attributes = KSLayoutAttributeNone;
    if (_supportsPresentationAtAnySize()) {
        attributes |= KSLayoutAttributePresentationAtAnySize;
    }
    if (_supportsDynamicResizing()) {
        attributes |= KSLayoutAttributeDynamicResizing;
    }
    return attributes;
}

KSWorkspaceEntityGenerator KSWorkspaceEntity::_generator() const {
    return [prototype = _newEntityOfSameClass()](const std::string&) { return prototype->_newEntityOfSameClass(); };
}

std::shared_ptr<KSLayoutElement> KSWorkspaceEntity::layoutElementForRole(KSLayoutRole role) const {
    if (!_identifier || !_supportsLayoutRole(role)) {
        return nullptr;
    }
    return KSLayoutElement::elementWithDescriptorRole(*this, role);
}

TKInterfaceOrientation
KSWorkspaceEntity::preferredInterfaceOrientationOnDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    KS_PARAMETER_ASSERT(display);
    return display->isMainDisplay() ? _mainDisplayPreferredInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

void KSWorkspaceEntity::setPreferredInterfaceOrientationOnDisplay(TKInterfaceOrientation orientation,
                                                                  const std::shared_ptr<WKSDisplay>& display) {
    KS_PARAMETER_ASSERT(display);
    if (display->isMainDisplay()) {
        _setMainDisplayPreferredInterfaceOrientation(orientation);
        return;
    }
    if (orientation != TKInterfaceOrientation::Unknown && orientation != TKInterfaceOrientation::Portrait) {
        RaiseInternalInconsistency(
            LogFormat::format("Non-main displays are portrait-only : attempted to set to %@ on display=%@",
                              {std::to_string(static_cast<int>(orientation)), display->description()}));
    }
}

SWDescriptionBuilder KSWorkspaceEntity::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    if (_identifier) {
        builder.appendStringWithName(*_identifier, "ID");
    }
    builder.appendStringWithName(KSLayoutRoleDescription(_layoutRole), "layoutRole");
    return builder;
}

SWDescriptionBuilder KSWorkspaceEntity::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendStringWithName(KSLayoutRoleMaskDescription(supportedLayoutRoles()), "supportedRoles");
        builder.appendStringWithName(KSStringForLayoutAttributes(layoutAttributes()), "layoutAttributes");
        if (_activation.record() && !_activation.record()->isEmpty()) {
            builder.appendObjectWithName(_activation.record(), "activation");
        }
        if (_deactivation.record() && !_deactivation.record()->isEmpty()) {
            builder.appendObjectWithName(_deactivation.record(), "deactivation");
        }
    });
    return builder;
}

bool KSWorkspaceEntitiesAreAnalogous(const std::shared_ptr<const KSWorkspaceEntity>& a,
                                     const std::shared_ptr<const KSWorkspaceEntity>& b) {
    if (a == b) {
        return true;
    }
    return a && b && a->isAnalagousToEntity(*b);
}
