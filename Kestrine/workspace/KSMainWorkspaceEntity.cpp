#include "workspace/KSMainWorkspaceEntity.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSDisplay.h"

TKInterfaceOrientation
KSMainWorkspaceEntity::preferredInterfaceOrientationOnDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    KS_ASSERT(display && display->isMainDisplay(), "better be main display");
    return KSWorkspaceEntity::preferredInterfaceOrientationOnDisplay(display);
}
