#include "car/KSCorvidWorkspaceNowPlayingEntity.h"

#include "workspace/KSWorkspaceApplication.h"

KSWorkspaceEntityGenerator KSCorvidWorkspaceNowPlayingEntity::_generator() const {
    return [](const std::string& identifier) -> std::shared_ptr<KSWorkspaceEntity> {
        if (!KSWorkspaceApplication::sharedEntityGenerator()(identifier)) {
            return nullptr;
        }
        auto entity = std::make_shared<KSCorvidWorkspaceNowPlayingEntity>();
        entity->setIdentifier(identifier);
        return entity;
    };
}
