#pragma once

#include "workspace/KSWorkspaceEntity.h"

#include <memory>

// A marker the layout-state derivation recognises as holding a role open.
// No identifier.
class KSWorkspacePlaceholderEntity final : public KSWorkspaceEntity {
public:
    bool isPlaceholderEntity() const override { return true; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSWorkspacePlaceholderEntity>();
    }
};
