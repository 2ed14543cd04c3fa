#include "welkin/WKSSceneSnapshotRequest.h"

#include "welkin/WKSSceneSettings.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"

namespace {

std::shared_ptr<const WKSSceneSettings> copyOf(const std::shared_ptr<const WKSSceneSettings>& settings) {
    KS_PARAMETER_ASSERT(settings != nullptr);
    return settings->copy();
}

} // namespace

WKSSceneSnapshotRequest::WKSSceneSnapshotRequest(const std::shared_ptr<const WKSSceneSettings>& settings)
    : _settings(copyOf(settings)) {}

bool WKSSceneSnapshotRequest::isEqual(const Object& other) const {
    const auto* request = dynamic_cast<const WKSSceneSnapshotRequest*>(&other);
    return request != nullptr && request->_settings->isEqual(*_settings);
}

std::size_t WKSSceneSnapshotRequest::hash() const {
    return _settings->hash();
}

std::string WKSSceneSnapshotRequest::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendObjectWithName(_settings, "settings");
    return builder.build();
}
