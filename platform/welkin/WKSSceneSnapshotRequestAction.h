#pragma once

#include "welkin/WKSAction.h"

#include <cstdint>
#include <memory>

class WKSceneSnapshotContext;

// What a snapshot-request action asks. A client may send any integer; the
// host serves these two and answers others with
// WKSSceneSnapshotErrorCode::InvalidRequest.
enum class WKSSceneSnapshotRequestActionType : std::int64_t {
    // Take a snapshot of the scene now, with the context.
    Perform = 1,
    // Delete the snapshots taken with the context.
    Invalidate = 2,
};

// A scene client's request to the host about snapshots of its scene: to take
// one now or to delete those of a context. The host answers with
// WKSSceneSnapshotActionResponseForErrorCode. Safe from any thread, as every
// action is.
class WKSSceneSnapshotRequestAction final : public WKSAction {
public:
    // `context` must be given; the action keeps a copy. Without a response
    // handler the client expects no answer (one sent ends the action all the same).
    WKSSceneSnapshotRequestAction(WKSSceneSnapshotRequestActionType type,
                                  const std::shared_ptr<const WKSceneSnapshotContext>& context);
    WKSSceneSnapshotRequestAction(WKSSceneSnapshotRequestActionType type,
                                  const std::shared_ptr<const WKSceneSnapshotContext>& context,
                                  ResponseHandler responseHandler);

    WKSSceneSnapshotRequestActionType type() const { return _type; }
    // Its scene identifier names the scene the request is about.
    const std::shared_ptr<const WKSceneSnapshotContext>& context() const { return _context; }

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    const WKSSceneSnapshotRequestActionType _type;
    const std::shared_ptr<const WKSceneSnapshotContext> _context;
};
