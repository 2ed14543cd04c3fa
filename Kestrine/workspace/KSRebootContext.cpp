/*
 * Renders the context as one line of text, with the dark flag spelled YES or NO.
 */
#include "workspace/KSRebootContext.h"

#include "foundation/LogFormat.h"

std::string KSRebootContext::description() const {
    return LogFormat::format("<KSRebootContext:%p - reason:'%@'; dark:%@>",
                             {static_cast<const void*>(this), _reason, _dark ? "YES" : "NO"});
}
