/*
 * Represents the application switcher to the workspace under one fixed identifier, set in the
 * constructor. _newEntityOfSameClass makes a blank entity, which gets the same identifier because
 * it runs that constructor too.
 */
#pragma once

#include "workspace/KSMainWorkspaceEntity.h"

#include <memory>
#include <string_view>

// The application switcher as an entity of the main display.
class KSMainWorkspacePrimarySwitcherEntity final : public KSMainWorkspaceEntity {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.Kestrine.builtin.PrimarySwitcher";

    KSMainWorkspacePrimarySwitcherEntity() { setIdentifier(std::string(kIdentifier)); }

    bool isPrimarySwitcherEntity() const override { return true; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSMainWorkspacePrimarySwitcherEntity>();
    }
};
