#pragma once

#include "scenes/KSLayoutElementIdentity.h"
#include "scenes/KSLayoutRole.h"

#include <functional>
#include <memory>
#include <string>

class KSWorkspaceEntity;

// Turns a layout identifier back into a new workspace entity; nullptr when
// nothing answers to the identifier.
using KSWorkspaceEntityGenerator = std::function<std::shared_ptr<KSWorkspaceEntity>(const std::string& identifier)>;

// What a layout needs to know of one thing it may show: where it may go, how
// it may be sized, which view controller hosts it and how to make it again.
class KSLayoutElementDescriptor : public KSLayoutElementIdentity {
public:
    virtual KSLayoutRole layoutRole() const = 0;
    virtual KSLayoutRoleMask supportedLayoutRoles() const = 0;
    virtual KSLayoutAttributes layoutAttributes() const = 0;
    // The class name of the view controller that hosts it; empty for none.
    virtual std::string viewControllerClass() const = 0;
    virtual KSWorkspaceEntityGenerator entityGenerator() const = 0;

    bool supportsLayoutRole(KSLayoutRole role) const {
        return KSLayoutRoleMaskContainsRole(supportedLayoutRoles(), role);
    }
    // Every bit of `attributes` is among the layout attributes.
    bool hasLayoutAttributes(KSLayoutAttributes attributes) const {
        return (layoutAttributes() & attributes) == attributes;
    }
};
