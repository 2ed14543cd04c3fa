#include "workspace/KSLockScreenUnlockRequest.h"

#include "kestrineui/KSUIUnlockSource.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWHashBuilder.h"
#include "welkin/WKSProcessHandle.h"

namespace {

// The requesting process's pid; -1 for none.
long long pidOf(const std::shared_ptr<WKSProcessHandle>& process) {
    return process ? static_cast<long long>(process->pid()) : -1;
}

} // namespace

std::shared_ptr<KSLockScreenUnlockRequest> KSLockScreenUnlockRequest::copy() const {
    return std::make_shared<KSLockScreenUnlockRequest>(*this);
}

std::string KSLockScreenUnlockRequest::description() const {
    SWDescriptionBuilder builder(this);
    if (!_name.empty()) {
        builder.appendStringWithName(_name, "name");
    }
    builder.appendStringWithName(StringFromUnlockSource(KSUnlockSourceValue(_source)), "source");
    builder.appendStringWithName(StringFromUnlockIntent(_intent), "intent");
    if (_process) {
        builder.appendStringWithName(_process->description(), "process");
    }
    return builder.build();
}

bool KSLockScreenUnlockRequest::isEqual(const Object& other) const {
    const auto* request = dynamic_cast<const KSLockScreenUnlockRequest*>(&other);
    return request && request->_name == _name && request->_source == _source && request->_intent == _intent &&
           pidOf(request->_process) == pidOf(_process);
}

std::size_t KSLockScreenUnlockRequest::hash() const {
    return SWHashBuilder()
        .appendString(_name)
        .appendInteger(KSUnlockSourceValue(_source))
        .appendInteger(_intent)
        .appendInteger(pidOf(_process))
        .hash();
}
