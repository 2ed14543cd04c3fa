#include "assistant/KSDaemonHandler.h"

#include "assistant/KSDaemonContext.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <map>

namespace {

// The handler's state, kept with the singletons so that every test starts
// without any. Touched only on `queue`.
struct DaemonState {
    std::shared_ptr<DispatchQueue> queue = DispatchQueue::serial(KSDaemonHandler::kQueueName);
    std::map<pid_t, std::shared_ptr<KSDaemonContext>> contexts;
};

std::shared_ptr<DaemonState> state() {
    return SharedInstance<DaemonState>::get([] { return std::make_shared<DaemonState>(); });
}

} // namespace

bool KSDaemonHandler::addRequestForKeyForDaemonPid(const std::shared_ptr<KSDaemonRequest>& request,
                                                   const std::string& key, pid_t pid) {
    const auto daemons = state();
    bool added = false;
    daemons->queue->sync([&] {
        auto& context = daemons->contexts[pid];
        if (!context) {
            context = KSDaemonContext::withPidQueue(pid, daemons->queue);
        }
        if (!context) {
            daemons->contexts.erase(pid);
            return;
        }
        context->addRequestForKey(request, key);
        added = true;
    });
    return added;
}

void KSDaemonHandler::removeRequestForKeyForDaemonPid(const std::string& key, pid_t pid) {
    const auto daemons = state();
    daemons->queue->sync([&] {
        const auto found = daemons->contexts.find(pid);
        if (found != daemons->contexts.end()) {
            // Kept alive through a cancellation that forgets it.
            const auto context = found->second;
            context->removeRequestForKey(key);
        }
    });
}

std::string KSDaemonHandler::stateDescription() {
    const auto daemons = state();
    std::string list;
    daemons->queue->sync([&] {
        for (const auto& [pid, context] : daemons->contexts) {
            list += (list.empty() ? "" : ", ") + context->description();
        }
    });
    return "KSDaemonHandler state -> (" + list + ")";
}

void KSDaemonHandler::noteDaemonCanceled(const KSDaemonContext& context) {
    const auto daemons = state();
    if (const auto found = daemons->contexts.find(context.pid());
        found != daemons->contexts.end() && found->second.get() == &context) {
        daemons->contexts.erase(found);
    }
}
