#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlertManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWEventQueueLock.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

constexpr const char* kStartupSuspensionReason = "KSMainWorkspace startup suspension";

} // namespace

std::shared_ptr<KSMainWorkspace> KSMainWorkspace::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSMainWorkspace>::get([] { return std::make_shared<KSMainWorkspace>(); });
}

std::shared_ptr<KSMainWorkspace> KSMainWorkspace::sharedInstanceIfExists() {
    return SharedInstance<KSMainWorkspace>::ifExists();
}

void KSMainWorkspace::start() {
    KS_ASSERT_MAIN_THREAD();
    WKLogWorkspace().info("[KSWorkspace] start");
    sharedInstance()->_resume();
}

KSMainWorkspace::KSMainWorkspace()
    : _eventQueue(WKWorkspaceEventQueue::sharedInstance()),
      _startupSuspension(_eventQueue->acquireLockForReason(kStartupSuspensionReason)),
      _alertManager(std::make_shared<KSAlertManager>()) {}

void KSMainWorkspace::_resume() {
    if (const auto suspension = std::move(_startupSuspension)) {
        suspension->relinquish();
    }
}
