#pragma once

#include "workspace/KSWorkspaceEntity.h"

#include <memory>

// Put into a role of an application context, it asks for the role to be
// emptied (the side or primary application suspended). No identifier.
class KSWorkspaceDeactivatingEntity final : public KSWorkspaceEntity {
public:
    bool isDeactivatingEntity() const override { return true; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSWorkspaceDeactivatingEntity>();
    }
};
