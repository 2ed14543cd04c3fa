#include "rearward/RWSEventFocusManager.h"

#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSLogHID.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemApp.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <utility>

namespace {

std::shared_ptr<const RWSEventFocusDeferralProperties> systemAppClient(const std::string& displayIdentifier) {
    return std::make_shared<const RWSEventFocusDeferralProperties>(
        WKSystemAppBundleID(), WKProcessManager::kSystemApplicationPID, displayIdentifier, 0);
}

// The newest running application process in the foreground; nullptr when none is.
std::shared_ptr<WKApplicationProcess> foregroundApplicationProcess() {
    std::shared_ptr<WKApplicationProcess> newest;
    for (const std::shared_ptr<WKApplicationProcess>& process :
         WKProcessManager::sharedInstance()->allApplicationProcesses()) {
        const std::shared_ptr<const WKProcessState> state = process->state();
        if (!process->isSystemApplicationProcess() && state->isRunning() &&
            state->visibility() == WKProcessVisibility::Foreground) {
            newest = process;
        }
    }
    return newest;
}

} // namespace

std::shared_ptr<RWSEventFocusManager> RWSEventFocusManager::sharedInstance() {
    return SharedInstance<RWSEventFocusManager>::get([] { return std::make_shared<RWSEventFocusManager>(); });
}

std::shared_ptr<RWSEventFocusManager> RWSEventFocusManager::sharedInstanceIfExists() {
    return SharedInstance<RWSEventFocusManager>::ifExists();
}

void RWSEventFocusManager::setSystemAppControlsFocusOnMainDisplay(bool controlsFocus) {
    KS_ASSERT_MAIN_THREAD();
    RWSHistory::sharedInstance()->record("setSystemAppControlsFocusOnMainDisplay",
                                         Value{{"controlsFocus", controlsFocus}});
    _systemAppControlsFocusOnMainDisplay = controlsFocus;
}

void RWSEventFocusManager::deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
    const std::shared_ptr<const RWSEventFocusDeferralProperties>& client,
    const std::shared_ptr<const RWSEventFocusDeferralProperties>& target, int priority) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(client != nullptr);
    RWSHistory::sharedInstance()->record("deferEvents",
                                         Value{{"client", client->valueForm()},
                                               {"target", target ? target->valueForm() : Value()},
                                               {"priority", priority}});
    std::erase_if(_deferrals, [&](const Deferral& deferral) {
        return deferral.priority == priority && deferral.client->isEqual(*client);
    });
    if (target) {
        _deferrals.push_back({client, priority, target});
    }
}

std::shared_ptr<const RWSEventFocusDeferralProperties> RWSEventFocusManager::deferralTargetForClient(
    const std::shared_ptr<const RWSEventFocusDeferralProperties>& client) const {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(client != nullptr);
    std::shared_ptr<const RWSEventFocusDeferralProperties> current = client;
    std::vector<std::shared_ptr<const RWSEventFocusDeferralProperties>> visited{client};
    while (const Deferral* deferral = _topDeferralForClient(*current)) {
        const bool seen = std::any_of(visited.begin(), visited.end(), [&](const auto& properties) {
            return properties->isEqual(*deferral->target);
        });
        if (seen) {
            RWSLogHID().error("Event deferrals of %@ run in a cycle; its events stay with %@",
                              client->description(), current->description());
            break;
        }
        current = deferral->target;
        visited.push_back(current);
    }
    return current;
}

std::uint32_t RWSEventFocusManager::systemAppContextForEventsOfContext(std::uint32_t contextId) const {
    const auto client = std::make_shared<const RWSEventFocusDeferralProperties>(
        WKSystemAppBundleID(), WKProcessManager::kSystemApplicationPID, std::string(), contextId);
    const std::shared_ptr<const RWSEventFocusDeferralProperties> target = deferralTargetForClient(client);
    const bool shells = target->clientIdentifier() == WKSystemAppBundleID() &&
                        target->pid() == WKProcessManager::kSystemApplicationPID && target->contextID() != 0;
    return shells ? target->contextID() : contextId;
}

std::shared_ptr<const RWSEventFocusDeferralProperties>
RWSEventFocusManager::focusedClientForDisplay(const std::string& displayIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<const RWSEventFocusDeferralProperties> focused = systemAppClient(displayIdentifier);
    if (displayIdentifier.empty() && !_systemAppControlsFocusOnMainDisplay) {
        if (std::shared_ptr<WKApplicationProcess> process = foregroundApplicationProcess()) {
            focused = std::make_shared<const RWSEventFocusDeferralProperties>(
                process->bundleIdentifier(), process->pid(), std::string(), 0);
        }
    }
    return deferralTargetForClient(focused);
}

Value RWSEventFocusManager::valueForm() const {
    KS_ASSERT_MAIN_THREAD();
    Value deferrals = Value::array({});
    for (const Deferral& deferral : _deferrals) {
        deferrals.append(Value{{"client", deferral.client->valueForm()},
                               {"target", deferral.target->valueForm()},
                               {"priority", deferral.priority}});
    }
    return Value{{"systemAppControlsFocusOnMainDisplay", _systemAppControlsFocusOnMainDisplay},
                 {"deferrals", std::move(deferrals)}};
}

const RWSEventFocusManager::Deferral*
RWSEventFocusManager::_topDeferralForClient(const RWSEventFocusDeferralProperties& client) const {
    const Deferral* top = nullptr;
    for (const Deferral& deferral : _deferrals) {
        if (deferral.client->isEqual(client) && (!top || deferral.priority > top->priority)) {
            top = &deferral;
        }
    }
    return top;
}
