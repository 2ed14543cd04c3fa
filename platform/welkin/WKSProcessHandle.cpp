/*
 * Builds process handles from audit tokens, with a lookup by pid that first obtains a token and
 * then takes the same path. The token is the handle's identity: comparison, hash and entitlement
 * questions go to it, while the bundle identifier is read once and kept.
 */
#include "welkin/WKSProcessHandle.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWProcessInfo.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

std::shared_ptr<WKSProcessHandle> WKSProcessHandle::processHandleForAuditToken(std::shared_ptr<const SWAuditToken> auditToken) {
    if (!auditToken) {
        return nullptr;
    }
    return std::make_shared<WKSProcessHandle>(std::move(auditToken));
}

std::shared_ptr<WKSProcessHandle> WKSProcessHandle::processHandleForPID(pid_t pid) {
    // A null token from the lookup passes through as a null handle.
    return processHandleForAuditToken(SWAuditToken::tokenForPID(pid));
}

WKSProcessHandle::WKSProcessHandle(std::shared_ptr<const SWAuditToken> auditToken)
    : _auditToken(std::move(auditToken)) {
    // Must come before the next line, which dereferences the token.
    KS_PARAMETER_ASSERT(_auditToken != nullptr);
    _bundleIdentifier = _auditToken->bundleID();
}

bool WKSProcessHandle::isEqual(const Object& other) const {
    const auto* handle = dynamic_cast<const WKSProcessHandle*>(&other);
    return handle && handle->_auditToken->isEqual(*_auditToken);
}

std::size_t WKSProcessHandle::hash() const {
    return _auditToken->hash();
}

std::string WKSProcessHandle::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendString(SWProcessDescriptionForAuditToken(_auditToken->auditToken()));
    if (_bundleIdentifier) {
        builder.appendStringWithName(*_bundleIdentifier, "bundleID");
    }
    return builder.build();
}
