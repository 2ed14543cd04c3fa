#pragma once

#include "workspace/KSMainWorkspaceEntity.h"

#include <memory>

// The side switcher, where a side application is picked, as an entity of
// the main display.
class KSMainWorkspaceSideSwitcherEntity final : public KSMainWorkspaceEntity {
public:
    bool isSideSwitcherEntity() const override { return true; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSMainWorkspaceSideSwitcherEntity>();
    }
};
