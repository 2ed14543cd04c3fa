#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "core/Kestrine.h"

KSWorkspaceHomeScreenEntity::KSWorkspaceHomeScreenEntity() {
    setIdentifier(std::string(kIdentifier));
}

TKInterfaceOrientation KSWorkspaceHomeScreenEntity::_mainDisplayPreferredInterfaceOrientation() const {
    const std::shared_ptr<Kestrine> application = KSApp();
    return application ? application->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}
