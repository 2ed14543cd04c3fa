#pragma once

#include "scenes/KSLayoutElementDescriptor.h"

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <optional>
#include <string>

// One thing a layout state shows in one role: a snapshot of its descriptor
// taken when the element was made. Immutable.
class KSLayoutElement final : public Object, public KSLayoutElementDescriptor, public SWDescriptionProviding {
public:
    // The descriptor's identifier, roles, attributes, view controller and
    // generator, in `role`.
    static std::shared_ptr<KSLayoutElement>
    elementWithDescriptorRole(const KSLayoutElementDescriptor& descriptor, KSLayoutRole role);

    KSLayoutElement(std::optional<std::string> identifier, KSLayoutRole role, KSLayoutRoleMask supportedRoles,
                    KSLayoutAttributes attributes, std::string viewControllerClass,
                    KSWorkspaceEntityGenerator generator);

    const std::optional<std::string>& identifier() const { return _identifier; }
    std::optional<std::string> layoutIdentifier() const override { return _identifier; }
    KSLayoutRole layoutRole() const override { return _layoutRole; }
    KSLayoutRoleMask supportedLayoutRoles() const override { return _supportedLayoutRoles; }
    KSLayoutAttributes layoutAttributes() const override { return _layoutAttributes; }
    std::string viewControllerClass() const override { return _viewControllerClass; }
    KSWorkspaceEntityGenerator entityGenerator() const override { return _entityGenerator; }

    // A new entity made by the generator, in the element's role; nullptr
    // without a generator or identifier, or when the generator makes none.
    std::shared_ptr<KSWorkspaceEntity> workspaceEntity() const;

    // Same identifier, role, roles, attributes and view controller; the
    // generator takes no part.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // "identifier" and "role".
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    // Adds "supportedRoles", "attributes" and "viewControllerClass".
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    const std::optional<std::string> _identifier;
    const KSLayoutRole _layoutRole;
    const KSLayoutRoleMask _supportedLayoutRoles;
    const KSLayoutAttributes _layoutAttributes;
    const std::string _viewControllerClass;
    const KSWorkspaceEntityGenerator _entityGenerator;
};
