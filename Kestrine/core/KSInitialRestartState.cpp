/*
 * Builds the readable description of the boot facts, appending each field under its label.
 */
#include "core/KSInitialRestartState.h"

#include "kestrinefoundation/KSBootDefaults.h"
#include "sillwork/SWDescriptionBuilder.h"

std::string KSInitialRestartState::description() const {
    SWDescriptionBuilder builder(this);
    // Shown inverted: the default, not authenticated, prints YES, even where hasPasscodeSet prints
    // NO.
    builder.appendBoolWithName(!_authenticated, "isPasscodeLocked");
    builder.appendBoolWithName(_blocked, "isBlocked");
    builder.appendBoolWithName(_inLostMode, "isInLostMode");
    builder.appendBoolWithName(_hasPasscodeSet, "hasPasscodeSet");
    builder.appendBoolWithName(_requiresSetup, "requiresSetup");
    builder.appendBoolWithName(_shouldNeverLock, "shouldNeverLock");
    builder.appendBoolWithName(_forSimulator, "forSimulator");
    // YES under this label means the login user, not an ordinary one.
    builder.appendBoolWithName(_currentUserIsLoginUser, "user");
    builder.appendObjectWithName(_bootDefaults, "bootDefaults");
    return builder.build();
}
