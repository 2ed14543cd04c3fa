#include "statusbar/KSAppStatusBarSettingsAssertion.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"

KSAppStatusBarSettingsAssertion::KSAppStatusBarSettingsAssertion(bool statusBarHidden, int level,
                                                                 std::string reason)
    : _statusBarHidden(statusBarHidden), _level(level), _reason(std::move(reason)) {
    KS_PARAMETER_ASSERT(level >= 0 && level <= kMaximumLevel);
}

std::string KSAppStatusBarSettingsAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(_statusBarHidden, "hidden");
    builder.appendIntegerWithName(_level, "level");
    builder.appendStringWithName(_reason, "reason");
    return builder.build();
}
