#pragma once

#include "workspace/KSMainWorkspaceEntity.h"

#include <memory>
#include <string>
#include <string_view>

// The application switcher as an entity of the main display. It only ever
// fills the primary role, at full size; its element is shown by the one
// main switcher view controller.
class KSMainWorkspacePrimarySwitcherEntity final : public KSMainWorkspaceEntity {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.Kestrine.builtin.PrimarySwitcher";

    KSMainWorkspacePrimarySwitcherEntity() { setIdentifier(std::string(kIdentifier)); }

    bool isPrimarySwitcherEntity() const override { return true; }
    std::string viewControllerClass() const override { return "KSMainSwitcherViewController"; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSMainWorkspacePrimarySwitcherEntity>();
    }
    bool _supportsLayoutRole(KSLayoutRole role) const override { return role == KSLayoutRole::Primary; }
};
