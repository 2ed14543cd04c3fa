#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

struct BootState {
    bool complete = false;
};

BootState& bootState() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<BootState>::get([] { return std::make_shared<BootState>(); });
}

} // namespace

void KSWorkspaceNoteSystemBootComplete() {
    if (bootState().complete) {
        return;
    }
    bootState().complete = true;
    WKLogWorkspace().info("[KSWorkspace] KSWorkspaceNoteSystemBootComplete");
}

bool KSWorkspaceIsSystemBootComplete() {
    return bootState().complete;
}
