/*
 * Gives the home screen's entity its fixed identifier and takes its orientation from the window
 * host, answering portrait while there is no host.
 */
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

KSWorkspaceHomeScreenEntity::KSWorkspaceHomeScreenEntity() {
    setIdentifier(std::string(kIdentifier));
}

TKInterfaceOrientation KSWorkspaceHomeScreenEntity::_mainDisplayPreferredInterfaceOrientation() const {
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}
