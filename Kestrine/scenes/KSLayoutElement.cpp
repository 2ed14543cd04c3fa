/*
 * Copies a descriptor's answers into an immutable element bound to one role, and makes workspace
 * entities from it on request. The other stored fields serve equality, hashing and descriptions,
 * while the generator is used only for making entities. The long description builds on the
 * succinct one, so both begin with the same fields.
 */
#include "scenes/KSLayoutElement.h"

#include "workspace/KSWorkspaceEntity.h"

#include "sillwork/SWHashBuilder.h"

std::shared_ptr<KSLayoutElement>
KSLayoutElement::elementWithDescriptorRole(const KSLayoutElementDescriptor& descriptor, KSLayoutRole role) {
    // The descriptor is asked once, here, so later changes to its answers do not reach the
    // element. The role is taken as given and is not checked against the supported roles.
    return std::make_shared<KSLayoutElement>(descriptor.layoutIdentifier(), role,
                                             descriptor.supportedLayoutRoles(), descriptor.layoutAttributes(),
                                             descriptor.viewControllerClass(), descriptor.entityGenerator());
}

KSLayoutElement::KSLayoutElement(std::optional<std::string> identifier, KSLayoutRole role,
                                 KSLayoutRoleMask supportedRoles, KSLayoutAttributes attributes,
                                 std::string viewControllerClass, KSWorkspaceEntityGenerator generator)
    : _identifier(std::move(identifier)), _layoutRole(role), _supportedLayoutRoles(supportedRoles),
      _layoutAttributes(attributes), _viewControllerClass(std::move(viewControllerClass)),
      _entityGenerator(std::move(generator)) {}

std::shared_ptr<KSWorkspaceEntity> KSLayoutElement::workspaceEntity() const {
    if (!_entityGenerator || !_identifier) {
        return nullptr;
    }
    // The generator runs on each call and its result is not kept. It receives only the identifier,
    // so the role has to be set on the entity afterwards.
    std::shared_ptr<KSWorkspaceEntity> entity = _entityGenerator(*_identifier);
    if (entity) {
        entity->setLayoutRole(_layoutRole);
    }
    return entity;
}

bool KSLayoutElement::isEqual(const Object& other) const {
    if (&other == this) {
        return true;
    }
    const auto* element = dynamic_cast<const KSLayoutElement*>(&other);
    // Two std::function objects cannot be compared with each other, so elements that differ only
    // in their generator are equal.
    return element && _identifier == element->_identifier && _layoutRole == element->_layoutRole &&
           _supportedLayoutRoles == element->_supportedLayoutRoles &&
           _layoutAttributes == element->_layoutAttributes &&
           _viewControllerClass == element->_viewControllerClass;
}

std::size_t KSLayoutElement::hash() const {
    // Feeds in the same five fields that isEqual compares, so equal elements hash alike; a missing
    // identifier goes in as an empty Value.
    return SWHashBuilder()
        .appendObject(_identifier ? Value(*_identifier) : Value())
        .appendInteger(static_cast<std::int64_t>(_layoutRole))
        .appendUnsignedInteger(_supportedLayoutRoles)
        .appendUnsignedInteger(_layoutAttributes)
        .appendString(_viewControllerClass)
        .hash();
}

SWDescriptionBuilder KSLayoutElement::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    // A missing identifier is left out of the description rather than shown as empty.
    if (_identifier) {
        builder.appendStringWithName(*_identifier, "identifier");
    }
    builder.appendStringWithName(KSLayoutRoleDescription(_layoutRole), "role");
    return builder;
}

SWDescriptionBuilder
KSLayoutElement::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendStringWithName(KSLayoutRoleMaskDescription(_supportedLayoutRoles), "supportedRoles");
        builder.appendStringWithName(KSStringForLayoutAttributes(_layoutAttributes), "attributes");
        builder.appendStringWithName(_viewControllerClass, "viewControllerClass");
    });
    return builder;
}
