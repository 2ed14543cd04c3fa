#pragma once

#include "workspace/KSWorkspaceEntity.h"

#include <memory>

// The base of the main workspace's built-in entities (the switchers), which
// only ever appear on the main display.
class KSMainWorkspaceEntity : public KSWorkspaceEntity {
public:
    // Asking for any display but the main one is a programming error.
    TKInterfaceOrientation
    preferredInterfaceOrientationOnDisplay(const std::shared_ptr<WKSDisplay>& display) const override;
};
