#pragma once

#include "welkin/WKSAction.h"

#include "foundation/Date.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SWTimer;
class WKSActionResponse;
class WKSSceneSnapshotRequest;
class WKScene;

// The error codes of the answers to snapshot actions and snapshot-request
// actions (WKSActionResponse::errorCode).
enum class WKSSceneSnapshotErrorCode : std::int64_t {
    // Done.
    None = 0,
    // The request is incomplete, or of a kind no one serves.
    InvalidRequest = 1,
    // The scene is in the foreground and not under the lock screen.
    SceneNotBackgrounded = 2,
    // A later change of the scene made the request pointless.
    Cancelled = 3,
    // No snapshot could be taken.
    Failed = 4,
    // No answer came before the action's expiration interval ran out.
    Expired = 5,
};

// The answer to a snapshot action or snapshot-request action with the error
// code (0: done; any other integer is passed on as it is).
std::shared_ptr<const WKSActionResponse> WKSSceneSnapshotActionResponseForErrorCode(std::int64_t errorCode);

// The host's request, carried in the transition context of a scene update,
// that the scene's client prepare pictures of itself for the host's
// snapshot requests. The client answers once it has (with error code 0).
// An action that no one answers within its expiration interval answers
// itself, on the main queue, with WKSSceneSnapshotErrorCode::Expired; an
// action answered or invalidated first never expires, and neither does one
// that is not held by a std::shared_ptr. Safe from any thread, as every
// action is.
class WKSSceneSnapshotAction final : public WKSAction {
public:
    // For `scene` (which must be given); `expirationInterval` is in seconds
    // on the clock from now and must be a positive number; `responseHandler`
    // must be given. Null requests are left out.
    WKSSceneSnapshotAction(const std::shared_ptr<WKScene>& scene,
                           std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>> requests,
                           TimeInterval expirationInterval, ResponseHandler responseHandler);
    ~WKSSceneSnapshotAction() override;

    // The identifier of the scene the action is for.
    const std::string& sceneID() const { return _sceneID; }
    const std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>>& requests() const { return _requests; }
    TimeInterval expirationInterval() const { return _expirationInterval; }

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

protected:
    void actionDidEnd() override;

private:
    // What the expiry timer reaches the action through: the action clears it
    // when it goes away, so that a late fire finds nothing.
    struct Expiry {
        std::mutex lock;
        WKSSceneSnapshotAction* action = nullptr;
    };

    void _expire();

    const std::string _sceneID;
    const std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>> _requests;
    const TimeInterval _expirationInterval;
    const std::shared_ptr<Expiry> _expiry;
    const std::shared_ptr<SWTimer> _expirationTimer;
};
