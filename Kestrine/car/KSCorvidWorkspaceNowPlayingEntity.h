#pragma once

#include "workspace/KSWorkspaceEntity.h"

#include <memory>

class KSWorkspaceApplication;

// The car display's now playing for one application, in the car's primary
// role only. It keeps its own copy of the application's entity and starts
// with copies of its settings. Main thread only.
class KSCorvidWorkspaceNowPlayingEntity final : public KSWorkspaceEntity {
public:
    static constexpr std::string_view kIdentifierPrefix = "com.orvane.Kestrine.Car.NowPlaying-";

    static std::shared_ptr<KSCorvidWorkspaceNowPlayingEntity>
    entityForApplication(const std::shared_ptr<KSWorkspaceApplication>& application);
    // Use entityForApplication; an empty entity only for the base's copies.
    explicit KSCorvidWorkspaceNowPlayingEntity(const std::shared_ptr<KSWorkspaceApplication>& application = nullptr);

    const std::shared_ptr<KSWorkspaceApplication>& application() const { return _application; }

    bool isCorvidNowPlayingEntity() const override { return true; }
    std::shared_ptr<KSWorkspaceApplication> workspaceApplication() override { return _application; }
    std::string viewControllerClass() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSCorvidWorkspaceNowPlayingEntity>();
    }
    void _copyInto(KSWorkspaceEntity& copy) const override;
    bool _supportsLayoutRole(KSLayoutRole role) const override { return role == KSLayoutRole::Primary; }
    // A now-playing entity for each application the application generator knows.
    KSWorkspaceEntityGenerator _generator() const override;

private:
    std::shared_ptr<KSWorkspaceApplication> _application;
};
