#include "lock/KSLockScreenUnlockRequest.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWHashBuilder.h"

std::shared_ptr<KSLockScreenUnlockRequest> KSLockScreenUnlockRequest::copy() const {
    return std::make_shared<KSLockScreenUnlockRequest>(*this);
}

std::string KSLockScreenUnlockRequest::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    builder.appendIntegerWithName(_source, "source");
    builder.appendIntegerWithName(_intent, "intent");
    return builder.build();
}

bool KSLockScreenUnlockRequest::isEqual(const Object& other) const {
    const auto* request = dynamic_cast<const KSLockScreenUnlockRequest*>(&other);
    return request && request->_name == _name && request->_source == _source && request->_intent == _intent;
}

std::size_t KSLockScreenUnlockRequest::hash() const {
    return SWHashBuilder().appendString(_name).appendInteger(_source).appendInteger(_intent).hash();
}
