#pragma once

#include "workspace/KSMainWorkspaceEntity.h"

#include <memory>
#include <string>
#include <string_view>

// The side switcher, where a side application is picked, as an entity of
// the main display. It only ever fills the side role, at any size; its
// element is shown by the one side switcher view controller.
class KSMainWorkspaceSideSwitcherEntity final : public KSMainWorkspaceEntity {
public:
    // The same identifier as the side switcher's display item and layout element.
    static constexpr std::string_view kIdentifier = "com.orvane.Kestrine.builtin.SideSwitcher";

    KSMainWorkspaceSideSwitcherEntity() { setIdentifier(std::string(kIdentifier)); }

    bool isSideSwitcherEntity() const override { return true; }
    std::string viewControllerClass() const override { return "KSSideSwitcherViewController"; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSMainWorkspaceSideSwitcherEntity>();
    }
    bool _supportsLayoutRole(KSLayoutRole role) const override { return role == KSLayoutRole::Side; }
    bool _supportsPresentationAtAnySize() const override { return true; }
    bool _supportsDynamicResizing() const override { return false; }
};
