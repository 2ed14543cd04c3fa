#pragma once

#include "workspace/KSWorkspaceEntity.h"

#include <memory>

// The entity of a full-screen alert in transition requests.
class KSWorkspaceAlert : public KSWorkspaceEntity {
public:
    bool isAlertEntity() const override { return true; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSWorkspaceAlert>();
    }
};
