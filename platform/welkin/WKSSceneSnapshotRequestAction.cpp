#include "welkin/WKSSceneSnapshotRequestAction.h"

#include "welkin/WKSceneSnapshotContext.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

namespace {

std::shared_ptr<const WKSceneSnapshotContext>
copyOf(const std::shared_ptr<const WKSceneSnapshotContext>& context) {
    KS_PARAMETER_ASSERT(context != nullptr);
    return context->copy();
}

} // namespace

WKSSceneSnapshotRequestAction::WKSSceneSnapshotRequestAction(
    WKSSceneSnapshotRequestActionType type, const std::shared_ptr<const WKSceneSnapshotContext>& context)
    : _type(type), _context(copyOf(context)) {}

WKSSceneSnapshotRequestAction::WKSSceneSnapshotRequestAction(
    WKSSceneSnapshotRequestActionType type, const std::shared_ptr<const WKSceneSnapshotContext>& context,
    ResponseHandler responseHandler)
    : WKSAction(std::move(responseHandler)), _type(type), _context(copyOf(context)) {}

SWDescriptionBuilder WKSSceneSnapshotRequestAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendIntegerWithName(static_cast<std::int64_t>(_type), "type");
    builder.appendObjectWithName(_context, "context");
    return builder;
}
