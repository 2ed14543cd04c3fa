#pragma once

#include "workspace/KSWorkspaceEntity.h"

#include <memory>

class KSAlert;

// The entity of a full-screen alert in transition requests.
class KSWorkspaceAlert : public KSWorkspaceEntity {
public:
    bool isAlertEntity() const override { return true; }

    // The entity standing for `alert` in transition requests; nullptr for nullptr.
    static std::shared_ptr<KSWorkspaceAlert> entityForAlert(std::shared_ptr<KSAlert> alert) {
        if (!alert) {
            return nullptr;
        }
        auto entity = std::make_shared<KSWorkspaceAlert>();
        entity->_alert = std::move(alert);
        return entity;
    }
    const std::shared_ptr<KSAlert>& alert() const { return _alert; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSWorkspaceAlert>();
    }
    void _copyInto(KSWorkspaceEntity& copy) const override {
        KSWorkspaceEntity::_copyInto(copy);
        static_cast<KSWorkspaceAlert&>(copy)._alert = _alert;
    }

private:
    std::shared_ptr<KSAlert> _alert;
};
