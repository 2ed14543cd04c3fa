#pragma once

#include "workspace/KSWorkspaceEntity.h"

#include <memory>
#include <string_view>

// The home screen as an entity. It takes no layout role of its own; its
// orientation is the device's.
class KSWorkspaceHomeScreenEntity : public KSWorkspaceEntity {
public:
    static constexpr std::string_view kIdentifier = "com.orvane.Kestrine.builtin.HomeScreen";

    KSWorkspaceHomeScreenEntity();

    bool isHomeScreenEntity() const override { return true; }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSWorkspaceHomeScreenEntity>();
    }
    TKInterfaceOrientation _mainDisplayPreferredInterfaceOrientation() const override;
    void _setMainDisplayPreferredInterfaceOrientation(TKInterfaceOrientation) override {}
};
