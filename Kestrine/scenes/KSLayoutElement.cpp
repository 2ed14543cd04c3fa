#include "scenes/KSLayoutElement.h"

#include "workspace/KSWorkspaceEntity.h"

std::shared_ptr<KSLayoutElement> KSLayoutElement::elementWithDescriptorRole(const KSLayoutElementDescriptor& descriptor,
                                                                            KSLayoutRole role) {
    return std::make_shared<KSLayoutElement>(descriptor.layoutIdentifier(), role, descriptor.supportedLayoutRoles(),
                                             descriptor.layoutAttributes(), descriptor.viewControllerClass(),
                                             descriptor.entityGenerator());
}

KSLayoutElement::KSLayoutElement(std::optional<std::string> identifier, KSLayoutRole role,
                                 KSLayoutRoleMask supportedRoles, KSLayoutAttributes attributes,
                                 std::string viewControllerClass, KSWorkspaceEntityGenerator generator)
    : _identifier(std::move(identifier)),
      _layoutRole(role),
      _supportedLayoutRoles(supportedRoles),
      _layoutAttributes(attributes),
      _viewControllerClass(std::move(viewControllerClass)),
      _entityGenerator(std::move(generator)) {}

std::shared_ptr<KSWorkspaceEntity> KSLayoutElement::workspaceEntity() const {
    if (!_entityGenerator || !_identifier) {
        return nullptr;
    }
    std::shared_ptr<KSWorkspaceEntity> entity = _entityGenerator(*_identifier);
    if (entity) {
        entity->setLayoutRole(_layoutRole);
    }
    return entity;
}

SWDescriptionBuilder KSLayoutElement::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    if (_identifier) {
        builder.appendStringWithName(*_identifier, "identifier");
    }
    builder.appendStringWithName(KSLayoutRoleDescription(_layoutRole), "layoutRole");
    return builder;
}
