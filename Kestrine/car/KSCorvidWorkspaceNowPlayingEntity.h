#pragma once

#include "workspace/KSWorkspaceEntity.h"

#include <memory>

// The car display's now-playing view, for the application that plays.
class KSCorvidWorkspaceNowPlayingEntity final : public KSWorkspaceEntity {
public:
    bool isCorvidNowPlayingEntity() const override { return true; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSCorvidWorkspaceNowPlayingEntity>();
    }
    // A now-playing entity for each identifier the application generator knows.
    KSWorkspaceEntityGenerator _generator() const override;
};
