#include "lock/KSLockScreenActionContext.h"

#include "sillwork/SWDescriptionBuilder.h"

std::string KSLockScreenActionContext::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendIntegerWithName(_source, "source");
    builder.appendIntegerWithName(_intent, "intent");
    builder.appendBoolWithName(static_cast<bool>(_action), "action");
    return builder.build();
}
