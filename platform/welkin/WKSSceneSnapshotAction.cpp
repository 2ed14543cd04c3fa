#include "welkin/WKSSceneSnapshotAction.h"

#include "welkin/WKSActionResponse.h"
#include "welkin/WKSSceneSnapshotRequest.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWTimer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const std::string& identifierOfScene(const std::shared_ptr<WKScene>& scene) {
    KS_PARAMETER_ASSERT(scene != nullptr);
    return scene->identifier();
}

std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>>
withoutNullRequests(std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>> requests) {
    std::erase(requests, nullptr);
    return requests;
}

} // namespace

std::shared_ptr<const WKSActionResponse> WKSSceneSnapshotActionResponseForErrorCode(std::int64_t errorCode) {
    return std::make_shared<const WKSActionResponse>(errorCode);
}

WKSSceneSnapshotAction::WKSSceneSnapshotAction(
    const std::shared_ptr<WKScene>& scene,
    std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>> requests, TimeInterval expirationInterval,
    ResponseHandler responseHandler)
    : WKSAction(std::move(responseHandler)), _sceneID(identifierOfScene(scene)),
      _requests(withoutNullRequests(std::move(requests))), _expirationInterval(expirationInterval),
      _expiry(std::make_shared<Expiry>()),
      _expirationTimer(std::make_shared<SWTimer>("WKSSceneSnapshotAction")) {
    KS_PARAMETER_ASSERT(std::isfinite(expirationInterval) && expirationInterval > 0);
    _expiry->action = this;
    _expirationTimer->scheduleWithFireIntervalQueueHandler(
        expirationInterval, DispatchQueue::main(), [expiry = _expiry](SWTimer&) {
            std::shared_ptr<WKSSceneSnapshotAction> action;
            {
                std::lock_guard lock(expiry->lock);
                // An action being destroyed has no owner left: lock() gives nothing.
                if (expiry->action) {
                    action = std::static_pointer_cast<WKSSceneSnapshotAction>(
                        expiry->action->weak_from_this().lock());
                }
            }
            if (action) {
                action->_expire();
            }
        });
}

WKSSceneSnapshotAction::~WKSSceneSnapshotAction() {
    {
        std::lock_guard lock(_expiry->lock);
        _expiry->action = nullptr;
    }
    _expirationTimer->cancel();
}

SWDescriptionBuilder WKSSceneSnapshotAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendStringWithName(_sceneID, "sceneID");
    builder.appendUnsignedIntegerWithName(_requests.size(), "requests");
    return builder;
}

void WKSSceneSnapshotAction::actionDidEnd() {
    _expirationTimer->cancel();
}

void WKSSceneSnapshotAction::_expire() {
    if (!isValid()) {
        return;
    }
    WKLogSceneManager().info("Snapshot action %llu for scene %{public}@ expired after %.1f s unanswered",
                             identifier(), _sceneID, _expirationInterval);
    sendResponse(WKSSceneSnapshotActionResponseForErrorCode(
        static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::Expired)));
}
