#include "assistant/KSDaemonContext.h"

#include "assistant/KSDaemonHandler.h"
#include "assistant/KSDaemonRequest.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/ProcessExitSource.h"
#include "kestrineservices/KSLoggingSubsystem.h"

std::shared_ptr<KSDaemonContext> KSDaemonContext::withPidQueue(pid_t pid,
                                                               const std::shared_ptr<DispatchQueue>& queue) {
    if (pid == 0) {
        KSLogCommon().error("Invalid daemon pid %d", pid);
        return nullptr;
    }
    auto source = ProcessExitSource::withProcessIdentifierQueue(pid, queue);
    if (!source) {
        KSLogCommon().error("Unable to create dispatch source for pid %d", pid);
        return nullptr;
    }
    auto context = std::make_shared<KSDaemonContext>(pid);
    const std::weak_ptr<ProcessExitSource> weakSource = source;
    source->setEventHandler([weakSource] {
        if (const auto exited = weakSource.lock()) {
            exited->cancel();
        }
    });
    const std::weak_ptr<KSDaemonContext> weakContext = context;
    source->setCancelHandler([weakContext] {
        if (const auto cancelled = weakContext.lock()) {
            cancelled->_cancel();
        }
    });
    context->_dispatchSource = source;
    source->resume();
    return context;
}

KSDaemonContext::~KSDaemonContext() {
    if (_dispatchSource) {
        _dispatchSource->setCancelHandler(nullptr);
        _dispatchSource->cancel();
    }
}

void KSDaemonContext::addRequestForKey(const std::shared_ptr<KSDaemonRequest>& request,
                                       const std::string& key) {
    if (!request || _daemonRequests.contains(key)) {
        return;
    }
    _daemonRequests.emplace(key, request);
    request->dispatchEnablerOnQueue(DispatchQueue::main());
}

void KSDaemonContext::removeRequestForKey(const std::string& key) {
    const auto found = _daemonRequests.find(key);
    if (found == _daemonRequests.end()) {
        return;
    }
    const auto request = found->second;
    _daemonRequests.erase(found);
    request->dispatchDisablerOnQueue(DispatchQueue::main());
    if (_daemonRequests.empty() && _dispatchSource) {
        _dispatchSource->cancel();
    }
}

void KSDaemonContext::_cancel() {
    for (const auto& [key, request] : _daemonRequests) {
        request->dispatchDisablerOnQueue(DispatchQueue::main());
    }
    _daemonRequests.clear();
    _dispatchSource = nullptr;
    KSDaemonHandler::noteDaemonCanceled(*this);
}

std::string KSDaemonContext::description() const {
    std::string text = className() + "[" + std::to_string(_pid) + "]:";
    for (const auto& [key, request] : _daemonRequests) {
        text += " " + key;
    }
    return text;
}
